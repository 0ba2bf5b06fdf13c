#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace pantrova {

// The box key of the things a person avoids, beside the four diet flags in
// "meals_settings": a list of texts, each a preset's key ("pork") or an entry as typed.
inline constexpr char avoidedFoodsKey[] = "avoidedFoods";

// A thing to avoid offered as a chip: its stored key and its name in each language.
struct AvoidPreset {
  const char *key;
  const char *english;
  const char *arabic;
};
const QList<AvoidPreset> &avoidPresets();

// Whether `entry` is a preset's key.
bool isAvoidPreset(const QString &entry);
// How an entry reads in `languageCode`: a preset by its name, a typed entry as typed.
QString avoidedName(const QString &entry, const QString &languageCode);
// A typed entry as it is kept: spaces trimmed and runs of them made one, and a preset's
// name in either language (any letter case) replaced by its key, so typing "pork" turns
// the chip on rather than adding a second one. Empty for an entry of spaces only.
QString normalizedAvoidedEntry(const QString &typed);

// Everything a verdict is judged against: the four diet flags and the things avoided.
struct DietChoices {
  bool glutenFree = false;
  bool lactoseFree = false;
  bool vegetarian = false;
  bool vegan = false;
  QStringList avoided;

  // Whether there is anything to judge against at all.
  bool any() const { return glutenFree || lactoseFree || vegetarian || vegan || !avoided.isEmpty(); }
  // The flags that are on, as the prompt names them ("gluten-free", "vegan", ...).
  QStringList dietNames() const;
  // The things avoided, named in `languageCode`.
  QStringList avoidedNames(const QString &languageCode) const;

  // What the "meals_settings" box holds now (a box without the list avoids nothing; a box
  // not open chooses nothing).
  static DietChoices stored();
  // The stored list alone; anything but a list of texts reads as empty.
  static QStringList storedAvoided();
  // "vegan,gluten-free" as the command line takes it; unknown names are returned in
  // `unknown` and set nothing.
  static DietChoices fromNames(const QStringList &diets, const QStringList &avoided, QStringList *unknown = nullptr);
};

} // namespace pantrova
