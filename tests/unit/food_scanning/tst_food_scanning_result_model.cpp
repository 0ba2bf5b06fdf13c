// The scan record: its map form (the box's stored value), the date-time text with and
// without microseconds, strict reading, and the answers list shared between copies.

#include "features/food_scanning/data/models/food_scanning_result_model.h"
#include "features/meals/data/models/json_access.h"

#include <QTest>

using namespace pantrova;
using storage::ValueMap;

namespace {

// A local moment with microseconds; `year` counts astronomically (0 is 1 BC).
DateTimeMicros localMoment(int year, int month, int day, int hour, int minute, int second, int micros) {
  // QDate has no year 0 and counts 1 BC as -1, so years up to 0 shift down by one: 0 becomes -1
  // and -1 becomes -2.
  const QDate date(year <= 0 ? year - 1 : year, month, day);
  // QTime holds whole milliseconds, so the fraction is split: 123456 gives 123 ms here, and the
  // remaining 456 microseconds are passed on separately below.
  const QDateTime local(date, QTime(hour, minute, second, micros / 1000), Qt::LocalTime);
  return DateTimeMicros::fromDateTime(local, micros % 1000);
}

// Each call makes a new list, so two records share answers only when they are given the same
// pointer.
SharedQuestionsResults answers(std::initializer_list<std::optional<QString>> list) {
  return std::make_shared<QuestionsResults>(list);
}

// Built by toJson() itself, so the tests that damage one entry start from a map the reader
// accepts.
ValueMap sampleMap() {
  return FoodScanningResultModel(QStringLiteral("12345"), localMoment(2024, 5, 1, 13, 45, 12, 123456),
                                 QStringLiteral("/pictures/dish.png"), QStringLiteral("Koshari, about 700 kcal."),
                                 answers({QStringLiteral("Healthy."), std::nullopt, std::nullopt, QStringLiteral("Boil.")}))
      .toJson();
}

// Works on its own copy, so the caller's map stays whole. It only replaces: a key that is not in
// the map leaves the result unchanged.
ValueMap with(ValueMap map, const QString &key, const QVariant &value) {
  for (auto &entry : map.entries)
    if (entry.first == key)
      entry.second = value;
  return map;
}

ValueMap without(ValueMap map, const QString &key) {
  map.entries.removeIf([&](const auto &entry) { return entry.first == key; });
  return map;
}

} // namespace

class TestFoodScanningResultModel : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The entries are compared as a sequence, so reordering the keys in toJson() fails this test as
  // much as renaming one does.
  void mapFormKeysAndValues() {
    const ValueMap map = sampleMap();
    QStringList keys;
    for (const auto &entry : map.entries)
      keys << entry.first.toString();
    QCOMPARE(keys, (QStringList{"id", "dateTime", "imagePath", "resultOverview", "questionsResults"}));
    QCOMPARE(map.value(QStringLiteral("id")), QVariant(QStringLiteral("12345")));
    QCOMPARE(map.value(QStringLiteral("dateTime")), QVariant(QStringLiteral("2024-05-01T13:45:12.123456")));
    // A general list with nulls, so the box writes it as one.
    const QVariant list = map.value(QStringLiteral("questionsResults"));
    QCOMPARE(list.typeId(), QMetaType::QVariantList);
    QCOMPARE(list.toList(),
             (QVariantList{QStringLiteral("Healthy."), QVariant(), QVariant(), QStringLiteral("Boil.")}));

    const FoodScanningResultModel back = FoodScanningResultModel::fromJson(map);
    // Comparing the whole map after the round trip covers the fields not checked one by one,
    // including the empty answer slots.
    QCOMPARE(back.toJson(), map);
    QCOMPARE(back.dateTime(), localMoment(2024, 5, 1, 13, 45, 12, 123456));
  }

  void unansweredRecordRoundTrips() {
    const FoodScanningResultModel record(QStringLiteral("1"), localMoment(2024, 1, 1, 0, 0, 0, 0), QStringLiteral("p.png"),
                                         QStringLiteral("o"), emptyQuestionsResults());
    const QVariantList list = record.toJson().value(QStringLiteral("questionsResults")).toList();
    // An unanswered record still writes four null entries, not an empty list, so the positions of
    // the answers survive the round trip.
    QCOMPARE(list, (QVariantList{QVariant(), QVariant(), QVariant(), QVariant()}));
    const FoodScanningResultModel back = FoodScanningResultModel::fromJson(record.toJson());
    QCOMPARE(*back.questionsResults(), QuestionsResults(4, std::nullopt));
  }

  void dateTimeText_data() {
    QTest::addColumn<DateTimeMicros>("moment");
    QTest::addColumn<QString>("text");
    // 123000 splits into 123 ms and 0 microseconds, and with no remainder the text stops at three
    // digits.
    QTest::newRow("no microseconds: three digits") << localMoment(2024, 5, 1, 13, 45, 12, 123000)
                                                   << QStringLiteral("2024-05-01T13:45:12.123");
    QTest::newRow("microseconds: six digits") << localMoment(2024, 5, 1, 13, 45, 12, 123456)
                                              << QStringLiteral("2024-05-01T13:45:12.123456");
    // 7 splits into 0 ms and 7 microseconds. The remainder alone is enough to switch to six
    // digits, with the zeros kept.
    QTest::newRow("microseconds only") << localMoment(2024, 5, 1, 13, 45, 12, 7) << QStringLiteral("2024-05-01T13:45:12.000007");
    QTest::newRow("whole second") << localMoment(1999, 12, 31, 23, 59, 59, 0) << QStringLiteral("1999-12-31T23:59:59.000");
    QTest::newRow("year 9999") << localMoment(9999, 12, 31, 23, 59, 59, 999999) << QStringLiteral("9999-12-31T23:59:59.999999");
    // Years outside 0000 to 9999 carry a sign and six digits. The fraction 6000 is exactly 6 ms,
    // hence .006.
    QTest::newRow("year 10000: sign and six digits") << localMoment(10000, 1, 2, 3, 4, 5, 6000)
                                                     << QStringLiteral("+010000-01-02T03:04:05.006");
    QTest::newRow("year 0") << localMoment(0, 3, 1, 0, 0, 0, 0) << QStringLiteral("0000-03-01T00:00:00.000");
    QTest::newRow("year -1: sign and six digits") << localMoment(-1, 3, 1, 0, 0, 0, 0)
                                                  << QStringLiteral("-000001-03-01T00:00:00.000");
    // Guards the sign handling of negative times: in UTC this is -1 ms plus 1 microsecond, so -999
    // microseconds since the epoch.
    QTest::newRow("before the epoch") << localMoment(1969, 12, 31, 23, 59, 59, 999001)
                                      << QStringLiteral("1969-12-31T23:59:59.999001");
  }

  void dateTimeText() {
    QFETCH(DateTimeMicros, moment);
    QFETCH(QString, text);
    QCOMPARE(dateTimeToIsoText(moment), text);
    // The same rows are used in both directions, so each text must also read back to the exact
    // moment, microseconds included.
    QCOMPARE(dateTimeFromIsoText(text), moment);
  }

  void dateTimeReading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("microsSinceEpoch"); // tests run in UTC
    // A date alone means midnight, and text without a zone is read as local time, so this number
    // holds only where local time is UTC.
    QTest::newRow("date only") << QStringLiteral("2024-05-01") << qint64(1714521600000000);
    QTest::newRow("zone designator") << QStringLiteral("2024-05-01T13:45:12.5Z") << qint64(1714571112500000);
    // The offset is subtracted: 15:45:12 at +02:00 is 13:45:12 UTC, the same second as in the row
    // above.
    QTest::newRow("offset") << QStringLiteral("2024-05-01T15:45:12+02:00") << qint64(1714571112000000);
    // Digits after the sixth are cut off, not rounded: .1234567 gives 123456, where rounding would
    // give 123457.
    QTest::newRow("space, more than six digits") << QStringLiteral("2024-05-01 13:45:12.1234567")
                                                 << qint64(1714571112123456);
  }

  void dateTimeReading() {
    QFETCH(QString, text);
    QFETCH(qint64, microsSinceEpoch);
    QCOMPARE(dateTimeFromIsoText(text).microsecondsSinceEpoch(), microsSinceEpoch);
  }

  // Each row takes the good map and changes or drops a single entry, so a rejection can be traced
  // to that entry.
  void strictReading_data() {
    QTest::addColumn<ValueMap>("map");
    const ValueMap good = sampleMap();
    QTest::newRow("no questionsResults") << without(good, QStringLiteral("questionsResults"));
    QTest::newRow("no id") << without(good, QStringLiteral("id"));
    // QVariant could turn this number into text, so the row makes sure that the reader checks the
    // type instead of converting.
    QTest::newRow("number as id") << with(good, QStringLiteral("id"), qint64(12345));
    QTest::newRow("null overview") << with(good, QStringLiteral("resultOverview"), QVariant());
    QTest::newRow("answers not a list") << with(good, QStringLiteral("questionsResults"), QStringLiteral("x"));
    QTest::newRow("a number among the answers")
        << with(good, QStringLiteral("questionsResults"), QVariantList{QStringLiteral("a"), qint64(2)});
    QTest::newRow("date-time not a date") << with(good, QStringLiteral("dateTime"), QStringLiteral("yesterday"));
    // An impossible month is refused, not rolled over into January of the next year.
    QTest::newRow("month 13") << with(good, QStringLiteral("dateTime"), QStringLiteral("2024-13-01T00:00:00.000"));
  }

  void strictReading() {
    QFETCH(ValueMap, map);
    QVERIFY_THROWS_EXCEPTION(std::exception, FoodScanningResultModel::fromJson(map));
  }

  // The list is read into a new one, so a record read from the box is not tied to the map.
  void typedStringListIsAccepted() {
    // A list of plain strings is accepted as well as the general list that toJson() writes.
    const ValueMap map = with(sampleMap(), QStringLiteral("questionsResults"), QStringList{"a", "b", "c", "d"});
    QCOMPARE(FoodScanningResultModel::fromJson(map).questionsResults()->at(3), std::optional<QString>("d"));
  }

  void copyWithSharesTheAnswers() {
    const auto shared = emptyQuestionsResults();
    const FoodScanningResultModel picked(QStringLiteral("7"), localMoment(2024, 5, 1, 0, 0, 0, 0),
                                         QStringLiteral("/tmp/picked.png"), QStringLiteral("o"), shared);
    // copyWith() replaces the picture path and keeps the same answers pointer, so an answer filled
    // in later shows up in both records.
    const FoodScanningResultModel stored = picked.copyWith(QStringLiteral("/docs/7.png"));
    QCOMPARE(stored.imagePath(), QStringLiteral("/docs/7.png"));
    QCOMPARE(stored.id(), picked.id());
    (*shared)[2] = QStringLiteral("filled later");
    QCOMPARE(stored.toJson().value(QStringLiteral("questionsResults")).toList().at(2),
             QVariant(QStringLiteral("filled later")));
    // Compares the shared pointers, so it passes only if both records hold the very same list;
    // equal contents would not be enough.
    QCOMPARE(picked.questionsResults(), stored.questionsResults());
  }

  void diagnosticText() {
    const FoodScanningResultModel record(QStringLiteral("42"), localMoment(2024, 5, 1, 13, 45, 12, 123456),
                                         QStringLiteral("p.png"), QStringLiteral("o"),
                                         answers({QStringLiteral("a"), std::nullopt, std::nullopt, std::nullopt}));
    // This text differs from the stored form: a space instead of T between date and time, and
    // empty answers written as null. The two line breaks at the end belong to it.
    QCOMPARE(record.toString(),
             QStringLiteral("FoodScanningResultModel(id: 42, dateTime: 2024-05-01 13:45:12.123456, imagePath: p.png, "
                            "resultOverview: o, questionsResults: [a, null, null, null])\n\n"));
  }

  void scanIds() {
    // 0x3FFFFFFF is 1073741823, the largest id allowed, and it maps to itself.
    QCOMPARE(foodScanIdAt(DateTimeMicros::fromMicrosecondsSinceEpoch(0x3FFFFFFF)), QStringLiteral("1073741823"));
    // The id is not simply the low 30 bits of the time: for -1 those would give 1073741823, yet
    // the result is 0.
    QCOMPARE(foodScanIdAt(DateTimeMicros::fromMicrosecondsSinceEpoch(-1)), QStringLiteral("0"));
    // A negative time, an ordinary one and the smallest 64-bit value must all stay between 0 and
    // 1073741823.
    for (qint64 t : {qint64(-123456789012345), qint64(1714571112123456), std::numeric_limits<qint64>::min()}) {
      const qint64 id = foodScanIdAt(DateTimeMicros::fromMicrosecondsSinceEpoch(t)).toLongLong();
      QVERIFY(id >= 0 && id <= 1073741823);
    }
  }
};

QTEST_GUILESS_MAIN(TestFoodScanningResultModel)
#include "tst_food_scanning_result_model.moc"
