#pragma once

#include "features/home_and_drawer_screens/providers/avoided_foods_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

// The four diet flags and the things avoided, read from and written to the box
// "meals_settings" on every access.
class MealsSettings : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool isGlutenFree READ isGlutenFree WRITE setIsGlutenFree NOTIFY changed)
  Q_PROPERTY(bool isLactoseFree READ isLactoseFree WRITE setIsLactoseFree NOTIFY changed)
  Q_PROPERTY(bool isVegetarian READ isVegetarian WRITE setIsVegetarian NOTIFY changed)
  Q_PROPERTY(bool isVegan READ isVegan WRITE setIsVegan NOTIFY changed)
  // Preset keys and typed entries, as stored.
  Q_PROPERTY(QStringList avoidedFoods READ avoidedFoods NOTIFY changed)
  Q_PROPERTY(pantrova::AvoidedFoodsModel *avoidedModel READ avoidedModel CONSTANT)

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

  QStringList avoidedFoods() const;
  AvoidedFoodsModel *avoidedModel();
  // Turns an entry (a preset's key or a typed one) on or off; a typed entry turned off is
  // gone.
  Q_INVOKABLE void setAvoided(const QString &entry, bool avoided);
  // Adds what was typed (see normalizedAvoidedEntry); false when there was nothing to add
  // or it was there already.
  Q_INVOKABLE bool addAvoided(const QString &typed);
  // An entry as the chip names it in `languageCode`.
  Q_INVOKABLE QString avoidedName(const QString &entry, const QString &languageCode) const;

  static MealsSettings *create(QQmlEngine *, QJSEngine *);

Q_SIGNALS:
  void changed();
  // A write the disk refused; the box holds the previous value again, and changed()
  // follows so that it shows.
  void writeFailed(const QString &message);

private:
  void startWrite(QCoro::Task<void> &&write);
  void storeAvoided(const QStringList &entries);

  AvoidedFoodsModel m_avoidedModel{this};
  bool m_avoidedFollowed = false;
};

} // namespace pantrova
