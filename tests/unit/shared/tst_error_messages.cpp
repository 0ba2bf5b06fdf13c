// The standard failure texts, in the language current when the failure is converted.
#include "core/di/service_locator.h"
#include "core/error/error_exceptions_with_message.h"
#include "core/error/exceptions_without_message.h"
#include "l10n/localization.h"

#include <QtTest>

#include <functional>
#include <stdexcept>

using namespace pantrova;

// Checks the user-facing text that errorMessageFor, remoteErrorMessageFor and localErrorMessageFor
// produce for a failure. The _data slots fill tables whose rows carry a factory for the failure,
// the operation or table to use and the expected wording; the test slots build the failure,
// convert it and compare the text exactly. The current language is shared state, held by the
// Localization in the service locator, so it has to be set before a conversion and put back
// afterwards.
Q_DECLARE_METATYPE(std::function<std::exception_ptr()>)
Q_DECLARE_METATYPE(pantrova::LocalOperation)

namespace {
// Wraps the exception type in a std::function, so rows for different exceptions fit one column.
// The object is default-constructed only when the row calls the factory, and make_exception_ptr
// keeps its exact type, which the conversion needs to tell failures apart.
template <typename E> std::function<std::exception_ptr()> thrown() {
  return [] { return std::make_exception_ptr(E{}); };
}
} // namespace

// Qt Test runs the private slots as tests and pairs each _data slot with the slot of the same
// name, which then runs once per row.
class TestErrorMessages : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Runs after every row, even a failed one, so a test that stopped while Arabic was active can't
  // affect the next. operationTables depends on this, as it expects English texts without choosing
  // a language.
  void cleanup() { sl.holder<Localization>()->setLanguage(QStringLiteral("en")); }

  void standardTexts_data() {
    QTest::addColumn<std::function<std::exception_ptr()>>("error");
    QTest::addColumn<LocalOperation>("operation");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");

    // Qt Test decodes these plain literals as UTF-8 into the QString columns, which keeps the
    // Arabic intact.
    QTest::newRow("offline") << thrown<OfflineException>() << LocalOperation::Read
                             << "You are currently offline"
                             << "أنت غير متصل بالانترنت";
    QTest::newRow("server") << thrown<ServerException>() << LocalOperation::Read
                            << "Something went wrong, please try again later."
                            << "حدث خطأ ما ، الرجاء المحاولة في قت لاحق";
    QTest::newRow("filtered") << thrown<FilterException>() << LocalOperation::Read
                              << "Sorry, there is no result for your search, the result has been filtered."
                              << "عذرًا، لا توجد نتائج لبحثك، تم تصفية النتيجة.";
    QTest::newRow("no API key") << thrown<MissingApiKeyException>() << LocalOperation::Read
                                << "Add your Gemini API key in General Settings to use the AI."
                                << "أضف مفتاح Gemini API الخاص بك في الإعدادات العامة لاستخدام الذكاء الاصطناعي.";
    // The same exception type appears with two operations here, so the wording has to come from
    // the operation as well as from the type.
    QTest::newRow("local data, reading")
        << thrown<LocalDataException>() << LocalOperation::Read << "Not Able To read data from Local Device"
        << "غير قادر على قرائة البيانات من داخل الجهاز";
    QTest::newRow("local data, saving")
        << thrown<LocalDataException>() << LocalOperation::Save << "Not Able To Save data To Local Device"
        << "غير قادر على حفظ البيانات داخل الجهاز المحلي";
    QTest::newRow("local storage, saving") << thrown<LocalStorageException>() << LocalOperation::Save
                                           << "Not able to save files to local device storage."
                                           << "غير قادر على حفظ الملفات على مساحة تخزين الجهاز المحلي.";
    QTest::newRow("local storage, deleting") << thrown<LocalStorageException>() << LocalOperation::Delete
                                             << "Not able to delete files from local device storage."
                                             << "غير قادر على حذف الملفات من مساحة تخزين الجهاز المحلي.";
    // The exception's own text, "disk on fire", must not reach the user; an unlisted type gets the
    // general message.
    QTest::newRow("anything else") << std::function<std::exception_ptr()>([] {
      return std::make_exception_ptr(std::runtime_error("disk on fire"));
    }) << LocalOperation::Read << "An unexpected error happened."
                                   << "حدث خطأ غير متوقع.";
    // An int doesn't derive from std::exception, so a handler for that base class alone would miss
    // it.
    QTest::newRow("not even an exception")
        << std::function<std::exception_ptr()>([] { return std::make_exception_ptr(42); })
        << LocalOperation::Save << "An unexpected error happened."
        << "حدث خطأ غير متوقع.";
  }

  // The same failure reads in English, then in Arabic once the language has switched, and
  // the text form of the message is the text and nothing else.
  void standardTexts() {
    QFETCH(std::function<std::exception_ptr()>, error);
    QFETCH(LocalOperation, operation);
    QFETCH(QString, english);
    QFETCH(QString, arabic);

    // One failure object is converted three times, so converting it must neither consume it nor
    // tie it to a language.
    const std::exception_ptr failure = error();
    QVERIFY(sl.holder<Localization>()->setLanguage(QStringLiteral("en")));
    const ErrorMessage inEnglish = errorMessageFor(failure, operation);
    QCOMPARE(inEnglish.message(), english);
    QCOMPARE(inEnglish.toString(), english);
    QCOMPARE(QString::fromUtf8(inEnglish.what()), english);

    QVERIFY(sl.holder<Localization>()->setLanguage(QStringLiteral("ar")));
    QCOMPARE(errorMessageFor(failure, operation).message(), arabic);
    // A message made earlier keeps the language it was made in.
    QCOMPARE(inEnglish.message(), english);

    // Switching back shows that the Arabic conversion left no text behind for later ones.
    QVERIFY(sl.holder<Localization>()->setLanguage(QStringLiteral("en")));
    QCOMPARE(errorMessageFor(failure, operation).message(), english);
  }

  // The operations' own tables: only the kinds each lists get their text; anything else,
  // a message from below included, is the unexpected-error text.
  void operationTables_data() {
    QTest::addColumn<std::function<std::exception_ptr()>>("error");
    QTest::addColumn<int>("table"); // 0 remote, else 1 + LocalOperation
    QTest::addColumn<QString>("english");
    const QString unexpected = QStringLiteral("An unexpected error happened.");
    // An ErrorMessage used as the failure itself; its text "from below" must not show through
    // either table.
    const auto message = std::function<std::exception_ptr()>(
        [] { return std::make_exception_ptr(ErrorMessage(QStringLiteral("from below"))); });
    QTest::newRow("remote: offline") << thrown<OfflineException>() << 0 << "You are currently offline";
    QTest::newRow("remote: no API key") << thrown<MissingApiKeyException>() << 0
                                        << "Add your Gemini API key in General Settings to use the AI.";
    QTest::newRow("remote: filtered")
        << thrown<FilterException>() << 0
        << "Sorry, there is no result for your search, the result has been filtered.";
    QTest::newRow("remote: message from below") << message << 0 << unexpected;
    QTest::newRow("remote: local data") << thrown<LocalDataException>() << 0 << unexpected;
    QTest::newRow("save: local data") << thrown<LocalDataException>() << 1 + int(LocalOperation::Save)
                                      << "Not Able To Save data To Local Device";
    QTest::newRow("save: local storage") << thrown<LocalStorageException>() << 1 + int(LocalOperation::Save)
                                         << "Not able to save files to local device storage.";
    // For local data, deleting expects the same text as saving, while local storage has separate
    // texts for the two.
    QTest::newRow("delete: local data") << thrown<LocalDataException>() << 1 + int(LocalOperation::Delete)
                                        << "Not Able To Save data To Local Device";
    QTest::newRow("delete: local storage")
        << thrown<LocalStorageException>() << 1 + int(LocalOperation::Delete)
        << "Not able to delete files from local device storage.";
    // Offline has its own text in the remote table, but the local one doesn't list it.
    QTest::newRow("save: offline") << thrown<OfflineException>() << 1 + int(LocalOperation::Save)
                                   << unexpected;
    QTest::newRow("delete: message from below") << message << 1 + int(LocalOperation::Delete) << unexpected;
  }

  void operationTables() {
    QFETCH(std::function<std::exception_ptr()>, error);
    QFETCH(int, table);
    QFETCH(QString, english);
    // Subtracting 1 undoes the offset from the rows: 1 + int(LocalOperation::Delete) becomes
    // Delete again. The offset keeps an operation whose value is 0 distinct from the remote table.
    const ErrorMessage got = table == 0 ? remoteErrorMessageFor(error())
                                        : localErrorMessageFor(error(), LocalOperation(table - 1));
    QCOMPARE(got.message(), english);
  }

  // A failure that already is a message passes through untouched, in any language.
  void errorMessagePassesThrough() {
    // With Arabic active, a replaced or translated text would differ from the English original.
    QVERIFY(sl.holder<Localization>()->setLanguage(QStringLiteral("ar")));
    const ErrorMessage original(QStringLiteral("Box is locked by another instance"));
    QCOMPARE(errorMessageFor(std::make_exception_ptr(original), LocalOperation::Delete).message(),
             original.message());
  }
};

// Runs the tests under a QCoreApplication, without a GUI. The moc include has to follow the class,
// because the generated code needs its full definition.
QTEST_GUILESS_MAIN(TestErrorMessages)
#include "tst_error_messages.moc"
