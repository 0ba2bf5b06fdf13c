#include "features/meals/views/providers/search_meals.h"

#include "core/error/error_exceptions_with_message.h"
#include "core/error/exceptions_without_message.h"
#include "features/meals/viewmodels/meals_viewmodel.h"

namespace pantrova {

namespace {

// Only the exact kinds have their own text; an ErrorMessage from below is not passed on.
ErrorMessage searchMessageFor(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const OfflineException &) {
    return ErrorMessage(ErrorTexts::offline());
  } catch (const ServerException &) {
    return ErrorMessage(ErrorTexts::server());
  } catch (const FilterException &) {
    return ErrorMessage(ErrorTexts::filtered());
  } catch (...) {
    return ErrorMessage(ErrorTexts::unexpected());
  }
}

} // namespace

SearchMeals::SearchMeals(std::shared_ptr<MealsViewModel> mealsViewModel, QObject *parent)
    : QObject(parent), mealsViewModel(std::move(mealsViewModel)) {}

SearchMeals::~SearchMeals() = default;

QCoro::Task<Meal> SearchMeals::searchMeal(QString mealName) {
  std::exception_ptr failure;
  try {
    co_return co_await mealsViewModel->mealInfo(std::move(mealName));
  } catch (...) {
    failure = std::current_exception();
  }
  // The text is looked up now, after the failure arrived, so a language switch during the
  // request shows in the message.
  throw searchMessageFor(failure);
}

} // namespace pantrova
