#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QProcessEnvironment appEnvironment(const QString &dataDir) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PANTROVA_DATA_DIR", dataDir);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("QT_QUICK_BACKEND", "software");
  return env;
}

const QStringList boxes{"favorite_food_scanning_results", "favorite_meals", "user_data", "meals_settings",
                        "general_settings"};

} // namespace

class TestAppProcess : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void selfTestMakesEveryScreen() {
    QProcess app;
    app.start(PANTROVA_APP, {"--self-test"});
    QVERIFY(app.waitForFinished(90000));
    QVERIFY2(app.exitCode() == 0, app.readAllStandardError().constData());
    const QString said = QString::fromUtf8(app.readAllStandardOutput());
    QVERIFY2(said.contains(QRegularExpression(
                 "self-test: [1-9][0-9]+ screens and components made, 12 route visits, 0 problems")),
             qPrintable(said));
  }

  // A screen whose binding breaks only when it is made (it compiles fine) fails the
  // self-test, and the message names the file.
  void selfTestFailsOnABrokenBinding_data() {
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<QString>("says");
    QTest::newRow("unknown name") << QByteArray("import QtQuick\nItem { width: sizeOfNothing.width }\n")
                                  << "ReferenceError";
    QTest::newRow("property of undefined")
        << QByteArray("import QtQuick\nItem { width: parent.nothing.width }\n") << "TypeError";
    QTest::newRow("wrong type") << QByteArray("import QtQuick\nRectangle { color: [1, 2] }\n")
                                << "Unable to assign";
  }

  void selfTestFailsOnABrokenBinding() {
    QFETCH(QByteArray, qml);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QFile screen(dir.filePath("BrokenScreen.qml"));
    QVERIFY(screen.open(QIODevice::WriteOnly));
    screen.write(qml);
    screen.close();
    QProcess app;
    app.start(PANTROVA_APP, {"--self-test", "--qml", screen.fileName()});
    QVERIFY(app.waitForFinished(90000));
    const QString said = QString::fromUtf8(app.readAllStandardError());
    QCOMPARE(app.exitCode(), 1);
    QVERIFY2(said.contains("BrokenScreen.qml") && said.contains(says), qPrintable(said));
  }

  void unknownRouteIsRefused() {
    QTemporaryDir dir;
    QProcess app;
    app.start(PANTROVA_APP, {"--screenshot", dir.filePath("x.png"), "--route", "/nowhere"});
    QVERIFY(app.waitForFinished(60000));
    QCOMPARE(app.exitCode(), 2);
    QVERIFY(QString::fromUtf8(app.readAllStandardError()).contains("no route named"));
  }

  // First run in an empty folder creates the five boxes and their locks; a second copy
  // started meanwhile says why it cannot run and leaves the first one working.
  void secondInstanceRefusesAndFirstCarriesOn() {
    QTemporaryDir data;
    QProcess first;
    first.setProcessEnvironment(appEnvironment(data.path()));
    first.start(PANTROVA_APP, {});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QDir(data.path()).entryList({"*.lock"}, QDir::Files).size() == 5, 20000);
    for (const QString &box : boxes)
      QVERIFY2(!QDir(data.path()).entryList({box + ".*"}, QDir::Files).isEmpty(), qPrintable(box));

    QProcess second;
    second.setProcessEnvironment(appEnvironment(data.path()));
    second.start(PANTROVA_APP, {"--exit-after-first-frame"});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 1);
    const QString said = QString::fromUtf8(second.readAllStandardError());
    QVERIFY2(said.contains("AI Pantrova is already running."), qPrintable(said));
    QVERIFY(said.contains(QString::fromUtf8("تطبيق AI Pantrova يعمل بالفعل.")));

    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
  }

  void unusableDataFolderIsExplained() {
    QTemporaryDir parent;
    const QString file = parent.filePath("not-a-folder");
    QFile blocker(file);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QProcess app;
    app.setProcessEnvironment(appEnvironment(file));
    app.start(PANTROVA_APP, {"--exit-after-first-frame"});
    QVERIFY(app.waitForFinished(30000));
    QCOMPARE(app.exitCode(), 1);
    QVERIFY(QString::fromUtf8(app.readAllStandardError()).contains("could not open its data"));
  }
};

QTEST_GUILESS_MAIN(TestAppProcess)
#include "test_app_process.moc"
