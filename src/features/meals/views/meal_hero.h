#pragma once

#include <QObject>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

// The picture that flies from a card into the screen it opens: the card says where it
// took off, the screen flies it home. A state holder of the registry, as the card and the
// screen never see each other.
class MealHero : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  // No default argument: QML would then build its own instance instead of calling create().
  explicit MealHero(QObject *parent) : QObject(parent) {}

  // Notes where `item` is in window coordinates and the picture it shows.
  Q_INVOKABLE void takeOff(QQuickItem *item, const QString &source);
  // The take-off for `source` ({source, from}), once; null when the screen was opened
  // another way.
  Q_INVOKABLE QVariant land(const QString &source);

  static MealHero *create(QQmlEngine *, QJSEngine *);

private:
  QString m_source;
  QRectF m_from;
  bool m_pending = false;
};

} // namespace pantrova
