#include "app/state_holders.h"

#include "core/di/service_locator.h"
#include "core/di/state_holder_scope.h"
#include "features/food_scanning/views/providers/favorites_food_scan.h"
#include "features/home_and_drawer_screens/providers/ai_settings_provider.h"
#include "features/home_and_drawer_screens/providers/general_settings_provider.h"
#include "features/home_and_drawer_screens/providers/meals_settings_provider.h"
#include "features/meals/views/providers/available_meals.h"
#include "features/meals/views/providers/favorite_meals.h"
#include "features/meals/views/providers/search_meals.h"

#include <memory>

namespace pantrova {

void installStateHolders() {
  auto &scope = StateHolderScope::instance();
  // A holder the registry makes is asked for once, here, at its first lookup.
  scope.install<FavoritesFoodScan>([] { return sl.get<FavoritesFoodScan>(); });
  scope.install<SearchMeals>([] { return sl.get<SearchMeals>(); });
  scope.install<AvailableMeals>([] { return std::make_shared<AvailableMeals>(nullptr); });
  scope.install<FavoriteMeals>([] { return std::make_shared<FavoriteMeals>(nullptr); });
  scope.install<GeneralSettings>([] { return std::make_shared<GeneralSettings>(nullptr); });
  scope.install<MealsSettings>([] { return std::make_shared<MealsSettings>(nullptr); });
  // The key and models the AI needs.
  scope.install<AiSettings>([] { return std::make_shared<AiSettings>(nullptr); });
}

} // namespace pantrova
