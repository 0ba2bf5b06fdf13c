// pantrova-cli models: the names of the models the configured provider's server offers, one a
// line, asked with the key requests carry (none for a local server that wants none).

#include "cli/commands.h"

#include "core/config/config.h"
#include "core/network/http_client.h"
#include "features/meals/data/services/model_client.h"
#include "storage/blocking_wait.h"

#include <iostream>

namespace pantrova::cli {

int runModels(const QStringList &arguments) {
  if (!arguments.isEmpty()) {
    std::cerr << "usage: pantrova-cli models\n";
    return 2;
  }
  const ModelClient &client = modelClient();
  try {
    const QStringList names = storage::blockingWait(client.modelNames(Config::apiKey(client.provider())));
    for (const QString &name : names)
      std::cout << name.toStdString() << '\n';
    return 0;
  } catch (const TransportError &error) {
    std::cerr << "pantrova-cli models: " << error.what() << '\n';
  } catch (const std::exception &) {
    // The address, not the key: the key never goes into it.
    std::cerr << "pantrova-cli models: the server at "
              << (client.provider() == Config::Provider::OpenAi ? Config::openAiBaseUrl() : Config::geminiBaseUrl())
                     .toDisplayString()
                     .toStdString()
              << " did not list its models\n";
  }
  return 1;
}

} // namespace pantrova::cli
