#include "features/food_scanning/data/services/diet_verdict_request.h"

#include "core/config/api_key_store.h"
#include "features/food_scanning/data/services/food_scanning_service.h"
#include "features/meals/data/services/diet_verdict_service.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace pantrova {

namespace {

struct Prepared {
  QByteArray body;
  std::exception_ptr error;
};

} // namespace

QCoro::Task<DietVerdict> askPictureDietVerdict(QString imagePath, DietChoices choices, QString languageCode) {
  co_await requireModelSettings(true);
  const ModelClient *client = &modelClient();
  const BodyFrame frame = client->bodyFrame(dietVerdictPrompt(
      dietVerdictInstruction(choices, languageCode), QStringLiteral("image/") + getImageFormatOrExtention(imagePath)));
  // Named, as the scan's own: g++ 12 destroys a temporary lambda's captures twice inside co_await.
  QFuture<Prepared> preparing = QtConcurrent::run([frame, imagePath] {
    Prepared result;
    try {
      result.body = FoodScanningGeminiProVisionImpl::buildRequestBody(frame, imagePath);
    } catch (...) {
      result.error = std::current_exception();
    }
    return result;
  });
  const Prepared prepared = co_await std::move(preparing);
  if (prepared.error)
    std::rethrow_exception(prepared.error);
  co_return DietVerdict::fromAnswer(co_await client->ask(Prompt::Model::Vision, prepared.body));
}

} // namespace pantrova
