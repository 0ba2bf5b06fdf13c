#include "core/theme/fonts.h"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>

namespace pantrova::Fonts {

namespace {

enum class Set { Latin, Arabic, Report };

QStringList load(Set set) {
  QStringList families;
  QDirIterator it(QStringLiteral(":/fonts"));
  while (it.hasNext()) {
    const QString path = it.next();
    const Set of = path.contains(QLatin1String("report"))   ? Set::Report
                   : path.contains(QLatin1String("arabic")) ? Set::Arabic
                                                            : Set::Latin;
    if (of != set)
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
  static const QStringList families = load(Set::Latin);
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
  static const QStringList families = load(Set::Arabic);
  return families;
}

QStringList loadReport() {
  static const QStringList families = load(Set::Report);
  return families;
}

QString arabicFamily() { return QStringLiteral("Noto Sans Arabic"); }
QString iconFamily() { return QStringLiteral("Material Symbols Rounded"); }
QString reportArabicFamily() { return QStringLiteral("Noto Sans Arabic Report"); }

} // namespace pantrova::Fonts
