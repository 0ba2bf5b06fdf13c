// The meal lists the screens show, as item models: the favourites change one row at a time,
// a category's meals follow the diet filters row by row, and a recipe's parts are rows
// with named roles. Every model runs under QAbstractItemModelTester.

#include "app/hive_boxes.h"
#include "core/di/service_locator.h"
#include "features/meals/data/models/dummy_data.h"
#include "features/meals/views/models/category_list_model.h"
#include "features/meals/views/models/category_meals_model.h"
#include "features/meals/views/models/recipe_models.h"
#include "features/meals/views/providers/available_meals.h"
#include "features/meals/views/providers/favorite_meals.h"
#include "storage/blocking_wait.h"
#include "storage/box_store.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace pantrova;
using storage::blockingWait;

Q_DECLARE_METATYPE(pantrova::AvailableMeals::DietFlags)

namespace {

const Meal &builtIn(int number) { return dummyMeals().at(number - 1); }

QStringList idsOf(const QAbstractItemModel &model) {
  QStringList ids;
  for (int row = 0; row < model.rowCount(); ++row)
    ids << model.data(model.index(row, 0), MealListModel::MealRole).value<Meal>().id();
  return ids;
}

QStringList idsOf(const QList<Meal> &meals) {
  QStringList ids;
  for (const Meal &meal : meals)
    ids << meal.id();
  return ids;
}

// The built-in meals of `category` that pass `flags`, worked out without the models.
QStringList mealsOf(const QString &category, const AvailableMeals::DietFlags &flags) {
  QStringList ids;
  for (const Meal &meal : dummyMeals())
    if (meal.categories().contains(category) && AvailableMeals::passes(meal, flags))
      ids << meal.id();
  return ids;
}

// Every signal by which a view would learn that more than single rows changed.
struct WholeListSignals {
  explicit WholeListSignals(QAbstractItemModel *model)
      : resets(model, &QAbstractItemModel::modelReset), layouts(model, &QAbstractItemModel::layoutChanged) {}
  int count() const { return int(resets.count() + layouts.count()); }
  QSignalSpy resets;
  QSignalSpy layouts;
};

} // namespace

class MealListsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void init() {
    QVERIFY(m_dir.emplace().isValid());
    blockingWait(initHiveBoxes(m_dir->path()));
    sl.registerLazySingleton<AvailableMeals>([] { return std::make_shared<AvailableMeals>(nullptr); });
  }

  void cleanup() {
    // Closing waits for a compaction still running; the reset then disposes of the holders
    // and the store, so the next test opens its boxes in a fresh one.
    blockingWait(sl.holder<storage::BoxStore>()->closeAll());
    sl.reset();
    m_dir.reset();
  }

  // Saving inserts the one row, in front; removing removes the one row, wherever it is.
  void favouritesChangeOneRowAtATime() {
    FavoriteMeals favorites(nullptr);
    QAbstractItemModelTester tester(&favorites, QAbstractItemModelTester::FailureReportingMode::QtTest);
    blockingWait(favorites.toggleFavorite(builtIn(1)));
    blockingWait(favorites.toggleFavorite(builtIn(2)));
    blockingWait(favorites.toggleFavorite(builtIn(3)));
    QCOMPARE(idsOf(favorites), (QStringList{"m3", "m2", "m1"}));

    WholeListSignals whole(&favorites);
    QSignalSpy inserted(&favorites, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&favorites, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&favorites, &QAbstractItemModel::dataChanged);

    blockingWait(favorites.toggleFavorite(builtIn(5)));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    QCOMPARE(inserted.at(0).at(2).toInt(), 0);
    QCOMPARE(idsOf(favorites), (QStringList{"m5", "m3", "m2", "m1"}));

    blockingWait(favorites.toggleFavorite(builtIn(2)));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 2);
    QCOMPARE(removed.at(0).at(2).toInt(), 2);
    QCOMPARE(idsOf(favorites), (QStringList{"m5", "m3", "m1"}));

    QCOMPARE(inserted.count(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(whole.count(), 0);
    // The rows are what the box holds, in the order a fresh read gives.
    FavoriteMeals reread(nullptr);
    QCOMPARE(idsOf(reread), idsOf(favorites));
  }

  // The row of a meal saved under an older time than the newest goes where the order puts
  // it, not in front.
  void aSavedMealTakesItsPlaceInTheOrder() {
    MealFields future = builtIn(4).fields();
    future.id = QStringLiteral("later");
    future.timeOfSavingToFavorites = DateTimeMicros::fromMicrosecondsSinceEpoch(
        DateTimeMicros::currentDateTime().microsecondsSinceEpoch() + 3'600'000'000LL);
    auto box = sl.holder<storage::BoxStore>()->box(QStringLiteral("favorite_meals"), QMetaType::fromType<Meal>());
    blockingWait(box->put(future.id, QVariant::fromValue(Meal(future))));
    FavoriteMeals favorites(nullptr);
    QAbstractItemModelTester tester(&favorites, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&favorites, &QAbstractItemModel::rowsInserted);
    blockingWait(favorites.toggleFavorite(builtIn(1)));
    QCOMPARE(idsOf(favorites), (QStringList{"later", "m1"}));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 1);
  }

  void categoryMealsFollowTheDietFilters_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<AvailableMeals::DietFlags>("flags");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("Quick & Easy, no filter") << "c2" << AvailableMeals::DietFlags{} << QStringList{"m1", "m2", "m3", "m5", "m10"};
    QTest::newRow("Quick & Easy, vegan") << "c2" << AvailableMeals::DietFlags{false, false, false, true} << QStringList{"m1", "m10"};
    QTest::newRow("Quick & Easy, lactose-free")
        << "c2" << AvailableMeals::DietFlags{false, true, false, false} << QStringList{"m1", "m3", "m5", "m10"};
    QTest::newRow("German, vegan: none") << "c4" << AvailableMeals::DietFlags{false, false, false, true} << QStringList{};
    QTest::newRow("Summer, all four") << "c10" << AvailableMeals::DietFlags{true, true, true, true} << QStringList{"m10"};
  }

  void categoryMealsFollowTheDietFilters() {
    QFETCH(QString, category);
    QFETCH(AvailableMeals::DietFlags, flags);
    QFETCH(QStringList, shown);
    AvailableMeals *available = sl.holder<AvailableMeals>();
    CategoryMealsModel meals;
    meals.setCategoryId(category);
    QAbstractItemModelTester tester(&meals, QAbstractItemModelTester::FailureReportingMode::QtTest);
    WholeListSignals whole(&meals);
    QSignalSpy count(&meals, &CategoryMealsModel::countChanged);
    available->setFilters(flags);
    QCOMPARE(idsOf(meals), shown);
    QCOMPARE(meals.count(), shown.size());
    QCOMPARE(whole.count(), 0);
    // And back: every meal of the category, without a reset either.
    available->setFilters({});
    QCOMPARE(idsOf(meals), mealsOf(category, {}));
    QCOMPARE(whole.count(), 0);
    QCOMPARE(count.isEmpty(), shown == mealsOf(category, {}));
  }

  // Going through every combination of flags, one switch at a time, each step removes and
  // inserts rows only, and the list is always the whole built-in list filtered anew.
  void everyFlagChangeMovesRowsOnly() {
    AvailableMeals *available = sl.holder<AvailableMeals>();
    QAbstractItemModelTester tester(available, QAbstractItemModelTester::FailureReportingMode::QtTest);
    CategoryMealsModel quickAndEasy;
    quickAndEasy.setCategoryId(QStringLiteral("c2"));
    QAbstractItemModelTester proxyTester(&quickAndEasy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    WholeListSignals whole(available);
    WholeListSignals wholeCategory(&quickAndEasy);
    for (int step = 1; step < 32; ++step) {
      // A Gray code: one flag changes at each step, every combination comes up.
      const int code = (step ^ (step >> 1)) & 0xF;
      const AvailableMeals::DietFlags flags{bool(code & 1), bool(code & 2), bool(code & 4), bool(code & 8)};
      available->setFilters(flags);
      const QList<Meal> expected = AvailableMeals::filterMeals(dummyMeals(), flags);
      QCOMPARE(idsOf(*available), idsOf(expected));
      QCOMPARE(idsOf(quickAndEasy), mealsOf(QStringLiteral("c2"), flags));
    }
    QCOMPARE(whole.count(), 0);
    QCOMPARE(wholeCategory.count(), 0);
  }

  void recipePartsAreRowsWithNamedRoles() {
    IngredientListModel ingredients;
    RecipeStepListModel steps;
    QAbstractItemModelTester ingredientsTester(&ingredients, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester stepsTester(&steps, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(ingredients.rowCount(), 0);
    QCOMPARE(steps.rowCount(), 0);

    const Meal &meal = builtIn(9);
    ingredients.setMeal(QVariant::fromValue(meal));
    steps.setMeal(QVariant::fromValue(meal));
    QCOMPARE(ingredients.rowCount(), meal.ingredients().size());
    QCOMPARE(steps.rowCount(), 17);
    const QHash<int, QByteArray> roles = ingredients.roleNames();
    const QModelIndex last = ingredients.index(ingredients.rowCount() - 1, 0);
    QCOMPARE(ingredients.data(last, roles.key("name")).toString(), meal.ingredients().last().name());
    QCOMPARE(ingredients.data(last, roles.key("quantity")).toString(), meal.ingredients().last().quantity());
    QCOMPARE(ingredients.data(last, roles.key("imageUrl")).toString(), meal.ingredients().last().imageUrl());
    const QHash<int, QByteArray> stepRoles = steps.roleNames();
    QCOMPARE(steps.data(steps.index(16, 0), stepRoles.key("number")).toInt(), 17);
    QCOMPARE(steps.data(steps.index(16, 0), stepRoles.key("step")).toString(), meal.instructions().at(16));

    // Something that is no meal empties both.
    ingredients.setMeal(QVariant(42));
    steps.setMeal(QVariant());
    QCOMPARE(ingredients.rowCount(), 0);
    QCOMPARE(steps.rowCount(), 0);
  }

  void categoriesInTheirOrder() {
    CategoryListModel categories;
    QAbstractItemModelTester tester(&categories, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(categories.rowCount(), availableCategories().size());
    const QHash<int, QByteArray> roles = categories.roleNames();
    const QModelIndex german = categories.index(3, 0);
    QCOMPARE(categories.data(german, roles.key("categoryId")).toString(), QStringLiteral("c4"));
    QCOMPARE(categories.data(german, roles.key("title")).toString(), QStringLiteral("German"));
    QCOMPARE(categories.data(german, roles.key("color")).value<QColor>(), QColor(0xFF, 0xC1, 0x07));
  }

private:
  std::optional<QTemporaryDir> m_dir;
};

QTEST_MAIN(MealListsTest)
#include "tst_meal_lists.moc"
