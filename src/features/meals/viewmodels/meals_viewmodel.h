#pragma once

#include "features/meals/data/models/meal.h"
#include "features/meals/data/services/model_client.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace pantrova {

class MealsSrevice;
class FoodImageService;

// What the view model needs from the connectivity probe: whether we are offline right
// now. A function rather than the probe's own type keeps this layer testable and lets the
// registry hand in the shared NetworkInfo (see the registrations).
using IsNotConnected = std::function<QCoro::Task<bool>()>;

class MealsViewModel {
public:
  virtual ~MealsViewModel() = default;

  // The recipe for `mealName` with its pictures. Fails with MissingApiKeyException when no
  // API key is set and with OfflineException when there is no connection (nothing is sent
  // either way), else with whatever the recipe service fails with. `stream`: as the
  // service's getMealInfo.
  virtual QCoro::Task<Meal> mealInfo(QString mealName, std::optional<AnswerStream> stream = std::nullopt) = 0;
};

class MealsViewModelImpl : public MealsViewModel {
public:
  static constexpr int mealPictureWidth = 1024;
  static constexpr int ingredientPictureWidth = 120;

  MealsViewModelImpl(std::shared_ptr<MealsSrevice> mealsService, std::shared_ptr<FoodImageService> foodImageService,
                     IsNotConnected networkInfo);

  QCoro::Task<Meal> mealInfo(QString mealName, std::optional<AnswerStream> stream = std::nullopt) override;

  // Replaces the English names in the meal's and the ingredients' imageUrl by picture
  // addresses. Every lookup is started before any is awaited, so they all run at once;
  // ingredient k gets the answer of lookup k + 1 (lookup 0 is the meal's). Never fails: on
  // any error the meal comes back as it went in.
  QCoro::Task<Meal> _addImagesToMeal(Meal meal);

private:
  std::shared_ptr<MealsSrevice> mealsService;
  std::shared_ptr<FoodImageService> foodImageService;
  IsNotConnected networkInfo;
};

} // namespace pantrova
