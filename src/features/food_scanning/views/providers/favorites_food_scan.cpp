#include "features/food_scanning/views/providers/favorites_food_scan.h"

#include "core/di/service_locator.h"
#include "core/error/error_exceptions_with_message.h"
#include "core/error/exceptions_without_message.h"
#include "features/food_scanning/viewmodels/favorite_food_scanning_viewmodel.h"
#include "features/food_scanning/viewmodels/food_scanning_viewmodel.h"
#include "features/food_scanning/views/providers/food_scan_questions.h"
#include "l10n/localization.h"

#include <QFileInfo>
#include <QLocale>
#include <QPointer>


namespace pantrova {

namespace {

// Deleting a favourite: whatever failed, the record or the picture, the user is told that
// the files could not be deleted.
ErrorMessage deleteMessageFor(const std::exception_ptr &failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const LocalDataException &) {
    return ErrorMessage(ErrorTexts::localStorageDelete());
  } catch (const LocalStorageException &) {
    return ErrorMessage(ErrorTexts::localStorageDelete());
  } catch (...) {
    return ErrorMessage(ErrorTexts::unexpected());
  }
}

// The operations fail with the message already chosen; a screen's state shows it as it is.
ErrorMessage messageOf(const std::exception_ptr &failure) { return errorMessageFor(failure); }

bool isLocalStorageFailure(const std::exception_ptr &failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const LocalStorageException &) {
    return true;
  } catch (...) {
    return false;
  }
}

} // namespace

FavoritesFoodScan::FavoritesFoodScan(std::shared_ptr<FavoriteFoodScanningViewmodel> favoriteViewModel,
                                     std::shared_ptr<FoodScanningViewModel> foodScanningViewModel, QObject *parent)
    : QObject(parent), m_favoriteViewModel(std::move(favoriteViewModel)),
      m_foodScanningViewModel(std::move(foodScanningViewModel)),
      _questions(foodScanPrompts(sl.holder<Localization>()->language())) {}

FavoritesFoodScan::~FavoritesFoodScan() = default;

FavoritesFoodScan *FavoritesFoodScan::create(QQmlEngine *, QJSEngine *) {
  return sl.holder<FavoritesFoodScan>();
}

FavoritesFoodScan *FavoritesFoodScan::ifCreated() {
  return sl.ifBuilt<FavoritesFoodScan>();
}

void FavoritesFoodScan::favoriteSaved(const FoodScanningResultModel &stored) {
  if (!m_loaded || indexOf(stored.id()) >= 0)
    return;
  m_model.insert(stored);
  notify();
}

void FavoritesFoodScan::favoriteAnswered(const FoodScanningResultModel &record) {
  if (m_model.updateAnswers(record) >= 0)
    notify();
}

void FavoritesFoodScan::favoriteRemoved(const QString &id) {
  if (m_model.remove(id) >= 0)
    notify();
}

void FavoritesFoodScan::notify() {
  ++m_revision;
  Q_EMIT changed();
}

QVariant FavoritesFoodScan::favoriteRecord(const QString &id) const {
  const qsizetype at = indexOf(id);
  return at < 0 ? QVariant::fromValue(nullptr) : QVariant(m_model.records().at(at).toQml());
}

FoodScanningResultModel FavoritesFoodScan::getFavoriteById(const QString &id) const {
  const qsizetype at = indexOf(id);
  if (at < 0)
    throw ErrorMessage(ErrorTexts::unexpected());
  return m_model.records().at(at);
}

QString FavoritesFoodScan::scanDateText(const DateTimeMicros &moment, const QString &languageCode) {
  const QDate date = moment.toDateTime().date();
  const QLocale locale(languageCode == QLatin1String("ar") ? QLocale::Arabic : QLocale::English);
  // The month's name from the language; the numbers as everywhere else in the interface.
  return QStringLiteral("%1 %2, %3")
      .arg(date.day())
      .arg(locale.monthName(date.month(), QLocale::LongFormat))
      .arg(date.year());
}

QUrl FavoritesFoodScan::pictureUrl(const QString &imagePath) const {
  const QFileInfo file(imagePath);
  return !imagePath.isEmpty() && file.isFile() && file.isReadable() ? QUrl::fromLocalFile(imagePath) : QUrl();
}

QString FavoritesFoodScan::scanDateText(const QString &dateTime) const {
  try {
    return scanDateText(dateTimeFromIsoText(dateTime), sl.holder<Localization>()->language());
  } catch (const std::exception &) {
    return {};
  }
}

QCoro::Task<void> FavoritesFoodScan::fetchAllFavorites() {
  const QPointer<FavoritesFoodScan> self(this);
  const auto favoriteViewModel = m_favoriteViewModel;
  std::exception_ptr failure;
  QList<FoodScanningResultModel> records;
  try {
    records = co_await favoriteViewModel->getAllFavorite();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure)
    throw localErrorMessageFor(failure, LocalOperation::Read);
  if (self) {
    m_model.setRecords(std::move(records));
    m_loaded = true;
    notify();
  }
}

QCoro::Task<FavoritesFoodScan::Answer> FavoritesFoodScan::_answer(QString id, int index) {
  if (index < 0 || index >= foodScanQuestionCount)
    throw ErrorMessage(ErrorTexts::unexpected());
  const FoodScanningResultModel asked = getFavoriteById(id);
  if (const auto &known = asked.questionsResults()->at(index))
    co_return Answer{*known, std::nullopt};

  const QPointer<FavoritesFoodScan> self(this);
  const auto viewModel = m_foodScanningViewModel;
  const auto favoriteViewModel = m_favoriteViewModel;
  std::exception_ptr failure;
  QString answer;
  try {
    // The stored copy: the picture the user picked may be long gone.
    answer = co_await viewModel->foodMoreDetails(asked.imagePath(), asked.resultOverview(), _questions.at(index));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure)
    throw remoteErrorMessageFor(failure);
  if (!self)
    co_return Answer{answer, std::nullopt};

  // The list may have been loaded again or shortened while the model was thinking: the
  // answer goes into the record as it is loaded now. A favourite removed meanwhile stays
  // removed; writing it back would bring it back without its picture.
  const qsizetype at = indexOf(id);
  if (at < 0)
    co_return Answer{answer, std::nullopt};
  const FoodScanningResultModel record = m_model.records().at(at);
  (*record.questionsResults())[index] = answer;
  m_model.updateAnswers(record);
  notify();

  failure = nullptr;
  try {
    co_await _updateFavorite(favoriteViewModel, record);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure)
    co_return Answer{answer, localErrorMessageFor(failure, LocalOperation::Save)};
  co_return Answer{answer, std::nullopt};
}

QCoro::Task<QString> FavoritesFoodScan::getfoodMoreDetails(QString id, int index) {
  Answer answer = co_await _answer(std::move(id), index);
  if (answer.updateFailure)
    throw *answer.updateFailure;
  co_return answer.text;
}

QCoro::Task<void> FavoritesFoodScan::_updateFavorite(std::shared_ptr<FavoriteFoodScanningViewmodel> favoriteViewModel,
                                                     FoodScanningResultModel record) {
  co_await favoriteViewModel->updateFavoirte(std::move(record));
}

QCoro::Task<int> FavoritesFoodScan::deleteFavorite(QString id) {
  const QPointer<FavoritesFoodScan> self(this);
  const auto favoriteViewModel = m_favoriteViewModel;
  const qsizetype loaded = indexOf(id);
  const QString copyPath = loaded >= 0 ? m_model.records().at(loaded).imagePath() : QString();
  std::exception_ptr failure;
  try {
    co_await favoriteViewModel->deleteFavorite(id);
  } catch (...) {
    failure = std::current_exception();
  }
  // The record is gone from the box once the picture's turn has come. A copy that someone
  // already deleted by hand is as good as deleted; one that is still there but could not be
  // deleted is reported, and the record is dropped from the list all the same, since it no
  // longer exists (asking to remove it again would only fail).
  const bool recordGone = failure && isLocalStorageFailure(failure);
  if (recordGone && !copyPath.isEmpty() && !QFileInfo::exists(copyPath))
    failure = nullptr;
  if (failure && !recordGone)
    throw deleteMessageFor(failure);

  int position = -1;
  if (self) {
    position = self->m_model.remove(id);
    if (position >= 0)
      self->notify();
  }
  if (failure)
    throw deleteMessageFor(failure);
  co_return position;
}

void FavoritesFoodScan::fetchAllFavorites(AsyncState *outcome) {
  if (outcome)
    outcome->start(fetchAllFavorites(), messageOf);
}

void FavoritesFoodScan::getfoodMoreDetails(const QString &id, int index, AsyncState *outcome) {
  if (!outcome)
    return;
  // An answer at hand is shown without a loading step.
  const qsizetype at = indexOf(id);
  if (at >= 0 && index >= 0 && index < foodScanQuestionCount) {
    if (const auto &known = m_model.records().at(at).questionsResults()->at(index)) {
      outcome->setDone(*known);
      return;
    }
  }
  const QPointer<FavoritesFoodScan> self(this);
  outcome->start(
      _answer(id, index),
      [self](Answer answer) {
        if (answer.updateFailure && self)
          Q_EMIT self->updateFailed(answer.updateFailure->message());
        return QVariant(answer.text);
      },
      messageOf);
}

void FavoritesFoodScan::deleteFavorite(const QString &id, AsyncState *outcome) {
  if (outcome)
    outcome->start(deleteFavorite(id), messageOf);
}

} // namespace pantrova
