#include "features/meals/views/providers/search_meals.h"

#include "core/di/service_locator.h"
#include "core/error/error_exceptions_with_message.h"
#include "core/state/async_state.h"
#include "features/meals/data/services/model_client.h"
#include "features/meals/viewmodels/meals_viewmodel.h"

#include <optional>

namespace pantrova {

namespace {

// Holds the view model itself, not the holder: the search may outlive both the screen and
// the holder that started it.
QCoro::Task<Meal> mealInfo(std::shared_ptr<MealsViewModel> viewModel, QString mealName,
                           std::optional<AnswerStream> stream = std::nullopt) {
  co_return co_await viewModel->mealInfo(std::move(mealName), std::move(stream));
}

// The failure as the message to show, looked up when the failure arrives, so a language
// switch during the request shows in the message.
QCoro::Task<Meal> withMessage(QCoro::Task<Meal> search) {
  std::exception_ptr failure;
  try {
    co_return co_await std::move(search);
  } catch (...) {
    failure = std::current_exception();
  }
  throw remoteErrorMessageFor(failure);
}

} // namespace

SearchMeals::SearchMeals(std::shared_ptr<MealsViewModel> mealsViewModel, QObject *parent)
    : QObject(parent), mealsViewModel(std::move(mealsViewModel)) {}

SearchMeals::~SearchMeals() = default;

QCoro::Task<Meal> SearchMeals::searchMeal(QString mealName) {
  return withMessage(mealInfo(mealsViewModel, std::move(mealName)));
}

void SearchMeals::searchMeal(const QString &mealName, AsyncState *outcome) {
  if (!outcome)
    return;
  AnswerStream stream;
  stream.onText = [progress = outcome->progressOfNextRun()](const QString &text) {
    progress(int(text.toUtf8().size()));
  };
  // No owner: a page left mid-way lets its search run to the end unseen, as an unstreamed
  // one does.
  outcome->start(mealInfo(mealsViewModel, mealName, std::move(stream)), remoteErrorMessageFor);
}

SearchMeals *SearchMeals::create(QQmlEngine *, QJSEngine *) {
  return sl.holder<SearchMeals>();
}

} // namespace pantrova
