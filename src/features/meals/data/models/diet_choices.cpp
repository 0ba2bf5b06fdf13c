/*
 * Gathers a person's diet choices and converts avoided entries between their typed, stored and
 * displayed forms. stored() fills a DietChoices from the settings box, fromNames() from lists of
 * names. The preset table drives the conversions: normalizedAvoidedEntry() maps a name to its key
 * and avoidedName() maps the key back to a name, while an entry that matches no preset keeps its
 * own words.
 */
#include "features/meals/data/models/diet_choices.h"

#include "core/di/service_locator.h"
#include "storage/box_store.h"

#include <QRegularExpression>

namespace pantrova {

namespace {

const QString boxName = QStringLiteral("meals_settings");

// Null where the box is not open (a tool or a test that never opened it): nothing chosen.
std::shared_ptr<storage::Box> mealsSettingsBox() {
  storage::BoxStore &store = *sl.holder<storage::BoxStore>();
  return store.isBoxOpen(boxName) ? store.box(boxName) : nullptr;
}

// Only a real bool counts. QVariant would also convert a text such as "yes" to true; the type
// check makes it read as off.
bool flag(const storage::Box &box, const char *key) {
  const QVariant value = box.get(QString::fromLatin1(key));
  return value.typeId() == QMetaType::Bool && value.toBool();
}

} // namespace

const QList<AvoidPreset> &avoidPresets() {
  // The keys are what gets stored, so after a renaming, entries stored under the old key would be
  // shown as raw text.
  static const QList<AvoidPreset> presets = {
      {"pork", "Pork", "لحم الخنزير"},         {"alcohol", "Alcohol", "الكحول"},
      {"gelatin", "Gelatin", "الجيلاتين"},      {"peanuts", "Peanuts", "الفول السوداني"},
      {"shellfish", "Shellfish", "المحار"},     {"eggs", "Eggs", "البيض"},
  };
  return presets;
}

bool isAvoidPreset(const QString &entry) {
  for (const AvoidPreset &preset : avoidPresets())
    if (entry == QLatin1String(preset.key))
      return true;
  return false;
}

// Any language code other than "ar" gets the English name.
QString avoidedName(const QString &entry, const QString &languageCode) {
  for (const AvoidPreset &preset : avoidPresets())
    if (entry == QLatin1String(preset.key))
      return QString::fromUtf8(languageCode == QLatin1String("ar") ? preset.arabic : preset.english);
  return entry;
}

QString normalizedAvoidedEntry(const QString &typed) {
  static const QRegularExpression spaces(QStringLiteral("\\s+"));
  QString entry = typed.trimmed();
  // The pattern takes in tabs and line breaks too, so "soy \t sauce" becomes "soy sauce" before it
  // is compared with the presets.
  entry.replace(spaces, QStringLiteral(" "));
  for (const AvoidPreset &preset : avoidPresets())
    if (entry.compare(QLatin1String(preset.key), Qt::CaseInsensitive) == 0 ||
        entry.compare(QString::fromUtf8(preset.english), Qt::CaseInsensitive) == 0 ||
        entry == QString::fromUtf8(preset.arabic))
      return QString::fromLatin1(preset.key);
  return entry;
}

// The spellings are those fromNames() compares with, so a list made here can be given back to it.
QStringList DietChoices::dietNames() const {
  QStringList names;
  if (glutenFree)
    names << QStringLiteral("gluten-free");
  if (lactoseFree)
    names << QStringLiteral("lactose-free");
  if (vegetarian)
    names << QStringLiteral("vegetarian");
  if (vegan)
    names << QStringLiteral("vegan");
  return names;
}

QStringList DietChoices::avoidedNames(const QString &languageCode) const {
  QStringList names;
  for (const QString &entry : avoided)
    names << avoidedName(entry, languageCode);
  return names;
}

QStringList DietChoices::storedAvoided() {
  const auto box = mealsSettingsBox();
  if (!box)
    return {};
  const QVariant value = box->get(QString::fromLatin1(avoidedFoodsKey));
  if (value.typeId() == QMetaType::QStringList)
    return value.toStringList();
  // A list the store read back as a general one still counts when it holds texts only.
  if (value.typeId() == QMetaType::QVariantList) {
    QStringList texts;
    // One item of another type empties the whole result instead of being skipped.
    for (const QVariant &item : value.toList()) {
      if (item.typeId() != QMetaType::QString)
        return {};
      texts << item.toString();
    }
    return texts;
  }
  return {};
}

DietChoices DietChoices::stored() {
  const auto box = mealsSettingsBox();
  DietChoices choices;
  if (!box)
    return choices;
  choices.glutenFree = flag(*box, "isGlutenFree");
  choices.lactoseFree = flag(*box, "isLactoseFree");
  choices.vegetarian = flag(*box, "isVegetarian");
  choices.vegan = flag(*box, "isVegan");
  choices.avoided = storedAvoided();
  return choices;
}

DietChoices DietChoices::fromNames(const QStringList &diets, const QStringList &avoided, QStringList *unknown) {
  DietChoices choices;
  for (const QString &raw : diets) {
    // Case and outer spaces do not matter: " Vegan " sets the vegan flag. An unknown name is
    // reported trimmed but in its original case.
    const QString name = raw.trimmed().toLower();
    if (name.isEmpty())
      continue;
    if (name == QLatin1String("gluten-free"))
      choices.glutenFree = true;
    else if (name == QLatin1String("lactose-free"))
      choices.lactoseFree = true;
    else if (name == QLatin1String("vegetarian"))
      choices.vegetarian = true;
    else if (name == QLatin1String("vegan"))
      choices.vegan = true;
    else if (unknown)
      *unknown << raw.trimmed();
  }
  for (const QString &raw : avoided) {
    const QString entry = normalizedAvoidedEntry(raw);
    // Duplicates are found after normalizing, so "Pork" and "pork" make one entry. Typed entries
    // matching no preset are compared with their case, so "Soy" and "soy" stay two.
    if (!entry.isEmpty() && !choices.avoided.contains(entry))
      choices.avoided << entry;
  }
  return choices;
}

} // namespace pantrova
