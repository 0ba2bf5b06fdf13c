/*
 * Loads the compiled-in icon list once, at construction, and answers ligature lookups from the
 * resulting hash, where an empty string means there is nothing to draw.
 */
#include "icons.h"

#include "core/di/service_locator.h"


#include <QFile>

namespace pantrova {

Icons::Icons(QObject *parent) : QObject(parent) {
  QFile list(QStringLiteral(":/Pantrova/Core/icon-names.txt"));
  if (!list.open(QIODevice::ReadOnly))
    qCritical("Icons: the icon list is not compiled in");
  // If the open failed, readAll() gives no bytes, so the list stays empty and each non-empty name
  // looked up warns.
  m_ligatures = parse(QString::fromUtf8(list.readAll()), &m_names);
}

Icons *Icons::create(QQmlEngine *, QJSEngine *) { return sl.holder<Icons>(); }

QHash<QString, QString> Icons::parse(const QString &text, QStringList *names) {
  QHash<QString, QString> ligatures;
  for (const QString &line : text.split(QLatin1Char('\n'))) {
    const QStringList words =
        line.section(QLatin1Char('#'), 0, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
      continue;
    // A line "a b # c" maps a to b; a lone "a" is both first and last, so it maps to itself.
    ligatures.insert(words.first(), words.last());
    if (names)
      names->append(words.first());
  }
  return ligatures;
}

QString Icons::ligature(const QString &name) const {
  if (name.isEmpty())
    return QString();
  const auto found = m_ligatures.constFind(name);
  if (found == m_ligatures.constEnd()) {
    qWarning(
        "MaterialIcon: \"%s\" is not in assets/fonts/icon-names.txt, so the icon font lacks it; add it there",
        qPrintable(name));
    return QString();
  }
  return *found;
}

} // namespace pantrova
