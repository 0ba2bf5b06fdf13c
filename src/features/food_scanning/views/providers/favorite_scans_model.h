#pragma once

#include "features/food_scanning/data/models/food_scanning_result_model.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pantrova {

// The loaded favourite scans as rows, newest first, for the grid of cards. A save or a
// removal moves one row in or out and a new answer changes one row, so the view keeps every
// other card as it is; only a load from the box starts the rows anew.
class FavoriteScansModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
  // The role names are what a delegate declares as required properties; "id" is no name a
  // QML property may have, hence "scanId".
  enum Role {
    ScanIdRole = Qt::UserRole + 1,
    DateTimeRole,       // the ISO text of the map form
    ImagePathRole,
    ResultOverviewRole,
    QuestionsResultsRole, // four entries, each the answer text or null
  };
  Q_ENUM(Role)

  explicit FavoriteScansModel(QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const QList<FoodScanningResultModel> &records() const { return m_records; }
  // The row of the record with that id, or -1.
  qsizetype indexOf(const QString &id) const;

  // Everything anew, newest first (records saved at the same moment keep their order).
  void setRecords(QList<FoodScanningResultModel> records);
  // A new favourite at its place by date: after those saved at the same moment, as the
  // box lists it after them. Returns its row.
  int insert(const FoodScanningResultModel &record);
  // Returns the row the record had, or -1 when there was none.
  int remove(const QString &id);
  // Takes the answers of `record` into the row with its id (the row keeps its picture
  // path); returns that row, or -1.
  int updateAnswers(const FoodScanningResultModel &record);

Q_SIGNALS:
  void countChanged();

private:
  QList<FoodScanningResultModel> m_records;
};

} // namespace pantrova
