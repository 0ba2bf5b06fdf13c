#include "core/theme/fonts.h"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QResource>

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
    // A face registered by its resource path is read whole, and unpacked, both when it is
    // registered and when it is first drawn; one registered from the resource's own bytes
    // is read in place, and only the pages of it that are drawn are ever loaded.
    const QResource resource(path);
    const int id = resource.compressionAlgorithm() == QResource::NoCompression
                       ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                             reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())))
                       : QFontDatabase::addApplicationFont(path);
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
  QStringList latin{QStringLiteral("Raleway"), QStringLiteral("Allan"), QStringLiteral("Metrophobic")};
  if (!platformFamily().isEmpty())
    latin << platformFamily();
  for (const QString &family : std::as_const(latin))
    if (!QFont::substitutes(family).contains(arabicFamily()))
      QFont::insertSubstitution(family, arabicFamily());
}

void loadAll() {
  fallBackToArabicFace();
  loadLatin();
  loadArabic();
}

QString platformFamily() {
  if (!QGuiApplication::instance())
    return {};
  // The platform names a generic family ("Sans Serif") that is no face of its own; put first
  // in a family list it matches nothing, and the next family in the list (our Arabic face)
  // would draw Latin text too, with its far taller lines.
  static const QString family = QFontInfo(QGuiApplication::font()).family();
  return family;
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
