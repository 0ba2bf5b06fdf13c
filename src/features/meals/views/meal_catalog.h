#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace pantrova {

// What the meal screens ask about a meal: a meal from whatever a route was given, and the
// texts that depend on the language. It keeps nothing; the lists are models
// (CategoryListModel, CategoryMealsModel, FavoriteMeals, IngredientListModel,
// RecipeStepListModel).
class MealCatalog : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  explicit MealCatalog(QObject *parent = nullptr) : QObject(parent) {}

  // A Meal from a Meal, the id of a built-in meal or of a favourite, or the map form of a
  // meal (see mealFromVariant); an invalid value for anything else.
  Q_INVOKABLE QVariant meal(const QVariant &value) const;

  // "20 minutes" / "20 دقيقة" in the language current now.
  Q_INVOKABLE QString minutes(qint64 minutes) const;

  // The lines of a diet verdict's banner (DietVerdict::lines) for its map form; empty for
  // anything else. `language` is only there so that a binding reads them again when it
  // changes.
  Q_INVOKABLE QStringList verdictLines(const QVariant &verdict, const QString &language) const;

  // Whether texts in the language `code` read right to left.
  Q_INVOKABLE bool isRtlLanguage(const QString &code) const;
};

} // namespace pantrova
