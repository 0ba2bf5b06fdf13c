#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

// The app's one list of icons (assets/fonts/icon-names.txt, compiled in): the Material
// Design names the QML uses and the icon font's ligature for each. The icon font holds
// exactly these, so a name outside the list would draw as its letters; MaterialIcon asks
// here and draws nothing for such a name, with a warning that fails the self-test.
class Icons : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QStringList names READ names CONSTANT)

public:
  // Reached through the registry (sl.holder<Icons>()), which makes it on first lookup. The
  // parent has no default, or QML would make an instance of its own rather than ask create().
  static constexpr bool madeOnFirstLookup = true;
  explicit Icons(QObject *parent);
  static Icons *create(QQmlEngine *, QJSEngine *);

  QStringList names() const { return m_names; }
  // The ligature that draws `name`; empty (and a warning) for a name not in the list.
  Q_INVOKABLE QString ligature(const QString &name) const;

  // Reads a list: one icon per line, its name and, if it differs, its ligature; # comments.
  static QHash<QString, QString> parse(const QString &text, QStringList *names = nullptr);

private:
  QStringList m_names;
  QHash<QString, QString> m_ligatures;
};

} // namespace pantrova
