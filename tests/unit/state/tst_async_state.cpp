// The outcome of an operation as a screen binds to it: one status at a time, the failure
// text fixed in the language of the moment it arrived, and nothing late once the state is
// gone or a newer run has started.
#include "core/di/service_locator.h"
#include "core/error/exceptions_without_message.h"
#include "core/state/async_state.h"
#include "l10n/localization.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <stdexcept>

#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(Pantrova_StatePlugin)

using namespace pantrova;

namespace {

// Lets a test decide when a pending operation ends and how.
class Gate : public QObject {
  Q_OBJECT
public:
  QCoro::Task<int> value() {
    const int got = co_await qCoro(this, &Gate::opened);
    if (got < 0)
      throw OfflineException{};
    co_return got;
  }
  // The awaiting side resumes through the event loop.
  void open(int value) {
    Q_EMIT opened(value);
    QCoreApplication::processEvents();
  }
Q_SIGNALS:
  void opened(int value);
};

void setLanguage(const char *code) {
  QVERIFY(sl.holder<Localization>()->setLanguage(QString::fromLatin1(code)));
}

} // namespace

class TestAsyncState : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init() { setLanguage("en"); }
  void cleanup() { setLanguage("en"); }

  void loadingThenDone() {
    Gate gate;
    AsyncState state;
    QSignalSpy changed(&state, &AsyncState::changed);
    QSignalSpy succeeded(&state, &AsyncState::succeeded);
    QVERIFY(state.isIdle());

    state.start(gate.value());
    QCOMPARE(state.status(), AsyncState::Loading);
    QCOMPARE(changed.count(), 1);

    gate.open(7);
    QCOMPARE(state.status(), AsyncState::Done);
    QCOMPARE(state.resultAs<int>(), 7);
    QVERIFY(state.errorText().isEmpty());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(succeeded.count(), 1);
    QCOMPARE(succeeded.at(0).at(0).toInt(), 7);
  }

  // The text is chosen when the failure arrives (the language may change while waiting) and
  // stays in that language when the language changes again before it is shown.
  void failureTextInTheLanguageOfTheMoment_data() {
    QTest::addColumn<QByteArray>("atStart");
    QTest::addColumn<QByteArray>("atFailure");
    QTest::addColumn<QByteArray>("atDisplay");
    QTest::addColumn<QString>("text");
    QTest::newRow("en, en, then ar") << QByteArray("en") << QByteArray("en") << QByteArray("ar")
                                     << QStringLiteral("You are currently offline");
    QTest::newRow("en, ar, then en") << QByteArray("en") << QByteArray("ar") << QByteArray("en")
                                     << QStringLiteral("أنت غير متصل بالانترنت");
    QTest::newRow("ar, en, then ar") << QByteArray("ar") << QByteArray("en") << QByteArray("ar")
                                     << QStringLiteral("You are currently offline");
  }

  void failureTextInTheLanguageOfTheMoment() {
    QFETCH(QByteArray, atStart);
    QFETCH(QByteArray, atFailure);
    QFETCH(QByteArray, atDisplay);
    QFETCH(QString, text);
    Gate gate;
    AsyncState state;
    QSignalSpy failed(&state, &AsyncState::failedWith);
    setLanguage(atStart.constData());
    state.start(gate.value());
    setLanguage(atFailure.constData());
    gate.open(-1);
    setLanguage(atDisplay.constData());
    QCOMPARE(state.status(), AsyncState::Failed);
    QCOMPARE(state.errorText(), text);
    QVERIFY(state.result().isNull());
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), text);
  }

  // Each operation names its table: an ErrorMessage from below is "unexpected" for a remote
  // operation, and the mapper may pass it on instead.
  void mapperChoosesTheText() {
    Gate gate;
    AsyncState remote;
    AsyncState passOn;
    auto failing = []() -> QCoro::Task<int> {
      co_await QCoro::sleepFor(std::chrono::milliseconds(1));
      throw ErrorMessage(QStringLiteral("from below"));
    };
    remote.start(failing());
    passOn.start(failing(), [](const std::exception_ptr &e) { return errorMessageFor(e); });
    QTRY_VERIFY(remote.isFailed() && passOn.isFailed());
    QCOMPARE(remote.errorText(), QStringLiteral("An unexpected error happened."));
    QCOMPARE(passOn.errorText(), QStringLiteral("from below"));
  }

  // A state destroyed while its task waits (its screen was closed): the task runs to its
  // end, nothing of its outcome is delivered, nothing is printed, nothing crashes.
  void destroyedBeforeTheAnswer_data() {
    QTest::addColumn<int>("outcome");
    QTest::newRow("answer") << 5;
    QTest::newRow("failure") << -1;
  }

  void destroyedBeforeTheAnswer() {
    QFETCH(int, outcome);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    Gate gate;
    int delivered = 0;
    int mapped = 0;
    auto state = std::make_unique<AsyncState>();
    state->start(
        gate.value(),
        [&delivered](int v) {
          ++delivered;
          return QVariant(v);
        },
        [&mapped](const std::exception_ptr &e) {
          ++mapped;
          return remoteErrorMessageFor(e);
        });
    state.reset();
    gate.open(outcome);
    QCOMPARE(delivered, 0);
    QCOMPARE(mapped, 0);
  }

  // A newer run wins; the older one's late answer or failure is dropped, and reset() forgets
  // the run in flight.
  void onlyTheLatestRunCounts() {
    Gate first;
    Gate second;
    AsyncState state;
    QSignalSpy settled(&state, &AsyncState::succeeded);
    state.start(first.value());
    state.start(second.value());
    second.open(2);
    first.open(1);
    QCOMPARE(state.resultAs<int>(), 2);
    QCOMPARE(settled.count(), 1);

    Gate third;
    state.start(third.value());
    state.reset();
    third.open(-1);
    QVERIFY(state.isIdle());
    QVERIFY(state.errorText().isEmpty());
  }

  // The result callback runs only for a wanted outcome and may throw; a void task is done
  // with no result; outcomes known at once settle without a task.
  void resultCallbackAndImmediateOutcomes() {
    Gate gate;
    AsyncState state;
    state.start(gate.value(), [](int) -> QVariant { throw std::runtime_error("bad shape"); });
    gate.open(3);
    QCOMPARE(state.errorText(), QStringLiteral("An unexpected error happened."));

    bool ran = false;
    auto nothing = [&ran]() -> QCoro::Task<void> {
      co_await QCoro::sleepFor(std::chrono::milliseconds(1));
      ran = true;
    };
    state.start(nothing());
    QVERIFY(state.isLoading());
    QTRY_VERIFY(state.isDone());
    QVERIFY(ran);
    QVERIFY(state.result().isNull());

    QSignalSpy changed(&state, &AsyncState::changed);
    state.setDone(QStringLiteral("cached"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(state.result().toString(), QStringLiteral("cached"));
    state.setFailed(QStringLiteral("no"));
    QVERIFY(state.isFailed());
    QCOMPARE(state.errorText(), QStringLiteral("no"));
  }

  // QML makes its own states and binds to them.
  // A growing result: the first piece shows at once, later ones at most once a pause, the
  // newest winning; none outlives its run, and the result replaces the last one.
  void progressWhileLoading() {
    Gate gate;
    AsyncState state;
    QSignalSpy progressed(&state, &AsyncState::progressChanged);
    const AsyncState::Progress first = state.progressOfNextRun();
    state.start(gate.value());
    first(QStringLiteral("a"));
    QCOMPARE(state.progress(), QVariant(QStringLiteral("a")));
    first(QStringLiteral("ab"));
    first(QStringLiteral("abc"));
    QCOMPARE(state.progress(), QVariant(QStringLiteral("a")));
    QTRY_COMPARE(state.progress(), QVariant(QStringLiteral("abc")));
    QCOMPARE(progressed.size(), 2);
    QVERIFY(state.isLoading());

    // A newer run: the old reporter is ignored, the progress starts empty.
    const AsyncState::Progress second = state.progressOfNextRun();
    state.start(gate.value());
    QVERIFY(state.progress().isNull());
    first(QStringLiteral("stale"));
    QTest::qWait(2 * AsyncState::progressInterval);
    QVERIFY(state.progress().isNull());
    second(QStringLiteral("x"));
    second(QStringLiteral("xy"));
    gate.open(7);
    QTRY_VERIFY(state.isDone());
    QVERIFY(state.progress().isNull());
    QCOMPARE(state.result(), QVariant(7));
    second(QStringLiteral("late"));
    QTest::qWait(2 * AsyncState::progressInterval);
    QVERIFY(state.progress().isNull());
  }

  // A screen that takes long to lay the progress out is given it less often: after a
  // change, the next waits progressCostShare times what that change took, but never more
  // than maxProgressPause. The first change is left out: it often brings the screen itself.
  void progressPausesLongerAfterCostlyChanges_data() {
    QTest::addColumn<int>("cost"); // ms each change takes to show
    QTest::addColumn<int>("atLeast");
    QTest::addColumn<int>("below");
    QTest::newRow("costly") << 20 << 20 * AsyncState::progressCostShare << 60000;
    QTest::newRow("costlier than the longest pause") << 100 << AsyncState::maxProgressPause
                                                     << 3 * AsyncState::maxProgressPause;
  }
  void progressPausesLongerAfterCostlyChanges() {
    QFETCH(int, cost);
    QFETCH(int, atLeast);
    QFETCH(int, below);
    Gate gate;
    AsyncState state;
    QElapsedTimer clock;
    clock.start();
    QList<qint64> shownAt;
    QObject::connect(&state, &AsyncState::progressChanged, [&] {
      if (state.progress().isNull())
        return;
      shownAt << clock.elapsed();
      QElapsedTimer busy;
      busy.start();
      while (busy.elapsed() < cost) {
      }
    });
    const AsyncState::Progress report = state.progressOfNextRun();
    state.start(gate.value());
    report(QStringLiteral("a"));
    report(QStringLiteral("ab"));
    QTRY_COMPARE_WITH_TIMEOUT(shownAt.size(), 2, 5000);
    report(QStringLiteral("abc"));
    QTRY_COMPARE_WITH_TIMEOUT(shownAt.size(), 3, 60000);
    const qint64 pause = shownAt.at(2) - shownAt.at(1);
    // The pause is a coarse timer, which Qt may fire up to 5 % early.
    QVERIFY2(pause >= atLeast * 95 / 100 && pause < below, qPrintable(QString::number(pause)));
    QCOMPARE(state.progress(), QVariant(QStringLiteral("abc")));
    gate.open(1);
    QTRY_VERIFY(state.isDone());
  }

  void fromQml() {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(
        "import Pantrova.State\nAsyncState {\n"
        "  property string shown: loading ? 'busy' : failed ? errorText : done ? String(result) : 'idle'\n"
        "  property bool isLoadingStatus: status === AsyncState.Loading\n}\n",
        QUrl(QStringLiteral("state.qml")));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *state = qobject_cast<AsyncState *>(object.get());
    QVERIFY(state);
    QCOMPARE(object->property("shown").toString(), QStringLiteral("idle"));
    Gate gate;
    state->start(gate.value());
    QCOMPARE(object->property("shown").toString(), QStringLiteral("busy"));
    QVERIFY(object->property("isLoadingStatus").toBool());
    gate.open(42);
    QCOMPARE(object->property("shown").toString(), QStringLiteral("42"));
    state->start(gate.value());
    gate.open(-1);
    QCOMPARE(object->property("shown").toString(), QStringLiteral("You are currently offline"));
  }
};

QTEST_GUILESS_MAIN(TestAsyncState)
#include "tst_async_state.moc"
