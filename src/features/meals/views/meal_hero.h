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
// the screen is left: the card says where it took off, the screen asks for the flight, and
// the window's one flyer (HeroFlyer) draws it. A state holder of the registry, as the card,
// the screen and the flyer never see each other.
class MealHero : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // Where the picture in flight lands; that item hides its own copy until it is there.
  Q_PROPERTY(QQuickItem *destination READ destination NOTIFY destinationChanged)

public:
  // No default argument: QML would then build its own instance instead of calling create().
  explicit MealHero(QObject *parent) : QObject(parent) {}

  // Notes where `item` is in window coordinates and the picture it shows.
  Q_INVOKABLE void takeOff(QQuickItem *item, const QString &source);
  // The take-off for `source` ({source, from}), once; null when the screen was opened
  // another way.
  Q_INVOKABLE QVariant land(const QString &source);
  // The screen showing `source` is left with its picture at `from` (window coordinates):
  // if the card it took off from is still there, the picture flies home into it.
  Q_INVOKABLE void flyHome(const QString &source, const QRectF &from);
  // Flies `source` from `from` (window coordinates) onto `to`, following it as it moves.
  Q_INVOKABLE void fly(const QString &source, const QRectF &from, QQuickItem *to);
  // The flyer is done (landed, or its destination went away).
  Q_INVOKABLE void arrived();

  QQuickItem *destination() const { return m_destination; }

  static MealHero *create(QQmlEngine *, QJSEngine *);

Q_SIGNALS:
  // To the flyer: a flight starts.
  void flying(const QString &source, const QRectF &from, QQuickItem *to);
  void destinationChanged();

private:
  QString m_source;
  QPointer<QQuickItem> m_card;
  QPointer<QQuickItem> m_destination;
  QRectF m_from;
  bool m_pending = false;
};

} // namespace pantrova
