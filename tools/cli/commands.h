#pragma once

#include <QStringList>

// Each subcommand receives its own arguments (without "pantrova-cli" and its name) and
// returns the process exit code. Output goes to stdout, errors to stderr.
namespace pantrova::cli {

struct Command {
  const char *name;
  const char *usage;
  int (*run)(const QStringList &arguments);
};

int runConfig(const QStringList &arguments);
int runBox(const QStringList &arguments);
int runSplit(const QStringList &arguments);
int runDirection(const QStringList &arguments);
int runRecipe(const QStringList &arguments);
int runModels(const QStringList &arguments);
int runScan(const QStringList &arguments);
int runKey(const QStringList &arguments);
// Needs a QGuiApplication (main makes one for this command only).
int runReport(const QStringList &arguments);

} // namespace pantrova::cli
