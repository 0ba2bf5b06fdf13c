// The favourite meals on the real box "favorite_meals": order, toggling, what a saved copy
// keeps across a restart, and a write that fails.

#include "app/hive_boxes.h"
#include "core/di/service_locator.h"
#include "features/meals/data/models/dummy_data.h"
#include "features/meals/data/models/meal_variant.h"
#include "features/meals/views/providers/favorite_meals.h"
#include "storage/blocking_wait.h"
#include "storage/box_store.h"
#include "unit/storage/box_test_support.h"

#include <QDate>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace pantrova;
using namespace pantrova::storage;

namespace {

// Runs FavoriteMeals over real box files in a temporary directory and checks the order of the
// list, its change signal and what is read back after a reopening. init() opens the boxes in a new
// directory and cleanup() closes them, so each test starts without favourites. Given a Meal,
// toggleFavorite() returns a task that blockingWait() finishes and whose exception reaches the
// test. Given a QVariant it leaves nothing to wait on, so those tests watch the signal instead.
// Tests that need chosen saving times write to the box through this function, past the model.
std::shared_ptr<Box> favoritesBox() { return sl.holder<BoxStore>()->box(QStringLiteral("favorite_meals"), QMetaType::fromType<Meal>()); }

// Numbers start at 1 to match the ids: builtIn(5) is the meal "m5" at index 4.
const Meal &builtIn(int number) { return dummyMeals().at(number - 1); }

// Without a time the field is cleared, so the meal is stored as one that never got a saving time.
Meal mealSavedAt(const QString &id, std::optional<QDateTime> saved) {
  MealFields f = builtIn(1).fields();
  f.id = id;
  f.name = QStringLiteral("Meal ") + id;
  if (saved)
    f.timeOfSavingToFavorites = DateTimeMicros::fromDateTime(*saved);
  else
    f.timeOfSavingToFavorites.reset();
  return Meal(std::move(f));
}

QStringList idsOf(const QList<Meal> &meals) {
  QStringList ids;
  for (const Meal &meal : meals)
    ids.append(meal.id());
  return ids;
}

// Local time, so that the rows around the new year give the same order in every time zone.
QDateTime local(int year, int month, int day, int hour = 0, int minute = 0) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

// A recipe generated in Arabic, with pictures from the network.
Meal arabicMeal() {
  MealFields f;
  f.id = QStringLiteral("604305941");
  f.language = QStringLiteral("ar");
  f.name = QStringLiteral("كشري مصري");
  f.imageUrl = QStringLiteral("https://upload.example.org/koshary.jpg");
  // The second picture is deliberately no address: it has to come back from the box unchanged all
  // the same.
  f.ingredients = {Ingredient(QStringLiteral("أرز"), QStringLiteral("https://upload.example.org/rice.jpg"),
                              QStringLiteral("1 كوب")),
                   Ingredient(QStringLiteral("عدس"), QStringLiteral("not an address"), QStringLiteral("نصف كوب"))};
  f.instructions = {QStringLiteral("اسلق العدس."), QStringLiteral("قدّم الكشري ساخنًا.")};
  f.durationInMinutes = 60;
  f.complexity = QStringLiteral("متوسط");
  f.affordability = QStringLiteral("رخيص");
  // The last three digits, 456, lie below a millisecond, so a conversion that keeps only
  // milliseconds would be noticed.
  f.timeOfSavingToFavorites = DateTimeMicros::fromMicrosecondsSinceEpoch(1'700'000'000'123'456);
  return Meal(std::move(f));
}

} // namespace

class FavoriteMealsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void init() {
    // emplace() makes a new directory for each test and each data row, so nothing saved earlier is
    // found.
    QVERIFY(m_dir.emplace().isValid());
    blockingWait(initHiveBoxes(m_dir->path()));
  }

  void cleanup() {
    // Removes the faulty file system of failedWriteChangesNothing(), also when that test stopped
    // early.
    sl.holder<BoxStore>()->setFileSystem(nullptr);
    blockingWait(sl.holder<BoxStore>()->closeAll());
    // Comes last, so the directory is deleted only after the boxes in it are closed.
    m_dir.reset();
  }

  void savingOrderIsNewestFirst() {
    FavoriteMeals favorites(nullptr);
    QSignalSpy changed(&favorites, &FavoriteMeals::changed);
    QVERIFY(favorites.favoriteMeals().isEmpty());
    QVERIFY(!favorites.isMealFavorite(QStringLiteral("m1")));

    blockingWait(favorites.toggleFavorite(builtIn(1))); // A
    blockingWait(favorites.toggleFavorite(builtIn(5))); // B
    QCOMPARE(idsOf(favorites.favoriteMeals()), (QStringList{"m5", "m1"}));
    QCOMPARE(changed.count(), 2);
    // The revision rises with each toggle, in step with the signal.
    QCOMPARE(favorites.revision(), 2);

    // Removing A and saving it again puts it in front.
    blockingWait(favorites.toggleFavorite(builtIn(1)));
    QVERIFY(!favorites.isMealFavorite(QStringLiteral("m1")));
    QCOMPARE(idsOf(favorites.favoriteMeals()), (QStringList{"m5"}));
    blockingWait(favorites.toggleFavorite(builtIn(1)));
    QCOMPARE(idsOf(favorites.favoriteMeals()), (QStringList{"m1", "m5"}));
    QCOMPARE(changed.count(), 4);
    // Four toggles leave two meals: saving A again did not add a second entry.
    QCOMPARE(favorites.count(), 2);

    // The stored copy is the meal as shown, with the moment of saving.
    const Meal stored = favorites.favoriteMeals().first();
    QVERIFY(stored.timeOfSavingToFavorites());
    MealFields withoutTime = stored.fields();
    // The built-in meal has no saving time, so the stored one is taken out before the meals are
    // compared as a whole.
    withoutTime.timeOfSavingToFavorites.reset();
    QCOMPARE(Meal(withoutTime), builtIn(1));
    // In microseconds: the time must not lie in the future and must be less than 10 seconds old.
    const qint64 age = DateTimeMicros::currentDateTime().microsecondsSinceEpoch() -
                       stored.timeOfSavingToFavorites()->microsecondsSinceEpoch();
    QVERIFY2(age >= 0 && age < 10'000'000, qPrintable(QString::number(age)));
  }

  void storedTimesDecideTheOrder_data() {
    QTest::addColumn<QList<Meal>>("stored");
    QTest::addColumn<QStringList>("expected");
    // The meal without a time falls one minute after "old" and one minute before "new", and so
    // lands between them.
    QTest::newRow("no time counts as 1 January 2024, midnight")
        << QList<Meal>{mealSavedAt("old", local(2023, 12, 31, 23, 59)), mealSavedAt("none", std::nullopt),
                       mealSavedAt("new", local(2024, 1, 1, 0, 1))}
        << QStringList{"new", "none", "old"};
    // The box is filled in the order b, c, a, so the result cannot come from the order of writing.
    // Times run newest first, but ids within a tie run upwards.
    QTest::newRow("equal times in the order of the ids")
        << QList<Meal>{mealSavedAt("b", local(2024, 5, 1)), mealSavedAt("c", local(2024, 5, 1)),
                       mealSavedAt("a", local(2024, 5, 1)), mealSavedAt("z", local(2024, 6, 1))}
        << QStringList{"z", "a", "b", "c"};
    QTest::newRow("no time and exactly the new year are equal")
        << QList<Meal>{mealSavedAt("y", local(2024, 1, 1)), mealSavedAt("x", std::nullopt)}
        << QStringList{"x", "y"};
  }

  void storedTimesDecideTheOrder() {
    QFETCH(QList<Meal>, stored);
    QFETCH(QStringList, expected);
    // Written straight to the box because a toggle would replace the chosen time with the present
    // one. The model is created afterwards and finds the meals already there.
    for (const Meal &meal : stored)
      blockingWait(favoritesBox()->put(meal.id(), QVariant::fromValue(meal)));
    FavoriteMeals favorites(nullptr);
    QCOMPARE(idsOf(favorites.favoriteMeals()), expected);
    QCOMPARE(favorites.rowCount(), expected.size());
  }

  // Screens do not wait for a toggle: two presses in a row both count.
  void togglesWithoutWaiting() {
    FavoriteMeals favorites(nullptr);
    QSignalSpy changed(&favorites, &FavoriteMeals::changed);
    favorites.toggleFavorite(QVariant::fromValue(builtIn(1)));
    favorites.toggleFavorite(QVariant::fromValue(builtIn(2)));
    // Both saves must be finished before the next pair, which is meant to remove the meals again.
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(idsOf(favorites.favoriteMeals()), (QStringList{"m2", "m1"}));
    favorites.toggleFavorite(QVariant::fromValue(builtIn(1)));
    favorites.toggleFavorite(QVariant::fromValue(builtIn(2)));
    QTRY_COMPARE(changed.count(), 4);
    QCOMPARE(favorites.count(), 0);
  }

  // Two generated meals of the same microsecond have the same id: one slot.
  void sameIdSharesOneSlot() {
    FavoriteMeals favorites(nullptr);
    // Differs from arabicMeal() only in its name, so the id alone decides whether it counts as a
    // favourite.
    MealFields other = arabicMeal().fields();
    other.name = QStringLiteral("فول");
    blockingWait(favorites.toggleFavorite(arabicMeal()));
    QVERIFY(favorites.isMealFavorite(arabicMeal().id()));
    // The second meal finds the slot taken: its toggle removes the favourite.
    blockingWait(favorites.toggleFavorite(Meal(other)));
    QVERIFY(!favorites.isMealFavorite(arabicMeal().id()));
    QCOMPARE(favorites.count(), 0);
  }

  void generatedMealSurvivesARestart() {
    {
      FavoriteMeals favorites(nullptr);
      blockingWait(favorites.toggleFavorite(arabicMeal()));
    }
    // Closing and opening the same directory again makes the model below read the meal from disk.
    blockingWait(sl.holder<BoxStore>()->closeAll());
    blockingWait(initHiveBoxes(m_dir->path()));
    FavoriteMeals favorites(nullptr);
    const QList<Meal> meals = favorites.favoriteMeals();
    QCOMPARE(meals.size(), 1);
    const Meal &read = meals.first();
    QCOMPARE(read.name(), arabicMeal().name());
    QCOMPARE(read.language(), QStringLiteral("ar"));
    QCOMPARE(read.instructions(), arabicMeal().instructions());
    QCOMPARE(read.imageUrl(), arabicMeal().imageUrl());
    QCOMPARE(read.ingredients(), arabicMeal().ingredients());
    // Saving set a new time (with its microseconds) over the one the meal came with.
    QVERIFY(read.timeOfSavingToFavorites() != arabicMeal().timeOfSavingToFavorites());
  }

  // A write that fails ends the toggle before its notification: the list stays as it was.
  void failedWriteChangesNothing() {
    FavoriteMeals favorites(nullptr);
    // Saved while writes still work, so there is a favourite whose removal can fail later.
    blockingWait(favorites.toggleFavorite(builtIn(2)));
    QSignalSpy changed(&favorites, &FavoriteMeals::changed);
    // The boxes are closed before the faulty file system is set and opened again after it, so that
    // they work through it.
    blockingWait(sl.holder<BoxStore>()->closeAll());
    auto faulty = std::make_shared<testing::FaultyFileSystem>();
    faulty->writeBudget = 0;
    // Limits the failures to this box's file; the reopening below still has to succeed.
    faulty->failWritesTo = QStringLiteral("favorite_meals.pbox");
    sl.holder<BoxStore>()->setFileSystem(faulty);
    blockingWait(initHiveBoxes(m_dir->path()));

    // Both directions are tried: adding m3 fails here and removing m2 fails in the next line.
    QVERIFY_THROWS_EXCEPTION(std::exception, blockingWait(favorites.toggleFavorite(builtIn(3))));
    QVERIFY_THROWS_EXCEPTION(std::exception, blockingWait(favorites.toggleFavorite(builtIn(2))));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(idsOf(favorites.favoriteMeals()), (QStringList{"m2"}));
    QVERIFY(favorites.isMealFavorite(QStringLiteral("m2")));
    QVERIFY(!favorites.isMealFavorite(QStringLiteral("m3")));

    // The screens' form swallows the failure.
    favorites.toggleFavorite(QVariant::fromValue(builtIn(3)));
    // A failed toggle sends no signal to wait for, so a fixed 50 ms gives the event loop time to
    // run it to its end.
    QTest::qWait(50);
    QCOMPARE(changed.count(), 0);
  }

  // What screens and the command line hand over as a meal.
  void mealsFromVariants() {
    QCOMPARE(mealFromVariant(QVariant::fromValue(builtIn(9))), builtIn(9));
    QCOMPARE(mealFromVariant(QStringLiteral("m9")), builtIn(9));
    // An unknown id gives an empty result, not an exception. So do a plain number and a map that
    // lacks the other fields of a meal.
    QCOMPARE(mealFromVariant(QStringLiteral("m11")), std::nullopt);
    QCOMPARE(mealFromVariant(QVariant(42)), std::nullopt);
    QCOMPARE(mealFromVariant(QVariantMap{{"id", "1"}}), std::nullopt);
    // The map form goes both ways, microseconds included.
    QCOMPARE(mealFromVariant(mealToVariantMap(arabicMeal())), arabicMeal());
    QCOMPARE(mealFromVariant(mealToVariantMap(builtIn(4))), builtIn(4));
  }

private:
  // Optional, so that a directory can be replaced for each test and removed at a chosen moment.
  std::optional<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(FavoriteMealsTest)
#include "tst_favorite_meals.moc"
