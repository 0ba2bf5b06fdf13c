#pragma once

#include <QAbstractListModel>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace pantrova {

// The built-in categories, in the order of the categories page, with the roles a tile
// shows: categoryId, title, color (a colour) and imageUrl.
class CategoryListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int count READ count CONSTANT)

public:
  enum Role { CategoryIdRole = Qt::UserRole + 1, TitleRole, ColorRole, ImageUrlRole };

  explicit CategoryListModel(QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  int count() const { return rowCount(); }

  // The category of `row` (id, title, color, imageUrl), or an invalid value past the end.
  Q_INVOKABLE QVariant get(int row) const;
};

} // namespace pantrova
