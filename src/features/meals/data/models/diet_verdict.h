#pragma once

#include "features/meals/data/models/diet_choices.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace pantrova {

// The model's word on whether a scanned dish or a recipe fits the person's diet and the
// things they avoid, with the items that decide it.
struct DietVerdict {
  enum class Kind { Fits, DoesNotFit, Unsure };
  struct Reason {
    QString item;
    QString because;
    bool certain = false;
    friend bool operator==(const Reason &, const Reason &) = default;
  };

  Kind kind = Kind::Unsure;
  QList<Reason> reasons;

  friend bool operator==(const DietVerdict &, const DietVerdict &) = default;

  // The verdict in a model's answer: one JSON object
  // {"verdict": "fits" | "does_not_fit" | "unsure", "reasons": [{"item", "because", "certain"}]},
  // bare or in a ``` fence. Never fails: an answer it cannot read is unsure without reasons.
  // A reason without an item is left out; a missing "because" is empty, a missing
  // "certain" false.
  static DietVerdict fromAnswer(const QString &answer);

  // The same object as compact JSON, keys in that order: what a favourite stores and the
  // command line prints.
  QByteArray toJsonText() const;
  // The object for QML ("verdict", "reasons" as a list of maps).
  QVariantMap toMap() const;

  // "fits", "does_not_fit" or "unsure".
  QString kindName() const;

  // What the banner and the report show, one line each, in the interface language now:
  // "Fits your diet"; "Not for you: ITEM (BECAUSE)" per certain reason of a verdict that
  // does not fit; "Not sure: may contain ITEM" per reason of an unsure one (and per
  // uncertain reason of one that does not fit). A verdict without reasons gets one line.
  QStringList lines() const;
};

// The instruction asking for a verdict in `languageCode` ("en" or "ar"), against `choices`:
// on the picture sent with it, or, given `ingredients`, on a dish made of them.
QString dietVerdictInstruction(const DietChoices &choices, const QString &languageCode,
                               const QStringList &ingredients = {});

// The verdict on a recipe's own diet flags against the switches that are on: each switch
// the recipe does not meet is a certain reason ("Vegan" / "not vegan"). Fits when none.
DietVerdict dietVerdictFromFlags(const DietChoices &choices, bool isGlutenFree, bool isLactoseFree,
                                 bool isVegetarian, bool isVegan, const QString &languageCode);

// Both verdicts at once: does not fit when either does not, else unsure when either is,
// else fits; the reasons of both, `first`'s first.
DietVerdict combinedDietVerdict(const DietVerdict &first, const DietVerdict &second);

} // namespace pantrova
