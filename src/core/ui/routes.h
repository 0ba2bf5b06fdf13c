#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pantrova {

// The names of the app's routes, for C++ (Routes::mealDetail) and QML (Routes.mealDetail)
// alike, so no screen spells one out. The screens they lead to are listed in the shell's
// route table (App.qml); the navigator refuses any other name.
class Routes : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString home READ homeName CONSTANT)
  Q_PROPERTY(QString allFavoriteFoodScan READ allFavoriteFoodScanName CONSTANT)
  Q_PROPERTY(QString favoriteFoodScan READ favoriteFoodScanName CONSTANT)
  Q_PROPERTY(QString categoryMeals READ categoryMealsName CONSTANT)
  Q_PROPERTY(QString mealDetail READ mealDetailName CONSTANT)
  Q_PROPERTY(QString mealsSettings READ mealsSettingsName CONSTANT)
  Q_PROPERTY(QString generalSettings READ generalSettingsName CONSTANT)
  Q_PROPERTY(QString foodScanResult READ foodScanResultName CONSTANT)

public:
  explicit Routes(QObject *parent = nullptr) : QObject(parent) {}

  // The page under every other one.
  static inline const QString home = QStringLiteral("/");
  // The list of favourite scans, opened from the scan page.
  static inline const QString allFavoriteFoodScan = QStringLiteral("/all-favorite-food-scan");
  static inline const QString favoriteFoodScan = QStringLiteral("/favorite-food-scan");
  static inline const QString categoryMeals = QStringLiteral("/category-meals");
  static inline const QString mealDetail = QStringLiteral("/meal-detail");
  static inline const QString mealsSettings = QStringLiteral("/Meals-Settings_Screen");
  static inline const QString generalSettings = QStringLiteral("/General-Settings_Screen");
  // The scan result, slid in from the scan page.
  static inline const QString foodScanResult = QStringLiteral("/food-scan-result");

  QString homeName() const { return home; }
  QString allFavoriteFoodScanName() const { return allFavoriteFoodScan; }
  QString favoriteFoodScanName() const { return favoriteFoodScan; }
  QString categoryMealsName() const { return categoryMeals; }
  QString mealDetailName() const { return mealDetail; }
  QString mealsSettingsName() const { return mealsSettings; }
  QString generalSettingsName() const { return generalSettings; }
  QString foodScanResultName() const { return foodScanResult; }
};

} // namespace pantrova
