/*
 * Stores favourite scans as maps in one box, through toJson on the way in and fromJson on the way
 * out. The operations share a box pointer that the first successful lookup caches. Their try
 * blocks cover that lookup too, so a box that cannot be had fails like a bad record.
 */
#include "features/food_scanning/data/services/favorite_food_scanning_local_data_service.h"

#include "core/di/service_locator.h"
#include "core/error/exceptions_without_message.h"
#include "storage/box_store.h"

namespace pantrova {

namespace {

FoodScanningResultModel recordFrom(const QVariant &value) {
  // Without this check, value() would turn a mismatched type into an empty map and hide the real
  // cause.
  if (value.typeId() != qMetaTypeId<storage::ValueMap>())
    throw std::runtime_error("a stored favourite scan is not a map");
  return FoodScanningResultModel::fromJson(value.value<storage::ValueMap>());
}

} // namespace

std::shared_ptr<storage::Box> FavoriteFoodScanningHiveImpl::_favoritesBox() {
  if (!m_box)
    m_box = sl.holder<storage::BoxStore>()->box(QString::fromLatin1(boxName),
                                              QMetaType::fromType<storage::ValueMap>());
  return m_box;
}

QCoro::Task<QList<FoodScanningResultModel>> FavoriteFoodScanningHiveImpl::getAllFavorite() {
  QList<FoodScanningResultModel> records;
  try {
    const auto box = _favoritesBox();
    for (const storage::BoxKey &key : box->keys())
      records.append(recordFrom(box->get(key)));
  } catch (...) {
    throw LocalDataException();
  }
  co_return records;
}

QCoro::Task<void> FavoriteFoodScanningHiveImpl::saveToFavoirte(FoodScanningResultModel record) {
  bool failed = false;
  try {
    const auto box = _favoritesBox();
    co_await box->put(record.id(), QVariant::fromValue(record.toJson()));
  } catch (...) {
    failed = true;
  }
  if (failed)
    throw LocalDataException();
}

QCoro::Task<FoodScanningResultModel> FavoriteFoodScanningHiveImpl::deleteFavorite(QString id) {
  std::optional<FoodScanningResultModel> record;
  try {
    const auto box = _favoritesBox();
    if (!box->containsKey(id))
      throw std::runtime_error("no favourite scan with this id");
    // Read before deleting: a value that cannot be parsed throws here and stays in the box.
    record = recordFrom(box->get(id));
    co_await box->deleteKey(id);
  } catch (...) {
    // If deleteKey fails, the record is already filled in; clearing it keeps the check below from
    // returning it as deleted.
    record.reset();
  }
  if (!record)
    throw LocalDataException();
  co_return std::move(*record);
}

} // namespace pantrova
