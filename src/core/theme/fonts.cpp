#include "core/theme/fonts.h"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>

namespace pantrova::Fonts {

namespace {

QStringList load(bool arabic) {
  QStringList families;
  QDirIterator it(QStringLiteral(":/fonts"));
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.contains(QLatin1String("arabic")) != arabic)
      continue;
    const int id = QFontDatabase::addApplicationFont(path);
    if (id >= 0)
      for (const QString &family : QFontDatabase::applicationFontFamilies(id))
        if (!families.contains(family))
          families << family;
  }
  return families;
}

} // namespace

QStringList loadLatin() {
  static const QStringList families = load(false);
  return families;
}

void fallBackToArabicFace() {
  for (const char *latin : {"Raleway", "Allan", "Metrophobic"})
    QFont::insertSubstitution(QString::fromLatin1(latin), arabicFamily());
}

QStringList loadAll() {
  fallBackToArabicFace();
  return loadLatin();
}

QStringList loadArabic() {
  static const QStringList families = load(true);
  return families;
}

QString arabicFamily() { return QStringLiteral("Noto Sans Arabic"); }
QString iconFamily() { return QStringLiteral("Material Symbols Rounded"); }

} // namespace pantrova::Fonts
