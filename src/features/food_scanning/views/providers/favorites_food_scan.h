#pragma once

#include "core/state/async_state.h"
#include "features/food_scanning/data/models/food_scanning_result_model.h"
#include "features/food_scanning/views/providers/favorite_scans_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

class FavoriteFoodScanningViewmodel;
class FoodScanningViewModel;

// The favourite scans as their screens show them: the records last loaded, newest first,
// and the questions still to be asked about them. One object for the whole run, installed
// above the shell; QML reaches it as the singleton `FavoritesFoodScan`.
//
// Like FoodScan it has two faces. The operations return tasks whose failures are
// ErrorMessages in the language current when the failure arrives (C++ and the tests).
// Screens call the overloads that take an AsyncState the screen owns, and bind to
// `allFavorites`, `count` and `revision`.
//
// A live scan saved, answered or removed as a favourite is told here (favoriteSaved() and
// the like), so a list already loaded follows without being read again.
class FavoritesFoodScan : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The loaded records as rows, newest first; one object for the holder's life.
  Q_PROPERTY(pantrova::FavoriteScansModel *allFavorites READ favoritesModel CONSTANT)
  Q_PROPERTY(int count READ count NOTIFY changed)
  // Changes after every change, so a binding that calls a function of this holder is
  // evaluated again: `revision, FavoritesFoodScan.favoriteRecord(id)`.
  Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
  // No default argument: QML would then build its own instance instead of calling create().
  FavoritesFoodScan(std::shared_ptr<FavoriteFoodScanningViewmodel> favoriteViewModel,
                    std::shared_ptr<FoodScanningViewModel> foodScanningViewModel, QObject *parent);
  ~FavoritesFoodScan() override;

  // Loads every favourite scan from the box, newest first (scans saved at the same moment
  // keep the box's order). Fails with "Not Able To read data from Local Device".
  QCoro::Task<void> fetchAllFavorites();
  // The loaded record with that id; throws ErrorMessage("An unexpected error happened.")
  // when none is loaded.
  FoodScanningResultModel getFavoriteById(const QString &id) const;
  // The answer to question choice `index` (0 to 3) about the favourite `id`. An answered
  // choice comes back at once. A new answer is kept in the loaded record and written into
  // the stored one; the stored picture copy is what the model sees. Fails with the texts of
  // a live scan's questions, or, when only the writing failed, with the save texts (the
  // answer is kept in the loaded record all the same).
  QCoro::Task<QString> getfoodMoreDetails(QString id, int index);
  // Removes the favourite's record and picture copy; returns the position the record had in
  // the loaded list, or -1 when it was not loaded.
  QCoro::Task<int> deleteFavorite(QString id);

  // A copy of the loaded list.
  QList<FoodScanningResultModel> allFavorites() const { return m_model.records(); }
  FavoriteScansModel *favoritesModel() { return &m_model; }
  int count() const { return m_model.rowCount(); }
  int revision() const { return m_revision; }
  // The prompts of choices 0 to 3, in the language current when this was made.
  const QStringList &questions() const { return _questions; }

  // The same operations for screens, into a state the screen owns.
  Q_INVOKABLE void fetchAllFavorites(pantrova::AsyncState *outcome);
  // Done with the answer text. While only the writing of a new answer failed, the state
  // shows the answer and `updateFailed` carries the failure's text.
  Q_INVOKABLE void getfoodMoreDetails(const QString &id, int index, pantrova::AsyncState *outcome);
  // Done with the position the tile had.
  Q_INVOKABLE void deleteFavorite(const QString &id, pantrova::AsyncState *outcome);
  // The loaded record's map form, or null.
  Q_INVOKABLE QVariant favoriteRecord(const QString &id) const;
  // A record's date ("dateTime" text of its map form) as the cards show it: "d MMMM, yyyy"
  // with the month names of the interface language current now, e.g. "5 March, 2024".
  Q_INVOKABLE QString scanDateText(const QString &dateTime) const;

  // The address of a stored picture copy, or an empty one when there is no such file (the
  // screens then show the broken-image icon without trying to load it).
  Q_INVOKABLE QUrl pictureUrl(const QString &imagePath) const;

  // "d MMMM, yyyy" in `languageCode` ("ar" gives the Arabic month names; digits stay the
  // ones the rest of the interface uses).
  static QString scanDateText(const DateTimeMicros &moment, const QString &languageCode);

  static FavoritesFoodScan *create(QQmlEngine *, QJSEngine *);

  // A favourite stored elsewhere (`stored` as the box holds it) joins the loaded list at
  // its place; before the first load nothing changes, the load will bring it.
  void favoriteSaved(const FoodScanningResultModel &stored);
  // New answers of a favourite changed elsewhere.
  void favoriteAnswered(const FoodScanningResultModel &record);
  void favoriteRemoved(const QString &id);
  // The holder of the run when one has been made, else null: what a live scan tells.
  static FavoritesFoodScan *ifCreated();

Q_SIGNALS:
  // After every change of the loaded list.
  void changed();
  // A new answer is shown but could not be stored; `message` says why.
  void updateFailed(const QString &message);

private:
  // The answer and whether writing it into the stored record failed (and why).
  struct Answer {
    QString text;
    std::optional<ErrorMessage> updateFailure;
  };
  QCoro::Task<Answer> _answer(QString id, int index);
  static QCoro::Task<void> _updateFavorite(std::shared_ptr<FavoriteFoodScanningViewmodel> favoriteViewModel,
                                           FoodScanningResultModel record);
  qsizetype indexOf(const QString &id) const { return m_model.indexOf(id); }
  void notify();

  std::shared_ptr<FavoriteFoodScanningViewmodel> m_favoriteViewModel;
  std::shared_ptr<FoodScanningViewModel> m_foodScanningViewModel;
  QStringList _questions;
  FavoriteScansModel m_model;
  bool m_loaded = false;
  int m_revision = 0;
};

} // namespace pantrova
