/*
 * Joins a prompt frame with the picture's bytes into one vision request and parses the model's
 * answer text into a verdict.
 */
#include "features/food_scanning/data/services/diet_verdict_request.h"

#include "core/config/api_key_store.h"
#include "features/food_scanning/data/services/food_scanning_service.h"
#include "features/meals/data/services/diet_verdict_service.h"

namespace pantrova {

QCoro::Task<DietVerdict> askPictureDietVerdict(QString imagePath, DietChoices choices, QString languageCode) {
  co_await requireModelSettings(true);
  const ModelClient *client = &modelClient();
  // The image type is the text after the path's last dot, unchanged: "a/b.jpg" gives "image/jpg".
  const BodyFrame frame = client->bodyFrame(dietVerdictPrompt(
      dietVerdictInstruction(choices, languageCode), QStringLiteral("image/") + getImageFormatOrExtention(imagePath)));
  const QByteArray body = co_await FoodScanningGeminiProVisionImpl::prepareRequestBody(frame, imagePath);
  co_return DietVerdict::fromAnswer(co_await client->ask(Prompt::Model::Vision, body));
}

} // namespace pantrova
