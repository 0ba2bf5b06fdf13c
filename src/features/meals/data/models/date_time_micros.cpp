/*
 * Converts between QDateTime, the system clock and a signed count of microseconds since 1970, and
 * prints that count as ISO text. Splits go through floorDiv so that the remainder is never
 * negative.
 */
#include "features/meals/data/models/date_time_micros.h"

#include <chrono>

namespace pantrova {

namespace {
// Floor division: a moment before 1970 still splits into a millisecond and 0..999 µs.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
} // namespace

DateTimeMicros DateTimeMicros::fromDateTime(const QDateTime &dateTime, int extraMicroseconds) {
  return fromMicrosecondsSinceEpoch(dateTime.toMSecsSinceEpoch() * 1000 + extraMicroseconds);
}

DateTimeMicros DateTimeMicros::currentDateTime() {
  using namespace std::chrono;
  return fromMicrosecondsSinceEpoch(
      duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

QDateTime DateTimeMicros::toDateTime() const {
  return QDateTime::fromMSecsSinceEpoch(floorDiv(m_micros, 1000), Qt::LocalTime);
}

int DateTimeMicros::subMillisecondMicroseconds() const {
  return int(m_micros - floorDiv(m_micros, 1000) * 1000);
}

QString DateTimeMicros::toIsoString() const {
  const QDateTime local = toDateTime();
  // For a count of -1 the floor is -1 second, so the fraction is 999999 and belongs to the last
  // second before 1970.
  const qint64 fraction = m_micros - floorDiv(m_micros, 1'000'000) * 1'000'000;
  const int offset = local.offsetFromUtc();
  // The sign is printed separately, so the hours and minutes come from the absolute value: 19800
  // seconds give 5 and 30, printed as +05:30.
  const int absOffset = offset < 0 ? -offset : offset;
  return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('.') +
         QStringLiteral("%1").arg(fraction, 6, 10, QLatin1Char('0')) +
         (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
         QStringLiteral("%1:%2")
             .arg(absOffset / 3600, 2, 10, QLatin1Char('0'))
             .arg(absOffset / 60 % 60, 2, 10, QLatin1Char('0'));
}

} // namespace pantrova
