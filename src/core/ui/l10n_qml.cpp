/*
 * Passes the language and direction through from Localization without keeping a copy, so
 * forwarding its change signal is enough to make QML bindings read again.
 */
#include "l10n_qml.h"

#include "core/di/service_locator.h"
#include "l10n/localization.h"

namespace pantrova {

L10n::L10n(QObject *parent) : QObject(parent) {
  connect(sl.holder<Localization>(), &Localization::languageChanged, this, &L10n::languageChanged);
}

L10n *L10n::create(QQmlEngine *, QJSEngine *) { return sl.holder<L10n>(); }

QString L10n::language() const { return sl.holder<Localization>()->language(); }
bool L10n::isRtl() const { return sl.holder<Localization>()->isRtl(); }

} // namespace pantrova
