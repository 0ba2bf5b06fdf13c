#pragma once

// Shared set-up of the food-scanning tests: settings that point the service at the fake
// Gemini and the picture copies at a scratch folder, a connectivity probe the test
// switches, the favourites box in a scratch folder, and a way to await a task.

#include "core/di/service_locator.h"
#include "core/network/network_info.h"
#include "fakes/fake_gemini.h"
#include "storage/blocking_wait.h"
#include "storage/box_store.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace pantrova::testing {

inline void isolateSettings(const QTemporaryDir &dir) {
  QStandardPaths::setTestModeEnabled(true);
  qputenv("PANTROVA_CONFIG_FILE", dir.filePath(QStringLiteral("settings.ini")).toUtf8());
  qputenv("PANTROVA_GEMINI_API_KEY", "test-key");
  qputenv("PANTROVA_DATA_DIR", dir.path().toUtf8());
  qunsetenv("PANTROVA_VISION_MODEL");
  qunsetenv("PANTROVA_TRANSFER_TIMEOUT");
}

inline void pointAt(const FakeGemini &gemini) {
  qputenv("PANTROVA_GEMINI_BASE_URL", gemini.baseUrl().toString().toUtf8());
}

// Online or offline as the test says, at once.
class SwitchedNetworkInfo : public NetworkInfo {
public:
  bool online = true;
  int asked = 0;
  QCoro::Task<bool> isConnected() override {
    ++asked;
    co_return online;
  }
};

// The favourites box opened in `folder` as start-up opens it.
inline std::shared_ptr<storage::Box> openFavoritesBox(const QString &folder) {
  storage::BoxStore &store = *sl.holder<storage::BoxStore>();
  store.setHomeDirectory(folder);
  return storage::blockingWait(store.openBox(QStringLiteral("favorite_food_scanning_results"),
                                             QMetaType::fromType<storage::ValueMap>()));
}

inline QByteArray readAll(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

template <class T> T await(QCoro::Task<T> task) { return storage::blockingWait(std::move(task)); }

} // namespace pantrova::testing
