#pragma once

#include "features/food_scanning/data/models/food_scanning_result_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace pantrova {

class FavoriteFoodScanningViewmodel;
class FoodScanningViewModel;

// The state of one live scan: the picture, its overview answer, the answers to the four
// question choices and whether it is a favourite. Each result screen gets a fresh one and
// owns it. Every failure reaches the caller as an ErrorMessage whose text is chosen in the
// language current when the failure arrives.
//
// A task that is still running when its FoodScan is destroyed finishes without touching it:
// its caller still gets the answer or the error, the gone state holder is left alone.
class FoodScan : public QObject {
  Q_OBJECT

public:
  FoodScan(std::shared_ptr<FavoriteFoodScanningViewmodel> favoriteViewModel,
           std::shared_ptr<FoodScanningViewModel> foodScanningViewModel, QObject *parent = nullptr);
  ~FoodScan() override;

  // Asks for the overview of the picture at `imagePath` (remembered before anything can
  // fail). Offline, server, filtered, or an unexpected error.
  QCoro::Task<QString> getFoodOverview(QString imagePath);
  // The answer to question choice `index` (0 to 3). An answered choice comes back at once,
  // without a request; a failed one stays unanswered, so the next call asks again. Two calls
  // for the same choice while neither has its answer send two requests, and the answer that
  // arrives last is kept. While the scan is a favourite, a new answer is saved with it
  // (without waiting, and a failure of that save reaches no one).
  QCoro::Task<QString> getfoodMoreDetails(int index);
  // Saves the scan as a favourite when it is none, and removes the favourite otherwise.
  // A save that fails leaves the scan no favourite; a removal that fails leaves it one.
  QCoro::Task<void> toggleFavorite();

  // A copy of the four answers.
  QuestionsResults questionsResults() const;
  bool isFavorite() const { return _favoriteId.has_value(); }
  const std::optional<QString> &favoriteId() const { return _favoriteId; }
  const std::optional<DateTimeMicros> &favoriteDateTime() const { return _favoriteDateTime; }
  bool hasImagePath() const { return _imagePath.has_value(); }
  bool hasResultOverview() const { return _resultOverview.has_value(); }
  // Empty until set.
  QString imagePath() const { return _imagePath.value_or(QString()); }
  QString resultOverview() const { return _resultOverview.value_or(QString()); }
  // The prompts of choices 0 to 3, in the language current when this was made.
  const QStringList &questions() const { return _questions; }

Q_SIGNALS:
  // After every change of the state above.
  void changed();

private:
  QCoro::Task<void> _saveToFavorite();
  QCoro::Task<void> _deleteFavorite();
  // Saves the scan again, now with its newest answers. Holds what it needs itself, so it
  // may outlive this object.
  static QCoro::Task<void> _updateFavorite(std::shared_ptr<FavoriteFoodScanningViewmodel> favoriteViewModel,
                                           FoodScanningResultModel record);
  // The favourite record of this scan as it stands; throws when the overview is missing.
  FoodScanningResultModel _record() const;

  std::shared_ptr<FavoriteFoodScanningViewmodel> m_favoriteViewModel;
  std::shared_ptr<FoodScanningViewModel> m_foodScanningViewModel;
  std::optional<QString> _favoriteId;
  std::optional<DateTimeMicros> _favoriteDateTime;
  std::optional<QString> _imagePath;
  std::optional<QString> _resultOverview;
  QStringList _questions;
  // Shared with the records made from this scan, as the favourite stores them.
  SharedQuestionsResults _questionsResults;
};

} // namespace pantrova
