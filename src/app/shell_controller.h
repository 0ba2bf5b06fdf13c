#pragma once

#include "features/meals/data/models/meal.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

class GeneralSettings;

// The shell's state: it follows GeneralSettings and applies theme, colour and language to the
// whole interface whenever they change.
class Shell : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(bool systemIsDark READ systemIsDark NOTIFY systemThemeChanged)
  // The built-in meals that pass the diet flags; only the category meals route uses it.
  Q_PROPERTY(QVariantList availableMeals READ availableMealsForQml NOTIFY availableMealsChanged)

public:
  static Shell *instance();
  static Shell *create(QQmlEngine *, QJSEngine *);

  QString title() const { return QStringLiteral("AI Pantrova"); }

  // Subscribes to the settings and applies them once, without animation, and filters the
  // meals by the stored diet flags.
  void start(QQmlEngine *engine);

  // Whether the desktop is in dark mode (PANTROVA_SYSTEM_THEME=dark|light decides in tests).
  bool systemIsDark() const;
  // The language the system's preferred languages resolve to ("ar" or "en").
  Q_INVOKABLE QString systemLanguage() const;

  struct DietFlags {
    bool glutenFree = false;
    bool lactoseFree = false;
    bool vegetarian = false;
    bool vegan = false;
  };
  // Keeps the meals, in order, that have every property a set flag asks for. The flags are
  // independent: vegan does not imply vegetarian, nor the other way round.
  static QList<Meal> filterMeals(const QList<Meal> &meals, const DietFlags &flags);

  // The meals that pass the flags stored when start() ran; afterwards changes only through
  // _setFilters().
  const QList<Meal> &availableMeals() const { return m_availableMeals; }
  QVariantList availableMealsForQml() const;
  // Recomputes availableMeals from the whole built-in list and the stored flags, read once.
  Q_INVOKABLE void _setFilters();

Q_SIGNALS:
  void systemThemeChanged();
  void availableMealsChanged();

private:
  Shell();
  void apply(bool animate);
  bool eventFilter(QObject *watched, QEvent *event) override;

  QPointer<QQmlEngine> m_engine;
  GeneralSettings *m_settings = nullptr;
  QList<Meal> m_availableMeals;
};

} // namespace pantrova
