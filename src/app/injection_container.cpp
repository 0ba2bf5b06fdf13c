/*
 * Tells the registry `sl` how to build the app's services and view models, then lets
 * installStateHolders() add the state holders. Each provider asks `sl` for what it needs only when
 * it runs, so one lookup builds a whole chain: FoodScanningViewModel brings in FoodScanningService
 * and NetworkInfo. For the same reason a provider may name a type registered further down.
 * FoodScan alone is a factory; the rest are lazy singletons, shared by whoever looks them up.
 */
#include "app/injection_container.h"

#include "app/state_holders.h"

#include "core/di/service_locator.h"
#include "core/network/network_info.h"
#include "features/food_scanning/data/services/favorite_food_scanning_local_data_service.h"
#include "features/food_scanning/data/services/favorite_food_scanning_local_storage_service.h"
#include "features/food_scanning/data/services/food_scanning_service.h"
#include "features/food_scanning/viewmodels/favorite_food_scanning_viewmodel.h"
#include "features/food_scanning/viewmodels/food_scanning_viewmodel.h"
#include "features/food_scanning/views/providers/food_scan.h"
#include "features/meals/data/services/food_image_service.h"
#include "features/meals/data/services/meals_service.h"
#include "features/meals/viewmodels/meals_viewmodel.h"

namespace pantrova {

void registerServices() {
  // A fresh FoodScan per scan result screen, which owns it.
  sl.registerFactory<FoodScan>([] {
    return std::make_shared<FoodScan>(sl.get<FavoriteFoodScanningViewmodel>(), sl.get<FoodScanningViewModel>());
  });
  sl.registerLazySingleton<FoodScanningViewModel>([] {
    return std::make_shared<FoodScanningViewModelImpl>(sl.get<FoodScanningService>(), sl.get<NetworkInfo>());
  });
  sl.registerLazySingleton<FavoriteFoodScanningViewmodel>([] {
    return std::make_shared<FavoriteFoodScanningViewmodelImpl>(sl.get<FavoriteFoodScanningLocalDataService>(),
                                                               sl.get<FavoriteFoodScanningLocalStorageService>());
  });
  sl.registerLazySingleton<FoodScanningService>([] { return std::make_shared<FoodScanningGeminiProVisionImpl>(); });
  sl.registerLazySingleton<FavoriteFoodScanningLocalDataService>(
      [] { return std::make_shared<FavoriteFoodScanningHiveImpl>(); });
  sl.registerLazySingleton<FavoriteFoodScanningLocalStorageService>(
      [] { return std::make_shared<FavoriteFoodScanningLocalStorageImpl>(); });
  sl.registerLazySingleton<MealsViewModel>([] {
    // Looked up once, when the view model is built; the closure keeps the result and asks it again
    // at each call, so connectivity is checked when needed and not at construction.
    auto networkInfo = sl.get<NetworkInfo>();
    return std::make_shared<MealsViewModelImpl>(sl.get<MealsSrevice>(), sl.get<FoodImageService>(),
                                                [networkInfo] { return networkInfo->isNotConnected(); });
  });
  sl.registerLazySingleton<MealsSrevice>([] { return std::make_shared<MealsGeminiProVisionImpl>(); });
  sl.registerLazySingleton<FoodImageService>([] { return std::make_shared<FoodImageWikipediaScrapingImpl>(); });
  sl.registerLazySingleton<NetworkInfo>([] { return std::make_shared<MyNetworkInfoImpl>(); });
}

// Nothing here awaits and a QCoro task starts at once, so the registry is already full when the
// call returns. startCore() therefore starts opening the boxes with the providers in place, though
// it awaits this task later.
QCoro::Task<void> init() {
  registerServices();
  installStateHolders();
  co_return;
}

} // namespace pantrova
