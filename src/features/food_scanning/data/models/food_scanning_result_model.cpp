/*
 * Converts a food scan result between its stored map, the object in memory and the map QML reads.
 * fromJson checks each field's type before it builds the model and throws on the first that does
 * not fit; toJson writes the same keys back, and toQml starts from that map and replaces the
 * entries that need a real null. Moments are stored as ISO text in local time, so
 * dateTimeToIsoText and dateTimeFromIsoText have to stay inverse to each other, also for years
 * before 1.
 */
#include "features/food_scanning/data/models/food_scanning_result_model.h"

#include "features/meals/data/models/json_access.h"
#include "features/meals/data/models/meal.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

namespace pantrova {

namespace {

// Reading and writing share these keys; changing one makes records already stored unreadable, or
// silently loses the verdict, whose key may be absent.
const QString idKey = QStringLiteral("id");
const QString dateTimeKey = QStringLiteral("dateTime");
const QString imagePathKey = QStringLiteral("imagePath");
const QString resultOverviewKey = QStringLiteral("resultOverview");
const QString questionsResultsKey = QStringLiteral("questionsResults");
const QString dietVerdictKey = QStringLiteral("dietVerdict");

// Used only to fill an empty result. Lists that are read keep whatever length they have.
constexpr int questionCount = 4;

// The parts of a moment in local time. The year counts astronomically (year 0 is 1 BC),
// as ISO 8601 does; QDate has no year 0.
struct LocalParts {
  int year, month, day, hour, minute, second, millisecond, microsecond;
};

LocalParts localParts(DateTimeMicros moment) {
  const QDateTime local = moment.toDateTime();
  const QDate date = local.date();
  const QTime time = local.time();
  // QDate goes from -1 straight to 1, so negative years move up by one: -1 becomes 0 and -44
  // becomes -43.
  return {date.year() < 0 ? date.year() + 1 : date.year(),
          date.month(),
          date.day(),
          time.hour(),
          time.minute(),
          time.second(),
          time.msec(),
          moment.subMillisecondMicroseconds()};
}

// Fills with zeros on the left and never cuts: 7 at width 2 gives "07", 12024 at width 4 stays
// whole. Callers pass absolute values and write the sign themselves.
QString padded(qint64 value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

QString timeText(const LocalParts &p) {
  QString text = padded(p.hour, 2) + QLatin1Char(':') + padded(p.minute, 2) + QLatin1Char(':') +
                 padded(p.second, 2) + QLatin1Char('.') + padded(p.millisecond, 3);
  // The fraction has three digits, or six when there are microseconds: "09:05:03.120" or
  // "09:05:03.120045".
  if (p.microsecond != 0)
    text += padded(p.microsecond, 3);
  return text;
}

QString requiredText(const storage::ValueMap &map, const QString &key) {
  if (!map.contains(key))
    throw JsonTypeError("type error: \"" + key.toStdString() + "\" is not present");
  const QVariant value = map.value(key);
  // The type must match exactly: a number is refused here, although QVariant could convert it to
  // text.
  if (value.typeId() != QMetaType::QString)
    throw JsonTypeError("type error: \"" + key.toStdString() + "\" is not a string");
  return value.toString();
}

SharedQuestionsResults requiredAnswers(const storage::ValueMap &map) {
  if (!map.contains(questionsResultsKey))
    throw JsonTypeError("type error: \"questionsResults\" is not present");
  const QVariant value = map.value(questionsResultsKey);
  auto answers = std::make_shared<QuestionsResults>();
  // A list of plain strings may arrive as its own variant type. It has no way to hold a null, so
  // each entry counts as an answer.
  if (value.typeId() == QMetaType::QStringList) {
    for (const QString &answer : value.toStringList())
      answers->append(answer);
    return answers;
  }
  if (value.typeId() != QMetaType::QVariantList)
    throw JsonTypeError("type error: \"questionsResults\" is not a list");
  for (const QVariant &element : value.toList()) {
    if (!element.isValid() || element.isNull())
      answers->append(std::nullopt);
    else if (element.typeId() == QMetaType::QString)
      answers->append(element.toString());
    else
      throw JsonTypeError("type error: an answer in \"questionsResults\" is neither a string nor null");
  }
  return answers;
}

std::optional<DietVerdict> optionalVerdict(const storage::ValueMap &map) {
  // A missing key yields an invalid variant, so a record without a verdict and one with a null
  // verdict are treated alike.
  const QVariant value = map.value(dietVerdictKey);
  if (!value.isValid() || value.isNull())
    return std::nullopt;
  // A record written as JSON (the command line's) holds the verdict as an object.
  if (value.typeId() == qMetaTypeId<storage::ValueMap>())
    return DietVerdict::fromAnswer(
        QString::fromUtf8(QJsonDocument::fromVariant(value.value<storage::ValueMap>().toVariantMap()).toJson()));
  if (value.typeId() != QMetaType::QString)
    throw JsonTypeError("type error: \"dietVerdict\" is neither a text nor a map");
  return DietVerdict::fromAnswer(value.toString());
}

} // namespace

// Each call allocates a new list, so two empty results do not share their answers.
SharedQuestionsResults emptyQuestionsResults() {
  return std::make_shared<QuestionsResults>(questionCount, std::nullopt);
}

FoodScanningResultModel::FoodScanningResultModel(QString id, DateTimeMicros dateTime, QString imagePath,
                                                 QString resultOverview, SharedQuestionsResults questionsResults,
                                                 std::optional<DietVerdict> dietVerdict)
    : m_id(std::move(id)), m_dateTime(dateTime), m_imagePath(std::move(imagePath)),
      m_resultOverview(std::move(resultOverview)), m_questionsResults(std::move(questionsResults)),
      m_dietVerdict(std::move(dietVerdict)) {
  // A null pointer is replaced here because the other methods dereference the list without
  // checking it.
  if (!m_questionsResults)
    m_questionsResults = emptyQuestionsResults();
}

// The four texts are read in separate statements, so their errors come in a fixed order. The
// answers and the verdict are read as arguments, whose order C++ leaves open. A bad date throws
// std::invalid_argument, a missing or mistyped field JsonTypeError.
FoodScanningResultModel FoodScanningResultModel::fromJson(const storage::ValueMap &map) {
  QString id = requiredText(map, idKey);
  const DateTimeMicros dateTime = dateTimeFromIsoText(requiredText(map, dateTimeKey));
  QString imagePath = requiredText(map, imagePathKey);
  QString resultOverview = requiredText(map, resultOverviewKey);
  return FoodScanningResultModel(std::move(id), dateTime, std::move(imagePath), std::move(resultOverview),
                                 requiredAnswers(map), optionalVerdict(map));
}

storage::ValueMap FoodScanningResultModel::toJson() const {
  // A general list (nulls allowed), as the store writes any list of optional texts.
  QVariantList answers;
  answers.reserve(m_questionsResults->size());
  for (const std::optional<QString> &answer : *m_questionsResults)
    answers.append(answer ? QVariant(*answer) : QVariant());
  storage::ValueMap map;
  map.insert(idKey, m_id);
  map.insert(dateTimeKey, dateTimeToIsoText(m_dateTime));
  map.insert(imagePathKey, m_imagePath);
  map.insert(resultOverviewKey, m_resultOverview);
  map.insert(questionsResultsKey, answers);
  // Without a verdict the key is left out, which optionalVerdict reads back as none.
  if (m_dietVerdict)
    map.insert(dietVerdictKey, QString::fromUtf8(m_dietVerdict->toJsonText()));
  return map;
}

// An invalid variant would reach QML as undefined, so unanswered questions and a missing verdict
// are overwritten with nullptr, which arrives as null. The verdict also changes from JSON text to
// a map, and its key is present in either case.
QVariantMap FoodScanningResultModel::toQml() const {
  QVariantMap map = toJson().toVariantMap();
  map.insert(questionsResultsKey, questionsResultsForQml(*m_questionsResults));
  map.insert(dietVerdictKey, m_dietVerdict ? QVariant(m_dietVerdict->toMap()) : QVariant::fromValue(nullptr));
  return map;
}

QVariantList questionsResultsForQml(const QuestionsResults &answers) {
  QVariantList list;
  list.reserve(answers.size());
  for (const std::optional<QString> &answer : answers)
    list << (answer ? QVariant(*answer) : QVariant::fromValue(nullptr));
  return list;
}

// The copy holds the same answers list as this object, not a duplicate of it.
FoodScanningResultModel FoodScanningResultModel::copyWith(QString imagePath) const {
  return FoodScanningResultModel(m_id, m_dateTime, std::move(imagePath), m_resultOverview, m_questionsResults,
                                 m_dietVerdict);
}

QString FoodScanningResultModel::toString() const {
  QStringList answers;
  // An unanswered question prints like an answer that reads "null", so this text cannot be parsed
  // back.
  for (const std::optional<QString> &answer : *m_questionsResults)
    answers << (answer ? *answer : QStringLiteral("null"));
  return QStringLiteral("FoodScanningResultModel(id: ") + m_id +
         QStringLiteral(", dateTime: ") + dateTimeToDisplayText(m_dateTime) +
         QStringLiteral(", imagePath: ") + m_imagePath + QStringLiteral(", resultOverview: ") + m_resultOverview +
         QStringLiteral(", questionsResults: [") + answers.join(QStringLiteral(", ")) + QStringLiteral("])\n\n");
}

QString foodScanIdAt(DateTimeMicros moment) { return mealIdAt(moment); }

// Years outside 0 to 9999 get a sign and six digits: 2024 stays "2024", 12024 becomes "+012024"
// and -43 "-000043". No zone is written, so the text is read back as local time in whatever zone
// is then set.
QString dateTimeToIsoText(DateTimeMicros moment) {
  const LocalParts p = localParts(moment);
  const QString year = p.year >= 0 && p.year <= 9999
                           ? padded(p.year, 4)
                           : (p.year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + padded(qAbs(p.year), 6);
  return year + QLatin1Char('-') + padded(p.month, 2) + QLatin1Char('-') + padded(p.day, 2) + QLatin1Char('T') +
         timeText(p);
}

QString dateTimeToDisplayText(DateTimeMicros moment) {
  const LocalParts p = localParts(moment);
  // Unlike the ISO form, a large year has no plus sign and a small one is filled to four digits:
  // 12024 stays "12024", -43 becomes "-0043".
  const QString year = qAbs(p.year) >= 1000 ? QString::number(p.year)
                                            : (p.year < 0 ? QStringLiteral("-") : QString()) + padded(qAbs(p.year), 4);
  return year + QLatin1Char('-') + padded(p.month, 2) + QLatin1Char('-') + padded(p.day, 2) + QLatin1Char(' ') +
         timeText(p);
}

DateTimeMicros dateTimeFromIsoText(const QString &text) {
  // Date, optional time with an optional fraction, optional zone; basic and extended forms.
  static const QRegularExpression pattern(QStringLiteral(
      R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
  // Groups 1 to 3 are the date, 4 to 6 the time, 7 the fraction, 8 the whole zone, and 9 to 11 the
  // offset's sign, hours and minutes. In "20240131" the year first takes six digits, then gives
  // two back so that month and day can match.
  const QRegularExpressionMatch m = pattern.match(text);
  if (!m.hasMatch())
    throw std::invalid_argument("Invalid date format: " + text.toStdString());
  const int astronomicalYear = m.captured(1).toInt();
  // Undoes the shift of localParts: year 0 becomes QDate's -1.
  const QDate date(astronomicalYear <= 0 ? astronomicalYear - 1 : astronomicalYear, m.captured(2).toInt(),
                   m.captured(3).toInt());
  // Brings the fraction to six digits, cutting further ones without rounding: "5" becomes 500000,
  // "1234567" becomes 123456, and a missing fraction becomes 0.
  const QString fraction = m.captured(7).left(6).leftJustified(6, QLatin1Char('0'));
  const int micros = fraction.toInt();
  // Parts that were not given are empty captures, which toInt turns into 0, so a date alone means
  // midnight.
  const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), micros / 1000);
  // The pattern checks only digits; a month of 13 or an hour of 25 is caught here.
  if (!date.isValid() || !time.isValid())
    throw std::invalid_argument("Invalid date format: " + text.toStdString());

  QDateTime moment;
  if (m.captured(8).isEmpty()) {
    moment = QDateTime(date, time, Qt::LocalTime);
  } else {
    int offset = 0;
    // "Z" leaves the sign empty and the offset at 0. "+05:30" gives 5 * 3600 + 30 * 60 = 19800
    // seconds, and a minus negates the whole sum.
    if (!m.captured(9).isEmpty()) {
      offset = m.captured(10).toInt() * 3600 + m.captured(11).toInt() * 60;
      if (m.captured(9) == QLatin1String("-"))
        offset = -offset;
    }
    moment = QDateTime(date, time, Qt::OffsetFromUTC, offset);
  }
  // QDateTime holds whole milliseconds only, so the remaining microseconds travel separately:
  // 123456 is 123 ms in the time and 456 here.
  return DateTimeMicros::fromDateTime(moment, micros % 1000);
}

} // namespace pantrova
