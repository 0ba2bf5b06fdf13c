#pragma once

// The byte format of a box file. A frame is
//   u32 length L (the whole frame) | key | value (absent in a deletion) | u32 CRC-32
// with the key as kind 0 + u32, or kind 1 + one length byte + UTF-8, and the value as a
// tag byte and its payload. Everything is little-endian; numbers are binary64.

#include "storage/box_key.h"
#include "storage/box_value.h"

#include <QVariant>

#include <memory>

namespace pantrova::storage {

class AdapterRegistry;

// A growable byte buffer that keeps its memory between uses. It starts at 4096 bytes and,
// when it must grow, becomes the next power of two at or above twice the bytes needed, so
// a box's writes settle on one allocation.
class WriteBuffer {
public:
  static constexpr qsizetype initialCapacity = 4096;

  WriteBuffer();
  const char *data() const { return m_data.get(); }
  char *data() { return m_data.get(); }
  qsizetype size() const { return m_size; }
  qsizetype capacity() const { return m_capacity; }
  void clear() { m_size = 0; }
  void resize(qsizetype size) {
    reserve(size);
    m_size = size;
  }
  // Makes room for `extra` more bytes and returns where they go; the caller fills them.
  char *append(qsizetype extra) {
    reserve(m_size + extra);
    char *at = m_data.get() + m_size;
    m_size += extra;
    return at;
  }
  void append(const char *bytes, qsizetype n);
  void reserve(qsizetype needed) {
    if (needed > m_capacity)
      grow(needed);
  }

private:
  void grow(qsizetype needed);
  std::unique_ptr<char[]> m_data;
  qsizetype m_size = 0;
  qsizetype m_capacity = 0;
};

// Appends one frame for `key` with `value` (a deletion frame when `value` is null) and
// returns its length. Throws BoxError when the value has no encoding or the key is too
// long; the buffer is then back at its earlier size.
quint32 appendFrame(WriteBuffer &buffer, const AdapterRegistry &adapters, const BoxKey &key,
                    const QVariant *value);

// Where the value of the frame just appended starts, given the frame's start.
qsizetype valueOffsetInFrame(const BoxKey &key);

// Whether `value` reads back from its encoding as an equal QVariant of the same type, so a
// writer can keep it instead of decoding its own bytes.
bool readsBackUnchanged(const QVariant &value, const AdapterRegistry &adapters);

// Reads the tagged values of a frame's value area.
class ValueReader {
public:
  // rawRecords: decode records as RawRecord instead of asking their adapters (and accept
  // tags that have no adapter).
  ValueReader(const char *data, qsizetype size, const AdapterRegistry &adapters, bool rawRecords = false);

  // The next complete tagged value. Throws BoxError on a malformed value.
  QVariant read();
  // Checks the next value like read() but builds nothing; returns whether it holds a
  // record (records are built when a box opens, so their adapters can refuse them there).
  bool validate();
  qsizetype position() const { return m_pos; }

private:
  template <bool Build> QVariant value(int depth, bool &sawRecord);
  template <bool Build> QString string(quint32 length);
  const char *take(qsizetype n);
  quint8 u8();
  quint32 u32();
  double f64();

  const char *m_data;
  qsizetype m_size;
  qsizetype m_pos = 0;
  const AdapterRegistry &m_adapters;
  bool m_rawRecords;
};

// Walks the frames of a file image in order.
class FrameScanner {
public:
  enum class Step {
    Frame, // a frame with a valid length and checksum; see key() and the value area
    End,   // the image ends exactly after the last frame
    Torn,  // the image holds no valid frame at offset(): opening cuts it there
  };

  FrameScanner(const char *data, qint64 size) : m_data(data), m_size(size) {}

  // Moves to the next frame. For a Frame step it decodes the key, which throws BoxError for
  // an unknown key kind or a key overrunning its frame; the scanner still advances.
  Step next();

  qint64 offset() const { return m_offset; }
  quint32 length() const { return m_length; }
  const BoxKey &key() const { return m_key; }
  bool isDeletion() const { return m_valueSize == 0; }
  const char *valueData() const { return m_data + m_valueOffset; }
  qint64 valueSize() const { return m_valueSize; }

private:
  const char *m_data;
  qint64 m_size;
  qint64 m_offset = 0;
  qint64 m_next = 0;
  quint32 m_length = 0;
  BoxKey m_key{0u};
  qint64 m_valueOffset = 0;
  qint64 m_valueSize = 0;
};

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values above
// U+10FFFF).
bool isValidUtf8(const char *data, qsizetype size);

quint32 readU32(const char *p);

} // namespace pantrova::storage
