#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

// The four diet flags, read from and written to the box "meals_settings" on every access.
class MealsSettings : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool isGlutenFree READ isGlutenFree WRITE setIsGlutenFree NOTIFY changed)
  Q_PROPERTY(bool isLactoseFree READ isLactoseFree WRITE setIsLactoseFree NOTIFY changed)
  Q_PROPERTY(bool isVegetarian READ isVegetarian WRITE setIsVegetarian NOTIFY changed)
  Q_PROPERTY(bool isVegan READ isVegan WRITE setIsVegan NOTIFY changed)

public:
  // No default argument: QML would then build its own instance instead of calling create().
  explicit MealsSettings(QObject *parent);

  bool isGlutenFree() const;
  bool isLactoseFree() const;
  bool isVegetarian() const;
  bool isVegan() const;
  void setIsGlutenFree(bool value);
  void setIsLactoseFree(bool value);
  void setIsVegetarian(bool value);
  void setIsVegan(bool value);
  Q_INVOKABLE void resetMealsSettings();

  static MealsSettings *create(QQmlEngine *, QJSEngine *);

Q_SIGNALS:
  void changed();
  // A write the disk refused; the box holds the previous value again, and changed()
  // follows so that it shows.
  void writeFailed(const QString &message);

private:
  void startWrite(QCoro::Task<void> &&write);
};

} // namespace pantrova
