/*
 * Keeps the interface's look and language in step with the stored settings and the system. A
 * settings change or a new system palette leads to apply(), which works out language and theme and
 * passes them to the Localization and Theme holders. start() has to come first: it sets
 * m_settings, which apply() needs, and only then subscribes to either source.
 */
#include "app/shell_controller.h"

#include "core/di/service_locator.h"
#include "core/theme/theme.h"
#include "features/home_and_drawer_screens/providers/general_settings_provider.h"
#include "features/home_and_drawer_screens/providers/meals_settings_provider.h"
#include "features/meals/views/providers/available_meals.h"
#include "l10n/localization.h"

#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QLocale>
#include <QPalette>
#include <QQmlEngine>

namespace pantrova {

Shell::Shell(QObject *parent) : QObject(parent) {}

Shell *Shell::create(QQmlEngine *, QJSEngine *) { return sl.holder<Shell>(); }

void Shell::start(QQmlEngine *engine) {
  m_engine = engine;
  // A later start() skips this block, or each change would run apply() twice.
  if (!m_settings) {
    m_settings = sl.holder<GeneralSettings>();
    connect(m_settings, &GeneralSettings::changed, this, [this] { apply(true); });
    qApp->installEventFilter(this);
  }
  apply(false);
  // The boxes are open by now: flags stored in an earlier run filter from the first list on,
  // as the switches that show them on promise.
  _setFilters();
}

void Shell::_setFilters() {
  const MealsSettings *settings = sl.holder<MealsSettings>();
  sl.holder<AvailableMeals>()->setFilters(
      {settings->isGlutenFree(), settings->isLactoseFree(), settings->isVegetarian(), settings->isVegan()});
}

bool Shell::systemIsDark() const {
  const QByteArray forced = qgetenv("PANTROVA_SYSTEM_THEME");
  if (forced == "dark" || forced == "light")
    return forced == "dark";
  const QPalette palette = QGuiApplication::palette();
  // Dark means a window darker than its text: lightness 30 behind 230 is dark, 240 behind 20 is
  // not.
  return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QString Shell::systemLanguage() const {
  return Localization::resolveLanguage(std::nullopt, QLocale::system().uiLanguages());
}

void Shell::apply(bool animate) {
  const QString language = m_settings->currentLocal().value_or(systemLanguage());
  // Read before setLanguage() replaces it: a mere theme change then leaves the language equal and
  // spares the bindings a retranslate().
  const QString before = sl.holder<Localization>()->language();
  sl.holder<Localization>()->setLanguage(language);
  if (m_engine && language != before)
    m_engine->retranslate();
  sl.holder<Theme>()->apply(m_settings->currentColor(), m_settings->themeIsDark(systemIsDark()), animate);
}

bool Shell::eventFilter(QObject *watched, QEvent *event) {
  // A filter on the application object sees events for other objects too, hence the check on
  // `watched`.
  if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
    Q_EMIT systemThemeChanged();
    apply(true);
  }
  return QObject::eventFilter(watched, event);
}

} // namespace pantrova
