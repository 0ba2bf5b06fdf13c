// What leaves the app for the desktop: only web, e-mail and telephone addresses reach the
// system's URL handler, our own files open by path, and the mail helper gets its arguments
// one by one, with no shell between.
#include "core/di/service_locator.h"
#include "core/platform/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pantrova;

class TestPlatform : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  static Platform *platform() { return sl.holder<Platform>(); }

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
  }

  void init() { platform()->setDryRun(true); }

  void schemes_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << "https://example.org/privacy" << true;
    QTest::newRow("http") << "http://example.org" << true;
    QTest::newRow("upper-case scheme") << "HTTPS://example.org/a" << true;
    QTest::newRow("mailto") << "mailto:chef@example.org" << true;
    QTest::newRow("mailto with only a body") << "mailto:?body=Hello" << true;
    QTest::newRow("tel") << "tel:+201001234567" << true;
    QTest::newRow("surrounding white space") << "  https://example.org  " << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("file, upper case") << "FILE:///etc/passwd" << false;
    QTest::newRow("file with a host") << "file://server/share/x.pdf" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << false;
    QTest::newRow("ftp") << "ftp://example.org/x" << false;
    QTest::newRow("smb") << "smb://server/share" << false;
    QTest::newRow("custom scheme") << "steam://run/1" << false;
    QTest::newRow("vbscript") << "vbscript:msgbox" << false;
    QTest::newRow("about") << "about:blank" << false;
    QTest::newRow("scheme-relative") << "//example.org/x" << false;
    QTest::newRow("a bare path") << "/etc/passwd" << false;
    QTest::newRow("relative") << "privacy.html" << false;
    QTest::newRow("no host") << "https://" << false;
    QTest::newRow("empty mailto") << "mailto:" << false;
    QTest::newRow("empty tel") << "tel:" << false;
    QTest::newRow("empty") << "" << false;
  }

  void schemes() {
    QFETCH(QString, url);
    QFETCH(bool, opens);
    const QString before = platform()->lastOpenedUrl();
    QCOMPARE(platform()->openUrl(url), opens);
    QCOMPARE(platform()->lastOpenedUrl(), opens ? QUrl(url.trimmed()).toString() : before);
  }

  // Our own files open by path: a report this run saved, and nothing else, not even an
  // existing file beside it; an address given as a path opens nothing.
  void localFiles() {
    const QString report = m_dir.filePath(QStringLiteral("food_report_1.pdf"));
    const QString stranger = m_dir.filePath(QStringLiteral("food_report_2.pdf"));
    for (const QString &path : {report, stranger}) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString before = platform()->lastOpenedUrl();
    QTest::ignoreMessage(QtWarningMsg, "Refused to open a file that is not a report saved in this run.");
    QVERIFY(!platform()->openFile(report));
    QCOMPARE(platform()->lastOpenedUrl(), before);

    platform()->rememberSavedReport(report);
    QVERIFY(platform()->openFile(report));
    const QString opened = QUrl::fromLocalFile(QFileInfo(report).canonicalFilePath()).toString();
    QCOMPARE(platform()->lastOpenedUrl(), opened);
    QVERIFY(platform()->showInFileManager(report));
    QCOMPARE(platform()->lastOpenedUrl(), QUrl::fromLocalFile(m_dir.path()).toString());

    const QString shown = platform()->lastOpenedUrl();
    for (const QString &notOurs : {stranger, m_dir.filePath(QStringLiteral("missing.pdf")), m_dir.path(),
                                    QStringLiteral("https://example.org/x.pdf"), QString()}) {
      QTest::ignoreMessage(QtWarningMsg, "Refused to open a file that is not a report saved in this run.");
      QVERIFY2(!platform()->openFile(notOurs), qPrintable(notOurs));
      QCOMPARE(platform()->lastOpenedUrl(), shown);
    }
    QVERIFY(!platform()->showInFileManager(QString()));
  }

  // The mail helper receives each argument exactly as given: quotes, $( ), ; and a text
  // that looks like an option reach it as plain text and run nothing.
  void mailHelperWithoutShell_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain") << "AI Pantrova App\nDownload it" << "food_report_1.pdf";
    QTest::newRow("command substitution") << "$(touch pwned) `touch pwned`" << "food_report_$(touch pwned).pdf";
    QTest::newRow("quotes and separators") << "it's \"fine\"; touch pwned && echo | touch pwned" << "a'b;c.pdf";
    QTest::newRow("looks like an option") << "--attach /etc/passwd" << "-rf.pdf";
  }

  void mailHelperWithoutShell() {
    QFETCH(QString, text);
    QFETCH(QString, fileName);
    // A stand-in helper on the search path that writes each argument it gets on a line of
    // its own (NUL-separated, so line breaks in the text survive).
    QTemporaryDir bin;
    const QString log = bin.filePath(QStringLiteral("arguments"));
    const QString helper = bin.filePath(QStringLiteral("xdg-email"));
    QFile script(helper);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$ARGUMENT_LOG.part\"\nmv \"$ARGUMENT_LOG.part\" \"$ARGUMENT_LOG\"\n");
    script.close();
    QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    qputenv("ARGUMENT_LOG", QFile::encodeName(log));

    QTemporaryDir work;
    const QString attachment = work.filePath(fileName);
    QFile file(attachment);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    platform()->setDryRun(false);
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(work.path());
    const bool sent = platform()->sendByEmail(text, attachment);
    QDir::setCurrent(cwd);
    qputenv("PATH", path);
    QVERIFY(sent);
    QTRY_VERIFY(QFile::exists(log));

    QFile written(log);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QList<QByteArray> received = written.readAll().split('\0');
    received.removeLast(); // after the last NUL
    const QStringList expected{QStringLiteral("--attach"), QFileInfo(attachment).absoluteFilePath(),
                               QStringLiteral("--body"), text};
    QCOMPARE(received.size(), expected.size());
    for (qsizetype k = 0; k < expected.size(); ++k)
      QCOMPARE(QString::fromUtf8(received.at(k)), expected.at(k));
    QCOMPARE(platform()->lastHandOffArguments(), expected);
    QVERIFY(!QFile::exists(work.filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(bin.filePath(QStringLiteral("pwned"))));
  }

  // Without a file to attach, the text goes as the body of a mailto: address.
  void mailWithoutAttachment() {
    QVERIFY(platform()->sendByEmail(QStringLiteral("Hi & bye")));
    const QUrl sent(platform()->lastOpenedUrl());
    QCOMPARE(sent.scheme(), QStringLiteral("mailto"));
    QVERIFY(Platform::isOpenableUrl(sent));
  }
};

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
