// The answer view the result screen shows (CustomizedMarkdown, as ResultNote uses it) with
// one answer at 1× and at 8× its length (report_inputs.h: table rows, code lines, one long
// word), offscreen in a window of the result page's width, from setting the text to the
// first frame that shows it. Goal: the 8× answer costs at most 8.5 times the 1× answer.
//   bench_answer_view_growth [rounds]        exit status 1 when the goal is missed

#include "core/theme/fonts.h"

#include "report/report_inputs.h"

#include <QtQml/qqmlextensionplugin.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Pantrova_CorePlugin)
Q_IMPORT_QML_PLUGIN(Pantrova_WidgetsPlugin)

namespace {

constexpr double growthGoal = 8.5;
constexpr int pageWidth = 480; // a phone-sized result page, less its sides

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  pantrova::Fonts::loadAll();
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  QTextStream out(stdout);

  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  QQmlComponent component(&engine);
  component.setData("import QtQuick\nimport Pantrova.Widgets\nCustomizedMarkdown { selectable: true }", QUrl());
  if (!component.isReady()) {
    out << component.errorString() << '\n';
    return 2;
  }
  QQuickWindow window;
  window.resize(pageWidth, 800);
  window.show();

  // From the text being set to the frame that shows it: the document built and laid out,
  // the text nodes made and the frame rendered.
  // Two figures: the text laid out (the view's height known), and the first frame after.
  struct Shown {
    double laidOutMs;
    double frameMs;
  };
  const auto show = [&](const QString &text) {
    std::unique_ptr<QObject> object(component.create());
    auto *item = qobject_cast<QQuickItem *>(object.get());
    item->setWidth(pageWidth);
    item->setParentItem(window.contentItem());
    QElapsedTimer timer;
    timer.start();
    item->setProperty("text", text);
    if (item->implicitHeight() <= 0)
      qFatal("the answer view has no height");
    const double laidOut = timer.nsecsElapsed() / 1e6;
    QEventLoop loop;
    const auto shown = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    window.requestUpdate();
    loop.exec();
    QObject::disconnect(shown);
    return Shown{laidOut, timer.nsecsElapsed() / 1e6};
  };

  const QString once = pantrova::bench::grownAnswer(1);
  const QString eight = pantrova::bench::grownAnswer(8);
  show(once); // types compiled, fonts and caches warm
  show(eight);
  std::vector<double> onceLaidOut, onceFrame, eightLaidOut, eightFrame;
  for (int round = 0; round < rounds; ++round) {
    const Shown a = show(once);
    onceLaidOut.push_back(a.laidOutMs);
    onceFrame.push_back(a.frameMs);
    const Shown b = show(eight);
    eightLaidOut.push_back(b.laidOutMs);
    eightFrame.push_back(b.frameMs);
  }
  const double laidOutGrowth = median(eightLaidOut) / median(onceLaidOut);
  const double frameGrowth = median(eightFrame) / median(onceFrame);
  out << "answer view (CustomizedMarkdown, " << pageWidth << " px wide), median of " << rounds << " rounds; "
      << once.size() << " and " << eight.size() << " characters\n"
      << "  laid out:    1x " << QString::number(median(onceLaidOut), 'f', 1) << " ms, 8x "
      << QString::number(median(eightLaidOut), 'f', 1) << " ms, 8x / 1x " << QString::number(laidOutGrowth, 'f', 2)
      << " (goal <= " << growthGoal << ")\n"
      << "  first frame: 1x " << QString::number(median(onceFrame), 'f', 1) << " ms, 8x "
      << QString::number(median(eightFrame), 'f', 1) << " ms, 8x / 1x " << QString::number(frameGrowth, 'f', 2)
      << " (goal <= " << growthGoal << ")\n";
  return laidOutGrowth <= growthGoal && frameGrowth <= growthGoal ? 0 : 1;
}
