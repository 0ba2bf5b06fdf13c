/*
 * Prints the settings file's path, then each entry's key, environment variable and value, taken
 * through Config::displayValue rather than raw.
 */
#include "cli/commands.h"

#include "core/config/config.h"

#include <QTextStream>

namespace pantrova::cli {

int runConfig(const QStringList &) {
  QTextStream out(stdout);
  out << "settings file: " << Config::settingsFilePath() << '\n';
  for (const Config::Entry &entry : Config::entries())
    out << entry.settingsKey << " (" << entry.environment << ") = " << Config::displayValue(entry.key) << '\n';
  return 0;
}

} // namespace pantrova::cli
