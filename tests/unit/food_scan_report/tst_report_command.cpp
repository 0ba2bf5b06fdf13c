// pantrova-cli report, run as a process: from a scan record file and from a favourite scan
// in the box, and its refusals.

#include "core/di/service_locator.h"
#include "report_test_support.h"

#include "features/food_scanning/data/models/food_scanning_result_model.h"
#include "storage/blocking_wait.h"
#include "storage/box_store.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pantrova;
using namespace pantrova::testing;

// Each test prepares a record in this process, runs the command line program as a child and reads
// the PDF back. The two processes share only files and the environment, so every write must be
// finished before the child starts.
class TestReportCommand : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QString m_photo;
  // Kept open for the whole run. Scans are stored under their own id, so a second put with the
  // same id replaces the first.
  std::shared_ptr<storage::Box> m_favorites;

  // A run that takes longer than runTool's 60 seconds is killed and comes back as -1, which
  // matches none of the exit codes expected here.
  ToolRun report(const QStringList &arguments) {
    return runTool(QStringLiteral(PANTROVA_CLI), QStringList{QStringLiteral("report")} + arguments);
  }

  QString path(const QString &name) const { return m_dir.filePath(name); }

  // Only the answer at index 2 is filled in. With the photograph and the overview that makes a
  // report of three pages, and its title is the dietary preferences one.
  FoodScanningResultModel record(const QString &id, const QString &overview, const QString &photo) const {
    auto answers = emptyQuestionsResults();
    (*answers)[2] = QStringLiteral("No pork, no alcohol.");
    return FoodScanningResultModel(id, DateTimeMicros::currentDateTime(), photo, overview, answers);
  }

  // The map form as `pantrova-cli scan --json` prints it.
  static QByteArray recordJson(const FoodScanningResultModel &scan) {
    QString answers;
    for (const std::optional<QString> &answer : *scan.questionsResults())
      answers += (answers.isEmpty() ? QString() : QStringLiteral(", ")) +
                 (answer ? QLatin1Char('"') + *answer + QLatin1Char('"') : QStringLiteral("null"));
    return QStringLiteral(R"({"id": "%1", "dateTime": "%2", "imagePath": "%3", "resultOverview": "%4", "questionsResults": [%5]})")
        .arg(scan.id(), dateTimeToIsoText(scan.dateTime()), scan.imagePath(), scan.resultOverview(), answers)
        .toUtf8();
  }

  // The file is truncated on opening, so a name can be used again. It is flushed and closed when
  // the function returns, before a child can be started on the path.
  QString writeRecord(const QString &name, const FoodScanningResultModel &scan) {
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly))
      qFatal("cannot write");
    file.write(recordJson(scan));
    return file.fileName();
  }

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Children inherit these variables, so they must be set before the first report run.
    qputenv("PANTROVA_CONFIG_FILE", path(QStringLiteral("settings.ini")).toUtf8());
    qputenv("PANTROVA_DATA_DIR", m_dir.path().toUtf8());
    qputenv("PANTROVA_STORE_URL", "https://store.example.org/pantrova");
    m_photo = path(QStringLiteral("dish.png"));
    QVERIFY(samplePhoto(640, 480).save(m_photo));
    storage::BoxStore &store = *sl.holder<storage::BoxStore>();
    // The same directory as PANTROVA_DATA_DIR, so that the child looks for favourites where this
    // process stores them. It is set before the box is opened.
    store.setHomeDirectory(m_dir.path());
    m_favorites = storage::blockingWait(store.openBox(QStringLiteral("favorite_food_scanning_results"),
                                                     QMetaType::fromType<storage::ValueMap>()));
  }

  // The record `scan --json` prints, in either language of the titles.
  void fromScanJson_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("title");
    QTest::newRow("en") << "en" << "Unveiling Dietary Preferences and Status";
    QTest::newRow("ar") << "ar" << "كشف تفضيلاتك الغذائية والحالة الصحية";
  }
  void fromScanJson() {
    QFETCH(QString, lang);
    QFETCH(QString, title);
    const QString json = writeRecord(QStringLiteral("scan.json"), record(QStringLiteral("77"), QStringLiteral("A bowl of lentils."), m_photo));
    const QString out = path(QStringLiteral("scan-%1.pdf").arg(lang));
    const ToolRun run = report({QStringLiteral("--scan-json"), json, QStringLiteral("--out"), out, QStringLiteral("--lang"), lang});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The photograph, the overview and the one answer take a page each.
    QCOMPARE(pdfPages(out), 3);
    QCOMPARE(pdfInfo(out, QStringLiteral("Title")), QStringLiteral("Food Scan Report"));
    const QString text = squeezed(searchable(pdfText(out)));
    QVERIFY2(text.contains(title), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("A bowl of lentils.")));
  }

  // A stored favourite, exported twice to the same file: the second replaces the first.
  void fromFavorite() {
    const QString out = path(QStringLiteral("favorite.pdf"));
    storage::blockingWait(m_favorites->put(QStringLiteral("4242"), QVariant::fromValue(record(QStringLiteral("4242"), QStringLiteral("First overview."), m_photo).toJson())));
    ToolRun run = report({QStringLiteral("--favorite"), QStringLiteral("4242"), QStringLiteral("--out"), out});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(pdfText(out).contains(QStringLiteral("First overview.")));

    // Same id and same output path as before: the new record takes the place of the old one, and
    // the PDF written from it must hold nothing of the first.
    storage::blockingWait(m_favorites->put(QStringLiteral("4242"), QVariant::fromValue(record(QStringLiteral("4242"), QStringLiteral("Second overview."), m_photo).toJson())));
    run = report({QStringLiteral("--favorite"), QStringLiteral("4242"), QStringLiteral("--out"), out, QStringLiteral("--lang"), QStringLiteral("en")});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QString text = pdfText(out);
    QVERIFY(text.contains(QStringLiteral("Second overview.")));
    QVERIFY(!text.contains(QStringLiteral("First overview.")));
  }

  // A favourite's diet verdict is printed under the title line, in the report's language;
  // one saved without a verdict prints none.
  void favoriteVerdict_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("lines");
    // The certain reason gives the first line, with its cause in brackets. The uncertain one has
    // an empty cause, so no brackets follow "Sauce".
    QTest::newRow("en") << "en" << QStringList{"Not for you: Bacon (pork)", "Not sure: may contain Sauce"};
    // A reader extracts a right-to-left line in the order it is drawn, the Latin words
    // first: the pieces are looked for one by one.
    QTest::newRow("ar") << "ar" << QStringList{"ليس لك", "Bacon (pork)", "غير متأكد", "قد يحتوي على", "Sauce"};
  }
  void favoriteVerdict() {
    QFETCH(QString, lang);
    QFETCH(QStringList, lines);
    const FoodScanningResultModel plain = record(QStringLiteral("5151"), QStringLiteral("Bacon and eggs."), m_photo);
    // The same scan with a verdict added. It keeps the id of the plain one, so storing the plain
    // one later overwrites it.
    const FoodScanningResultModel judged(plain.id(), plain.dateTime(), plain.imagePath(), plain.resultOverview(),
                                         plain.questionsResults(),
                                         DietVerdict::fromAnswer(QStringLiteral(
                                             R"({"verdict":"does_not_fit","reasons":[{"item":"Bacon","because":"pork","certain":true},)"
                                             R"({"item":"Sauce","because":"","certain":false}]})")));
    const QString out = path(QStringLiteral("verdict-%1.pdf").arg(lang));
    storage::blockingWait(m_favorites->put(judged.id(), QVariant::fromValue(judged.toJson())));
    ToolRun run = report({QStringLiteral("--favorite"), judged.id(), QStringLiteral("--out"), out, QStringLiteral("--lang"), lang});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QString first = squeezed(searchable(pdfText(out, 1)));
    const qsizetype title = first.indexOf(QStringLiteral("This Food Report is From AI Pantrova App"));
    const qsizetype link = first.indexOf(QStringLiteral("Download the app from the Play Store"));
    QVERIFY2(title >= 0 && link > title, qPrintable(first));
    for (const QString &line : lines) {
      const qsizetype at = first.indexOf(line);
      // A line that is not found gives -1 and fails the first condition, because title is at least
      // 0.
      QVERIFY2(at > title && at < link, qPrintable(line + QStringLiteral(" in: ") + first));
    }

    // The same scan without its verdict, written to the same file: the line must now be gone,
    // which shows that it came from the stored verdict and not from the answers.
    storage::blockingWait(m_favorites->put(plain.id(), QVariant::fromValue(plain.toJson())));
    run = report({QStringLiteral("--favorite"), plain.id(), QStringLiteral("--out"), out, QStringLiteral("--lang"), lang});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(!squeezed(searchable(pdfText(out, 1))).contains(lines.first()));
  }

  // What cannot be reported is said, exits non-zero and writes nothing.
  void refusals_data() {
    // Exit code 1 is for arguments that are well formed but name something that cannot be
    // reported; 2 is for arguments that are wrong in themselves. The message need only occur
    // somewhere in the error output.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown favourite") << QStringList{"--favorite", "999"} << 1 << "no favourite scan with the id 999";
    QTest::newRow("photograph gone") << QStringList{"--scan-json", "gone.json"} << 1 << "does not exist";
    QTest::newRow("not a record") << QStringList{"--scan-json", "settings.ini"} << 1 << "cannot be read";
    QTest::newRow("both sources") << QStringList{"--scan-json", "scan.json", "--favorite", "4242"} << 2 << "usage";
    QTest::newRow("no source") << QStringList{} << 2 << "usage";
    QTest::newRow("unknown language") << QStringList{"--favorite", "4242", "--lang", "fr"} << 2 << "usage";
  }
  void refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // A readable record whose photograph was never made, so the refusal is about the picture and
    // not about the JSON.
    writeRecord(QStringLiteral("gone.json"), record(QStringLiteral("5"), QStringLiteral("Gone."), path(QStringLiteral("nowhere.jpg"))));
    // Written afresh for each row, so "not a record" meets a file that exists and opens but holds
    // no JSON. The child also has this path as its configuration file.
    QFile::remove(path(QStringLiteral("settings.ini")));
    QFile settings(path(QStringLiteral("settings.ini")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[links]\n");
    settings.close();
    // Rows give bare file names, which become paths in the temporary directory. Options and ids
    // have neither ending and pass unchanged.
    for (QString &argument : arguments)
      if (argument.endsWith(QLatin1String(".json")) || argument.endsWith(QLatin1String(".ini")))
        argument = path(argument);
    // No successful run writes to this name, so finding the file afterwards means that a refused
    // run left something behind.
    const QString out = path(QStringLiteral("refused.pdf"));
    const ToolRun run = report(arguments + QStringList{QStringLiteral("--out"), out});
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    QVERIFY(!QFile::exists(out));
  }
};

// No GUI application is needed in this process: it paints only shapes into an image, and the
// report itself is drawn by the child.
QTEST_GUILESS_MAIN(TestReportCommand)
#include "tst_report_command.moc"
