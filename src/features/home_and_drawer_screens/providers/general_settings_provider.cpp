/*
 * Reads and writes the language, colour and theme in one storage box, with no copy kept here. The
 * getters test the stored type first, so a missing, null or mistyped value means "not chosen" and
 * falls back to the system or the default colour. The setters start a write and notify at once; a
 * failure comes back later through the callback in startWrite.
 */
#include "features/home_and_drawer_screens/providers/general_settings_provider.h"

#include "core/di/service_locator.h"
#include "features/home_and_drawer_screens/providers/settings_write.h"
#include "storage/box_store.h"

namespace pantrova {

namespace {

const QString languageKey = QStringLiteral("languageCode");
const QString colorKey = QStringLiteral("color");
const QString themeKey = QStringLiteral("themeIsDark");

// The box, opened at start-up; looked up on every use, never cached.
std::shared_ptr<storage::Box> generalSettingsBox() {
  return sl.holder<storage::BoxStore>()->box(QStringLiteral("general_settings"));
}


} // namespace

const QList<quint32> &GeneralSettings::selectableColors() {
  // Written as alpha, red, green, blue, so the leading FF makes each colour opaque. The first one
  // equals defaultColor.
  static const QList<quint32> colors{0xFF5FBE1E, 0xFF607D8B, 0xFFF44336, 0xFFE91E63,
                                     0xFFE040FB, 0xFF3F51B5, 0xFFE0A800, 0xFF2196F3,
                                     0xFF009688, 0xFFCDDC39, 0xFFFF6E40, 0xFF795548};
  return colors;
}

QList<QColor> GeneralSettings::selectableColorList() {
  QList<QColor> list;
  for (const quint32 argb : selectableColors())
    list << QColor::fromRgba(argb);
  return list;
}

GeneralSettings::GeneralSettings(QObject *parent) : QObject(parent) {}

void GeneralSettings::startWrite(QCoro::Task<void> &&write) {
  startSettingsWrite(this, std::move(write), [this](const QString &message) {
    Q_EMIT writeFailed(message);
    Q_EMIT changed();
  });
}

std::optional<QString> GeneralSettings::currentLocal() const {
  const QVariant code = generalSettingsBox()->get(languageKey);
  if (code.typeId() != QMetaType::QString)
    return std::nullopt;
  return code.toString();
}

QColor GeneralSettings::currentColor() const {
  const QVariant color = generalSettingsBox()->get(colorKey);
  // Must match the type setColor stores, a 64-bit integer; any other type gives the default
  // colour.
  if (color.typeId() != QMetaType::LongLong)
    return QColor::fromRgba(defaultColor);
  return QColor::fromRgba(QRgb(quint32(color.toLongLong())));
}

GeneralSettings::ThemeMode GeneralSettings::themeMode() const {
  const QVariant dark = generalSettingsBox()->get(themeKey);
  if (dark.typeId() != QMetaType::Bool)
    return ThemeMode::System;
  return dark.toBool() ? ThemeMode::Dark : ThemeMode::Light;
}

bool GeneralSettings::themeIsDark(bool systemIsDark) const {
  const ThemeMode mode = themeMode();
  // The system's state counts only while no mode is stored.
  return mode == ThemeMode::System ? systemIsDark : mode == ThemeMode::Dark;
}

bool GeneralSettings::languageIsArabic(const QString &resolvedLanguage) const {
  // A stored language wins over the resolved one, even when the two differ.
  return currentLocal().value_or(resolvedLanguage) == QLatin1String("ar");
}

void GeneralSettings::setColor(const QColor &color) {
  // Widened to 64 bits because an opaque colour does not fit a signed 32-bit integer: 0xFF5FBE1E
  // is 4284464670, above 2147483647.
  startWrite(generalSettingsBox()->put(colorKey, QVariant::fromValue(qint64(color.rgba()))));
  Q_EMIT changed();
}

void GeneralSettings::setThemeMode(bool isDark) {
  startWrite(generalSettingsBox()->put(themeKey, isDark));
  Q_EMIT changed();
}

void GeneralSettings::setLanguage(bool isArabic) {
  startWrite(generalSettingsBox()->put(languageKey, isArabic ? QStringLiteral("ar") : QStringLiteral("en")));
  Q_EMIT changed();
}

void GeneralSettings::resetGeneralSettings() {
  // Null, not deletion: the keys stay in the box.
  const auto box = generalSettingsBox();
  // An invalid QVariant fails the type tests in the getters, which brings back the fallbacks. The
  // three writes are separate, so each can fail and report on its own, while one changed() covers
  // them all.
  startWrite(box->put(languageKey, QVariant()));
  startWrite(box->put(themeKey, QVariant()));
  startWrite(box->put(colorKey, QVariant()));
  Q_EMIT changed();
}

GeneralSettings *GeneralSettings::create(QQmlEngine *, QJSEngine *) {
  return sl.holder<GeneralSettings>();
}

} // namespace pantrova
