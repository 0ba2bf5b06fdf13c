#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

// The interface language as QML sees it: bind LayoutMirroring and texts to it.
class L10n : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString language READ language NOTIFY languageChanged)
  Q_PROPERTY(bool isRtl READ isRtl NOTIFY languageChanged)
  Q_PROPERTY(int layoutDirection READ layoutDirection NOTIFY languageChanged)

public:
  // A registry object like the Localization it follows, so a fresh registry gets a fresh
  // pair. The parent has no default, or QML would make an instance of its own rather than
  // ask create().
  static constexpr bool madeOnFirstLookup = true;
  explicit L10n(QObject *parent);
  static L10n *create(QQmlEngine *, QJSEngine *);

  QString language() const;
  bool isRtl() const;
  int layoutDirection() const { return isRtl() ? Qt::RightToLeft : Qt::LeftToRight; }

Q_SIGNALS:
  void languageChanged();
};

} // namespace pantrova
