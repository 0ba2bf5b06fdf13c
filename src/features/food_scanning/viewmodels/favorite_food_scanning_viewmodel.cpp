/*
 * Keeps a favourite's stored record and its picture copy in step by ordering the calls to two
 * services. Saving copies the picture, then stores the record; deleting removes the record, then
 * the picture it named. Listing and updating go to the record service alone.
 */
#include "features/food_scanning/viewmodels/favorite_food_scanning_viewmodel.h"

#include "features/food_scanning/data/services/favorite_food_scanning_local_data_service.h"
#include "features/food_scanning/data/services/favorite_food_scanning_local_storage_service.h"
#include "features/food_scanning/data/services/food_scanning_service.h"

namespace pantrova {

FavoriteFoodScanningViewmodelImpl::FavoriteFoodScanningViewmodelImpl(
    std::shared_ptr<FavoriteFoodScanningLocalDataService> dataService,
    std::shared_ptr<FavoriteFoodScanningLocalStorageService> storageService)
    : m_dataService(std::move(dataService)), m_storageService(std::move(storageService)) {}

QString FavoriteFoodScanningViewmodelImpl::_getFileNewPath(const FoodScanningResultModel &record) {
  // A record with id "7" and picture "/tmp/soup.v2.png" gives the image folder followed by
  // "/7.png": the picked file's own name is dropped.
  return QString::fromLatin1(favoriteFoodScanningImagesFolder) + QLatin1Char('/') + record.id() +
         QLatin1Char('.') + getImageFormatOrExtention(record.imagePath());
}

QCoro::Task<QList<FoodScanningResultModel>> FavoriteFoodScanningViewmodelImpl::getAllFavorite() {
  // The coroutine holds its own reference, so the service survives a suspension even if this
  // object is destroyed meanwhile.
  const auto dataService = m_dataService;
  co_return co_await dataService->getAllFavorite();
}

QCoro::Task<FoodScanningResultModel> FavoriteFoodScanningViewmodelImpl::saveToFavoirte(FoodScanningResultModel record) {
  const auto dataService = m_dataService;
  const auto storageService = m_storageService;
  // When the copy fails, the exception leaves here and nothing is stored.
  const QString copyPath = co_await storageService->save(record.imagePath(), _getFileNewPath(record));
  FoodScanningResultModel stored = record.copyWith(copyPath);
  co_await dataService->saveToFavoirte(stored);
  co_return stored;
}

QCoro::Task<void> FavoriteFoodScanningViewmodelImpl::updateFavoirte(FoodScanningResultModel record) {
  const auto dataService = m_dataService;
  co_await dataService->saveToFavoirte(std::move(record));
}

QCoro::Task<void> FavoriteFoodScanningViewmodelImpl::deleteFavorite(QString id) {
  const auto dataService = m_dataService;
  const auto storageService = m_storageService;
  // The caller knows only the id, so the picture's path has to come from the removed record.
  const FoodScanningResultModel removed = co_await dataService->deleteFavorite(std::move(id));
  co_await storageService->delete_(removed.imagePath());
}

} // namespace pantrova
