#include "app/injection_container.h"

#include "core/di/service_locator.h"
#include "core/network/network_info.h"
#include "features/meals/data/services/food_image_service.h"
#include "features/meals/data/services/meals_service.h"
#include "features/meals/viewmodels/meals_viewmodel.h"
#include "features/meals/views/providers/search_meals.h"

namespace pantrova {

void registerServices() {
  // Food-scanning rows (FoodScan, FavoritesFoodScan, FoodScanningViewModel,
  // FavoriteFoodScanningViewmodel, FoodScanningService, FavoriteFoodScanningLocalDataService,
  // FavoriteFoodScanningLocalStorageService) come first, in that order, with their feature.
  sl.registerFactory<SearchMeals>([] { return std::make_shared<SearchMeals>(sl.get<MealsViewModel>(), nullptr); });
  sl.registerLazySingleton<MealsViewModel>([] {
    auto networkInfo = sl.get<NetworkInfo>();
    return std::make_shared<MealsViewModelImpl>(sl.get<MealsSrevice>(), sl.get<FoodImageService>(),
                                                [networkInfo] { return networkInfo->isNotConnected(); });
  });
  sl.registerLazySingleton<MealsSrevice>([] { return std::make_shared<MealsGeminiProVisionImpl>(); });
  sl.registerLazySingleton<FoodImageService>([] { return std::make_shared<FoodImageWikipediaScrapingImpl>(); });
  sl.registerLazySingleton<NetworkInfo>([] { return std::make_shared<MyNetworkInfoImpl>(); });
}

QCoro::Task<void> init() {
  registerServices();
  co_return;
}

} // namespace pantrova
