#include "l10n_qml.h"

#include "l10n/localization.h"

#include <QJSEngine>

namespace pantrova {

L10n::L10n(QObject *parent) : QObject(parent) {
  connect(&Localization::instance(), &Localization::languageChanged, this, &L10n::languageChanged);
}

L10n *L10n::create(QQmlEngine *, QJSEngine *) {
  static L10n *l10n = new L10n;
  QJSEngine::setObjectOwnership(l10n, QJSEngine::CppOwnership);
  return l10n;
}

QString L10n::language() const { return Localization::instance().language(); }
bool L10n::isRtl() const { return Localization::instance().isRtl(); }

} // namespace pantrova
