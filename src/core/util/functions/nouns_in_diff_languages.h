#pragma once

#include <QString>

namespace pantrova {

// "20 minutes" in the language current at the call, with Arabic's number agreement:
// 0 or 1 → "n دقيقة", 2 → "دقيقتين", 3 to 10 → "n دقائق", 11 and more → "n دقيقة".
// Throws ErrorMessage("minutes can't be negative!!!") for a negative count.
QString minuteWithLocalization(qint64 minutes);

} // namespace pantrova
