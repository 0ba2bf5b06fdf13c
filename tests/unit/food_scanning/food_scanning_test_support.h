#pragma once

// Shared set-up of the food-scanning tests: settings that point the service at the fake
// Gemini and the picture copies at a scratch folder, a connectivity probe the test
// switches, the favourites box in a scratch folder, live scans on the real services, and a
// way to await a task.

#include "core/di/service_locator.h"
#include "core/network/network_info.h"
#include "fakes/fake_gemini.h"
#include "features/food_scanning/data/services/favorite_food_scanning_local_data_service.h"
#include "features/food_scanning/data/services/favorite_food_scanning_local_storage_service.h"
#include "features/food_scanning/data/services/food_scanning_service.h"
#include "features/food_scanning/viewmodels/favorite_food_scanning_viewmodel.h"
#include "features/food_scanning/viewmodels/food_scanning_viewmodel.h"
#include "features/food_scanning/views/providers/food_scan.h"
#include "storage/blocking_wait.h"
#include "storage/box_store.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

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

// The favourites' view model as the app makes it: the box opened with openFavoritesBox and
// the picture copies beside it.
inline std::shared_ptr<FavoriteFoodScanningViewmodelImpl> newFavoritesViewModel() {
  return std::make_shared<FavoriteFoodScanningViewmodelImpl>(std::make_shared<FavoriteFoodScanningHiveImpl>(),
                                                             std::make_shared<FavoriteFoodScanningLocalStorageImpl>());
}

// The scanning view model on the provider the settings choose, online as `network` says.
inline std::shared_ptr<FoodScanningViewModelImpl> newScanningViewModel(std::shared_ptr<NetworkInfo> network) {
  return std::make_shared<FoodScanningViewModelImpl>(std::make_shared<FoodScanningGeminiProVisionImpl>(),
                                                     std::move(network));
}

// A live scan on fresh real services, as a result screen makes one.
inline std::unique_ptr<FoodScan> newScan(std::shared_ptr<NetworkInfo> network) {
  return std::make_unique<FoodScan>(newFavoritesViewModel(), newScanningViewModel(std::move(network)));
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
