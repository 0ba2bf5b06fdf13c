/*
 * Passes the command line to runApp and returns its exit code.
 */
#include "app/app_main.h"

#include "pantrova_qml_plugins.h"

int main(int argc, char *argv[]) { return pantrova::runApp(argc, argv); }
