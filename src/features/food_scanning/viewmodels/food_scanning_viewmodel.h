#pragma once

#include "features/meals/data/services/model_client.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace pantrova {

class FoodScanningService;
class NetworkInfo;

// The two questions the app asks about a food picture.
class FoodScanningViewModel {
public:
  virtual ~FoodScanningViewModel() = default;

  // The overview answer about the picture. Fails with OfflineException when there is no
  // connection (nothing is read or sent), else with whatever the service fails with.
  // With `stream`, the answer is streamed (see FoodScanningService::getResult).
  virtual QCoro::Task<QString> foodOverview(QString imagePath, std::optional<AnswerStream> stream = std::nullopt) = 0;
  // The answer to `question` (a choice's prompt): the model sees the picture, then its own
  // overview answer, then the question. Fails like foodOverview.
  virtual QCoro::Task<QString> foodMoreDetails(QString imagePath, QString resultOverview, QString question,
                                               std::optional<AnswerStream> stream = std::nullopt) = 0;
};

class FoodScanningViewModelImpl : public FoodScanningViewModel {
public:
  FoodScanningViewModelImpl(std::shared_ptr<FoodScanningService> service, std::shared_ptr<NetworkInfo> networkInfo);

  QCoro::Task<QString> foodOverview(QString imagePath, std::optional<AnswerStream> stream = std::nullopt) override;
  QCoro::Task<QString> foodMoreDetails(QString imagePath, QString resultOverview, QString question,
                                       std::optional<AnswerStream> stream = std::nullopt) override;

private:
  std::shared_ptr<FoodScanningService> m_service;
  std::shared_ptr<NetworkInfo> m_networkInfo;
};

} // namespace pantrova
