#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace pantrova {

class FoodScanningService;
class NetworkInfo;

// The two questions the app asks about a food picture.
class FoodScanningViewModel {
public:
  virtual ~FoodScanningViewModel() = default;

  // The overview answer about the picture. Fails with OfflineException when there is no
  // connection (nothing is read or sent), else with whatever the service fails with.
  virtual QCoro::Task<QString> foodOverview(QString imagePath) = 0;
  // The answer to `question` (a choice's prompt): the model sees the picture, then its own
  // overview answer, then the question. Fails like foodOverview.
  virtual QCoro::Task<QString> foodMoreDetails(QString imagePath, QString resultOverview, QString question) = 0;
};

class FoodScanningViewModelImpl : public FoodScanningViewModel {
public:
  FoodScanningViewModelImpl(std::shared_ptr<FoodScanningService> service, std::shared_ptr<NetworkInfo> networkInfo);

  QCoro::Task<QString> foodOverview(QString imagePath) override;
  QCoro::Task<QString> foodMoreDetails(QString imagePath, QString resultOverview, QString question) override;

private:
  std::shared_ptr<FoodScanningService> m_service;
  std::shared_ptr<NetworkInfo> m_networkInfo;
};

} // namespace pantrova
