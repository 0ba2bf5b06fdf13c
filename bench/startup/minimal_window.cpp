// The yardstick: a bare Material ApplicationWindow, exiting after its first frame when asked.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include "app/first_frame_report.h"

int main(int argc, char *argv[]) {
  QGuiApplication app(argc, argv);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QQmlApplicationEngine engine;
  engine.load(QUrl(QStringLiteral("qrc:/minimal_window.qml")));
  if (engine.rootObjects().isEmpty())
    return 1;
  if (QCoreApplication::arguments().contains(QStringLiteral("--exit-after-first-frame")))
    pantrova::reportFirstFrameThenQuit(qobject_cast<QQuickWindow *>(engine.rootObjects().first()));
  return QGuiApplication::exec();
}
