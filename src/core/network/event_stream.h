#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace pantrova {

// Reads a server-sent event stream as it arrives, in pieces cut anywhere (inside a line,
// between CR and LF, inside a UTF-8 character): each complete event comes out as its data,
// the `data:` lines joined by "\n". Lines end in LF, CR or CRLF; comments (lines starting
// with ':') and other fields are skipped. An event the stream ends in the middle of is never
// given out, as the stream's rules have it.
class EventStreamReader {
public:
  // The data of every event that `piece` completes, in order.
  QList<QByteArray> feed(QByteArrayView piece);

private:
  void endLine(QList<QByteArray> &events);

  QByteArray m_opening;
  QByteArray m_line;
  QByteArray m_data;
  bool m_hasData = false;
  bool m_afterCr = false;
  bool m_started = false;
};

} // namespace pantrova
