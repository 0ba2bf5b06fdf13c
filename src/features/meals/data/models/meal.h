#pragma once

#include "features/meals/data/models/date_time_micros.h"
#include "features/meals/data/models/ingredient.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace pantrova {

// The fields of a meal, in the order (and with the numbers) MealAdapter writes them.
struct MealFields {
  QString id;                       // 0
  QStringList categories;           // 1: "c1".."c10"; empty for a generated meal
  QString language;                 // 2: two-letter code of the recipe's texts
  QString name;                     // 3
  QString imageUrl;                 // 4: the English name until the picture lookup
  QList<Ingredient> ingredients;    // 5
  QStringList instructions;         // 6
  qint64 durationInMinutes = 0;     // 7
  QString complexity;               // 8: free text, shown as written
  QString affordability;            // 9: free text, shown as written
  bool isGlutenFree = false;        // 10
  bool isLactoseFree = false;       // 11
  bool isVegan = false;             // 12
  bool isVegetarian = false;        // 13
  std::optional<DateTimeMicros> timeOfSavingToFavorites; // 14

  friend bool operator==(const MealFields &, const MealFields &) = default;
};

// One recipe. Immutable: a changed meal is a new one made by copyWith, which shares the
// lists of the original (Qt's lists are implicitly shared).
class Meal {
  Q_GADGET
  Q_PROPERTY(QString id READ id CONSTANT)
  Q_PROPERTY(QStringList categories READ categories CONSTANT)
  Q_PROPERTY(QString language READ language CONSTANT)
  Q_PROPERTY(QString name READ name CONSTANT)
  Q_PROPERTY(QString imageUrl READ imageUrl CONSTANT)
  Q_PROPERTY(QVariantList ingredients READ ingredientList CONSTANT)
  Q_PROPERTY(QStringList instructions READ instructions CONSTANT)
  Q_PROPERTY(qint64 durationInMinutes READ durationInMinutes CONSTANT)
  Q_PROPERTY(QString complexity READ complexity CONSTANT)
  Q_PROPERTY(QString affordability READ affordability CONSTANT)
  Q_PROPERTY(bool isGlutenFree READ isGlutenFree CONSTANT)
  Q_PROPERTY(bool isLactoseFree READ isLactoseFree CONSTANT)
  Q_PROPERTY(bool isVegan READ isVegan CONSTANT)
  Q_PROPERTY(bool isVegetarian READ isVegetarian CONSTANT)

public:
  Meal() = default;
  explicit Meal(MealFields fields) : f(std::move(fields)) {}

  // From the "recipe" object of the model's answer. The id comes from the clock, the
  // categories are empty, "name_in_english" (or "") goes into imageUrl, the diet flags
  // default to false and timeOfSavingToFavorites is now. Throws JsonTypeError for a
  // missing required key or a value of the wrong type ("duration_in_minutes": 30.5 or
  // "30" included).
  static Meal fromJson(const nlohmann::ordered_json &json);

  // A copy with the given fields replaced; none of them can be cleared through it.
  Meal copyWith(std::optional<QString> imageUrl = std::nullopt,
                std::optional<QList<Ingredient>> ingredients = std::nullopt,
                std::optional<DateTimeMicros> timeOfSavingToFavorites = std::nullopt) const;

  const MealFields &fields() const { return f; }
  const QString &id() const { return f.id; }
  const QStringList &categories() const { return f.categories; }
  const QString &language() const { return f.language; }
  const QString &name() const { return f.name; }
  const QString &imageUrl() const { return f.imageUrl; }
  const QList<Ingredient> &ingredients() const { return f.ingredients; }
  const QStringList &instructions() const { return f.instructions; }
  qint64 durationInMinutes() const { return f.durationInMinutes; }
  const QString &complexity() const { return f.complexity; }
  const QString &affordability() const { return f.affordability; }
  bool isGlutenFree() const { return f.isGlutenFree; }
  bool isLactoseFree() const { return f.isLactoseFree; }
  bool isVegan() const { return f.isVegan; }
  bool isVegetarian() const { return f.isVegetarian; }
  const std::optional<DateTimeMicros> &timeOfSavingToFavorites() const { return f.timeOfSavingToFavorites; }

  // The ingredients as QVariants of Ingredient, for QML.
  QVariantList ingredientList() const;

  friend bool operator==(const Meal &, const Meal &) = default;

private:
  MealFields f;
};

// The id of a meal generated at `moment`: the decimal text of
// (t XOR (t >> 30)) AND 0x3FFFFFFF with t in microseconds since the epoch, so it lies in
// 0..1073741823. Two meals of the same microsecond share it.
QString mealIdAt(DateTimeMicros moment);

} // namespace pantrova

Q_DECLARE_METATYPE(pantrova::Meal)
