// pantrova-cli recipe [--lang en|ar] "DISH": a recipe for any dish, with its pictures, as
// one JSON object on stdout; the error's message on stderr and exit code 1 when it fails.
// --lang is the language the messages come in.

#include "cli/commands.h"
#include "core/di/service_locator.h"

#include "core/error/error_exceptions_with_message.h"
#include "core/network/network_info.h"
#include "features/meals/data/services/food_image_service.h"
#include "features/meals/data/services/meals_service.h"
#include "features/meals/viewmodels/meals_viewmodel.h"
#include "features/meals/views/providers/search_meals.h"
#include "l10n/localization.h"
#include "storage/blocking_wait.h"

#include <nlohmann/json.hpp>

#include <QTextStream>

#include <iostream>

namespace pantrova::cli {

namespace {

using json = nlohmann::ordered_json;

std::string utf8(const QString &text) { return text.toStdString(); }

// Starting from json::array() makes an empty list print as []; a default json would print as null.
json strings(const QStringList &list) {
  json array = json::array();
  for (const QString &item : list)
    array.push_back(utf8(item));
  return array;
}

// The field names of Meal, in its field order.
json toJson(const Meal &meal) {
  // The json library turns a braced list into an object only if every entry is a pair that starts
  // with text. An entry of another shape, here or in the list returned below, would silently make
  // it an array.
  json ingredients = json::array();
  for (const Ingredient &ingredient : meal.ingredients())
    ingredients.push_back({{"name", utf8(ingredient.name())},
                           {"imageUrl", utf8(ingredient.imageUrl())},
                           {"quantity", utf8(ingredient.quantity())}});
  // Empty for a meal without a saving time, which is then printed as null, so the field is present
  // either way.
  const auto &saved = meal.timeOfSavingToFavorites();
  return {{"id", utf8(meal.id())},
          {"categories", strings(meal.categories())},
          {"language", utf8(meal.language())},
          {"name", utf8(meal.name())},
          {"imageUrl", utf8(meal.imageUrl())},
          {"ingredients", std::move(ingredients)},
          {"instructions", strings(meal.instructions())},
          {"durationInMinutes", meal.durationInMinutes()},
          {"complexity", utf8(meal.complexity())},
          {"affordability", utf8(meal.affordability())},
          {"isGlutenFree", meal.isGlutenFree()},
          {"isLactoseFree", meal.isLactoseFree()},
          {"isVegan", meal.isVegan()},
          {"isVegetarian", meal.isVegetarian()},
          {"timeOfSavingToFavorites", saved ? json(utf8(saved->toIsoString())) : json(nullptr)}};
}

int usage() {
  std::cerr << "usage: pantrova-cli recipe [--lang en|ar] \"DISH\"\n";
  return 2;
}

} // namespace

// The dish has to be one argument: lentil soup without quotes arrives as two, and the second leads
// to the usage text. If --lang is repeated, the last one counts.
int runRecipe(const QStringList &arguments) {
  QString language = QStringLiteral("en");
  QString dish;
  bool haveDish = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    if (arguments.at(i) == QLatin1String("--lang") && i + 1 < arguments.size()) {
      language = arguments.at(++i);
    } else if (!haveDish) {
      dish = arguments.at(i);
      haveDish = true;
    } else {
      return usage();
    }
  }
  // The language is set before the search so that its messages come in it. A language that
  // setLanguage() refuses ends with the usage text and exit code 2, and without a dish the
  // language is not touched.
  if (!haveDish || !sl.holder<Localization>()->setLanguage(language))
    return usage();

  // Shared with the callback below, which holds its own reference, so the object lives as long as
  // the callback does.
  auto networkInfo = std::make_shared<MyNetworkInfoImpl>();
  SearchMeals searchMeals(std::make_shared<MealsViewModelImpl>(
      std::make_shared<MealsGeminiProVisionImpl>(), std::make_shared<FoodImageWikipediaScrapingImpl>(),
      [networkInfo] { return networkInfo->isNotConnected(); }), nullptr);
  try {
    const Meal meal = storage::blockingWait(searchMeals.searchMeal(dish));
    // Reached only once the search has delivered a meal, so a failed search leaves stdout empty.
    // Invalid UTF-8 is replaced instead of making dump() throw.
    std::cout << toJson(meal).dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    return 0;
  } catch (const ErrorMessage &error) {
    std::cerr << utf8(error.message()) << '\n';
    return 1;
  }
}

} // namespace pantrova::cli
