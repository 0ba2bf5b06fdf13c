// When the app's private temporary folder cannot be made, a picture that would have to be
// written there is refused with the generic message, and nothing is written in the shared
// temporary folder instead (where a name made from the picked file's could be taken over
// by anyone first). TMPDIR names a regular file, so no folder can be made under it, even
// for root. Its own process: the folder is made once per run, at its first use.
#include "core/di/service_locator.h"
#include "features/food_scanning/views/convert_image_to_png.h"
#include "features/food_scanning/views/image_intake.h"
#include "l10n/localization.h"

#include <QClipboard>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace pantrova;

class TestNoPrivateTempFolder : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QString m_blocker;

  QStringList everyFile() const {
    QStringList files;
    QDirIterator it(m_dir.path(), QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
      files << it.next();
    files.sort();
    return files;
  }

  // Runs one intake operation to its end.
  static void settle(AsyncState &outcome) { QTRY_VERIFY(!outcome.isLoading()); }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    m_blocker = m_dir.filePath(QStringLiteral("not-a-folder"));
    QFile blocker(m_blocker);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(m_dir.filePath(QStringLiteral("dish.bmp"))));
    QVERIFY(picture.save(m_dir.filePath(QStringLiteral("dish.png"))));
    qputenv("TMPDIR", m_blocker.toUtf8());
    QVERIFY(sl.holder<Localization>()->setLanguage(QStringLiteral("en")));
  }

  void noFolderAtAll() { QCOMPARE(convertedPicturesFolder(), QString()); }

  // Converted or pasted, the picture needs a copy: the outcome is the generic message (the
  // page shows it), and no file appears anywhere.
  void picturesThatNeedACopyFail() {
    const QStringList before = everyFile();
    ImageIntake intake;
    AsyncState outcome;
    intake.convertImageToPng(m_dir.filePath(QStringLiteral("dish.bmp")), &outcome);
    settle(outcome);
    QVERIFY(outcome.isFailed());
    QCOMPARE(outcome.errorText(), QStringLiteral("An unexpected error happened."));

    QImage pasted(4, 4, QImage::Format_RGB32);
    pasted.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(pasted);
    intake.takeFromClipboard(&outcome);
    settle(outcome);
    QVERIFY(outcome.isFailed());
    QCOMPARE(outcome.errorText(), QStringLiteral("An unexpected error happened."));

    QCOMPARE(everyFile(), before);
    QCOMPARE(QFileInfo(m_blocker).size(), 0);
  }

  // A picture sent as it is needs no folder, so it still gets through.
  void picturesSentAsTheyAreStillGo() {
    ImageIntake intake;
    AsyncState outcome;
    const QString png = m_dir.filePath(QStringLiteral("dish.png"));
    intake.convertImageToPng(png, &outcome);
    settle(outcome);
    QVERIFY(outcome.isDone());
    QCOMPARE(outcome.result().toString(), png);
  }
};

QTEST_MAIN(TestNoPrivateTempFolder)

#include "tst_no_private_temp_folder.moc"
