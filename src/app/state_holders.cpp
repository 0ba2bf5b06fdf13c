/*
 * Gives `sl` a provider for each piece of interface state that lasts as long as the process.
 * init() calls it after registerServices(), whose view models SearchMeals and FavoritesFoodScan
 * receive when they are made. Shell's constructor looks up nothing; it fetches the settings and
 * the other holders from `sl` in start() and later.
 */
#include "app/state_holders.h"

#include "app/shell_controller.h"
#include "core/di/service_locator.h"
#include "features/food_scanning/viewmodels/favorite_food_scanning_viewmodel.h"
#include "features/food_scanning/viewmodels/food_scanning_viewmodel.h"
#include "features/food_scanning/views/providers/favorites_food_scan.h"
#include "features/home_and_drawer_screens/providers/ai_settings_provider.h"
#include "features/home_and_drawer_screens/providers/general_settings_provider.h"
#include "features/home_and_drawer_screens/providers/meals_settings_provider.h"
#include "features/meals/viewmodels/meals_viewmodel.h"
#include "features/meals/views/meal_hero.h"
#include "features/meals/views/page_storage.h"
#include "features/meals/views/providers/available_meals.h"
#include "features/meals/views/providers/favorite_meals.h"
#include "features/meals/views/providers/search_meals.h"

#include <memory>

namespace pantrova {

void installStateHolders() {
  // Each is one object for the whole process, made at its first lookup: by then the boxes
  // are open.
  sl.registerLazySingleton<Shell>([] { return std::make_shared<Shell>(nullptr); });
  // No parent: the shared_ptr owns the object, and a QObject parent would delete it a second time.
  sl.registerLazySingleton<GeneralSettings>([] { return std::make_shared<GeneralSettings>(nullptr); });
  sl.registerLazySingleton<MealsSettings>([] { return std::make_shared<MealsSettings>(nullptr); });
  // The key and models the AI needs.
  sl.registerLazySingleton<AiSettings>([] { return std::make_shared<AiSettings>(nullptr); });
  sl.registerLazySingleton<AvailableMeals>([] { return std::make_shared<AvailableMeals>(nullptr); });
  sl.registerLazySingleton<FavoriteMeals>([] { return std::make_shared<FavoriteMeals>(nullptr); });
  // The first lookup of SearchMeals also builds MealsViewModel and, through it, the meal and image
  // services and the network check, unless they exist already.
  sl.registerLazySingleton<SearchMeals>([] { return std::make_shared<SearchMeals>(sl.get<MealsViewModel>(), nullptr); });
  // These are the same two view models that each FoodScan gets, as both are singletons, so the
  // favourites and the scan results work on shared objects.
  sl.registerLazySingleton<FavoritesFoodScan>([] {
    return std::make_shared<FavoritesFoodScan>(sl.get<FavoriteFoodScanningViewmodel>(), sl.get<FoodScanningViewModel>(),
                                               nullptr);
  });
  sl.registerLazySingleton<PageStorage>([] { return std::make_shared<PageStorage>(nullptr); });
  sl.registerLazySingleton<MealHero>([] { return std::make_shared<MealHero>(nullptr); });
}

} // namespace pantrova
