/*
 * Gives QML the registry's PageStorage, so pages share its positions.
 */
#include "page_storage.h"

#include "core/di/service_locator.h"

namespace pantrova {

PageStorage *PageStorage::create(QQmlEngine *, QJSEngine *) { return sl.holder<PageStorage>(); }

} // namespace pantrova
