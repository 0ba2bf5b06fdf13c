#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pantrova {

// The meal data as the meal screens need it: the built-in categories, a category's meals,
// a meal from whatever a route was given, and the texts that depend on the language.
class MealCatalog : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // Category values (id, title, color, imageUrl), in the order of the categories page.
  Q_PROPERTY(QVariantList categories READ categories CONSTANT)
  // The built-in meals that pass the diet filters: the shell keeps the list and sets it.
  Q_PROPERTY(QVariantList availableMeals READ availableMeals WRITE setAvailableMeals NOTIFY availableMealsChanged)

public:
  explicit MealCatalog(QObject *parent = nullptr) : QObject(parent) {}

  QVariantList categories() const;
  QVariantList availableMeals() const { return m_availableMeals; }
  void setAvailableMeals(const QVariantList &meals);

  // The meals of `meals` whose categories contain `categoryId`, in their order.
  Q_INVOKABLE QVariantList mealsOfCategory(const QVariantList &meals, const QString &categoryId) const;

  // A Meal from a Meal, the id of a built-in meal or of a favourite, or the map form of a
  // meal (see mealFromVariant); an invalid value for anything else.
  Q_INVOKABLE QVariant meal(const QVariant &value) const;

  // "20 minutes" / "20 دقيقة" in the language current now.
  Q_INVOKABLE QString minutes(qint64 minutes) const;

  // Whether texts in the language `code` read right to left.
  Q_INVOKABLE bool isRtlLanguage(const QString &code) const;

Q_SIGNALS:
  void availableMealsChanged();

private:
  QVariantList m_availableMeals;
};

} // namespace pantrova
