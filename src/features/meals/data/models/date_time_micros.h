#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <compare>

namespace pantrova {

// A moment with microsecond precision, read in local time. QDateTime stops at
// milliseconds, but the moment a meal is saved as a favourite keeps its microseconds (it is
// also the clock behind the meal id).
class DateTimeMicros {
public:
  constexpr DateTimeMicros() = default;

  static constexpr DateTimeMicros fromMicrosecondsSinceEpoch(qint64 microseconds) {
    DateTimeMicros moment;
    moment.m_micros = microseconds;
    return moment;
  }
  // `extraMicroseconds` (0 to 999) are the ones QDateTime cannot hold.
  static DateTimeMicros fromDateTime(const QDateTime &dateTime, int extraMicroseconds = 0);
  static DateTimeMicros currentDateTime();

  constexpr qint64 microsecondsSinceEpoch() const { return m_micros; }
  // The whole milliseconds, as a local date-time; the rest is subMillisecondMicroseconds().
  QDateTime toDateTime() const;
  int subMillisecondMicroseconds() const;

  // Local time with six fractional digits and the local offset, e.g.
  // "2024-05-01T13:45:12.123456+03:00".
  QString toIsoString() const;

  friend constexpr bool operator==(DateTimeMicros, DateTimeMicros) = default;
  friend constexpr auto operator<=>(DateTimeMicros, DateTimeMicros) = default;

private:
  qint64 m_micros = 0;
};

} // namespace pantrova

Q_DECLARE_METATYPE(pantrova::DateTimeMicros)
