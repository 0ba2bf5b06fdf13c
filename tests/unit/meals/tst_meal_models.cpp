// Meal records: parsing the model's recipe, the id scheme, the built-in data, the minutes
// text, and the box adapters in a real box.

#include "core/di/service_locator.h"
#include "core/error/error_exceptions_with_message.h"
#include "core/util/functions/nouns_in_diff_languages.h"
#include "features/meals/data/models/dummy_data.h"
#include "features/meals/data/models/ingredient_adapter.h"
#include "features/meals/data/models/json_access.h"
#include "features/meals/data/models/meal_adapter.h"
#include "features/meals/data/services/meals_service.h"
#include "fakes/fake_gemini.h"
#include "l10n/localization.h"
#include "storage/blocking_wait.h"
#include "storage/box_error.h"
#include "storage/box_store.h"

#include <nlohmann/json.hpp>

#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pantrova;
using Json = nlohmann::ordered_json;

namespace {

// Builds a complete valid recipe and lays the overrides over it one top-level key at a time. A
// value replaces the whole old one, so an "ingredients" override drops the chicken rather than
// adding to it. With no argument the base comes back unchanged.
Json recipe(const char *overrides = "{}") {
  Json base = Json::parse(R"({
    "name": "Chicken Curry", "name_in_english": "Chicken curry", "language": "en",
    "cuisine": "Indian", "duration_in_minutes": 30, "complexity": "simple",
    "affordability": "affordable",
    "ingredients": [{"name": "Chicken", "quantity": "500 g", "name_in_english": "Chicken"}],
    "instructions": ["Cook it."]
  })");
  const Json patch = Json::parse(overrides);
  for (const auto &[key, value] : patch.items()) {
    // The string "<remove>" erases the key, which keeps a missing key apart from one set to null.
    // The type is tested first because get<std::string>() throws on a number, a list or null.
    if (value.is_string() && value.get<std::string>() == "<remove>")
      base.erase(key);
    else
      base[key] = value;
  }
  return base;
}

} // namespace

// Qt Test runs the private slots in order, and a slot whose name ends in _data supplies the rows
// for the slot of the same name. The tests that need a box create their own directory and store,
// so no box carries over from one test to the next.
class TestMealModels : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Test mode points the standard paths at separate test locations, so nothing run here can touch
  // the user's own application data.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void fromJsonStrictness_data() {
    QTest::addColumn<QByteArray>("overrides");
    QTest::addColumn<bool>("parses");
    // The base recipe has no diet flags, so this row also shows that leaving them out is accepted.
    QTest::newRow("integer duration") << QByteArray(R"({"duration_in_minutes": 30})") << true;
    QTest::newRow("duration with a fraction") << QByteArray(R"({"duration_in_minutes": 30.5})") << false;
    // The JSON parser stores 30.0 as a floating-point number, so it is refused although its value
    // is whole: the stored type decides, not the value.
    QTest::newRow("duration 30.0") << QByteArray(R"({"duration_in_minutes": 30.0})") << false;
    QTest::newRow("quoted duration") << QByteArray(R"({"duration_in_minutes": "30"})") << false;
    QTest::newRow("missing duration") << QByteArray(R"({"duration_in_minutes": "<remove>"})") << false;
    QTest::newRow("missing name") << QByteArray(R"({"name": "<remove>"})") << false;
    QTest::newRow("numeric name") << QByteArray(R"({"name": 7})") << false;
    QTest::newRow("null language") << QByteArray(R"({"language": null})") << false;
    // The English name may be absent or null, but once present it must be a string, as the numeric
    // row below shows. The recipe's name and language get no such leniency.
    QTest::newRow("missing english name") << QByteArray(R"({"name_in_english": "<remove>"})") << true;
    QTest::newRow("null english name") << QByteArray(R"({"name_in_english": null})") << true;
    QTest::newRow("numeric english name") << QByteArray(R"({"name_in_english": 3})") << false;
    QTest::newRow("ingredients not a list") << QByteArray(R"({"ingredients": {}})") << false;
    QTest::newRow("ingredient not a map") << QByteArray(R"({"ingredients": ["salt"]})") << false;
    QTest::newRow("ingredient without quantity")
        << QByteArray(R"({"ingredients": [{"name": "Salt", "name_in_english": "Salt"}]})") << false;
    QTest::newRow("ingredient without english name")
        << QByteArray(R"({"ingredients": [{"name": "Salt", "quantity": "1 pinch"}]})") << true;
    QTest::newRow("numeric instruction") << QByteArray(R"({"instructions": ["Cook", 2]})") << false;
    QTest::newRow("string diet flag") << QByteArray(R"({"isVegan": "yes"})") << false;
    // Null passes for a diet flag while a string does not, so the flag is optional but never
    // converted from text.
    QTest::newRow("null diet flag") << QByteArray(R"({"isVegan": null})") << true;
  }

  void fromJsonStrictness() {
    QFETCH(QByteArray, overrides);
    QFETCH(bool, parses);
    const Json json = recipe(overrides.constData());
    // A recipe that should parse needs no check of its own: an exception leaving the slot fails
    // the test. Otherwise the error must be a JsonTypeError; another unrelated exception type does
    // not count.
    if (parses)
      Meal::fromJson(json);
    else
      QVERIFY_THROWS_EXCEPTION(JsonTypeError, Meal::fromJson(json));
  }

  void fromJsonFields() {
    // The clock is read on both sides of the parse because fromJson stamps the current time
    // itself. The exact value can't be predicted, only that it lies between the two readings.
    const DateTimeMicros before = DateTimeMicros::currentDateTime();
    const Meal meal = Meal::fromJson(recipe(R"({"isVegan": true, "name_in_english": "<remove>",
        "ingredients": [{"name": "ملح", "quantity": "رشة"}, {"name": "Rice", "quantity": "1 cup",
                         "name_in_english": "Rice"}]})"));
    const DateTimeMicros after = DateTimeMicros::currentDateTime();
    QCOMPARE(meal.name(), QStringLiteral("Chicken Curry"));
    QCOMPARE(meal.imageUrl(), QString());
    QVERIFY(meal.categories().isEmpty());
    QCOMPARE(meal.durationInMinutes(), 30);
    QVERIFY(meal.isVegan());
    QVERIFY(!meal.isGlutenFree() && !meal.isLactoseFree() && !meal.isVegetarian());
    // The first ingredient has no name_in_english and must come out with an empty one, not with a
    // copy of its name.
    QCOMPARE(meal.ingredients(), (QList<Ingredient>{Ingredient(QStringLiteral("ملح"), QString(), QStringLiteral("رشة")),
                                                    Ingredient(QStringLiteral("Rice"), QStringLiteral("Rice"),
                                                               QStringLiteral("1 cup"))}));
    QVERIFY(meal.timeOfSavingToFavorites());
    QVERIFY(before <= *meal.timeOfSavingToFavorites() && *meal.timeOfSavingToFavorites() <= after);
    // The id is the clock's, read just before the saving time.
    bool numeric = false;
    const qint64 id = meal.id().toLongLong(&numeric);
    // The upper bound is 2^30 - 1, so the id fits in 30 bits.
    QVERIFY(numeric && id >= 0 && id <= 0x3FFFFFFF);
  }

  // The expected ids fit this rule: XOR the microseconds with themselves shifted right by 30, then
  // keep the low 30 bits. For 2^30 + 5 the shift gives 1, and 5 XOR 1 is 4. For -1 the shift gives
  // -1 again and the XOR cancels to 0, where a division rounding toward zero would have left
  // 0x3FFFFFFF.
  void mealId_data() {
    QTest::addColumn<qint64>("micros");
    QTest::addColumn<QString>("id");
    QTest::newRow("epoch") << qint64(0) << QStringLiteral("0");
    QTest::newRow("high bits fold into low ones") << (qint64(1) << 30) + 5 << QStringLiteral("4");
    QTest::newRow("a moment in 2023") << qint64(1700000000123456) << QStringLiteral("406325968");
    QTest::newRow("before 1970: arithmetic shift") << qint64(-1700000000123456) << QStringLiteral("406325935");
    QTest::newRow("minus one") << qint64(-1) << QStringLiteral("0");
  }

  void mealId() {
    QFETCH(qint64, micros);
    QFETCH(QString, id);
    QCOMPARE(mealIdAt(DateTimeMicros::fromMicrosecondsSinceEpoch(micros)), id);
  }

  void copyWithKeepsTheRest() {
    const Meal original = dummyMeals().at(0);
    const Meal changed = original.copyWith(QStringLiteral("https://pic"));
    QCOMPARE(changed.imageUrl(), QStringLiteral("https://pic"));
    // Putting the old picture back must give a meal equal to the original, which shows that the
    // first copy changed nothing else that equality compares.
    QCOMPARE(changed.copyWith(original.imageUrl()), original);
    QCOMPARE(original.ingredients().first().copyWith(QStringLiteral("x")).quantity(), QStringLiteral("4 pcs."));
    // One microsecond is far below a millisecond, so a copy that went through a millisecond time
    // would lose it.
    const auto saved = DateTimeMicros::fromMicrosecondsSinceEpoch(1);
    QCOMPARE(original.copyWith({}, {}, saved).timeOfSavingToFavorites(), saved);
  }

  void builtInData() {
    const QList<Category> &categories = availableCategories();
    QCOMPARE(categories.size(), 10);
    QCOMPARE(categories.at(1).title(), QStringLiteral("Quick & Easy"));
    QCOMPARE(categories.at(4).color(), 0xFF69F0AEu);
    QCOMPARE(categories.at(9).id(), QStringLiteral("c10"));
    // Each category has a picture of its own, shipped with the app.
    QSet<QString> pictures;
    for (const Category &category : categories) {
      QCOMPARE(category.imageUrl(), QStringLiteral("qrc:/artwork/category-%1.png").arg(category.id()));
      pictures.insert(category.imageUrl());
    }
    // Each address was just checked to contain its category's id, so a repeated id would leave
    // fewer than 10 entries in the set.
    QCOMPARE(pictures.size(), 10);

    const QList<Meal> &meals = dummyMeals();
    QCOMPARE(meals.size(), 10);
    // Two calls must return the same object, not equal copies, so references taken into the list
    // stay good across calls.
    QCOMPARE(&dummyMeals(), &meals);
    for (qsizetype i = 0; i < meals.size(); ++i) {
      // Ids count from 1 and positions from 0, so the meal at index 4 is m5. The checks below pick
      // their meals by index and depend on this order.
      QCOMPARE(meals.at(i).id(), QStringLiteral("m%1").arg(i + 1));
      QCOMPARE(meals.at(i).language(), QStringLiteral("en"));
      // Built-in meals start without a saving time. The body layout test relies on that when it
      // expects field 14 to be empty.
      QVERIFY(!meals.at(i).timeOfSavingToFavorites());
      // Every picture ships with the app; an ingredient without a drawing would name none.
      QCOMPARE(meals.at(i).imageUrl(), QStringLiteral("qrc:/artwork/meal-m%1.png").arg(i + 1));
      for (const Ingredient &ingredient : meals.at(i).ingredients())
        QVERIFY2(!ingredient.imageUrl().endsWith(QLatin1String("ingredient-.png")), qPrintable(ingredient.name()));
    }
    const Meal &salad = meals.at(4);
    QCOMPARE(salad.categories(), (QStringList{QStringLiteral("c2"), QStringLiteral("c5"), QStringLiteral("c10")}));
    QCOMPARE(salad.ingredients().at(6).quantity(), QStringLiteral("2 tbsp.."));
    const Meal &schnitzel = meals.at(3);
    QVERIFY(!schnitzel.isGlutenFree() && !schnitzel.isLactoseFree() && !schnitzel.isVegan() && !schnitzel.isVegetarian());
    QCOMPARE(schnitzel.instructions().at(4), QStringLiteral("Make sure to toss the pan regularly so that the schnitzels "
                                                           "are surrounded by oil and the crumbing becomes ‘fluffy’."));
    QCOMPARE(meals.at(8).instructions().size(), 17);
    QCOMPARE(meals.at(8).ingredients().size(), 12);
  }

  // The rows sit on the edges of the plural rules. English takes the plural from 2 on, and 0 keeps
  // the singular. Arabic has a dual for 2 that drops the digit, a plural seen at 5 and 10, and the
  // singular again from 11.
  void minutes_data() {
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    QTest::newRow("0") << qint64(0) << QStringLiteral("0 minute") << QStringLiteral("0 دقيقة");
    QTest::newRow("1") << qint64(1) << QStringLiteral("1 minute") << QStringLiteral("1 دقيقة");
    QTest::newRow("2") << qint64(2) << QStringLiteral("2 minutes") << QStringLiteral("دقيقتين");
    QTest::newRow("5") << qint64(5) << QStringLiteral("5 minutes") << QStringLiteral("5 دقائق");
    QTest::newRow("10") << qint64(10) << QStringLiteral("10 minutes") << QStringLiteral("10 دقائق");
    QTest::newRow("11") << qint64(11) << QStringLiteral("11 minutes") << QStringLiteral("11 دقيقة");
    QTest::newRow("240") << qint64(240) << QStringLiteral("240 minutes") << QStringLiteral("240 دقيقة");
  }

  void minutes() {
    QFETCH(qint64, minutes);
    QFETCH(QString, english);
    QFETCH(QString, arabic);
    sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
    QCOMPARE(minuteWithLocalization(minutes), english);
    sl.holder<Localization>()->setLanguage(QStringLiteral("ar"));
    // The text is kept and the language put back before comparing, because a failing QCOMPARE
    // returns at once and would leave the shared Localization in Arabic for the tests that follow.
    const QString inArabic = minuteWithLocalization(minutes);
    sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
    QCOMPARE(inArabic, arabic);
  }

  void negativeMinutes() {
    try {
      minuteWithLocalization(-1);
      // Reached only if the call returned normally. An exception of a type other than ErrorMessage
      // passes the handler and fails the test as well.
      QFAIL("a negative count was accepted");
    } catch (const ErrorMessage &error) {
      QCOMPARE(error.message(), QStringLiteral("minutes can't be negative!!!"));
    }
  }

  // Every sample meal and a generated Arabic one, with and without a saving time that has
  // microseconds, written into a real box and read back by a fresh store from the file.
  void adapterRoundTrip() {
    // This is a copy of its own, so the appends below leave the shared built-in list as it was.
    QList<Meal> meals = dummyMeals();
    const Meal arabic = MealsGeminiProVisionImpl::mealFromAnswer(
        QString::fromUtf8(testing::FakeGemini::fixture(QStringLiteral("meals/answer_koshari.md"))));
    QCOMPARE(arabic.language(), QStringLiteral("ar"));
    meals.append(arabic);
    const qint64 withMicros = 1700000000123457; // .123457: the 457 µs are below a millisecond
    const qint64 wholeMillis = 1700000000123000;
    meals.append(arabic.copyWith({}, {}, DateTimeMicros::fromMicrosecondsSinceEpoch(wholeMillis)));
    // Adds the ten built-in meals again with times one microsecond apart, so their parts below a
    // millisecond run from 457 to 466. The loop stops at 10 rather than at size(), which grows
    // with each append.
    for (qsizetype i = 0; i < 10; ++i)
      meals.append(meals.at(i).copyWith({}, {}, DateTimeMicros::fromMicrosecondsSinceEpoch(withMicros + i)));
    // The saving time is cleared through the plain fields, giving an Arabic meal without one. The
    // list now holds 10 + 1 + 1 + 10 + 1 = 23 meals.
    MealFields stripped = arabic.fields();
    stripped.timeOfSavingToFavorites.reset();
    meals.append(Meal(stripped));

    QTemporaryDir dir;
    {
      // The writing store lives in this block only, so it is closed and destroyed before the
      // second one opens the same directory, and the values read later can't come from its memory.
      storage::BoxStore store;
      store.setHomeDirectory(dir.path());
      registerMealAdapters(store);
      auto box = storage::blockingWait(store.openBox(QStringLiteral("favorite_meals"), QMetaType::fromType<Meal>()));
      // The index is padded to two digits, giving k00 to k22. The keys are distinct, so no meal
      // overwrites another and the length check below can expect all of them.
      for (qsizetype i = 0; i < meals.size(); ++i)
        storage::blockingWait(box->put(QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0')), QVariant::fromValue(meals.at(i))));
      storage::blockingWait(store.closeAll());
    }
    storage::BoxStore store;
    store.setHomeDirectory(dir.path());
    registerMealAdapters(store);
    auto box = storage::blockingWait(store.openBox(QStringLiteral("favorite_meals"), QMetaType::fromType<Meal>()));
    QCOMPARE(box->length(), meals.size());
    for (qsizetype i = 0; i < meals.size(); ++i) {
      const QVariant read = box->get(QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0')));
      // The type is checked before the value because value<Meal>() on a variant of another type
      // may quietly yield a default-constructed meal.
      QCOMPARE(read.metaType(), QMetaType::fromType<Meal>());
      QCOMPARE(read.value<Meal>(), meals.at(i));
    }
    storage::blockingWait(store.closeAll());
  }

  // The record body: 15 fields in order; the sub-millisecond microseconds ride in field 15
  // only when there are some.
  void adapterBodyLayout() {
    const Meal plain = dummyMeals().at(1);
    storage::FieldMap body = MealAdapter::write(plain);
    QCOMPARE(body.keys(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    // Without a saving time, key 14 is still written, holding an invalid variant, so the body
    // keeps its 15 entries.
    QVERIFY(!body.value(14).isValid());
    QCOMPARE(body.value(7).toLongLong(), 10);
    QCOMPARE(body.value(1).metaType(), QMetaType::fromType<QStringList>());
    // The body holds ingredients as Ingredient values, not as records; encoding them is left to
    // the store. The hand-written record in the next test therefore has to convert them itself.
    QCOMPARE(body.value(5).toList().first().metaType(), QMetaType::fromType<Ingredient>());

    // 5000 µs is exactly 5 ms, so no extra field appears. The 5042 µs below split into 5 ms in
    // field 14 and 42 µs in a sixteenth entry.
    body = MealAdapter::write(plain.copyWith({}, {}, DateTimeMicros::fromMicrosecondsSinceEpoch(5'000)));
    QCOMPARE(body.size(), 15);
    QCOMPARE(body.value(14).toDateTime().toMSecsSinceEpoch(), 5);
    body = MealAdapter::write(plain.copyWith({}, {}, DateTimeMicros::fromMicrosecondsSinceEpoch(5'042)));
    QCOMPARE(body.size(), 16);
    QCOMPARE(body.value(MealAdapter::subMillisecondField).toLongLong(), 42);

    QCOMPARE(IngredientAdapter::write(plain.ingredients().first()).keys(), (QList<int>{0, 1, 2}));
  }

  void adapterReadTolerance_data() {
    QTest::addColumn<int>("dropField");
    QTest::addColumn<bool>("readable");
    QTest::newRow("without field 14") << 14 << true;
    QTest::newRow("without field 3") << 3 << false;
    QTest::newRow("without field 5") << 5 << false;
    QTest::newRow("without field 13") << 13 << false;
  }

  // Records written by hand into a box file and read back through the adapters: unknown
  // fields are skipped, field 14 may be absent, every other field is required.
  void adapterReadTolerance() {
    QFETCH(int, dropField);
    QFETCH(bool, readable);
    // 7000 µs is a whole 7 ms, so the body has no sub-millisecond field, and dropping field 14
    // removes all trace of the saving time.
    const Meal meal = dummyMeals().at(2).copyWith({}, {}, DateTimeMicros::fromMicrosecondsSinceEpoch(7'000));
    storage::FieldMap fields = MealAdapter::write(meal);
    // A stored ingredient stays a record of type 1 in the raw body.
    QVariantList ingredients;
    // The writing store below has no meal adapters registered, so each ingredient must already be
    // a raw record carrying its type id and fields.
    for (const Ingredient &ingredient : meal.ingredients())
      ingredients.append(QVariant::fromValue(storage::RawRecord{IngredientAdapter::typeId, IngredientAdapter::write(ingredient)}));
    fields[5] = ingredients;
    fields.remove(dropField);
    // Added in every row, so the readable one shows that an unknown field does no harm.
    fields[40] = QStringLiteral("a field from a later version");

    // Declared before the stores, so it is destroyed after them and the files outlive whatever has
    // them open.
    QTemporaryDir dir;
    {
      storage::BoxStore writer;
      writer.setHomeDirectory(dir.path());
      writer.setReadRecordsRaw(true);
      auto box = storage::blockingWait(writer.openBox(QStringLiteral("favorite_meals")));
      storage::blockingWait(box->put(QStringLiteral("m3"), QVariant::fromValue(storage::RawRecord{MealAdapter::typeId, fields})));
      storage::blockingWait(writer.closeAll());
    }
    storage::BoxStore store;
    store.setHomeDirectory(dir.path());
    registerMealAdapters(store);
    // Opening and reading both sit inside the try, so the test accepts the refusal at either
    // point. A BoxError is right only for a row marked unreadable, and a successful read only for
    // one marked readable.
    try {
      auto box = storage::blockingWait(store.openBox(QStringLiteral("favorite_meals")));
      const Meal read = box->get(QStringLiteral("m3")).value<Meal>();
      QVERIFY2(readable, "a record without a required field was read");
      QCOMPARE(read.name(), meal.name());
      // A missing field 14 must read as no saving time, not as a zero date; with the field present
      // the time must survive.
      QCOMPARE(read.timeOfSavingToFavorites().has_value(), dropField != 14);
    } catch (const storage::BoxError &) {
      QVERIFY2(!readable, "a readable record failed");
    }
    storage::blockingWait(store.closeAll());
  }
};

// A core application is enough here: nothing draws, and the category colour is compared as a plain
// number.
QTEST_GUILESS_MAIN(TestMealModels)
#include "tst_meal_models.moc"
