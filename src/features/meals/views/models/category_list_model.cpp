/*
 * Serves the built-in categories straight from availableCategories() without a copy, so a model
 * row is an index into that list.
 */
#include "features/meals/views/models/category_list_model.h"

#include "features/meals/data/models/dummy_data.h"

#include <QColor>

namespace pantrova {

CategoryListModel::CategoryListModel(QObject *parent) : QAbstractListModel(parent) {}

int CategoryListModel::rowCount(const QModelIndex &parent) const {
  // The list is flat: a valid parent is itself a row and has no children.
  return parent.isValid() ? 0 : int(availableCategories().size());
}

QVariant CategoryListModel::data(const QModelIndex &index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Category &category = availableCategories().at(index.row());
  switch (role) {
  case CategoryIdRole:
    return category.id();
  case Qt::DisplayRole:
  case TitleRole:
    return category.title();
  case ColorRole:
    // fromRgba keeps the alpha byte, which the QColor(QRgb) constructor would ignore.
    return QColor::fromRgba(category.color());
  case ImageUrlRole:
    return category.imageUrl();
  default:
    return {};
  }
}

QHash<int, QByteArray> CategoryListModel::roleNames() const {
  return {{CategoryIdRole, "categoryId"}, {TitleRole, "title"}, {ColorRole, "color"}, {ImageUrlRole, "imageUrl"}};
}

QVariant CategoryListModel::get(int row) const {
  // A bare row does not pass through checkIndex, so the bounds are tested here; -1 gives an
  // invalid value too.
  if (row < 0 || row >= availableCategories().size())
    return {};
  return QVariant::fromValue(availableCategories().at(row));
}

} // namespace pantrova
