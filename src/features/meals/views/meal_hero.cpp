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
  m_pending = true;
}

QVariant MealHero::land(const QString &source) {
  const bool ours = m_pending && m_source == source;
  m_pending = false;
  if (!ours)
    return QVariant::fromValue(nullptr);
  return QVariantMap{{QStringLiteral("source"), m_source}, {QStringLiteral("from"), m_from}};
}

MealHero *MealHero::create(QQmlEngine *, QJSEngine *) { return sl.holder<MealHero>(); }

} // namespace pantrova
