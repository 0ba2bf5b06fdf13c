/*
 * Checks that a meal is kept when it meets each diet flag that is switched on, and that the shell
 * applies this to the built-in list. The table test calls the static filterMeals on four made-up
 * meals. The other test goes the way the app does, from the shared settings through the shell's
 * _setFilters to the shared list of available meals, after initTestCase has waited for the core to
 * start.
 */
#include "app/shell_controller.h"
#include "app/startup.h"
#include "core/di/service_locator.h"
#include "features/home_and_drawer_screens/providers/meals_settings_provider.h"
#include "features/meals/data/models/dummy_data.h"
#include "features/meals/views/providers/available_meals.h"
#include "storage/blocking_wait.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pantrova;

// Lets DietFlags be the type of a test column. The macro has to stand at global scope, outside any
// namespace.
Q_DECLARE_METATYPE(pantrova::AvailableMeals::DietFlags)

namespace {
// Keeps the list's order, so comparing ids checks the order as well as the content.
QStringList ids(const QList<Meal> &meals) {
  QStringList list;
  for (const Meal &meal : meals)
    list << meal.id();
  return list;
}

// The flags come in the same order as in DietFlags: gluten-free, lactose-free, vegetarian, vegan.
Meal mealWith(const QString &id, bool glutenFree, bool lactoseFree, bool vegetarian, bool vegan) {
  MealFields fields;
  fields.id = id;
  fields.isGlutenFree = glutenFree;
  fields.isLactoseFree = lactoseFree;
  fields.isVegetarian = vegetarian;
  fields.isVegan = vegan;
  return Meal(fields);
}
} // namespace

class TestMealFilters : public QObject {
  Q_OBJECT

  QTemporaryDir m_data;

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // The core works in a temporary folder, and the wait keeps tests from running before it has
    // started.
    storage::blockingWait(startCore(m_data.path()));
  }

  void flagsAreIndependent_data() {
    QTest::addColumn<AvailableMeals::DietFlags>("flags");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("no flag keeps all, in order") << AvailableMeals::DietFlags{} << QStringList{"plain", "veganOnly", "vegetarianOnly", "all"};
    QTest::newRow("vegan keeps a vegan meal that is not vegetarian")
        << AvailableMeals::DietFlags{false, false, false, true} << QStringList{"veganOnly", "all"};
    QTest::newRow("vegetarian does not ask for vegan")
        << AvailableMeals::DietFlags{false, false, true, false} << QStringList{"vegetarianOnly", "all"};
    QTest::newRow("all four at once") << AvailableMeals::DietFlags{true, true, true, true} << QStringList{"all"};
    QTest::newRow("gluten-free") << AvailableMeals::DietFlags{true, false, false, false} << QStringList{"all"};
  }

  // Flags combine with "and": with all four on, veganOnly meets one of them and is dropped.
  void flagsAreIndependent() {
    QFETCH(AvailableMeals::DietFlags, flags);
    QFETCH(QStringList, kept);
    const QList<Meal> meals{mealWith("plain", false, false, false, false), mealWith("veganOnly", false, false, false, true),
                            mealWith("vegetarianOnly", false, false, true, false), mealWith("all", true, true, true, true)};
    QCOMPARE(ids(AvailableMeals::filterMeals(meals, flags)), kept);
  }

  // Each _setFilters filters the whole built-in list by the flags stored now, never the
  // previous result.
  void recomputesFromTheWholeList() {
    auto *settings = sl.holder<MealsSettings>();
    settings->setIsGlutenFree(true);
    settings->setIsLactoseFree(true);
    settings->setIsVegetarian(true);
    settings->setIsVegan(true);
    Shell *shell = sl.holder<Shell>();

    const AvailableMeals *available = sl.holder<AvailableMeals>();
    shell->_setFilters();
    const QList<Meal> strict = AvailableMeals::filterMeals(dummyMeals(), {true, true, true, true});
    QCOMPARE(ids(available->meals()), ids(strict));
    // Guards the second half: if the strict filter dropped nothing, getting the full list back
    // would prove nothing.
    QVERIFY(strict.size() < dummyMeals().size());

    // Filtering the strict result again could not bring dropped meals back, so the full list shows
    // that the filter started from dummyMeals().
    settings->resetMealsSettings();
    shell->_setFilters();
    QCOMPARE(ids(available->meals()), ids(dummyMeals()));
  }
};

QTEST_MAIN(TestMealFilters)
#include "test_meal_filters.moc"
