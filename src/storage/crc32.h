#pragma once

#include <QtGlobal>

namespace pantrova::storage {

// CRC-32 as in zlib (reflected polynomial 0xEDB88320, register starts at all ones and is
// inverted at the end). `crc` continues an earlier result; pass 0 to start.
quint32 crc32(const char *data, qsizetype size, quint32 crc = 0);

} // namespace pantrova::storage
