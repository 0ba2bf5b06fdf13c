// The yardstick: a bare Material ApplicationWindow, exiting after its first frame when asked.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

int main(int argc, char *argv[]) {
  QGuiApplication app(argc, argv);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QQmlApplicationEngine engine;
  engine.load(QUrl(QStringLiteral("qrc:/minimal_window.qml")));
  if (engine.rootObjects().isEmpty())
    return 1;
  if (QCoreApplication::arguments().contains(QStringLiteral("--exit-after-first-frame"))) {
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] { QCoreApplication::exit(0); },
                     Qt::QueuedConnection);
  }
  return QGuiApplication::exec();
}
