#include "features/food_scanning/viewmodels/food_scanning_viewmodel.h"

#include "core/config/api_key_store.h"
#include "core/error/exceptions_without_message.h"
#include "core/network/network_info.h"
#include "features/food_scanning/data/services/food_scanning_service.h"

namespace pantrova {

FoodScanningViewModelImpl::FoodScanningViewModelImpl(std::shared_ptr<FoodScanningService> service,
                                                     std::shared_ptr<NetworkInfo> networkInfo)
    : m_service(std::move(service)), m_networkInfo(std::move(networkInfo)) {}

QCoro::Task<QString> FoodScanningViewModelImpl::foodOverview(QString imagePath, std::optional<AnswerStream> stream) {
  // Held for the whole call: the registry keeps them alive anyway, a test's may not.
  const auto service = m_service;
  const auto networkInfo = m_networkInfo;
  // Without its key or model the provider would refuse the request: say so before anything is sent.
  co_await requireModelSettings(true);
  if (co_await networkInfo->isNotConnected())
    throw OfflineException();
  co_return co_await service->getResult(std::move(imagePath), std::nullopt, std::nullopt, std::move(stream));
}

QCoro::Task<QString> FoodScanningViewModelImpl::foodMoreDetails(QString imagePath, QString resultOverview,
                                                                QString question,
                                                                std::optional<AnswerStream> stream) {
  const auto service = m_service;
  const auto networkInfo = m_networkInfo;
  // Without its key or model the provider would refuse the request: say so before anything is sent.
  co_await requireModelSettings(true);
  if (co_await networkInfo->isNotConnected())
    throw OfflineException();
  co_return co_await service->getResult(std::move(imagePath), std::move(resultOverview), std::move(question),
                                        std::move(stream));
}

} // namespace pantrova
