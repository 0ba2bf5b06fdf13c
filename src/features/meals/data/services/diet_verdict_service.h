#pragma once

#include "features/meals/data/models/diet_verdict.h"
#include "features/meals/data/services/model_client.h"

#include <QCoro/QCoroTask>

namespace pantrova {

// The one-turn conversation asking for a verdict with `instruction`: text only, or with the
// picture of `pictureMimeType` when it is given.
Prompt dietVerdictPrompt(const QString &instruction, const QString &pictureMimeType = {});

// Asks the configured text model whether a dish of `ingredients` holds anything of
// `choices.avoided`, in the language `languageCode`. Waits for the model settings first
// (MissingApiKeyException when missing); fails as ModelClient::ask does. An answer that is
// no verdict is an unsure one.
QCoro::Task<DietVerdict> askIngredientsDietVerdict(QStringList ingredients, DietChoices choices, QString languageCode);

} // namespace pantrova
