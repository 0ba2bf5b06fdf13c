#include "app/injection_container.h"

#include "core/di/service_locator.h"

namespace pantrova {

void registerServices() {
  // Rows are added in their fixed order as the services they name come into the app:
  // FoodScan, FavoritesFoodScan, FoodScanningViewModel, FavoriteFoodScanningViewmodel,
  // FoodScanningService, FavoriteFoodScanningLocalDataService,
  // FavoriteFoodScanningLocalStorageService, SearchMeals, MealsViewModel, MealsSrevice,
  // FoodImageService, NetworkInfo.
}

QCoro::Task<void> init() {
  registerServices();
  co_return;
}

} // namespace pantrova
