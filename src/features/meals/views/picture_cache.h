#pragma once

#include <QString>

class QQmlEngine;

namespace pantrova {

// Pictures the screens load over the network (a generated recipe's dish and ingredients)
// are kept on disk and, once there, always read from there, however old and whatever cache
// headers came with them: a favourite opens with its pictures without a network. (A server
// that forbids keeping a picture, "Cache-Control: no-store", is obeyed; Wikipedia's
// thumbnails may be kept.)
//
// Installs the engine's network access: call before the first picture loads. `directory`
// empty means `ai-pantrova/pictures` in the platform's cache folder (`~/.cache` on Linux).
void installPictureCache(QQmlEngine &engine, const QString &directory = QString());

// Where the pictures are kept.
QString pictureCacheDirectory();

} // namespace pantrova
