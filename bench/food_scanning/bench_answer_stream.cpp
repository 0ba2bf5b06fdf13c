// A 20 KB answer streamed in 200 events into the answer's Markdown view, as the scan result
// screen shows it: the events go through AsyncState's progress (at most one layout per
// progress interval) to the text of a CustomizedMarkdown, which is laid out at once.
//   1. from an event's arrival to its words being laid out: median at most 50 ms;
//   2. the layouts of the whole stream cost at most 1.5 x laying the answer out once whole
//      (thread CPU time, same run).
// Events arrive every 10 ms (a fast model). Exit status 1 when a bound is not met.
//   bench_answer_stream

#include "../text/bench_answers.h"

#include "core/state/async_state.h"
#include "core/theme/fonts.h"

#include <QtQml/qqmlextensionplugin.h>

#include <QCoro/QCoroSignal>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(Pantrova_CorePlugin)
Q_IMPORT_QML_PLUGIN(Pantrova_WidgetsPlugin)

namespace {

constexpr int kEvents = 200;
constexpr int kEventMs = 10;

std::unique_ptr<QQuickItem> makeView(QQmlEngine &engine, QQuickWindow &window) {
  QQmlComponent component(&engine);
  component.setData("import QtQuick\nimport Pantrova.Widgets\nCustomizedMarkdown { width: 800 }", QUrl());
  std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
  if (!item)
    qFatal("%s", qPrintable(component.errorString()));
  item->setParentItem(window.contentItem());
  return item;
}

// Thread CPU time to show `text` at once in a fresh view.
double wholeMs(QQmlEngine &engine, QQuickRenderControl &control, QQuickWindow &window, const QString &text) {
  auto item = makeView(engine, window);
  const double start = pantrova::bench::threadCpuMs();
  item->setProperty("text", text);
  control.polishItems();
  return pantrova::bench::threadCpuMs() - start;
}

} // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  pantrova::Fonts::loadAll();
  QTextStream out(stdout);
  const QString text = pantrova::bench::answerOfSize(20 * 1024);
  if (text.isEmpty()) {
    out << "no fixtures found under " PANTROVA_FIXTURES "\n";
    return 2;
  }

  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  QQuickRenderControl control;
  QQuickWindow window(&control);
  window.resize(800, 600);

  wholeMs(engine, control, window, text); // compiles the components
  double whole = 1e9;
  for (int k = 0; k < 3; ++k)
    whole = std::min(whole, wholeMs(engine, control, window, text));

  // The stream.
  auto view = makeView(engine, window);
  pantrova::AsyncState state;
  const pantrova::AsyncState::Progress report = state.progressOfNextRun();
  // Loading for the whole stream: the answer's end is not what is measured.
  QObject pending;
  state.start([](QObject *waitOn) -> QCoro::Task<int> {
    co_await qCoro(waitOn, &QObject::objectNameChanged);
    co_return 0;
  }(&pending));
  QElapsedTimer clock;
  clock.start();
  QList<qint64> arrivals;      // ms, per event
  QList<qsizetype> ends;       // the text's length after each event
  QList<double> latencies;     // ms, per event
  double layoutCpu = 0;
  qsizetype shown = 0;
  int next = 0;
  QObject::connect(&state, &pantrova::AsyncState::progressChanged, [&] {
    const QString sofar = state.progress().toString();
    const double start = pantrova::bench::threadCpuMs();
    view->setProperty("text", sofar);
    control.polishItems();
    layoutCpu += pantrova::bench::threadCpuMs() - start;
    const qint64 now = clock.elapsed();
    for (; shown < arrivals.size() && ends.at(shown) <= sofar.size(); ++shown)
      latencies << double(now - arrivals.at(shown));
  });
  QTimer events;
  events.setTimerType(Qt::PreciseTimer);
  QObject::connect(&events, &QTimer::timeout, [&] {
    ++next;
    const qsizetype end = next == kEvents ? text.size() : text.size() * next / kEvents;
    arrivals << clock.elapsed();
    ends << end;
    report(text.left(end));
    if (next == kEvents)
      events.stop();
  });
  events.start(kEventMs);
  while (latencies.size() < kEvents && clock.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);

  std::sort(latencies.begin(), latencies.end());
  const double median = latencies.isEmpty() ? 1e9 : latencies.at(latencies.size() / 2);
  const double worst = latencies.isEmpty() ? 1e9 : latencies.last();
  out << "20 KB answer (" << text.size() << " units) in " << kEvents << " events, one every " << kEventMs
      << " ms: event to layout median " << median << " ms, worst " << worst << " ms\n";
  out << "layouts of the stream " << layoutCpu << " ms, the whole answer once " << whole << " ms, ratio "
      << layoutCpu / whole << " (thread CPU time)\n";
  const bool fast = median <= 50;
  const bool cheap = layoutCpu <= 1.5 * whole;
  out << (fast ? "PASS" : "FAIL") << ": median event to layout within 50 ms\n";
  out << (cheap ? "PASS" : "FAIL") << ": streamed layouts within 1.5 x one whole layout\n";
  return fast && cheap ? 0 : 1;
}
