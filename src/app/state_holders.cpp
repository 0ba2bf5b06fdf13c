#include "app/state_holders.h"

#include "core/di/service_locator.h"
#include "core/di/state_holder_scope.h"
#include "features/home_and_drawer_screens/providers/general_settings_provider.h"
#include "features/home_and_drawer_screens/providers/meals_settings_provider.h"
#include "features/meals/views/providers/search_meals.h"

#include <memory>

namespace pantrova {

void installStateHolders() {
  auto &scope = StateHolderScope::instance();
  // FavoritesFoodScan joins first and FavoriteMeals after SearchMeals, with their features.
  // A holder the registry makes is asked for once, here, at its first lookup.
  scope.install<SearchMeals>([] { return sl.get<SearchMeals>(); });
  scope.install<GeneralSettings>([] { return std::make_shared<GeneralSettings>(nullptr); });
  scope.install<MealsSettings>([] { return std::make_shared<MealsSettings>(nullptr); });
}

} // namespace pantrova
