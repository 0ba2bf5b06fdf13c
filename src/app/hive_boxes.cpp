#include "app/hive_boxes.h"

#include "core/di/service_locator.h"
#include "features/meals/data/models/meal_adapter.h"
#include "storage/box_store.h"

#include <QMetaType>

#include <exception>
#include <vector>

namespace pantrova {

namespace {

// The type id of the Meal record.
constexpr int mealTypeId = 2;

} // namespace

void registerRecordAdapters(storage::BoxStore &store) {
  // IngredientAdapter (type id 1), then MealAdapter (type id 2). The store refuses a second
  // registration; only tests start up twice in one process.
  if (!store.adapters().byTypeId(mealTypeId))
    registerMealAdapters(store);
}

QCoro::Task<void> initHiveBoxes(QString homeDir, std::function<void(storage::BoxStore &)> registerAdapters) {
  storage::BoxStore &store = *sl.holder<storage::BoxStore>();
  store.setHomeDirectory(homeDir);
  if (registerAdapters)
    registerAdapters(store);

  // "favorite_meals" is declared with the Meal type as its adapter gives it, so that a
  // later lookup with that type finds the box.
  const storage::RecordAdapter *meal = store.adapters().byTypeId(mealTypeId);
  const QMetaType mealType = meal ? meal->type : QMetaType();

  // All five are started before any is awaited; every one is awaited even when an
  // earlier one failed, and the first failure is rethrown.
  std::vector<QCoro::Task<std::shared_ptr<storage::Box>>> openings;
  openings.push_back(store.openBox(QStringLiteral("favorite_food_scanning_results"),
                                   QMetaType::fromType<storage::ValueMap>()));
  openings.push_back(store.openBox(QStringLiteral("favorite_meals"), mealType));
  openings.push_back(store.openBox(QStringLiteral("user_data")));
  openings.push_back(store.openBox(QStringLiteral("meals_settings")));
  openings.push_back(store.openBox(QStringLiteral("general_settings")));
  std::exception_ptr firstError;
  for (auto &opening : openings) {
    try {
      co_await std::move(opening);
    } catch (...) {
      if (!firstError)
        firstError = std::current_exception();
    }
  }
  if (firstError)
    std::rethrow_exception(firstError);
}

} // namespace pantrova
