/*
 * Chooses by a QVariant's runtime type how to obtain a meal: unwrap it, look up a built-in one by
 * id, or rebuild it from a map. The opposite direction flattens a meal into a map of plain values.
 * Reading a map is lenient, unlike reading a stored record: a missing or unconvertible entry
 * becomes an empty text, 0 or false instead of an error. A non-empty name is the one thing a map
 * must have.
 */
#include "features/meals/data/models/meal_variant.h"

#include "features/meals/data/models/dummy_data.h"

#include <QDateTime>
#include <QRegularExpression>

namespace pantrova {

namespace {

// Adds up whole seconds from QDateTime and a fraction from the text, so no digit down to the
// microsecond is lost. Text that is not a valid ISO date gives nullopt, and text without an offset
// is read as local time.
std::optional<DateTimeMicros> momentFromIso(const QString &text) {
  // QDateTime reads milliseconds only; the microseconds are taken from the text itself.
  static const QRegularExpression fraction(QStringLiteral("\\.(\\d{1,6})"));
  QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!moment.isValid())
    return std::nullopt;
  int micros = 0;
  const QRegularExpressionMatch match = fraction.match(text);
  // Padding on the right gives the digits their place value: ".5" becomes "500000", half a second,
  // where a plain toInt would make it 5 microseconds. Digits after the sixth are dropped.
  if (match.hasMatch())
    micros = match.captured(1).leftJustified(6, QLatin1Char('0')).toInt();
  // Cuts the milliseconds QDateTime has read, because micros already contains them and they would
  // otherwise be counted twice.
  moment.setTime(QTime(moment.time().hour(), moment.time().minute(), moment.time().second()));
  return DateTimeMicros::fromMicrosecondsSinceEpoch(moment.toMSecsSinceEpoch() * 1000 + micros);
}

Meal mealFromMap(const QVariantMap &map) {
  MealFields f;
  f.id = map.value(QStringLiteral("id")).toString();
  f.categories = map.value(QStringLiteral("categories")).toStringList();
  // The default applies only when the key is absent; a language that is present but empty stays
  // empty.
  f.language = map.value(QStringLiteral("language"), QStringLiteral("en")).toString();
  f.name = map.value(QStringLiteral("name")).toString();
  f.imageUrl = map.value(QStringLiteral("imageUrl")).toString();
  for (const QVariant &item : map.value(QStringLiteral("ingredients")).toList()) {
    // Accepts a list that already holds Ingredient values. The exact type comparison keeps out
    // types that are merely convertible, which go on to be read as maps.
    if (item.canConvert<Ingredient>() && item.metaType() == QMetaType::fromType<Ingredient>()) {
      f.ingredients.append(item.value<Ingredient>());
      continue;
    }
    // An item that does not convert to a map gives an empty one here, and so an ingredient with
    // three empty texts; it is not skipped.
    const QVariantMap ingredient = item.toMap();
    f.ingredients.append(Ingredient(ingredient.value(QStringLiteral("name")).toString(),
                                    ingredient.value(QStringLiteral("imageUrl")).toString(),
                                    ingredient.value(QStringLiteral("quantity")).toString()));
  }
  f.instructions = map.value(QStringLiteral("instructions")).toStringList();
  f.durationInMinutes = map.value(QStringLiteral("durationInMinutes")).toLongLong();
  f.complexity = map.value(QStringLiteral("complexity")).toString();
  f.affordability = map.value(QStringLiteral("affordability")).toString();
  f.isGlutenFree = map.value(QStringLiteral("isGlutenFree")).toBool();
  f.isLactoseFree = map.value(QStringLiteral("isLactoseFree")).toBool();
  f.isVegan = map.value(QStringLiteral("isVegan")).toBool();
  f.isVegetarian = map.value(QStringLiteral("isVegetarian")).toBool();
  const QVariant saved = map.value(QStringLiteral("timeOfSavingToFavorites"));
  // Only text is taken as a saving time. A null, a missing key or a value of another type leaves
  // it unset, and so does text that momentFromIso cannot read.
  if (saved.typeId() == QMetaType::QString)
    f.timeOfSavingToFavorites = momentFromIso(saved.toString());
  return Meal(std::move(f));
}

} // namespace

std::optional<Meal> mealFromVariant(const QVariant &value) {
  if (value.metaType() == QMetaType::fromType<Meal>())
    return value.value<Meal>();
  if (value.typeId() == QMetaType::QString) {
    // A string is taken as an id and nothing else: the match is exact and case-sensitive, and a
    // miss ends here without trying the map form.
    const QString id = value.toString();
    for (const Meal &meal : dummyMeals())
      if (meal.id() == id)
        return meal;
    return std::nullopt;
  }
  // canConvert judges the type, not the content, so a conversion can still fail and give an empty
  // map; the name test below then turns it away.
  if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QJsonObject ||
      value.canConvert<QVariantMap>()) {
    const QVariantMap map = value.toMap();
    if (map.value(QStringLiteral("name")).toString().isEmpty())
      return std::nullopt;
    return mealFromMap(map);
  }
  return std::nullopt;
}

// The keys must match those in mealFromMap letter for letter, since a key that differs reads back
// as a default without any error. Ingredients become maps and the time becomes text, so the result
// needs none of the app's own types; an unset time is an invalid QVariant.
QVariantMap mealToVariantMap(const Meal &meal) {
  QVariantList ingredients;
  for (const Ingredient &ingredient : meal.ingredients())
    ingredients.append(QVariantMap{{QStringLiteral("name"), ingredient.name()},
                                   {QStringLiteral("imageUrl"), ingredient.imageUrl()},
                                   {QStringLiteral("quantity"), ingredient.quantity()}});
  const auto &saved = meal.timeOfSavingToFavorites();
  return {{QStringLiteral("id"), meal.id()},
          {QStringLiteral("categories"), meal.categories()},
          {QStringLiteral("language"), meal.language()},
          {QStringLiteral("name"), meal.name()},
          {QStringLiteral("imageUrl"), meal.imageUrl()},
          {QStringLiteral("ingredients"), ingredients},
          {QStringLiteral("instructions"), meal.instructions()},
          {QStringLiteral("durationInMinutes"), meal.durationInMinutes()},
          {QStringLiteral("complexity"), meal.complexity()},
          {QStringLiteral("affordability"), meal.affordability()},
          {QStringLiteral("isGlutenFree"), meal.isGlutenFree()},
          {QStringLiteral("isLactoseFree"), meal.isLactoseFree()},
          {QStringLiteral("isVegan"), meal.isVegan()},
          {QStringLiteral("isVegetarian"), meal.isVegetarian()},
          {QStringLiteral("timeOfSavingToFavorites"), saved ? QVariant(saved->toIsoString()) : QVariant()}};
}

} // namespace pantrova
