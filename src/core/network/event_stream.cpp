/*
 * Splits a byte stream that arrives in arbitrary pieces into server-sent events and returns the
 * data of those completed. feed() cuts out lines and endLine() gathers their data fields until a
 * blank line closes the event. Unfinished lines and events stay in members between calls, so one
 * reader serves one stream, fed in order.
 */
#include "core/network/event_stream.h"

namespace pantrova {

QList<QByteArray> EventStreamReader::feed(QByteArrayView piece) {
  QList<QByteArray> events;
  qsizetype at = 0;
  // Declared out here because `piece` becomes a view into it and is read until the end.
  QByteArray opening;
  if (!m_started) {
    // A byte-order mark may open the stream, itself cut into pieces.
    m_opening.append(piece);
    static constexpr QByteArrayView mark("\xEF\xBB\xBF");
    // Up to two bytes that may still become the mark are held back.
    if (m_opening.size() < mark.size() && mark.startsWith(m_opening))
      return events;
    m_started = true;
    opening = std::exchange(m_opening, {});
    piece = opening;
    if (piece.startsWith(mark))
      at = mark.size();
  }
  const qsizetype size = piece.size();
  while (at < size) {
    if (m_afterCr) {
      m_afterCr = false;
      // The LF of a CRLF split between two pieces ends no second line.
      if (piece.at(at) == '\n') {
        ++at;
        continue;
      }
    }
    qsizetype end = at;
    while (end < size && piece.at(end) != '\n' && piece.at(end) != '\r')
      ++end;
    m_line.append(piece.sliced(at, end - at));
    // No line end yet: the rest waits in m_line for the next piece.
    if (end == size)
      break;
    m_afterCr = piece.at(end) == '\r';
    at = end + 1;
    if (m_afterCr && at < size && piece.at(at) == '\n') {
      m_afterCr = false;
      ++at;
    }
    endLine(events);
  }
  return events;
}

void EventStreamReader::endLine(QList<QByteArray> &events) {
  const QByteArray line = std::exchange(m_line, {});
  if (line.isEmpty()) {
    if (m_hasData) {
      m_data.chop(1); // the "\n" after the last data line
      events.append(std::exchange(m_data, {}));
      m_hasData = false;
    }
    return;
  }
  if (line.startsWith(':'))
    return;
  const qsizetype colon = line.indexOf(':');
  const QByteArrayView field = colon < 0 ? QByteArrayView(line) : QByteArrayView(line).first(colon);
  if (field != "data")
    return;
  QByteArrayView value = colon < 0 ? QByteArrayView() : QByteArrayView(line).sliced(colon + 1);
  if (value.startsWith(' '))
    value = value.sliced(1);
  // "data: a" and "data: b" gather as "a\nb\n" and come out as "a\nb".
  m_data.append(value);
  m_data.append('\n');
  m_hasData = true;
}

} // namespace pantrova
