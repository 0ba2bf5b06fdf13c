#pragma once

#include "core/state/async_state.h"
#include "features/food_scanning/views/providers/food_scan.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pantrova {

// How a picture reaches the scan page: picked, dropped or pasted, it becomes the path of a
// picture the vision request accepts (convertImageToPng), decoded and written off the
// interface thread. Each operation fills an AsyncState the page owns: done with the path,
// or failed when there is no usable picture (with no text: the page then does nothing),
// or failed with "An unexpected error happened." when the app's temporary folder cannot
// be made for a picture that has to be written (the page shows it).
class ImageIntake : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  explicit ImageIntake(QObject *parent = nullptr);

  Q_INVOKABLE void convertImageToPng(const QString &path, pantrova::AsyncState *outcome);
  // A file dropped on the page (its first local file).
  Q_INVOKABLE void takeDropped(const QList<QUrl> &urls, pantrova::AsyncState *outcome);
  // What the clipboard holds: a picture (written as a PNG), else a copied file, given as
  // the file manager copies it or as its address or path in plain text.
  Q_INVOKABLE void takeFromClipboard(pantrova::AsyncState *outcome);

  // The record a live scan's report is made of: a new id, the moment of the call, the
  // scan's picture, overview and answers, in the map form. Never stored.
  Q_INVOKABLE QVariantMap shareRecord(pantrova::FoodScan *scan) const;
  // Whether the file at `path` is a picture that can be decoded (its header is read).
  Q_INVOKABLE bool canReadPicture(const QString &path) const;
  // The picture's size as it is shown (turned as its orientation tag says); empty when it
  // cannot be read.
  Q_INVOKABLE QSize pictureSize(const QString &path) const;
  // The address of a local file, for an Image.
  Q_INVOKABLE QUrl fileUrl(const QString &path) const { return QUrl::fromLocalFile(path); }
  // The folder converted and pasted pictures are written to; empty when it cannot be made.
  Q_INVOKABLE QString temporaryFolder() const;
};

} // namespace pantrova
