// The navigator refuses what the route table does not hold, loudly, and hands everything
// else to the shell with the page's route name and argument.
#include "core/di/service_locator.h"
#include "core/ui/navigator.h"
#include "core/ui/routes.h"

#include <QTest>

using namespace pantrova;

namespace {

// Stands in for App.qml: answers the requests addressed to it and records them.
class FakeShell : public QObject {
  Q_OBJECT
public:
  QVariantList opened;
  int closed = 0;
  QObject page;

  explicit FakeShell(Navigator *navigator) {
    connect(navigator, &Navigator::openRequested, this,
            [this, navigator](QObject *shell, const QVariant &screen, const QVariantMap &properties, bool slide) {
              if (shell != this)
                return;
              opened.append(QVariantMap{{"screen", screen}, {"properties", properties}, {"slide", slide}});
              navigator->pageOpened(&page);
            });
    connect(navigator, &Navigator::closeRequested, this, [this](QObject *shell) {
      if (shell == this)
        ++closed;
    });
  }
};

} // namespace

class TestNavigator : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void withoutShellNothingIsPushed() {
    Navigator *navigator = sl.holder<Navigator>();
    navigator->attach(nullptr, {});
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("no shell"));
    QVERIFY(!navigator->push(Routes::mealDetail));
    navigator->pop(); // nothing to pop; nothing happens
  }

  void unknownNamesAreRefusedLoudly_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("unknown") << "/nowhere";
    QTest::newRow("spelt differently") << "/meals-settings_screen";
    QTest::newRow("empty") << "";
  }

  void unknownNamesAreRefusedLoudly() {
    QFETCH(QString, name);
    Navigator *navigator = sl.holder<Navigator>();
    FakeShell shell(navigator);
    navigator->attach(&shell, {Routes::mealsSettings, Routes::mealDetail});
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("no route named"));
    QVERIFY(!navigator->push(name));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("no route named"));
    QVERIFY(!navigator->slideIn(name));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("is a name"));
    QVERIFY(!navigator->pushScreen(name));
    QVERIFY(shell.opened.isEmpty());
  }

  void knownRoutesReachTheShell() {
    Navigator *navigator = sl.holder<Navigator>();
    FakeShell shell(navigator);
    // A window that is not the attached one (a test's earlier one, on its way out) hears
    // nothing it must act on.
    FakeShell other(navigator);
    navigator->attach(&shell, {Routes::mealsSettings, Routes::mealDetail});
    QVERIFY(navigator->hasRoute(Routes::mealDetail));
    QVERIFY(navigator->push(Routes::mealDetail, QVariantMap{{"id", "m1"}}));
    QCOMPARE(navigator->slideIn(Routes::mealsSettings), &shell.page);
    QCOMPARE(shell.opened.size(), 2);
    const QVariantMap pushed = shell.opened.at(0).toMap();
    QCOMPARE(pushed.value("screen").toString(), Routes::mealDetail);
    QCOMPARE(pushed.value("slide").toBool(), false);
    QCOMPARE(pushed.value("properties").toMap().value("routeName").toString(), Routes::mealDetail);
    QCOMPARE(pushed.value("properties").toMap().value("routeArgument").toMap().value("id").toString(), "m1");
    QCOMPARE(shell.opened.at(1).toMap().value("slide").toBool(), true);
    navigator->pop();
    QCOMPARE(shell.closed, 1);
    QVERIFY(other.opened.isEmpty());
    QCOMPARE(other.closed, 0);
  }
};

QTEST_GUILESS_MAIN(TestNavigator)
#include "test_navigator.moc"
