#pragma once

#include "core/state/async_state.h"
#include "features/food_scanning/data/models/food_scanning_result_model.h"
#include "features/meals/data/services/model_client.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>

#include <memory>
#include <optional>

namespace pantrova {

class FavoriteFoodScanningViewmodel;
class FoodScanningViewModel;

// The state of one live scan: the picture, its overview answer, the answers to the four
// question choices and whether it is a favourite. Each result screen makes a fresh one
// (`FoodScan { id: scan }`, or a lookup in the registry) and owns it.
//
// Two faces. The operations return tasks whose failures are ErrorMessages, their text
// chosen in the language current when the failure arrives; C++ callers and the tests await
// them. Screens call the start…() functions instead and bind to one AsyncState per
// operation: `overview`, `questionState(i)` and `favorite`. A task still running when its
// FoodScan is destroyed finishes without touching it, and its state drops the late result.
class FoodScan : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pantrova::AsyncState *overview READ overview CONSTANT)
  Q_PROPERTY(pantrova::AsyncState *favorite READ favorite CONSTANT)
  // The diet verdict, asked beside the overview when there is anything to judge against:
  // idle when nothing was asked, its result the verdict's map (DietVerdict::toMap).
  Q_PROPERTY(pantrova::AsyncState *verdict READ verdict CONSTANT)
  Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY changed)
  Q_PROPERTY(QString imagePath READ imagePath NOTIFY changed)
  Q_PROPERTY(QString resultOverview READ resultOverview NOTIFY changed)
  // Four entries, each the answer text or null.
  Q_PROPERTY(QVariantList questionsResults READ questionsResultsForQml NOTIFY changed)

public:
  // With the view models of the registry, as a screen makes it.
  explicit FoodScan(QObject *parent = nullptr);
  FoodScan(std::shared_ptr<FavoriteFoodScanningViewmodel> favoriteViewModel,
           std::shared_ptr<FoodScanningViewModel> foodScanningViewModel, QObject *parent = nullptr);
  ~FoodScan() override;

  // Asks for the overview of the picture at `imagePath` (remembered before anything can
  // fail). Offline, server, filtered, or an unexpected error. With `progress` the answer is
  // streamed: `progress` sees its text grow, but only the whole answer is kept, and the
  // request is aborted when this scan is destroyed (its screen was left). Screens stream.
  QCoro::Task<QString> getFoodOverview(QString imagePath, AsyncState::Progress progress = {});
  // The answer to question choice `index` (0 to 3). An answered choice comes back at once,
  // without a request; a failed one stays unanswered, so the next call asks again. Two calls
  // for the same choice while neither has its answer send two requests, and the answer that
  // arrives last is kept. While the scan is a favourite, a new answer is saved with it
  // (without waiting, and a failure of that save reaches no one).
  // Streamed as the overview is.
  QCoro::Task<QString> getfoodMoreDetails(int index, AsyncState::Progress progress = {});
  // Whether the food in the picture fits `choices`, in the interface language now. The
  // verdict is kept with the scan (and with its favourite). Failures are the service's own.
  QCoro::Task<DietVerdict> getDietVerdict(QString imagePath, DietChoices choices);
  // Saves the scan as a favourite when it is none, and removes the favourite otherwise.
  // A save that fails leaves the scan no favourite; a removal that fails leaves it one.
  QCoro::Task<void> toggleFavorite();

  // The same operations for screens: each runs into its state, which shows loading (with
  // the answer so far as its progress), the answer or the failure's text.
  // Also asks for the verdict, after the overview's request is on its way, when the stored
  // diet flags or things avoided give anything to judge against.
  Q_INVOKABLE void startFoodOverview(const QString &imagePath);
  // An index outside 0 to 3 is ignored, and so is a choice whose answer is on its way. A
  // choice asked while the overview is on its way is asked once the overview has arrived
  // (its tab was shown; its page may be gone by then), and stays idle until then.
  Q_INVOKABLE void startFoodMoreDetails(int index);
  Q_INVOKABLE void startToggleFavorite();

  AsyncState *overview() { return &m_overviewState; }
  AsyncState *favorite() { return &m_favoriteState; }
  AsyncState *verdict() { return &m_verdictState; }
  const std::optional<DietVerdict> &dietVerdict() const { return _dietVerdict; }
  // The state of question choice `index`, or null outside 0 to 3.
  Q_INVOKABLE pantrova::AsyncState *questionState(int index);

  // A copy of the four answers.
  QuestionsResults questionsResults() const;
  QVariantList questionsResultsForQml() const;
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
  // After a new answer or verdict: a favourite scan is stored again with it, and the open
  // list of favourites shows it. Nothing while the scan is no favourite.
  void _favoriteAnswered();
  // The favourite record of this scan as it stands; throws when the overview is missing.
  FoodScanningResultModel _record() const;
  // A streamed answer's link to this scan: `progress` sees it grow while the scan lives.
  // None without `progress`: the answer is then asked in one piece.
  std::optional<AnswerStream> _stream(AsyncState::Progress progress);

  std::shared_ptr<FavoriteFoodScanningViewmodel> m_favoriteViewModel;
  std::shared_ptr<FoodScanningViewModel> m_foodScanningViewModel;
  std::optional<QString> _favoriteId;
  std::optional<DateTimeMicros> _favoriteDateTime;
  std::optional<QString> _imagePath;
  std::optional<QString> _resultOverview;
  QStringList _questions;
  // Shared with the records made from this scan, as the favourite stores them.
  SharedQuestionsResults _questionsResults;
  std::optional<DietVerdict> _dietVerdict;

  AsyncState m_overviewState{this};
  std::array<AsyncState *, 4> m_questionStates{};
  // Choices asked before the overview arrived.
  std::array<bool, 4> m_askedEarly{};
  AsyncState m_favoriteState{this};
  AsyncState m_verdictState{this};
};

} // namespace pantrova
