#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

// The picture that flies from a card into the screen it opens, and back into the card when
// the screen is left: the card says where it took off, the screen flies it. A state holder
// of the registry, as the card and the screen never see each other.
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
  // The screen showing `source` is left with its picture at `from` (window coordinates):
  // the card it took off from, if it is still there, flies it home (see returning).
  Q_INVOKABLE void flyHome(const QString &source, const QRectF &from);


  static MealHero *create(QQmlEngine *, QJSEngine *);

Q_SIGNALS:
  // To the card `picture` belongs to: its picture comes back from `from`.
  void returning(QQuickItem *picture, const QRectF &from);

private:
  QString m_source;
  QPointer<QQuickItem> m_card;
  QRectF m_from;
  bool m_pending = false;
};

} // namespace pantrova
