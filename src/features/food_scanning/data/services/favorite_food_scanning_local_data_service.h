#pragma once

#include "features/food_scanning/data/models/food_scanning_result_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace pantrova {

namespace storage {
class Box;
}

// The favourite scans' records, in the box "favorite_food_scanning_results" under their ids.
class FavoriteFoodScanningLocalDataService {
public:
  virtual ~FavoriteFoodScanningLocalDataService() = default;

  // Every stored record, in the box's key order. One value that is no record fails all.
  virtual QCoro::Task<QList<FoodScanningResultModel>> getAllFavorite() = 0;
  // Stores the record under its id, replacing one with that id.
  virtual QCoro::Task<void> saveToFavoirte(FoodScanningResultModel record) = 0;
  // Removes the record with `id` and returns it; an id not in the box fails.
  virtual QCoro::Task<FoodScanningResultModel> deleteFavorite(QString id) = 0;
};

// Every failure comes out as LocalDataException.
class FavoriteFoodScanningHiveImpl : public FavoriteFoodScanningLocalDataService {
public:
  static constexpr char boxName[] = "favorite_food_scanning_results";

  QCoro::Task<QList<FoodScanningResultModel>> getAllFavorite() override;
  QCoro::Task<void> saveToFavoirte(FoodScanningResultModel record) override;
  QCoro::Task<FoodScanningResultModel> deleteFavorite(QString id) override;

private:
  // The box opened at start-up, looked up at first use and kept.
  std::shared_ptr<storage::Box> _favoritesBox();

  std::shared_ptr<storage::Box> m_box;
};

} // namespace pantrova
