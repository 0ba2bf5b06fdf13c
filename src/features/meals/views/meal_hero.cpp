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
  m_pending = false;
  if (!ours)
    return QVariant::fromValue(nullptr);
  return QVariantMap{{QStringLiteral("source"), m_source}, {QStringLiteral("from"), m_from}};
}

void MealHero::flyHome(const QString &source, const QRectF &from) {
  // The card's own page is still hidden as the screen starts to leave; the card is there.
  if (m_card && m_source == source && m_card->window())
    Q_EMIT returning(m_card, from);
}

MealHero *MealHero::create(QQmlEngine *, QJSEngine *) { return sl.holder<MealHero>(); }

} // namespace pantrova
