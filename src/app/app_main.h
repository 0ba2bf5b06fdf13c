#pragma once

class QQmlEngine;

namespace pantrova {

// Lets an engine find the app's compiled-in QML modules.
void addAppImportPath(QQmlEngine &engine);

// Builds the app from its layers and runs it; returns the process exit code.
int runApp(int argc, char *argv[]);

} // namespace pantrova
