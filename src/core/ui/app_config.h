#pragma once

#include "core/config/config.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pantrova {

// The settings screens may show or open (never the secrets).
class AppConfig : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString storeUrl READ storeUrl CONSTANT)
  Q_PROPERTY(QString privacyUrl READ privacyUrl CONSTANT)

public:
  using QObject::QObject;
  QString storeUrl() const { return Config::storeUrl(); }
  QString privacyUrl() const { return Config::privacyUrl(); }
};

} // namespace pantrova
