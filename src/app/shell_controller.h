#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

class GeneralSettings;

// The shell's state: it follows GeneralSettings and applies theme, colour and language to the
// whole interface whenever they change. A state holder of the registry, like the others.
class Shell : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(bool systemIsDark READ systemIsDark NOTIFY systemThemeChanged)

public:
  // No default argument: QML would then build its own instance instead of calling create().
  explicit Shell(QObject *parent);
  static Shell *create(QQmlEngine *, QJSEngine *);

  QString title() const { return QStringLiteral("AI Pantrova"); }

  // Subscribes to the settings and applies them once, without animation, and filters the
  // available meals by the stored diet flags.
  void start(QQmlEngine *engine);

  // Whether the desktop is in dark mode (PANTROVA_SYSTEM_THEME=dark|light decides in tests).
  bool systemIsDark() const;
  // The language the system's preferred languages resolve to ("ar" or "en").
  Q_INVOKABLE QString systemLanguage() const;

  // Filters the available meals (AvailableMeals) by the diet flags stored now.
  Q_INVOKABLE void _setFilters();

Q_SIGNALS:
  void systemThemeChanged();

private:
  void apply(bool animate);
  bool eventFilter(QObject *watched, QEvent *event) override;

  QPointer<QQmlEngine> m_engine;
  GeneralSettings *m_settings = nullptr;
};

} // namespace pantrova
