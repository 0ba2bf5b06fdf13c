/*
 * Gives views the favourite scans as a flat list, newest first. Loading sorts the records, and
 * insert relies on that order to find a new row's place. Removing and updating find their row by
 * id. Changes to the set of rows are wrapped in the model's begin and end calls, which views need
 * to stay in step.
 */
#include "features/food_scanning/views/providers/favorite_scans_model.h"

#include <algorithm>

namespace pantrova {

FavoriteScansModel::FavoriteScansModel(QObject *parent) : QAbstractListModel(parent) {}

int FavoriteScansModel::rowCount(const QModelIndex &parent) const {
  // Rows have no children, so a valid parent has none to count.
  return parent.isValid() ? 0 : int(m_records.size());
}

QVariant FavoriteScansModel::data(const QModelIndex &index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const FoodScanningResultModel &record = m_records.at(index.row());
  switch (role) {
  case ScanIdRole:
    return record.id();
  case DateTimeRole:
    return dateTimeToIsoText(record.dateTime());
  case ImagePathRole:
    return record.imagePath();
  case ResultOverviewRole:
    return record.resultOverview();
  case QuestionsResultsRole:
    return questionsResultsForQml(*record.questionsResults());
  default:
    return {};
  }
}

QHash<int, QByteArray> FavoriteScansModel::roleNames() const {
  return {{ScanIdRole, "scanId"},
          {DateTimeRole, "dateTime"},
          {ImagePathRole, "imagePath"},
          {ResultOverviewRole, "resultOverview"},
          {QuestionsResultsRole, "questionsResults"}};
}

qsizetype FavoriteScansModel::indexOf(const QString &id) const {
  for (qsizetype i = 0; i < m_records.size(); ++i)
    if (m_records.at(i).id() == id)
      return i;
  return -1;
}

void FavoriteScansModel::setRecords(QList<FoodScanningResultModel> records) {
  // The comparison is reversed to put the newest first; records of equal time keep the order they
  // came in.
  std::stable_sort(records.begin(), records.end(),
                   [](const FoodScanningResultModel &a, const FoodScanningResultModel &b) {
                     return b.dateTime() < a.dateTime();
                   });
  // Compared before the move below replaces the old list.
  const bool countChanges = records.size() != m_records.size();
  beginResetModel();
  m_records = std::move(records);
  endResetModel();
  if (countChanges)
    Q_EMIT countChanged();
}

int FavoriteScansModel::insert(const FoodScanningResultModel &record) {
  // Finds the first strictly older row: among times 9, 7 and 5, a new 7 goes to row 2, after its
  // equal. With none older it goes to the end.
  const auto at = std::find_if(m_records.cbegin(), m_records.cend(), [&record](const FoodScanningResultModel &row) {
    return row.dateTime() < record.dateTime();
  });
  const int row = int(at - m_records.cbegin());
  beginInsertRows(QModelIndex(), row, row);
  m_records.insert(row, record);
  endInsertRows();
  Q_EMIT countChanged();
  return row;
}

int FavoriteScansModel::remove(const QString &id) {
  const int row = int(indexOf(id));
  if (row < 0)
    return -1;
  beginRemoveRows(QModelIndex(), row, row);
  m_records.removeAt(row);
  endRemoveRows();
  Q_EMIT countChanged();
  return row;
}

int FavoriteScansModel::updateAnswers(const FoodScanningResultModel &record) {
  const int row = int(indexOf(record.id()));
  if (row < 0)
    return -1;
  const SharedQuestionsResults &shown = m_records.at(row).questionsResults();
  // Answers are copied into the row's existing list, so its other holders see them too. When both
  // records share one list there is nothing to copy.
  if (shown != record.questionsResults())
    *shown = *record.questionsResults();
  // A verdict that came after the save goes in too; the row keeps its own answers list.
  if (record.dietVerdict() != m_records.at(row).dietVerdict()) {
    const FoodScanningResultModel &was = m_records.at(row);
    // The new record is built in full from the old one before the assignment overwrites it.
    m_records[row] = FoodScanningResultModel(was.id(), was.dateTime(), was.imagePath(), was.resultOverview(),
                                             was.questionsResults(), record.dietVerdict());
  }
  const QModelIndex changed = index(row);
  // Sent even when nothing was copied, since a shared list may have been changed by its other
  // holder. The verdict has no role, so only the answers are named.
  Q_EMIT dataChanged(changed, changed, {QuestionsResultsRole});
  return row;
}

} // namespace pantrova
