#include "storage/crc32.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace pantrova::storage {

namespace {

// Eight tables, so the loop consumes eight bytes per step ("slicing by 8"): every frame is
// checksummed when a box opens, and that pass is most of the opening's work.
struct Tables {
  std::array<std::array<quint32, 256>, 8> t{};
  constexpr Tables() {
    for (quint32 i = 0; i < 256; ++i) {
      quint32 c = i;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (quint32 i = 0; i < 256; ++i)
      for (int s = 1; s < 8; ++s)
        t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  }
};

constexpr Tables tables;

} // namespace

quint32 crc32(const char *data, qsizetype size, quint32 crc) {
  const auto *p = reinterpret_cast<const unsigned char *>(data);
  quint32 c = ~crc;
  const auto &t = tables.t;
  while (size >= 8) {
    quint32 lo;
    quint32 hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + 4, 4);
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    lo = qFromLittleEndian(lo);
    hi = qFromLittleEndian(hi);
#endif
    lo ^= c;
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
        t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    p += 8;
    size -= 8;
  }
  while (size-- > 0)
    c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
  return ~c;
}

} // namespace pantrova::storage
