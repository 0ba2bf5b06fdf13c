// convertImageToPng: which picked pictures are scanned as they are, which are converted to a
// PNG in the app's temporary folder, and that the picked file is never changed. The pictures
// are made in the set-up by ImageMagick, in every format the file dialog offers; its build
// here writes no APNG, so that one is a PNG of the same tool with the animation chunks put
// in, as an APNG writer lays them out.
#include "features/food_scanning/views/convert_image_to_png.h"
#include "features/food_scanning/views/image_intake.h"

#include "storage/blocking_wait.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace pantrova;

namespace {

QByteArray digestOf(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// PNG's CRC-32 (the one zlib computes), bit by bit: a few bytes only.
quint32 crc32Of(const QByteArray &bytes) {
  quint32 crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc ^= quint8(byte);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

QByteArray chunk(const QByteArray &type, const QByteArray &data) {
  QByteArray out(4, '\0');
  qToBigEndian<quint32>(quint32(data.size()), out.data());
  const QByteArray body = type + data;
  out += body;
  QByteArray crc(4, '\0');
  qToBigEndian<quint32>(crc32Of(body), crc.data());
  return out + crc;
}

QByteArray be32(quint32 value) {
  QByteArray out(4, '\0');
  qToBigEndian<quint32>(value, out.data());
  return out;
}

// A one-frame APNG: the PNG's IHDR, then acTL and fcTL, then its image data.
QByteArray apngFrom(const QByteArray &png, int width, int height) {
  const qsizetype afterHeader = 8 + 4 + 4 + 13 + 4;
  QByteArray control = be32(1) + be32(0);
  QByteArray frame = be32(0) + be32(quint32(width)) + be32(quint32(height)) + be32(0) + be32(0);
  frame += QByteArray("\x00\x01\x00\x01\x00\x00", 6); // delay 1/1 s, dispose none, blend source
  return png.left(afterHeader) + chunk("acTL", control) + chunk("fcTL", frame) + png.mid(afterHeader);
}

} // namespace

class TestConvertImageToPng : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase();
  void offeredFormats_data();
  void offeredFormats();
  void extensionTest_data();
  void extensionTest();
  void unreadablePictures_data();
  void unreadablePictures();
  void offTheInterfaceThread();

private:
  QString picture(const QString &name) const { return m_pictures.filePath(name); }

  QTemporaryDir m_pictures;
  QTemporaryDir m_out;
};

void TestConvertImageToPng::initTestCase() {
  QStandardPaths::setTestModeEnabled(true);
  QVERIFY(m_pictures.isValid());
  const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
  QVERIFY2(!convert.isEmpty(), "ImageMagick's convert is needed to make the pictures");
  // 32 × 24, a gradient: a converted picture can be told from a blank one.
  for (const char *extension : {"jpg", "png", "bmp", "webp", "gif", "tif", "tiff", "JPG", "PNG"}) {
    QProcess tool;
    tool.start(convert, {QStringLiteral("-size"), QStringLiteral("32x24"), QStringLiteral("gradient:red-blue"),
                         picture(QStringLiteral("dish.") + QLatin1String(extension))});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
  }
  QFile png(picture(QStringLiteral("dish.png")));
  QVERIFY(png.open(QIODevice::ReadOnly));
  QFile apng(picture(QStringLiteral("dish.apng")));
  QVERIFY(apng.open(QIODevice::WriteOnly));
  apng.write(apngFrom(png.readAll(), 32, 24));
  apng.close();

  // Copies under other names of the same pictures.
  QVERIFY(QFile::copy(picture(QStringLiteral("dish.jpg")), picture(QStringLiteral("dish.jpeg"))));
  QVERIFY(QFile::copy(picture(QStringLiteral("dish.jpg")), picture(QStringLiteral("no-extension"))));
  QVERIFY(QFile::copy(picture(QStringLiteral("dish.jpg")), picture(QStringLiteral("dinner.at.home.jpg"))));
  QVERIFY(QFile::copy(picture(QStringLiteral("dish.bmp")), picture(QStringLiteral("bitmap.gif"))));

  QFile broken(picture(QStringLiteral("broken.jpg")));
  QVERIFY(broken.open(QIODevice::WriteOnly));
  broken.write(QByteArray("\xFF\xD8\xFF\xE0 not really a JPEG, cut short", 34));
  broken.close();
}

// Every format the dialog offers is read by its content and, unless it is a PNG already,
// written as one named after the picked file; the picked file stays as it was.
void TestConvertImageToPng::offeredFormats_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("expected"); // empty: the picked path itself
  QTest::newRow("jpg") << "dish.jpg" << "dish.png";
  QTest::newRow("png") << "dish.png" << "";
  QTest::newRow("bmp") << "dish.bmp" << "dish.png";
  QTest::newRow("webp") << "dish.webp" << "";
  QTest::newRow("gif") << "dish.gif" << "dish.png";
  QTest::newRow("tif") << "dish.tif" << "dish.png";
  QTest::newRow("tiff") << "dish.tiff" << "dish.png";
  QTest::newRow("apng") << "dish.apng" << "dish.png";
  QTest::newRow("JPG, upper case") << "dish.JPG" << "dish.png";
  QTest::newRow("PNG, upper case") << "dish.PNG" << "dish.png";
  QTest::newRow("only the last extension goes") << "dinner.at.home.jpg" << "dinner.at.home.png";
  QTest::newRow("no extension") << "no-extension" << "no-extension.png";
  QTest::newRow("named gif, a bitmap inside") << "bitmap.gif" << "bitmap.png";
}

void TestConvertImageToPng::offeredFormats() {
  QFETCH(QString, name);
  QFETCH(QString, expected);
  const QString folder = m_out.filePath(QString::fromLatin1(QTest::currentDataTag()));
  const QString picked = picture(name);
  const QByteArray before = digestOf(picked);
  const qint64 modified = QFileInfo(picked).lastModified().toMSecsSinceEpoch();

  const std::optional<QString> result = convertImageToPngNow(picked, folder);

  QVERIFY(result.has_value());
  if (expected.isEmpty()) {
    QCOMPARE(*result, picked);
    QVERIFY(!QDir(folder).exists());
  } else {
    QCOMPARE(*result, QDir(folder).filePath(expected));
    QImageReader reader(*result);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QCOMPARE(image.size(), QSize(32, 24));
    // The gradient runs from red at the top to blue at the bottom.
    QVERIFY(qRed(image.pixel(16, 0)) > 200 && qBlue(image.pixel(16, 0)) < 60);
    QVERIFY(qBlue(image.pixel(16, 23)) > 200 && qRed(image.pixel(16, 23)) < 60);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{expected});
  }
  QCOMPARE(digestOf(picked), before);
  QCOMPARE(QFileInfo(picked).lastModified().toMSecsSinceEpoch(), modified);
}

// The four accepted extensions, exactly as written, are scanned as they are without even
// reading the file; everything else is read.
void TestConvertImageToPng::extensionTest_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<bool>("keptAsItIs");
  QTest::newRow("jpeg") << "/nowhere/x.jpeg" << true;
  QTest::newRow("png") << "/nowhere/x.png" << true;
  QTest::newRow("webp") << "/nowhere/x.webp" << true;
  QTest::newRow("heic") << "/nowhere/x.heic" << true;
  QTest::newRow("JPEG") << "/nowhere/x.JPEG" << false;
  QTest::newRow("Png") << "/nowhere/x.Png" << false;
  QTest::newRow("jpg") << "/nowhere/x.jpg" << false;
  QTest::newRow("heif") << "/nowhere/x.heif" << false;
  QTest::newRow("png in a folder name only") << "/nowhere/x.png/photo" << false;
}

void TestConvertImageToPng::extensionTest() {
  QFETCH(QString, path);
  QFETCH(bool, keptAsItIs);
  const std::optional<QString> result = convertImageToPngNow(path, m_out.filePath(QStringLiteral("unused")));
  if (keptAsItIs) {
    QVERIFY(result.has_value());
    QCOMPARE(*result, path);
  } else {
    // Read, and missing.
    QVERIFY(!result.has_value());
  }
}

void TestConvertImageToPng::unreadablePictures_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("corrupt") << "broken.jpg";
  QTest::newRow("missing") << "gone.jpg";
  QTest::newRow("a folder") << "";
}

// Nothing comes back and nothing is written.
void TestConvertImageToPng::unreadablePictures() {
  QFETCH(QString, name);
  const QString folder = m_out.filePath(QStringLiteral("unreadable"));
  const QString path = name.isEmpty() ? m_pictures.path() : picture(name);
  QVERIFY(!convertImageToPngNow(path, folder).has_value());
  QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
}

// The screens' way: on a worker thread, into the app's own temporary folder, the outcome
// in an AsyncState; a picture that cannot be read fails it quietly.
void TestConvertImageToPng::offTheInterfaceThread() {
  ImageIntake intake;
  AsyncState outcome;
  intake.convertImageToPng(picture(QStringLiteral("dish.bmp")), &outcome);
  QVERIFY(outcome.isLoading());
  QTRY_VERIFY(!outcome.isLoading());
  QVERIFY(outcome.isDone());
  const QString converted = outcome.result().toString();
  QCOMPARE(converted, QDir(intake.temporaryFolder()).filePath(QStringLiteral("dish.png")));
  QVERIFY(converted.startsWith(QDir::tempPath()));
  QCOMPARE(QImage(converted).size(), QSize(32, 24));

  intake.convertImageToPng(picture(QStringLiteral("broken.jpg")), &outcome);
  QTRY_VERIFY(!outcome.isLoading());
  QVERIFY(outcome.isFailed());
  QCOMPARE(outcome.errorText(), QString());
}

QTEST_MAIN(TestConvertImageToPng)

#include "tst_convert_image_to_png.moc"
