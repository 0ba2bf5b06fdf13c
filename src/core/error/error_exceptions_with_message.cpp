/*
 * Turns a captured exception into the translated text to show. Each mapping function rethrows the
 * pointer and lets the order of its catch clauses pick a text from ErrorTexts. One table covers
 * all the shared error types, while the remote and local ones know only their own kinds and answer
 * anything else with the unexpected-error text. The pointer must not be null, since rethrowing a
 * null one is undefined behaviour.
 */
#include "core/error/error_exceptions_with_message.h"

#include "core/error/exceptions_without_message.h"

#include <QCoreApplication>

namespace pantrova {

namespace ErrorTexts {
// The context name and the English text together form the lookup key in the translation files.
// Changing either loses the translation until those files are updated, and the English text is
// shown meanwhile.
QString offline() { return QCoreApplication::translate("ErrorTexts", "You are currently offline"); }
QString server() {
  return QCoreApplication::translate("ErrorTexts", "Something went wrong, please try again later.");
}
QString filtered() {
  return QCoreApplication::translate(
      "ErrorTexts", "Sorry, there is no result for your search, the result has been filtered.");
}
QString localDataRead() {
  return QCoreApplication::translate("ErrorTexts", "Not Able To read data from Local Device");
}
QString localDataSave() {
  return QCoreApplication::translate("ErrorTexts", "Not Able To Save data To Local Device");
}
QString localStorageSave() {
  return QCoreApplication::translate("ErrorTexts", "Not able to save files to local device storage.");
}
QString localStorageDelete() {
  return QCoreApplication::translate("ErrorTexts", "Not able to delete files from local device storage.");
}
QString unexpected() { return QCoreApplication::translate("ErrorTexts", "An unexpected error happened."); }
QString missingApiKey() {
  return QCoreApplication::translate("ErrorTexts",
                                     "Add your Gemini API key in General Settings to use the AI.");
}
QString missingModel() {
  return QCoreApplication::translate("ErrorTexts",
                                     "Add the name of your AI server's model in General Settings to use the AI.");
}
} // namespace ErrorTexts

ErrorMessage errorMessageFor(const std::exception_ptr &error, LocalOperation operation) {
  try {
    std::rethrow_exception(error);
  } catch (const ErrorMessage &message) {
    // Already worded, so it passes through unchanged; `operation` plays no part.
    return message;
  } catch (const OfflineException &) {
    return ErrorMessage(ErrorTexts::offline());
  } catch (const ServerException &) {
    // KeyRefusedException derives from ServerException and so ends here too, with the same text.
    return ErrorMessage(ErrorTexts::server());
  } catch (const FilterException &) {
    return ErrorMessage(ErrorTexts::filtered());
  } catch (const MissingModelException &) {
    // Must be caught before MissingApiKeyException, its base class. In the other order a missing
    // model name would be reported as a missing Gemini key.
    return ErrorMessage(ErrorTexts::missingModel());
  } catch (const MissingApiKeyException &) {
    return ErrorMessage(ErrorTexts::missingApiKey());
  } catch (const LocalDataException &) {
    // Save and Delete share one text for a record; only Read has its own.
    return ErrorMessage(operation == LocalOperation::Read ? ErrorTexts::localDataRead()
                                                          : ErrorTexts::localDataSave());
  } catch (const LocalStorageException &) {
    // For files it is Delete that stands apart: Read, the default operation, gives the save text.
    return ErrorMessage(operation == LocalOperation::Delete ? ErrorTexts::localStorageDelete()
                                                            : ErrorTexts::localStorageSave());
  } catch (...) {
    return ErrorMessage(ErrorTexts::unexpected());
  }
}

// Has no clause for the local failures, so a LocalDataException that gets here gives the
// unexpected-error text.
ErrorMessage remoteErrorMessageFor(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const OfflineException &) {
    return ErrorMessage(ErrorTexts::offline());
  } catch (const ServerException &) {
    return ErrorMessage(ErrorTexts::server());
  } catch (const FilterException &) {
    return ErrorMessage(ErrorTexts::filtered());
  } catch (const MissingModelException &) {
    // The derived type comes first here as well, for the same reason as in errorMessageFor().
    return ErrorMessage(ErrorTexts::missingModel());
  } catch (const MissingApiKeyException &) {
    return ErrorMessage(ErrorTexts::missingApiKey());
  } catch (...) {
    return ErrorMessage(ErrorTexts::unexpected());
  }
}

// Network and key failures have no clause here: an OfflineException gives the unexpected-error
// text.
ErrorMessage localErrorMessageFor(const std::exception_ptr &error, LocalOperation operation) {
  try {
    std::rethrow_exception(error);
  } catch (const LocalDataException &) {
    return ErrorMessage(operation == LocalOperation::Read ? ErrorTexts::localDataRead()
                                                          : ErrorTexts::localDataSave());
  } catch (const LocalStorageException &) {
    return ErrorMessage(operation == LocalOperation::Delete ? ErrorTexts::localStorageDelete()
                                                            : ErrorTexts::localStorageSave());
  } catch (...) {
    return ErrorMessage(ErrorTexts::unexpected());
  }
}

} // namespace pantrova
