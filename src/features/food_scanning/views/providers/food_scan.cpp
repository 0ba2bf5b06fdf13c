#include "features/food_scanning/views/providers/food_scan.h"

#include "core/di/service_locator.h"
#include "core/error/error_exceptions_with_message.h"
#include "core/error/exceptions_without_message.h"
#include "features/food_scanning/data/services/diet_verdict_request.h"
#include "features/food_scanning/viewmodels/favorite_food_scanning_viewmodel.h"
#include "features/food_scanning/viewmodels/food_scanning_viewmodel.h"
#include "features/food_scanning/views/providers/favorites_food_scan.h"
#include "features/food_scanning/views/providers/food_scan_questions.h"
#include "l10n/localization.h"

#include <QPointer>

#include <stdexcept>
#include <utility>

namespace pantrova {

namespace {

// The operations fail with the message already chosen; a screen's state shows it as it is.
ErrorMessage messageOf(const std::exception_ptr &failure) { return errorMessageFor(failure); }

} // namespace

FoodScan::FoodScan(QObject *parent)
    : FoodScan(sl.get<FavoriteFoodScanningViewmodel>(), sl.get<FoodScanningViewModel>(), parent) {}

FoodScan::FoodScan(std::shared_ptr<FavoriteFoodScanningViewmodel> favoriteViewModel,
                   std::shared_ptr<FoodScanningViewModel> foodScanningViewModel, QObject *parent)
    : QObject(parent), m_favoriteViewModel(std::move(favoriteViewModel)),
      m_foodScanningViewModel(std::move(foodScanningViewModel)),
      _questions(foodScanPrompts(sl.holder<Localization>()->language())),
      _questionsResults(emptyQuestionsResults()) {
  for (AsyncState *&state : m_questionStates)
    state = new AsyncState(this);
  connect(&m_overviewState, &AsyncState::succeeded, this, [this] {
    for (int index = 0; index < foodScanQuestionCount; ++index)
      if (std::exchange(m_askedEarly.at(std::size_t(index)), false))
        startFoodMoreDetails(index);
  });
}

FoodScan::~FoodScan() = default;

QuestionsResults FoodScan::questionsResults() const { return *_questionsResults; }

QVariantList FoodScan::questionsResultsForQml() const { return pantrova::questionsResultsForQml(*_questionsResults); }

AsyncState *FoodScan::questionState(int index) {
  return index >= 0 && index < foodScanQuestionCount ? m_questionStates.at(std::size_t(index)) : nullptr;
}

void FoodScan::startFoodOverview(const QString &imagePath) {
  AsyncState::Progress progress = m_overviewState.progressOfNextRun();
  m_overviewState.start(getFoodOverview(imagePath, std::move(progress)), messageOf);
  // Its own request, never in the overview's way: a failure shows nothing and touches
  // nothing else of the scan.
  const DietChoices choices = DietChoices::stored();
  if (!choices.any())
    return;
  m_verdictState.start(
      getDietVerdict(imagePath, choices), [](const DietVerdict &verdict) { return QVariant(verdict.toMap()); },
      messageOf);
}

QCoro::Task<DietVerdict> FoodScan::getDietVerdict(QString imagePath, DietChoices choices) {
  const QPointer<FoodScan> self(this);
  const DietVerdict verdict =
      co_await askPictureDietVerdict(std::move(imagePath), std::move(choices), sl.holder<Localization>()->language());
  if (self) {
    _dietVerdict = verdict;
    Q_EMIT changed();
    // A favourite saved before the verdict came keeps it too.
    _favoriteAnswered();
  }
  co_return verdict;
}

std::optional<AnswerStream> FoodScan::_stream(AsyncState::Progress progress) {
  if (!progress)
    return std::nullopt;
  AnswerStream stream;
  stream.onText = [progress = std::move(progress)](const QString &text) { progress(text); };
  stream.owner = this;
  return stream;
}

void FoodScan::startFoodMoreDetails(int index) {
  AsyncState *state = questionState(index);
  if (!state)
    return;
  // An answer at hand is shown without a loading step; one on its way is not asked again
  // (its page, made anew, shows it growing on).
  if (const auto &known = _questionsResults->at(index))
    state->setDone(*known);
  else if (!_resultOverview && m_overviewState.isLoading())
    m_askedEarly.at(std::size_t(index)) = true;
  else if (!state->isLoading()) {
    AsyncState::Progress progress = state->progressOfNextRun();
    state->start(getfoodMoreDetails(index, std::move(progress)), messageOf);
  }
}

void FoodScan::startToggleFavorite() { m_favoriteState.start(toggleFavorite(), messageOf); }

QCoro::Task<QString> FoodScan::getFoodOverview(QString imagePath, AsyncState::Progress progress) {
  _imagePath = imagePath;
  const QPointer<FoodScan> self(this);
  const auto viewModel = m_foodScanningViewModel;
  std::exception_ptr failure;
  QString answer;
  try {
    answer = co_await viewModel->foodOverview(std::move(imagePath), _stream(std::move(progress)));
  } catch (...) {
    failure = std::current_exception();
  }
  // The text is looked up now, after the failure arrived, in the language current now.
  if (failure)
    throw remoteErrorMessageFor(failure);
  if (self) {
    _resultOverview = answer;
    Q_EMIT changed();
  }
  co_return answer;
}

QCoro::Task<QString> FoodScan::getfoodMoreDetails(int index, AsyncState::Progress progress) {
  if (index < 0 || index >= foodScanQuestionCount)
    throw ErrorMessage(ErrorTexts::unexpected());
  if (const auto &known = _questionsResults->at(index))
    co_return *known;
  // Asking before the overview arrived is a mistake of the caller's; it is reported like
  // any unexpected failure.
  if (!_imagePath || !_resultOverview)
    throw ErrorMessage(ErrorTexts::unexpected());

  const QPointer<FoodScan> self(this);
  const auto viewModel = m_foodScanningViewModel;
  const SharedQuestionsResults answers = _questionsResults;
  std::exception_ptr failure;
  QString answer;
  try {
    answer = co_await viewModel->foodMoreDetails(*_imagePath, *_resultOverview, _questions.at(index),
                                                 _stream(std::move(progress)));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure)
    throw remoteErrorMessageFor(failure);
  if (self) {
    (*answers)[index] = answer;
    Q_EMIT changed();
    _favoriteAnswered();
  }
  co_return answer;
}

QCoro::Task<void> FoodScan::toggleFavorite() {
  if (!_favoriteId)
    co_await _saveToFavorite();
  else
    co_await _deleteFavorite();
}

FoodScanningResultModel FoodScan::_record() const {
  if (!_favoriteId || !_favoriteDateTime || !_imagePath || !_resultOverview)
    throw std::logic_error("a favourite needs the picture and its overview");
  return FoodScanningResultModel(*_favoriteId, *_favoriteDateTime, *_imagePath, *_resultOverview, _questionsResults,
                                 _dietVerdict);
}

QCoro::Task<void> FoodScan::_saveToFavorite() {
  // The clock is read twice, so the id cannot be recomputed from the stored date.
  _favoriteId = foodScanIdAt(DateTimeMicros::currentDateTime());
  _favoriteDateTime = DateTimeMicros::currentDateTime();
  const QPointer<FoodScan> self(this);
  const auto favoriteViewModel = m_favoriteViewModel;
  const std::optional<QString> savingId = _favoriteId;
  std::exception_ptr failure;
  std::optional<FoodScanningResultModel> stored;
  try {
    stored = co_await favoriteViewModel->saveToFavoirte(_record());
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Nothing was stored, so the scan is no favourite: a heart shown filled would point at
    // a record that does not exist. A save started since (by a second toggle) is left alone.
    if (self && _favoriteId == savingId) {
      _favoriteId.reset();
      _favoriteDateTime.reset();
    }
    throw localErrorMessageFor(failure, LocalOperation::Save);
  }
  if (FavoritesFoodScan *favorites = FavoritesFoodScan::ifCreated())
    favorites->favoriteSaved(*stored);
  if (self)
    Q_EMIT changed();
}

QCoro::Task<void> FoodScan::_deleteFavorite() {
  const QPointer<FoodScan> self(this);
  const auto favoriteViewModel = m_favoriteViewModel;
  const QString removedId = *_favoriteId;
  std::exception_ptr failure;
  try {
    co_await favoriteViewModel->deleteFavorite(removedId);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure)
    throw localErrorMessageFor(failure, LocalOperation::Delete);
  if (FavoritesFoodScan *favorites = FavoritesFoodScan::ifCreated())
    favorites->favoriteRemoved(removedId);
  if (self) {
    _favoriteId.reset();
    _favoriteDateTime.reset();
    Q_EMIT changed();
  }
}

void FoodScan::_favoriteAnswered() {
  if (!_favoriteId)
    return;
  // Started, not awaited: the answer is shown at once, whatever the save does.
  auto update = _updateFavorite(m_favoriteViewModel, _record());
  Q_UNUSED(update);
  if (FavoritesFoodScan *favorites = FavoritesFoodScan::ifCreated())
    favorites->favoriteAnswered(_record());
}

QCoro::Task<void> FoodScan::_updateFavorite(std::shared_ptr<FavoriteFoodScanningViewmodel> favoriteViewModel,
                                            FoodScanningResultModel record) {
  try {
    co_await favoriteViewModel->saveToFavoirte(std::move(record));
  } catch (...) {
    // Nobody waits for this save; the stored favourite keeps its earlier answers.
  }
}

} // namespace pantrova
