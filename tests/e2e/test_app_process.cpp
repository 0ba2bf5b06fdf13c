#include <QDir>
#include <QElapsedTimer>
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

// Shown over the home page: a text in each of the theme's roles and a card holding a long
// meal name, set to the language and theme of `target` (at once when the app already
// starts in them), then described line by line on standard error: the face each text
// resolves to and its height, and the card's height.
QByteArray fontProbe(bool arabic, bool dark) {
  return QByteArray(R"(import QtQuick
import Pantrova.Core
import Pantrova.Home
import Pantrova.Widgets
import Pantrova.FavoriteFoodScan
Item {
    id: probe
    readonly property var roles: ["displayLarge", "displayMedium", "displaySmall", "headlineMedium",
        "titleLarge", "titleMedium", "titleSmall", "bodyLarge", "bodyMedium", "bodySmall", "labelLarge"]
    Column {
        Repeater {
            id: texts
            model: probe.roles
            Text { width: 240; wrapMode: Text.Wrap; font: Theme[modelData].font
                   text: "Spaghetti Carbonara with Crispy Pancetta 12" }
        }
        Text { id: arabicText; font: Theme.bodyMedium.font; text: "كشري مصري" }
        CustomCard {
            id: card
            width: 260; padding: 10
            Text { width: 240; wrapMode: Text.Wrap; font: Theme.titleMedium.font
                   text: "Grilled Chicken Shawarma with Garlic Sauce and Pickles" }
        }
        ScanOverview { id: overview; width: 300; resultOverview: "## طبق كشري\\nمن الأرز والعدس" }
    }
    function describe() {
        let lines = []
        for (let i = 0; i < texts.count; ++i)
            lines.push(probe.roles[i] + " " + texts.itemAt(i).fontInfo.family + " " + texts.itemAt(i).height)
        lines.push("arabic " + arabicText.fontInfo.family + " " + arabicText.height)
        lines.push("card " + card.height)
        const glimpse = overview.children[1]
        lines.push("overview lines " + glimpse.lineCount + " shown " + (glimpse.y + glimpse.contentHeight <= overview.height))
        console.warn("probe:\n" + lines.join("\n") + "\nprobe end")
    }
    Timer { id: settle; interval: 300; onTriggered: probe.describe() }
    Component.onCompleted: {
        if (Theme.dark === DARK && (Qt.application.layoutDirection === Qt.RightToLeft) === ARABIC) {
            describe()
            return
        }
        GeneralSettings.setLanguage(ARABIC)
        GeneralSettings.setThemeMode(DARK)
        settle.start()
    }
}
)")
      .replace("ARABIC", arabic ? "true" : "false")
      .replace("DARK", dark ? "true" : "false");
}

// What the probe says in a run of the app started in `language` and `theme`.
QString describeFonts(const QString &language, const QString &theme, bool arabic, bool dark) {
  QTemporaryDir data, probeDir;
  QFile probe(probeDir.filePath("FontProbe.qml"));
  if (!probe.open(QIODevice::WriteOnly))
    return {};
  probe.write(fontProbe(arabic, dark));
  probe.close();
  QProcess app;
  app.setProcessEnvironment(appEnvironment(data.path()));
  app.start(PANTROVA_APP, {"--lang", language, "--theme", theme, "--qml", probe.fileName()});
  QString said;
  QElapsedTimer waited;
  waited.start();
  while (!said.contains("probe end") && waited.elapsed() < 60000 && app.state() != QProcess::NotRunning) {
    app.waitForReadyRead(500);
    said += QString::fromUtf8(app.readAllStandardError());
  }
  app.kill();
  app.waitForFinished();
  const qsizetype from = said.indexOf("probe:"), to = said.indexOf("probe end");
  return from >= 0 && to > from ? said.mid(from, to - from) : said;
}

const QStringList boxes{"favorite_food_scanning_results", "favorite_meals", "user_data", "meals_settings",
                        "general_settings"};

} // namespace

class TestAppProcess : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Seven routes, each pushed and slid in.
  void selfTestMakesEveryScreen() {
    QProcess app;
    app.start(PANTROVA_APP, {"--self-test"});
    QVERIFY(app.waitForFinished(90000));
    QVERIFY2(app.exitCode() == 0, app.readAllStandardError().constData());
    const QString said = QString::fromUtf8(app.readAllStandardOutput());
    QVERIFY2(said.contains(QRegularExpression(
                 "self-test: [1-9][0-9]+ screens and components made, 14 route visits, 0 problems")),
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

  // The faces and heights after a live change of language or theme are those of a start in
  // the language and theme changed to: the dark theme's text used to name a family the
  // platform only stands for, so Latin text took our Arabic face (or, before that face was
  // registered, the system's) with its taller lines.
  void liveSwitchShowsTheFontsOfAFreshStart_data() {
    QTest::addColumn<QString>("fromLanguage");
    QTest::addColumn<QString>("fromTheme");
    QTest::addColumn<QString>("toLanguage");
    QTest::addColumn<QString>("toTheme");
    QTest::newRow("light to dark, English") << "en" << "light" << "en" << "dark";
    QTest::newRow("dark to light, Arabic") << "ar" << "dark" << "ar" << "light";
    QTest::newRow("English to Arabic, dark") << "en" << "dark" << "ar" << "dark";
    QTest::newRow("Arabic to English, light") << "ar" << "light" << "en" << "light";
  }

  void liveSwitchShowsTheFontsOfAFreshStart() {
    QFETCH(QString, fromLanguage);
    QFETCH(QString, fromTheme);
    QFETCH(QString, toLanguage);
    QFETCH(QString, toTheme);
    const bool arabic = toLanguage == "ar", dark = toTheme == "dark";
    const QString fresh = describeFonts(toLanguage, toTheme, arabic, dark);
    QVERIFY2(fresh.startsWith("probe:"), qPrintable(fresh));
    QCOMPARE(describeFonts(fromLanguage, fromTheme, arabic, dark), fresh);
    // Latin text is never set in the Arabic face, and a two-line Arabic glimpse of a scan
    // shows both its lines.
    for (const QString &line : fresh.split('\n').mid(1, 11))
      QVERIFY2(!line.contains("Arabic"), qPrintable(fresh));
    QVERIFY2(fresh.contains("overview lines 2 shown true"), qPrintable(fresh));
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
