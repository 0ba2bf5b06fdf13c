#pragma once

#include "features/meals/data/models/diet_verdict.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace pantrova {

// Asks the configured vision model whether the food in the picture at `imagePath` fits
// `choices`, the answer's words in `languageCode`. A request of its own, beside the
// overview: it shares nothing with the scan's other requests. Waits for the model settings
// first (MissingApiKeyException when missing); fails with FileReadError for a picture that
// cannot be read and as ModelClient::ask does. An answer that is no verdict is an unsure one.
QCoro::Task<DietVerdict> askPictureDietVerdict(QString imagePath, DietChoices choices, QString languageCode);

} // namespace pantrova
