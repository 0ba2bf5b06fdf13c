// pantrova-cli key set|remove: keeps the Gemini API key where the app keeps it (the system's
// keyring, else the settings file readable only by its owner). `set` reads the key from
// standard input, never from the command line, where process lists and shell histories
// would show it. Neither prints the key.

#include "cli/commands.h"
#include "core/di/service_locator.h"

#include "core/config/api_key_store.h"
#include "core/config/config.h"
#include "storage/blocking_wait.h"

#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace pantrova::cli {

namespace {

int usage() {
  std::cerr << "usage: pantrova-cli key set < FILE   (the key on standard input)\n"
               "       pantrova-cli key remove\n";
  return 2;
}

const char *describe(ApiKeyStore::Location location) {
  switch (location) {
  case ApiKeyStore::Location::Keyring:
    return "kept in the system keyring";
  case ApiKeyStore::Location::SettingsFile:
    return "kept in the settings file, readable only by you (no keyring answered)";
  case ApiKeyStore::Location::Nowhere:
    break;
  }
  return "no key is kept";
}

} // namespace

int runKey(const QStringList &arguments) {
  if (arguments.size() != 1)
    return usage();
  QString key;
  if (arguments.first() == QLatin1String("set")) {
    std::string line;
    std::getline(std::cin, line);
    key = QString::fromStdString(line).trimmed();
    if (key.isEmpty()) {
      std::cerr << "pantrova-cli key set: no key on standard input\n";
      return 1;
    }
  } else if (arguments.first() != QLatin1String("remove")) {
    return usage();
  }
  try {
    const ApiKeyStore::Location location = storage::blockingWait(sl.holder<ApiKeyStores>()->of().store(key));
    std::cout << describe(location) << '\n';
    if (Config::isOverridden(Config::Key::GeminiApiKey))
      std::cout << "note: " << qPrintable(Config::environmentVariable(Config::Key::GeminiApiKey))
                << " is set and is used instead\n";
    return 0;
  } catch (const std::exception &error) {
    std::cerr << "pantrova-cli key: " << error.what() << '\n';
    return 1;
  }
}

} // namespace pantrova::cli
