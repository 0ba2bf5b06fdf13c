#include "core/theme/fonts.h"

#include <QDirIterator>
#include <QFontDatabase>

namespace pantrova::Fonts {

QStringList loadAll() {
  static QStringList families;
  static bool loaded = false;
  if (loaded)
    return families;
  loaded = true;
  QDirIterator it(QStringLiteral(":/fonts"));
  while (it.hasNext()) {
    const int id = QFontDatabase::addApplicationFont(it.next());
    if (id >= 0)
      for (const QString &family : QFontDatabase::applicationFontFamilies(id))
        if (!families.contains(family))
          families << family;
  }
  return families;
}

QString arabicFamily() { return QStringLiteral("Noto Sans Arabic"); }
QString iconFamily() { return QStringLiteral("Material Symbols Rounded"); }

} // namespace pantrova::Fonts
