/*
 * Packs an instruction, with or without a picture, into a single user turn that requests JSON, and
 * for a list of ingredients sends it to the text model and parses the reply into a verdict.
 */
#include "features/meals/data/services/diet_verdict_service.h"

#include "core/config/api_key_store.h"

namespace pantrova {

Prompt dietVerdictPrompt(const QString &instruction, const QString &pictureMimeType) {
  Prompt::Turn turn;
  turn.speaker = Prompt::Turn::Speaker::User;
  turn.parts.append({instruction, {}});
  // This part carries only the picture's type, not its bytes. The same test picks the vision model
  // below, so parts and model agree.
  if (!pictureMimeType.isEmpty())
    turn.parts.append({{}, pictureMimeType});
  Prompt prompt;
  prompt.model = pictureMimeType.isEmpty() ? Prompt::Model::Text : Prompt::Model::Vision;
  prompt.turns = {std::move(turn)};
  // One short object: a low temperature keeps it to the shape asked for.
  prompt.temperature = 0;
  prompt.maxOutputTokens = 1024;
  prompt.jsonAnswer = true;
  return prompt;
}

// The parameters are taken by value because the coroutine suspends, and references to a caller's
// temporaries could dangle by the time it resumes.
QCoro::Task<DietVerdict> askIngredientsDietVerdict(QStringList ingredients, DietChoices choices,
                                                  QString languageCode) {
  co_await requireModelSettings(false);
  const ModelClient &client = modelClient();
  const Prompt prompt = dietVerdictPrompt(dietVerdictInstruction(choices, languageCode, ingredients));
  const QString answer = co_await client.ask(Prompt::Model::Text, client.bodyFrame(prompt).head);
  co_return DietVerdict::fromAnswer(answer);
}

} // namespace pantrova
