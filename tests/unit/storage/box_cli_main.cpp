// The box subcommand of pantrova-cli on its own, so its tests need none of the other
// subcommands' libraries.
#include "cli/commands.h"

#include <QCoreApplication>

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  return pantrova::cli::runBox(app.arguments().mid(1));
}
