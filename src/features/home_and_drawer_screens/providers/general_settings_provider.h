#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

// Theme mode, accent colour and interface language. Holds no copies: every getter reads the
// box "general_settings", every setter starts the box write without waiting for it (the
// new value is visible at once) and then notifies.
class GeneralSettings : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString currentLocal READ currentLocalCode NOTIFY changed)
  Q_PROPERTY(QColor currentColor READ currentColor NOTIFY changed)
  Q_PROPERTY(ThemeMode themeMode READ themeMode NOTIFY changed)
  // The selectable colours, in their order, for the colour picker.
  Q_PROPERTY(QList<QColor> selectableColors READ selectableColorList CONSTANT)

public:
  enum class ThemeMode { System, Light, Dark };
  Q_ENUM(ThemeMode)

  static constexpr quint32 defaultColor = 0xFF5FBE1E;
  static const QList<quint32> &selectableColors();
  static QList<QColor> selectableColorList();

  // No default argument: QML would then build its own instance instead of calling create().
  explicit GeneralSettings(QObject *parent);

  // "ar", "en", or nothing when no language was chosen (the system's languages decide).
  std::optional<QString> currentLocal() const;
  QString currentLocalCode() const { return currentLocal().value_or(QString()); }
  QColor currentColor() const;
  ThemeMode themeMode() const;

  // Whether dark is in effect; with no stored mode, whether the system is dark.
  Q_INVOKABLE bool themeIsDark(bool systemIsDark) const;
  // Whether the interface language is Arabic; with no stored language, whether the
  // language resolved from the system is.
  Q_INVOKABLE bool languageIsArabic(const QString &resolvedLanguage) const;

  Q_INVOKABLE void setColor(const QColor &color);
  Q_INVOKABLE void setThemeMode(bool isDark);
  Q_INVOKABLE void setLanguage(bool isArabic);
  Q_INVOKABLE void resetGeneralSettings();

  static GeneralSettings *create(QQmlEngine *, QJSEngine *);

Q_SIGNALS:
  void changed();
  // A write the disk refused; the box holds the previous value again, and changed()
  // follows so that it shows.
  void writeFailed(const QString &message);

private:
  void startWrite(QCoro::Task<void> &&write);
};

} // namespace pantrova
