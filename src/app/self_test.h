#pragma once

#include <QStringList>

class QQmlEngine;
class QQuickWindow;

namespace pantrova {

// Counts every warning, critical or fatal message from here on (QML binding errors, type
// errors, the navigator's refusals): the self-test fails on any. Call before QML loads.
void countProblemsForSelfTest();

// Runs the app's screens in `window` (the real shell) as SelfTestCatalogue.qml lists them,
// in English and light, then in Arabic and dark, plus each file of `extraFiles` made on its
// own. Returns the process's exit status: 0 when nothing went wrong.
int runSelfTest(QQmlEngine &engine, QQuickWindow *window, const QStringList &extraFiles);

} // namespace pantrova
