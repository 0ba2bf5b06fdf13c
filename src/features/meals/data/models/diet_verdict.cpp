/*
 * Builds the prompt that asks a model to judge food against a diet, parses the answer into a
 * DietVerdict and turns verdicts into JSON, a map or display lines. dietVerdictInstruction() and
 * fromAnswer() are the two ends of one exchange: the keys and verdict words asked for in the
 * prompt are the ones the parser looks for, so they must change together. dietVerdictFromFlags()
 * reaches a verdict from plain flags without a model, and combinedDietVerdict() merges two
 * verdicts.
 */
#include "features/meals/data/models/diet_verdict.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

namespace pantrova {

namespace {

// The text inside the first ``` fence (its language tag dropped), or the whole answer.
QString unfenced(const QString &answer) {
  // The lazy group stops at the first closing fence. An opening fence that is never closed does
  // not match, and the whole answer then goes to the parser.
  static const QRegularExpression fence(QStringLiteral("```[A-Za-z]*[ \\t]*\\n?([\\s\\S]*?)```"));
  const QRegularExpressionMatch match = fence.match(answer);
  return match.hasMatch() ? match.captured(1) : answer;
}

// The context name is part of the key under which translations are looked up, so changing it would
// lose the existing ones.
QString tr(const char *text) { return QCoreApplication::translate("DietVerdict", text); }

} // namespace

DietVerdict DietVerdict::fromAnswer(const QString &answer) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(unfenced(answer).trimmed().toUtf8(), &error);
  // Prose around an unfenced object makes the parse fail too, and the caller gets a default
  // verdict.
  if (error.error != QJsonParseError::NoError || !document.isObject())
    return {};
  const QJsonObject object = document.object();
  // A missing or non-text verdict reads as an empty string and ends in the last branch below, like
  // any unknown word. The comparison minds letter case.
  const QString kind = object.value(QLatin1String("verdict")).toString();
  DietVerdict verdict;
  if (kind == QLatin1String("fits"))
    verdict.kind = Kind::Fits;
  else if (kind == QLatin1String("does_not_fit"))
    verdict.kind = Kind::DoesNotFit;
  else if (kind == QLatin1String("unsure"))
    verdict.kind = Kind::Unsure;
  else
    return {};
  for (const QJsonValue &value : object.value(QLatin1String("reasons")).toArray()) {
    const QJsonObject reason = value.toObject();
    const QString item = reason.value(QLatin1String("item")).toString().trimmed();
    // A reason without an item has nothing to show in lines(), so it is dropped while the verdict
    // itself stands.
    if (item.isEmpty())
      continue;
    // Only a JSON true makes a reason certain; a missing value or the text "true" counts as
    // uncertain.
    verdict.reasons.append({item, reason.value(QLatin1String("because")).toString().trimmed(),
                            reason.value(QLatin1String("certain")).toBool(false)});
  }
  return verdict;
}

QString DietVerdict::kindName() const {
  switch (kind) {
  case Kind::Fits:
    return QStringLiteral("fits");
  case Kind::DoesNotFit:
    return QStringLiteral("does_not_fit");
  case Kind::Unsure:
    break;
  }
  return QStringLiteral("unsure");
}

// The result is a single line in the shape fromAnswer() reads, so a verdict written here can be
// parsed again.
QByteArray DietVerdict::toJsonText() const {
  using Json = nlohmann::ordered_json;
  // ordered_json keeps keys in the order they are written here, where the plain json type would
  // sort them by name.
  Json list = Json::array();
  for (const Reason &reason : reasons)
    list.push_back({{"item", reason.item.toStdString()},
                    {"because", reason.because.toStdString()},
                    {"certain", reason.certain}});
  const Json object = {{"verdict", kindName().toStdString()}, {"reasons", std::move(list)}};
  // The model's words may hold a lone surrogate; it goes out as the replacement character.
  const std::string text = object.dump(-1, ' ', false, Json::error_handler_t::replace);
  return QByteArray(text.data(), qsizetype(text.size()));
}

QVariantMap DietVerdict::toMap() const {
  QVariantList list;
  for (const Reason &reason : reasons)
    list.append(QVariantMap{{QStringLiteral("item"), reason.item},
                            {QStringLiteral("because"), reason.because},
                            {QStringLiteral("certain"), reason.certain}});
  return {{QStringLiteral("verdict"), kindName()}, {QStringLiteral("reasons"), list}};
}

QStringList DietVerdict::lines() const {
  // Reasons are ignored for a verdict that fits, even if the answer gave some.
  if (kind == Kind::Fits)
    return {tr("Fits your diet")};
  QStringList lines;
  for (const Reason &reason : reasons) {
    // The kind and the reason must both be definite for the firm wording. DoesNotFit with a
    // certain "Gelatin" and an uncertain "Eggs" gives one "Not for you" line and one "Not sure"
    // line; under Unsure, even a certain reason is worded as a doubt, without its explanation.
    // Item and explanation are filled in by one arg() call, so a "%2" inside the item's text is
    // not replaced.
    if (kind == Kind::DoesNotFit && reason.certain)
      lines << (reason.because.isEmpty() ? tr("Not for you: %1").arg(reason.item)
                                         : tr("Not for you: %1 (%2)").arg(reason.item, reason.because));
    else
      lines << tr("Not sure: may contain %1").arg(reason.item);
  }
  // A verdict may come without usable reasons, and this keeps the result from being empty.
  if (lines.isEmpty())
    lines << (kind == Kind::DoesNotFit ? tr("Not for you") : tr("Not sure"));
  return lines;
}

QString dietVerdictInstruction(const DietChoices &choices, const QString &languageCode,
                               const QStringList &ingredients) {
  const QString none = QStringLiteral("none");
  const QStringList diets = choices.dietNames();
  // Preset names go in English whatever the interface: the model reads them best so; it
  // writes its own words in the language asked for below.
  const QStringList avoided = choices.avoidedNames(QStringLiteral("en"));
  QString text;
  // Without ingredients the text speaks of a picture, which the caller has to send along with it.
  if (ingredients.isEmpty())
    text = QStringLiteral("Look at the food in this picture and judge whether it fits this person's diet.\n");
  else
    text = QStringLiteral("Judge whether a dish made of these ingredients fits this person's diet.\nIngredients: ") +
           ingredients.join(QStringLiteral("; ")) + QLatin1Char('\n');
  // Both lines are written even when there is nothing to list: a vegan who avoids nothing gives
  // "Diet: vegan" and "Avoids: none".
  text += QStringLiteral("Diet: ") + (diets.isEmpty() ? none : diets.join(QStringLiteral(", "))) + QLatin1Char('\n');
  text += QStringLiteral("Avoids: ") + (avoided.isEmpty() ? none : avoided.join(QStringLiteral(", "))) +
          QLatin1Char('\n');
  text += QStringLiteral(
      "Answer with one JSON object and nothing else:\n"
      "{\"verdict\": \"fits\" | \"does_not_fit\" | \"unsure\", "
      "\"reasons\": [{\"item\": string, \"because\": string, \"certain\": true | false}]}\n"
      "\"fits\": nothing in it breaks the diet or is avoided, and reasons is empty. "
      "\"does_not_fit\": something in it certainly does. \"unsure\": something in it may. "
      "Each reason names one item of the food, why it matters for this person, and whether that is certain.\n");
  // Only the free text changes language, because fromAnswer() compares the keys and verdict words
  // in English.
  text += languageCode == QLatin1String("ar")
              ? QStringLiteral("Write \"item\" and \"because\" in Arabic; keep the keys and the verdict words in English.")
              : QStringLiteral("Write \"item\" and \"because\" in English.");
  return text;
}

// Only the four diet flags are compared; the avoided foods in the choices play no part in this
// verdict.
DietVerdict dietVerdictFromFlags(const DietChoices &choices, bool isGlutenFree, bool isLactoseFree,
                                 bool isVegetarian, bool isVegan, const QString &languageCode) {
  const bool arabic = languageCode == QLatin1String("ar");
  struct Check {
    bool wanted, met;
    const char *english, *englishBecause, *arabic, *arabicBecause;
  };
  const Check checks[] = {
      {choices.glutenFree, isGlutenFree, "Gluten", "not gluten-free", "الغلوتين", "ليست خالية من الغلوتين"},
      {choices.lactoseFree, isLactoseFree, "Lactose", "not lactose-free", "اللاكتوز", "ليست خالية من اللاكتوز"},
      {choices.vegetarian, isVegetarian, "Meat", "not vegetarian", "اللحوم", "ليست نباتية"},
      {choices.vegan, isVegan, "Animal products", "not vegan", "منتجات حيوانية", "ليست نباتية صارمة"},
  };
  DietVerdict verdict;
  verdict.kind = DietVerdict::Kind::Fits;
  // An unmet flag matters only if the person asked for it. With vegetarian and vegan chosen and a
  // meal that is neither, two reasons result, "Meat" and "Animal products".
  for (const Check &check : checks)
    if (check.wanted && !check.met) {
      verdict.kind = DietVerdict::Kind::DoesNotFit;
      // The reason is marked certain so that lines() uses the firm wording.
      verdict.reasons.append({QString::fromUtf8(arabic ? check.arabic : check.english),
                              QString::fromUtf8(arabic ? check.arabicBecause : check.englishBecause), true});
    }
  return verdict;
}

DietVerdict combinedDietVerdict(const DietVerdict &first, const DietVerdict &second) {
  DietVerdict verdict;
  using Kind = DietVerdict::Kind;
  // The stricter kind wins, in the order DoesNotFit, Unsure, Fits: Fits with Unsure gives Unsure.
  if (first.kind == Kind::DoesNotFit || second.kind == Kind::DoesNotFit)
    verdict.kind = Kind::DoesNotFit;
  else if (first.kind == Kind::Unsure || second.kind == Kind::Unsure)
    verdict.kind = Kind::Unsure;
  else
    verdict.kind = Kind::Fits;
  // Reasons are joined in order and duplicates stay. As lines() goes by the merged kind, a certain
  // reason from an Unsure verdict reads as "Not for you" once the other verdict is DoesNotFit.
  verdict.reasons = first.reasons + second.reasons;
  return verdict;
}

} // namespace pantrova
