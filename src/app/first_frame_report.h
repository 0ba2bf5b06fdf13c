#pragma once

// For the start-up benchmark, shared by the app and the bare window it is measured against
// so that both report alike: at the first frame, print the moment on the monotonic clock
// ("first-frame-ns N", which the benchmark reads against its own start of the process),
// then quit. Leaving is not part of starting up.

#include <QCoreApplication>
#include <QQuickWindow>

#include <chrono>
#include <cstdio>

namespace pantrova {

inline void reportFirstFrameThenQuit(QQuickWindow *window) {
  QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("first-frame-ns %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
    std::fflush(stdout);
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
  }, Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
}

} // namespace pantrova
