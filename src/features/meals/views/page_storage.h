#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

// Scroll positions of pages that are built anew when they come back into view, by the
// page's storage key. A state holder of the registry: it outlives every page.
class PageStorage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  // No default argument: QML would then build its own instance instead of calling create().
  explicit PageStorage(QObject *parent) : QObject(parent) {}

  Q_INVOKABLE void save(const QString &key, const QVariant &contentY) { m_positions.insert(key, contentY); }
  // The position saved under `key`, or `fallback`.
  Q_INVOKABLE QVariant restore(const QString &key, const QVariant &fallback) const {
    return m_positions.value(key, fallback);
  }

  static PageStorage *create(QQmlEngine *, QJSEngine *);

private:
  QHash<QString, QVariant> m_positions;
};

} // namespace pantrova
