// The work behind the share dialog: its stages, the file it saves in the desktop folder,
// and what a failure leaves behind.

#include "core/di/service_locator.h"
#include "report_test_support.h"

#include "core/platform/platform.h"
#include "features/food_scanning/views/widgets/share_as_pdf/share_with_state.h"
#include "l10n/localization.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pantrova;
using namespace pantrova::testing;

// Drives ShareWithStateWork from a scan record to a PDF in a scratch desktop folder, then checks
// the stages it showed, the file it wrote and what Platform agrees to open. record() builds the
// input and run() plays one sequence to its end, returning the stages seen. The desktop folder
// reaches the work through PANTROVA_DESKTOP_DIR, set in initTestCase; a test that points it
// elsewhere must point it back, since the tests share that folder. Each scenario uses its own scan
// id, so the reports of one test do not disturb the counts of another.
class TestShareWithState : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QString m_photo;
  QString m_desktop;

  // A minimal record with only the second of the four question slots answered. The default
  // overview and this one answer are what stagesInOrder expects to fill three pages, so longer
  // texts here can change that count.
  QVariantMap record(const QString &id, const QString &photo, const QString &overview = QStringLiteral("Overview.")) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("dateTime"), QStringLiteral("2024-05-01T13:45:12.123")},
            {QStringLiteral("imagePath"), photo},
            {QStringLiteral("resultOverview"), overview},
            {QStringLiteral("questionsResults"), QVariantList{QVariant(), QStringLiteral("Facts."), QVariant(), QVariant()}}};
  }

  // Runs the sequence to its end; returns the stages it showed, in order.
  QList<ShareWithStateWork::Stage> run(ShareWithStateWork &work, const QVariantMap &scan) {
    QList<ShareWithStateWork::Stage> stages;
    // Connected before start(), so a stage announced from inside that call is recorded too.
    connect(&work, &ShareWithStateWork::stageChanged, &work, [&] { stages << work.stage(); });
    work.setStageDelay(50);
    work.start(scan);
    // QTRY_VERIFY leaves its function with a bare return on failure, which a function returning a
    // list does not allow; the lambda gives it a void one to leave. After a timeout the failure is
    // recorded, yet run() still returns the stages seen so far. The outcome must already be
    // loading when start() returns, or this wait would end at once.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!work.outcome()->isLoading(), 30000); }();
    return stages;
  }

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // The settings file and the desktop folder both lie inside m_dir, so
    // everyFileUnder(m_dir.path()) covers them and they go when the fixture does.
    qputenv("PANTROVA_CONFIG_FILE", m_dir.filePath(QStringLiteral("settings.ini")).toUtf8());
    m_desktop = m_dir.filePath(QStringLiteral("Desktop"));
    QVERIFY(QDir().mkpath(m_desktop));
    qputenv("PANTROVA_DESKTOP_DIR", m_desktop.toUtf8());
    m_photo = m_dir.filePath(QStringLiteral("dish.jpg"));
    QVERIFY(samplePhoto(800, 600).save(m_photo));
  }

  void init() {
    // stagesInOrder and failures switch to Arabic, while onlyDigitIdsNameAReport expects the
    // English error message, so the language is put back before each test row.
    QVERIFY(sl.holder<Localization>()->setLanguage(QStringLiteral("en")));
    sl.holder<Platform>()->setDryRun(true);
  }

  // The stages' icons, progress and messages, in the language current as each begins.
  void stagesInOrder_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("en") << "en"
                        << QStringList{"Taking screenshots of the results...", "Converting screenshots to PDF...",
                                       "Preparing the PDF to be saved at Desktop..."};
    QTest::newRow("ar") << "ar"
                        << QStringList{"أخذ لقطات شاشة للنتائج...", "تحويل لقطات الشاشة إلى PDF...",
                                       "تحضير ملف PDF للحفظ على سطح المكتب..."};
  }
  void stagesInOrder() {
    QFETCH(QString, lang);
    QFETCH(QStringList, messages);
    QVERIFY(sl.holder<Localization>()->setLanguage(lang));
    ShareWithStateWork work;
    QStringList shown;
    QList<qreal> progress;
    QStringList icons;
    // Message, progress and icon are read while the signal is being delivered, when the work still
    // stands at the stage it announces. Read after the run, they would only tell of the last
    // stage.
    connect(&work, &ShareWithStateWork::stageChanged, &work, [&] {
      shown << work.message();
      progress << work.progress();
      icons << work.icon();
    });
    const QList<ShareWithStateWork::Stage> stages = run(work, record(QStringLiteral("501"), m_photo));
    QCOMPARE(stages, (QList<ShareWithStateWork::Stage>{ShareWithStateWork::Start, ShareWithStateWork::Converting,
                                                       ShareWithStateWork::Saving}));
    QCOMPARE(shown, messages);
    // Matches the stages by position: Start shows 0.1, Converting 0.5 and Saving 0.9.
    QCOMPARE(progress, (QList<qreal>{0.1, 0.5, 0.9}));
    QCOMPARE(icons, (QStringList{"screenshot", "picture_as_pdf_rounded", "desktop_windows"}));
    QVERIFY(work.outcome()->isDone());
    const QString saved = m_desktop + QStringLiteral("/food_report_501.pdf");
    QCOMPARE(work.outcome()->result().toString(), saved);
    QCOMPARE(pdfPages(saved), 3);
  }

  // The same favourite shared twice writes one file, the second time over the first.
  void sameScanReplacesItsFile() {
    for (const QString &overview : {QStringLiteral("First export."), QStringLiteral("Second export.")}) {
      // A new work for each export, so replacing the file cannot depend on anything the first
      // object remembers.
      ShareWithStateWork work;
      run(work, record(QStringLiteral("777"), m_photo, overview));
      QVERIFY(work.outcome()->isDone());
    }
    const QString saved = m_desktop + QStringLiteral("/food_report_777.pdf");
    const QString text = pdfText(saved);
    QVERIFY(text.contains(QStringLiteral("Second export.")));
    QVERIFY(!text.contains(QStringLiteral("First export.")));
    // The pattern also catches a numbered copy such as "food_report_777 (1).pdf" or a leftover
    // such as "food_report_777.pdf.tmp", so a count of 1 rules out both.
    QCOMPARE(QDir(m_desktop).entryList({QStringLiteral("food_report_777*")}, QDir::Files).size(), 1);
  }

  // Every failure ends in the error stage, with its message in the current language, and
  // leaves the desktop folder as it was: an older report of the scan stays whole.
  void failures_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("photograph gone") << "photo";
    QTest::newRow("desktop folder missing") << "folder";
    QTest::newRow("desktop folder is a file") << "file";
    QTest::newRow("not a record") << "record";
  }
  void failures() {
    QFETCH(QString, what);
    QVERIFY(sl.holder<Localization>()->setLanguage(QStringLiteral("ar")));
    QString desktop = m_desktop;
    QVariantMap scan = record(QStringLiteral("900"), m_photo);
    // Carries the very name a successful run for id 900 would write, so any early truncation or
    // replacement shows in its bytes.
    const QString older = m_desktop + QStringLiteral("/food_report_900.pdf");
    QVERIFY(writeFile(older, "older report"));
    if (what == QLatin1String("photo"))
      scan[QStringLiteral("imagePath")] = m_dir.filePath(QStringLiteral("gone.jpg"));
    else if (what == QLatin1String("folder"))
      desktop = m_dir.filePath(QStringLiteral("NoSuchDesktop"));
    else if (what == QLatin1String("record"))
      scan.remove(QStringLiteral("resultOverview"));
    // Nothing can be written under a file, whoever runs the test.
    if (what == QLatin1String("file")) {
      desktop = m_dir.filePath(QStringLiteral("DesktopFile"));
      QVERIFY(writeFile(desktop, "not a folder"));
    }
    qputenv("PANTROVA_DESKTOP_DIR", desktop.toUtf8());

    ShareWithStateWork work;
    const QList<ShareWithStateWork::Stage> stages = run(work, scan);
    // Put back before the first check: a failing QCOMPARE returns at once and would leave the
    // following tests with the wrong folder.
    qputenv("PANTROVA_DESKTOP_DIR", m_desktop.toUtf8());

    // Only the last stage is compared, because the four causes need not fail at the same point of
    // the sequence.
    QCOMPARE(stages.last(), ShareWithStateWork::Error);
    QVERIFY(work.error());
    QCOMPARE(work.icon(), QStringLiteral("error"));
    // The error stage shows the same 0.9 as Saving in every row, however early the failure came.
    QCOMPARE(work.progress(), 0.9);
    QCOMPARE(work.message(), QStringLiteral("حدث خطأ، لم يتمكن من مشاركة ملف PDF!!!"));
    QVERIFY(work.outcome()->isFailed());
    QCOMPARE(readFile(older), QByteArray("older report"));
    // The pattern is open at both ends, so a temporary file with the id anywhere in its name would
    // be found as well.
    QCOMPARE(QDir(m_desktop).entryList({QStringLiteral("*900*")}, QDir::Files), QStringList{"food_report_900.pdf"});
    // A missing desktop folder is a failure, and the work must not create it.
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("NoSuchDesktop"))));
  }

  // The id becomes part of the file name: only an id of 1 to 20 ASCII digits gets a report;
  // any other fails with the dialog's message before anything is written anywhere.
  void onlyDigitIdsNameAReport_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("climbs out") << "../x" << false;
    QTest::newRow("a folder in it") << "12/3" << false;
    QTest::newRow("a backslash") << "12\\3" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("an exponent") << "1e5" << false;
    QTest::newRow("a sign") << "-12" << false;
    QTest::newRow("white space") << " 12" << false;
    // QChar::isDigit() is true for these three characters, so a check built on it would let them
    // through; the rule is the ASCII range 0 to 9.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0662\u0663") << false;
    QTest::newRow("21 digits") << "123456789012345678901" << false;
    // Above the signed 64-bit maximum of 9223372036854775807, so the id has to stay text all the
    // way to the file name.
    QTest::newRow("20 digits") << "12345678901234567890" << true;
  }
  void onlyDigitIdsNameAReport() {
    QFETCH(QString, id);
    QFETCH(bool, accepted);
    // Taken over the whole scratch folder and not just Desktop inside it, so a file written one
    // level up would show too.
    const QStringList before = everyFileUnder(m_dir.path());
    ShareWithStateWork work;
    const QList<ShareWithStateWork::Stage> stages = run(work, record(id, m_photo));
    if (!accepted) {
      // Error follows Start directly: a refused id never reaches the conversion.
      QCOMPARE(stages, (QList<ShareWithStateWork::Stage>{ShareWithStateWork::Start, ShareWithStateWork::Error}));
      QCOMPARE(work.message(), QStringLiteral("Error happened, Couldn't share the PDF!!!"));
      QCOMPARE(everyFileUnder(m_dir.path()), before);
      return;
    }
    QVERIFY(work.outcome()->isDone());
    const QString saved = m_desktop + QStringLiteral("/food_report_") + id + QStringLiteral(".pdf");
    QCOMPARE(work.outcome()->result().toString(), saved);
    QVERIFY(QFileInfo(saved).isFile());
    QVERIFY(QFile::remove(saved));
  }

  // The share sheet opens the report just saved, and nothing it was not handed by the
  // report writer: another file in the same folder, or a report's name that now leads
  // elsewhere.
  void onlySavedReportsOpen() {
    ShareWithStateWork work;
    run(work, record(QStringLiteral("620"), m_photo));
    QVERIFY(work.outcome()->isDone());
    const QString saved = work.outcome()->result().toString();
    Platform *platform = sl.holder<Platform>();
    QVERIFY(platform->openFile(saved));
    // The expected address is built from the canonical path, which differs from the saved one when
    // the temporary folder is itself reached through a link.
    QCOMPARE(platform->lastOpenedUrl(), QUrl::fromLocalFile(QFileInfo(saved).canonicalFilePath()).toString());

    // Compared again after the three refusals: a refused file must not replace the last opened
    // address.
    const QString before = platform->lastOpenedUrl();
    // Right folder, right name pattern and a PDF's opening bytes: only not having been saved by
    // the report writer sets this file apart.
    const QString stranger = m_desktop + QStringLiteral("/food_report_621.pdf");
    QVERIFY(writeFile(stranger, "%PDF-1.4 not ours"));
    // ignoreMessage covers one warning and fails the test if it never comes, so each refusal below
    // needs its own call first.
    QTest::ignoreMessage(QtWarningMsg, "Refused to open a file that is not a report saved in this run.");
    QVERIFY(!platform->openFile(stranger));
    QTest::ignoreMessage(QtWarningMsg, "Refused to open a file that is not a report saved in this run.");
    QVERIFY(!platform->openFile(m_photo));
    // The saved name replaced by a link to another file.
    QVERIFY(QFile::remove(saved));
    // The path is the one accepted above, but it now resolves to the photograph; a check of the
    // name alone would still open it.
    QVERIFY(QFile::link(m_photo, saved));
    QTest::ignoreMessage(QtWarningMsg, "Refused to open a file that is not a report saved in this run.");
    QVERIFY(!platform->openFile(saved));
    QCOMPARE(platform->lastOpenedUrl(), before);
    QFile::remove(saved);
    QFile::remove(stranger);
  }

private:
  // Lists paths, not contents, so it shows files added or removed but not rewritten. The hidden
  // and system filters bring in dot files and broken links, and sorting is needed because the
  // iterator promises no order.
  static QStringList everyFileUnder(const QString &folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
      files << it.next();
    files.sort();
    return files;
  }
  // WriteOnly on its own truncates, so an existing file is replaced. A short write counts as
  // failure.
  static bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  }
  // A file that cannot be opened reads as empty, so compare the result only with text that is not
  // empty.
  static QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

QTEST_MAIN(TestShareWithState)
#include "tst_share_with_state.moc"
