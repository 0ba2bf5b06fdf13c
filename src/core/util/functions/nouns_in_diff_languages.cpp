#include "core/util/functions/nouns_in_diff_languages.h"

#include "core/error/error_exceptions_with_message.h"

#include <QCoreApplication>

namespace pantrova {

QString minuteWithLocalization(qint64 minutes) {
  if (minutes < 0)
    throw ErrorMessage(QStringLiteral("minutes can't be negative!!!"));
  // English needs two forms, Arabic four; the disambiguations keep the ranges apart in the
  // catalogue even where the English source text is the same.
  if (minutes <= 1)
    return QCoreApplication::translate("NounsInDiffLanguages", "%1 minute").arg(minutes);
  if (minutes == 2)
    return QCoreApplication::translate("NounsInDiffLanguages", "2 minutes");
  if (minutes <= 10)
    return QCoreApplication::translate("NounsInDiffLanguages", "%1 minutes", "3 to 10").arg(minutes);
  return QCoreApplication::translate("NounsInDiffLanguages", "%1 minutes", "11 and more").arg(minutes);
}

} // namespace pantrova
