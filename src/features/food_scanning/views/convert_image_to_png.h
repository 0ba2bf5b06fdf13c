#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>

#include <optional>

namespace pantrova {

// The vision request names the picture's type after its extension alone, and the service
// takes png, jpeg, webp and heic. A picture picked under any other name (".jpg", ".PNG",
// ".bmp", ...) is therefore decoded by its content and written as a PNG named after it into
// the app's temporary folder; the picked file itself is never written, moved or deleted.
//
// Returns the path to scan: `path` itself when its extension (the text after the last ".",
// or the whole path without one) is exactly "png", "jpeg", "webp" or "heic", else the new
// PNG. Nothing when the file cannot be read or decoded, or the PNG cannot be written.
// Blocking: call it off the interface thread.
std::optional<QString> convertImageToPngNow(const QString &path, const QString &folder);

// The same on a worker thread, into convertedPicturesFolder(). When that folder cannot be
// made, a picture that needs converting fails with ErrorMessage "An unexpected error
// happened." instead.
QCoro::Task<std::optional<QString>> convertImageToPng(QString path);

// Writes `image` as "<baseName>.png" into `folder`; nothing when it cannot or `folder` is
// empty. Blocking.
std::optional<QString> writePictureAsPng(const QImage &image, const QString &folder, const QString &baseName);

// The folder of converted and pasted pictures: private to this run of the app, made at its
// first use and removed with everything in it when the app ends. A picture saved as a
// favourite is copied out of it first, so nothing kept depends on it. Empty when it cannot
// be made (the shared temporary folder is never used in its place); the next call tries
// again.
QString convertedPicturesFolder();

} // namespace pantrova
