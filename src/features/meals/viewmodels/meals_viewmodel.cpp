/*
 * Fetches a recipe and then swaps the picture names in it for links. The settings are checked
 * first, then the connection, and a failure of either throws before the recipe service is asked.
 * Errors up to the recipe reach the caller, while errors of the picture lookups end inside the
 * second step.
 */
#include "features/meals/viewmodels/meals_viewmodel.h"

#include "core/config/api_key_store.h"
#include "core/error/exceptions_without_message.h"
#include "features/meals/data/services/food_image_service.h"
#include "features/meals/data/services/meals_service.h"

#include <vector>

namespace pantrova {

MealsViewModelImpl::MealsViewModelImpl(std::shared_ptr<MealsSrevice> mealsService,
                                       std::shared_ptr<FoodImageService> foodImageService,
                                       IsNotConnected networkInfo)
    : mealsService(std::move(mealsService)), foodImageService(std::move(foodImageService)),
      networkInfo(std::move(networkInfo)) {}

QCoro::Task<Meal> MealsViewModelImpl::mealInfo(QString mealName, std::optional<AnswerStream> stream) {
  co_await requireModelSettings(false);
  if (co_await networkInfo())
    throw OfflineException();
  Meal meal = co_await mealsService->getMealInfo(std::move(mealName), std::move(stream));
  co_return co_await _addImagesToMeal(std::move(meal));
}

QCoro::Task<Meal> MealsViewModelImpl::_addImagesToMeal(Meal meal) {
  try {
    // Tasks start running when they are made, so each request is on the wire before the
    // first one is awaited.
    std::vector<QCoro::Task<QString>> lookups;
    lookups.reserve(std::size_t(meal.ingredients().size()) + 1);
    lookups.push_back(foodImageService->getImageLink(meal.imageUrl(), mealPictureWidth));
    for (const Ingredient &ingredient : meal.ingredients())
      lookups.push_back(foodImageService->getImageLink(ingredient.imageUrl(), ingredientPictureWidth));

    QStringList links;
    // Awaited in the order of starting, so links keeps that order even when a later lookup
    // finishes first. If one throws, the links already gathered are dropped: a meal gets all its
    // new links or none.
    for (auto &lookup : lookups)
      links.append(co_await std::move(lookup));

    QList<Ingredient> ingredients;
    ingredients.reserve(meal.ingredients().size());
    // With two ingredients links holds three entries, and the second ingredient (k = 1) takes
    // links.at(2).
    for (qsizetype k = 0; k < meal.ingredients().size(); ++k)
      ingredients.append(meal.ingredients().at(k).copyWith(links.at(k + 1)));
    co_return meal.copyWith(links.at(0), std::move(ingredients));
  } catch (...) {
    // Pictures are a nicety: the recipe is shown with its placeholders instead.
  }
  co_return meal;
}

} // namespace pantrova
