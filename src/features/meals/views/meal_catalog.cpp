#include "meal_catalog.h"

#include "core/util/functions/nouns_in_diff_languages.h"
#include "core/util/functions/string_manipulations_and_search.h"
#include "features/meals/data/models/diet_verdict.h"
#include "features/meals/data/models/meal_variant.h"
#include "features/meals/views/providers/favorite_meals.h"
#include "core/di/service_locator.h"

#include <QJsonDocument>

namespace pantrova {

QVariant MealCatalog::meal(const QVariant &value) const {
  std::optional<Meal> meal = mealFromVariant(value);
  if (!meal && value.typeId() == QMetaType::QString)
    meal = sl.holder<FavoriteMeals>()->favoriteMeal(value.toString());
  return meal ? QVariant::fromValue(*meal) : QVariant();
}

QString MealCatalog::minutes(qint64 minutes) const {
  // No meal of the app has a negative duration; a made-up one shows no time rather than
  // breaking the card.
  if (minutes < 0)
    return QString();
  return minuteWithLocalization(minutes);
}

QStringList MealCatalog::verdictLines(const QVariant &verdict, const QString &) const {
  if (verdict.typeId() != QMetaType::QVariantMap && verdict.typeId() != QMetaType::QJsonObject &&
      !verdict.canConvert<QVariantMap>())
    return {};
  const QVariantMap map = verdict.toMap();
  if (map.isEmpty())
    return {};
  // Through the one reader of verdicts, so the banner shows what the model's answer said.
  return DietVerdict::fromAnswer(QString::fromUtf8(QJsonDocument::fromVariant(map).toJson())).lines();
}

bool MealCatalog::isRtlLanguage(const QString &code) const {
  return getDirectionalityOfLangCode(code) == TextDirection::rtl;
}

} // namespace pantrova
