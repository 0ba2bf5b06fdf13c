#include "features/home_and_drawer_screens/providers/meals_settings_provider.h"

#include "core/di/service_locator.h"
#include "features/home_and_drawer_screens/providers/settings_write.h"
#include "features/meals/data/models/diet_choices.h"
#include "storage/box_store.h"

namespace pantrova {

namespace {

const QString glutenFreeKey = QStringLiteral("isGlutenFree");
const QString lactoseFreeKey = QStringLiteral("isLactoseFree");
const QString vegetarianKey = QStringLiteral("isVegetarian");
const QString veganKey = QStringLiteral("isVegan");

// The box, opened at start-up; looked up on every use, never cached.
std::shared_ptr<storage::Box> mealsSettingsBox() {
  return sl.holder<storage::BoxStore>()->box(QStringLiteral("meals_settings"));
}

// Absent and null both mean the flag is off.
bool flag(const QString &key) {
  const QVariant value = mealsSettingsBox()->get(key);
  return value.typeId() == QMetaType::Bool && value.toBool();
}

} // namespace

MealsSettings::MealsSettings(QObject *parent) : QObject(parent) {
  // Every change, a refused write's return to the old list included, passes through here.
  connect(this, &MealsSettings::changed, this, [this] {
    if (m_avoidedFollowed)
      m_avoidedModel.follow(DietChoices::storedAvoided());
  });
}

AvoidedFoodsModel *MealsSettings::avoidedModel() {
  // Filled at the first look, as the flags are read: the holder may be made before the
  // boxes are open.
  if (!m_avoidedFollowed) {
    m_avoidedFollowed = true;
    m_avoidedModel.follow(DietChoices::storedAvoided());
  }
  return &m_avoidedModel;
}

void MealsSettings::startWrite(QCoro::Task<void> &&write) {
  startSettingsWrite(this, std::move(write), [this](const QString &message) {
    Q_EMIT writeFailed(message);
    Q_EMIT changed();
  });
}

bool MealsSettings::isGlutenFree() const { return flag(glutenFreeKey); }
bool MealsSettings::isLactoseFree() const { return flag(lactoseFreeKey); }
bool MealsSettings::isVegetarian() const { return flag(vegetarianKey); }
bool MealsSettings::isVegan() const { return flag(veganKey); }

void MealsSettings::setIsGlutenFree(bool value) {
  startWrite(mealsSettingsBox()->put(glutenFreeKey, value));
  Q_EMIT changed();
}

void MealsSettings::setIsLactoseFree(bool value) {
  startWrite(mealsSettingsBox()->put(lactoseFreeKey, value));
  Q_EMIT changed();
}

void MealsSettings::setIsVegetarian(bool value) {
  startWrite(mealsSettingsBox()->put(vegetarianKey, value));
  Q_EMIT changed();
}

void MealsSettings::setIsVegan(bool value) {
  startWrite(mealsSettingsBox()->put(veganKey, value));
  Q_EMIT changed();
}

QStringList MealsSettings::avoidedFoods() const { return DietChoices::storedAvoided(); }

void MealsSettings::storeAvoided(const QStringList &entries) {
  startWrite(mealsSettingsBox()->put(QString::fromLatin1(avoidedFoodsKey), entries));
  Q_EMIT changed();
}

void MealsSettings::setAvoided(const QString &entry, bool avoided) {
  QStringList entries = avoidedFoods();
  if (entries.contains(entry) == avoided)
    return;
  if (avoided)
    entries << entry;
  else
    entries.removeAll(entry);
  storeAvoided(entries);
}

bool MealsSettings::addAvoided(const QString &typed) {
  const QString entry = normalizedAvoidedEntry(typed);
  if (entry.isEmpty() || avoidedFoods().contains(entry))
    return false;
  setAvoided(entry, true);
  return true;
}

QString MealsSettings::avoidedName(const QString &entry, const QString &languageCode) const {
  return pantrova::avoidedName(entry, languageCode);
}

void MealsSettings::resetMealsSettings() {
  // Null, not deletion: the keys stay in the box.
  const auto box = mealsSettingsBox();
  // Nothing avoided, nothing to write: files from before the list stay as they were.
  if (!avoidedFoods().isEmpty())
    startWrite(box->put(QString::fromLatin1(avoidedFoodsKey), QVariant()));
  for (const QString &key : {glutenFreeKey, lactoseFreeKey, vegetarianKey, veganKey})
    startWrite(box->put(key, QVariant()));
  Q_EMIT changed();
}

MealsSettings *MealsSettings::create(QQmlEngine *, QJSEngine *) {
  return sl.holder<MealsSettings>();
}

} // namespace pantrova
