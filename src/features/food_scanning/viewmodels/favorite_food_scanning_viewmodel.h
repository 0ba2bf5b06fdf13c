#pragma once

#include "features/food_scanning/data/models/food_scanning_result_model.h"
#include "features/food_scanning/data/services/favorite_food_scanning_local_storage_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace pantrova {

class FavoriteFoodScanningLocalDataService;

// Favourite scans: a record in the box and a copy of its picture.
class FavoriteFoodScanningViewmodel {
public:
  virtual ~FavoriteFoodScanningViewmodel() = default;

  virtual QCoro::Task<QList<FoodScanningResultModel>> getAllFavorite() = 0;
  // For a record that still points at the picked picture: copies the picture into the
  // image folder, then stores the record with the copy's path. No record without a copy.
  // Returns the record as stored (with the copy's path; the answers list is the same object).
  virtual QCoro::Task<FoodScanningResultModel> saveToFavoirte(FoodScanningResultModel record) = 0;
  // For a record loaded from the box: stores it as it is, without touching any file.
  virtual QCoro::Task<void> updateFavoirte(FoodScanningResultModel record) = 0;
  // Removes the record, then deletes its picture copy. The stored path is only trusted to
  // name a copy: a record naming any other file loses no file.
  virtual QCoro::Task<void> deleteFavorite(QString id) = 0;
};

class FavoriteFoodScanningViewmodelImpl : public FavoriteFoodScanningViewmodel {
public:
  FavoriteFoodScanningViewmodelImpl(std::shared_ptr<FavoriteFoodScanningLocalDataService> dataService,
                                    std::shared_ptr<FavoriteFoodScanningLocalStorageService> storageService);

  QCoro::Task<QList<FoodScanningResultModel>> getAllFavorite() override;
  QCoro::Task<FoodScanningResultModel> saveToFavoirte(FoodScanningResultModel record) override;
  QCoro::Task<void> updateFavoirte(FoodScanningResultModel record) override;
  QCoro::Task<void> deleteFavorite(QString id) override;

  // The copy's path relative to the documents folder: the image folder, the id and the
  // extension of the record's picture.
  static QString _getFileNewPath(const FoodScanningResultModel &record);

private:
  std::shared_ptr<FavoriteFoodScanningLocalDataService> m_dataService;
  std::shared_ptr<FavoriteFoodScanningLocalStorageService> m_storageService;
};

} // namespace pantrova
