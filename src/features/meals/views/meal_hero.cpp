/*
 * Remembers one take-off and announces flights by signal. takeOff() stores the card, its place and
 * its picture, land() hands out place and picture once, and fly() sets the destination that
 * arrived() clears again. The card and the source stay after land(), which lets flyHome() find the
 * way back.
 */
#include "meal_hero.h"

#include "core/di/service_locator.h"

#include <QQuickItem>
#include <QVariantMap>

namespace pantrova {

void MealHero::takeOff(QQuickItem *item, const QString &source) {
  if (!item)
    return;
  m_from = QRectF(item->mapToScene(QPointF(0, 0)), QSizeF(item->width(), item->height()));
  m_source = source;
  m_card = item;
  m_pending = true;
}

QVariant MealHero::land(const QString &source) {
  const bool ours = m_pending && m_source == source;
  // Cleared even when the source differs, so a screen opened later cannot pick up this old
  // take-off.
  m_pending = false;
  if (!ours)
    return QVariant::fromValue(nullptr);
  return QVariantMap{{QStringLiteral("source"), m_source}, {QStringLiteral("from"), m_from}};
}

void MealHero::flyHome(const QString &source, const QRectF &from) {
  // The card's own page is still hidden as the screen starts to leave; the card is there.
  if (m_card && m_source == source && m_card->window())
    fly(source, from, m_card);
}

void MealHero::fly(const QString &source, const QRectF &from, QQuickItem *to) {
  if (!to)
    return;
  // Otherwise the end of the former destination would call arrived() and clear the new one.
  if (m_destination && m_destination != to)
    disconnect(m_destination, &QObject::destroyed, this, &MealHero::arrived);
  m_destination = to;
  // A destination that goes mid-flight takes the flight with it.
  connect(to, &QObject::destroyed, this, &MealHero::arrived, Qt::UniqueConnection);
  Q_EMIT destinationChanged();
  Q_EMIT flying(source, from, to);
}

void MealHero::arrived() {
  if (m_destination)
    disconnect(m_destination, &QObject::destroyed, this, &MealHero::arrived);
  m_destination = nullptr;
  Q_EMIT destinationChanged();
}

MealHero *MealHero::create(QQmlEngine *, QJSEngine *) { return sl.holder<MealHero>(); }

} // namespace pantrova
