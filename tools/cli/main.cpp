/*
 * Chooses the application object, then finds the first argument in a table of commands and runs
 * the matching function with the arguments left. The same table supplies the help text. Commands
 * outside a short offline list have the stored API keys loaded before they start. The exit code is
 * the command's own, or 2 when the command is absent or unknown.
 */
#include "cli/commands.h"

#include "core/config/api_key_store.h"
#include "core/di/service_locator.h"
#include "storage/blocking_wait.h"

#include "pantrova_version.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <iterator>
#include <memory>

using namespace pantrova::cli;

namespace {

// The name must equal the first argument exactly; the usage text is printed as it stands, so its
// inner spacing shapes the help.
const Command commands[] = {
    {"config", "config                      print the effective settings (secrets redacted)", runConfig},
    {"key", "key set|remove              keep the Gemini API key (read from stdin) or remove it", runKey},
    {"box", "box dump|put|delete|compact FILE ...  inspect a box file or edit it through the store", runBox},
    {"split", "split --set recipe|block|inline   print the runs of UTF-8 text on stdin as JSON", runSplit},
    {"direction", "direction --text T [--app-rtl] | --lang-code C   print text direction as JSON", runDirection},
    {"recipe", "recipe [--lang en|ar] \"DISH\"   print a generated recipe with its pictures as JSON", runRecipe},
    {"models", "models                      list the models of the configured AI provider's server", runModels},
    {"scan", "scan PHOTO [--question N]... [--lang en|ar] [--json]   ask the vision model about a food photo",
     runScan},
    {"report", "report (--scan-json FILE | --favorite ID) --out OUT.pdf [--lang en|ar]   write a scan's PDF report",
     runReport},
};

// Returns 2 so that error paths can return the call directly; --help ignores the result and exits
// with 0.
int usage(QTextStream &out) {
  out << "usage: pantrova-cli <command> [arguments]\n       pantrova-cli --version | --help\n\ncommands:\n";
  for (const Command &command : commands)
    out << "  " << command.usage << '\n';
  return 2;
}

} // namespace

int main(int argc, char *argv[]) {
  // Only the report lays out text and pictures; it gets a GUI application, without a
  // display unless one is asked for, so it runs the same on a server.
  std::unique_ptr<QCoreApplication> app;
  // Looks at argv itself because QCoreApplication::arguments() needs the application object whose
  // type is being decided here.
  if (argc > 1 && qstrcmp(argv[1], "report") == 0) {
    // Has to be set before QGuiApplication is constructed, which is when Qt loads its platform
    // plugin. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName(QStringLiteral("pantrova-cli"));
  QCoreApplication::setApplicationVersion(QStringLiteral(PANTROVA_VERSION));
  QStringList arguments = QCoreApplication::arguments().mid(1);
  QTextStream err(stderr);
  if (arguments.isEmpty())
    return usage(err);
  const QString name = arguments.takeFirst();
  if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
    QTextStream out(stdout);
    usage(out);
    return 0;
  }
  if (name == QLatin1String("--version") || name == QLatin1String("-v")) {
    QTextStream(stdout) << "pantrova-cli " PANTROVA_VERSION "\n";
    return 0;
  }
  for (const Command &command : commands)
    if (name == QLatin1String(command.name)) {
      // The key may be in the keyring, which answers asynchronously; only the commands that
      // work on local files alone go without it.
      const QStringList offline{QStringLiteral("box"), QStringLiteral("split"), QStringLiteral("direction")};
      // Loading must finish before run(): commands such as models read Config::apiKey() directly
      // and do not wait for a keyring.
      if (!offline.contains(name))
        for (const auto provider : {pantrova::Config::Provider::Gemini, pantrova::Config::Provider::OpenAi})
          pantrova::storage::blockingWait(pantrova::sl.holder<pantrova::ApiKeyStores>()->of(provider).load());
      return command.run(arguments);
    }
  err << "pantrova-cli: unknown command '" << name << "'\n";
  return usage(err);
}
