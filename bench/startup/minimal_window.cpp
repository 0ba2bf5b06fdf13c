// The yardstick: a bare Material ApplicationWindow, exiting after its first frame when asked.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <chrono>
#include <cstdio>

int main(int argc, char *argv[]) {
  QGuiApplication app(argc, argv);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QQmlApplicationEngine engine;
  engine.load(QUrl(QStringLiteral("qrc:/minimal_window.qml")));
  if (engine.rootObjects().isEmpty())
    return 1;
  if (QCoreApplication::arguments().contains(QStringLiteral("--exit-after-first-frame"))) {
    // Reported as the app reports it: the moment of the first frame on the monotonic clock.
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
      const auto now = std::chrono::steady_clock::now().time_since_epoch();
      std::printf("first-frame-ns %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
      std::fflush(stdout);
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }, Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
  }
  return QGuiApplication::exec();
}
