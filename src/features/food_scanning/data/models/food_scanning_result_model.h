#pragma once

#include "features/meals/data/models/date_time_micros.h"
#include "features/meals/data/models/diet_verdict.h"
#include "storage/box_value.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace pantrova {

// The answers to the four question choices, by choice index; an entry stays empty until
// its question has been answered. One list object is shared between a live scan and the
// records made from it, so an answer filled in later shows through all of them.
using QuestionsResults = QList<std::optional<QString>>;
using SharedQuestionsResults = std::shared_ptr<QuestionsResults>;

// A list of four empty answers.
SharedQuestionsResults emptyQuestionsResults();

// The answers as QML reads them: the text of each answered question, null for one not yet
// asked (QML tells null apart from an answer; an invalid QVariant would read as undefined).
QVariantList questionsResultsForQml(const QuestionsResults &answers);

// The record of one food scan: the picture, when, the overview answer and the answers to
// the question choices. It is what a favourite scan is stored as, and what a report is
// made from.
class FoodScanningResultModel {
public:
  FoodScanningResultModel(QString id, DateTimeMicros dateTime, QString imagePath, QString resultOverview,
                          SharedQuestionsResults questionsResults,
                          std::optional<DietVerdict> dietVerdict = std::nullopt);

  // From the map form. Strict: a missing key or a value of another kind (a number for the
  // id, a list element that is neither text nor null) throws JsonTypeError, and a
  // "dateTime" that is no ISO 8601 date throws std::invalid_argument. "dietVerdict" is
  // optional (records saved before it existed have none): absent or null is no verdict,
  // a text or a map is read as DietVerdict::fromAnswer reads it, anything else throws.
  static FoodScanningResultModel fromJson(const storage::ValueMap &map);

  // The map form, keys in the order "id", "dateTime", "imagePath", "resultOverview",
  // "questionsResults"; the last holds the four answers as texts and nulls. A verdict
  // follows as "dietVerdict", its JSON text; a record without one has no such key.
  storage::ValueMap toJson() const;
  // The map form as the screens read it: the same keys, the answers as questionsResultsForQml
  // gives them, and "dietVerdict" as DietVerdict::toMap gives it (null when there is none).
  QVariantMap toQml() const;

  // The same record with another picture path; the answers list is the same object.
  FoodScanningResultModel copyWith(QString imagePath) const;

  QString toString() const;

  const QString &id() const { return m_id; }
  DateTimeMicros dateTime() const { return m_dateTime; }
  const QString &imagePath() const { return m_imagePath; }
  const QString &resultOverview() const { return m_resultOverview; }
  const SharedQuestionsResults &questionsResults() const { return m_questionsResults; }
  const std::optional<DietVerdict> &dietVerdict() const { return m_dietVerdict; }

private:
  QString m_id;
  DateTimeMicros m_dateTime;
  QString m_imagePath;
  QString m_resultOverview;
  SharedQuestionsResults m_questionsResults;
  std::optional<DietVerdict> m_dietVerdict;
};

// The id of a scan made at `moment`: the same scheme as a generated meal's id, a number in
// 0..1073741823 as decimal text.
QString foodScanIdAt(DateTimeMicros moment);

// The "dateTime" text of the map form: local time without a zone designator, four-digit
// year (a sign and six digits outside 0..9999), three fractional digits, six when the
// microseconds are not zero.
QString dateTimeToIsoText(DateTimeMicros moment);
// Reads an ISO 8601 date or date-time; without a zone designator it is local time.
// Throws std::invalid_argument for a text that is none.
DateTimeMicros dateTimeFromIsoText(const QString &text);
// The date-time's plain text form for diagnostics, e.g. "2024-05-01 13:45:12.123".
QString dateTimeToDisplayText(DateTimeMicros moment);

} // namespace pantrova
