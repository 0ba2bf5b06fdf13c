#pragma once

// Shared set-up of the meals tests: settings that point the services at the fakes, a
// settings file that cannot leak the user's own, and a way to await a task from a test.

#include "fakes/fake_gemini.h"
#include "fakes/fake_wikipedia.h"
#include "storage/blocking_wait.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <exception>

namespace pantrova::testing {

inline void isolateSettings(const QTemporaryDir &dir) {
  QStandardPaths::setTestModeEnabled(true);
  qputenv("PANTROVA_CONFIG_FILE", dir.filePath(QStringLiteral("settings.ini")).toUtf8());
  qputenv("PANTROVA_GEMINI_API_KEY", "test-key");
  qunsetenv("PANTROVA_TEXT_MODEL");
  qunsetenv("PANTROVA_TRANSFER_TIMEOUT");
}

inline void pointAt(const FakeGemini &gemini) {
  qputenv("PANTROVA_GEMINI_BASE_URL", gemini.baseUrl().toString().toUtf8());
}

inline void pointAt(const FakeWikipedia &english, const FakeWikipedia &arabic) {
  qputenv("PANTROVA_WIKIPEDIA_EN_URL", english.baseUrl().toString().toUtf8());
  qputenv("PANTROVA_WIKIPEDIA_AR_URL", arabic.baseUrl().toString().toUtf8());
  qputenv("PANTROVA_WIKIPEDIA_REFERER", "https://www.example.org/");
}

template <class T> T await(QCoro::Task<T> task) { return storage::blockingWait(std::move(task)); }

} // namespace pantrova::testing
