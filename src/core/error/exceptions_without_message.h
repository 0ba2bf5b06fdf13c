#pragma once

#include <exception>

namespace pantrova {

// Failures that travel from services up to the state holders, which turn them into an
// ErrorMessage in the language current at that moment. They carry no text of their own.

// A web request answered with a status other than 200.
struct ServerException : std::exception {
  const char *what() const noexcept override { return "ServerException"; }
};

// A server that refused the request's key (401 or 403).
struct KeyRefusedException : ServerException {
  const char *what() const noexcept override { return "KeyRefusedException"; }
};

// The model's answer has no candidates: it was filtered.
struct FilterException : std::exception {
  const char *what() const noexcept override { return "FilterException"; }
};

// The connectivity probe found no connection before a network call.
struct OfflineException : std::exception {
  const char *what() const noexcept override { return "OfflineException"; }
};

// Reading, saving or deleting a favourite-scan record in its box failed.
struct LocalDataException : std::exception {
  const char *what() const noexcept override { return "LocalDataException"; }
};

// Saving or deleting a favourite-scan picture file failed.
struct LocalStorageException : std::exception {
  const char *what() const noexcept override { return "LocalStorageException"; }
};

// No Gemini API key is set: nothing was sent. The screens offer to open the settings.
struct MissingApiKeyException : std::exception {
  const char *what() const noexcept override { return "MissingApiKeyException"; }
};

// The OpenAI-compatible server is chosen but the model a request needs is not named: nothing
// was sent. The screens treat it as a missing key (they offer to open the settings), only
// the words differ.
struct MissingModelException : MissingApiKeyException {
  const char *what() const noexcept override { return "MissingModelException"; }
};

} // namespace pantrova
