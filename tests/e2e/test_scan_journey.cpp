// A person's way into a food scan, in the real app on a real X display (Xvfb), with real
// key presses and clicks (xdotool), against the fake vision model: the Scan Food page,
// Ctrl+O, a photo typed into the file dialog, the scanning animation, the overview, a
// question (Ctrl+Tab through the tabs), the heart, which stores the scan as a favourite,
// then the favourite scans: the scan is there, and its heart removes it after a question.
//
// What the window shows is read from grabs of the screen.

#include "fakes/fake_gemini.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace pantrova::testing;

namespace {

constexpr int windowWidth = 1100;
constexpr int windowHeight = 760;

int distance(QRgb a, QRgb b) { return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)); }

// The share of an area's pixels close to `colour`.
double shareOf(const QImage &shot, const QRect &area, QRgb colour, int tolerance) {
  int count = 0, all = 0;
  for (int y = area.top(); y <= area.bottom(); y += 2)
    for (int x = area.left(); x <= area.right(); x += 2, ++all)
      count += distance(shot.pixel(x, y), colour) <= tolerance;
  return all ? double(count) / all : 0;
}

const QString overview = QStringLiteral("## A plate of Koshari\n\nRice, lentils and **pasta**: about 600 kcal.");
const QString inquiry = QStringLiteral("| Question | Answer |\n|---|---|\n| Gluten | Yes |\n| Vegan | Yes |");

} // namespace

class TestScanJourney : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  std::optional<FakeGemini> m_gemini;
  AppInX m_app{m_dir, windowWidth, windowHeight};

  bool startApp() {
    QProcessEnvironment env = m_app.environment();
    env.insert("PANTROVA_GEMINI_BASE_URL", m_gemini->baseUrl().toString());
    // The file dialog opens in the working folder.
    return m_app.start(env, m_dir.path());
  }
  void stopApp() { m_app.stop(); }
  bool xdotool(const QStringList &arguments) { return m_app.xdotool(arguments); }

  QImage grab() {
    const QImage shot = AppInX::grab();
    if (qEnvironmentVariableIsSet("PANTROVA_E2E_SHOTS"))
      shot.save(qEnvironmentVariable("PANTROVA_E2E_SHOTS") + QStringLiteral("/scan-%1.png").arg(++m_shots));
    return shot;
  }
  int m_shots = 0;

  // The request the fake received `i`-th, as text.
  QString requestBody(int i) const { return QString::fromUtf8(m_gemini->requests().at(i).body); }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    m_gemini.emplace();
    QVERIFY(m_gemini->start());
  }

  void cleanup() { stopApp(); }

  void pickScanAskAndSave() {
    // A photo under a name the vision model does not take as it is.
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(0xC8, 0x8A, 0x3E));
    const QString picked = m_dir.filePath("dinner.jpg");
    QVERIFY(photo.save(picked, "JPEG"));
    QFile pickedFile(picked);
    QVERIFY(pickedFile.open(QIODevice::ReadOnly));
    const QByteArray pickedBytes = pickedFile.readAll();
    pickedFile.close();

    // The overview takes a while: long enough to see the animation.
    FakeHttpServer::Response slow = FakeHttpServer::Response::json(FakeGemini::replyBodyWithAnswer(overview));
    slow.delayMs = 3000;
    m_gemini->setReply(slow);

    QVERIFY(startApp());
    // The Scan Food page, from the bottom bar.
    QVERIFY(m_app.clickAndSettle(windowWidth * 5 / 6, windowHeight - 40));

    // Ctrl+O; in the dialog, Ctrl+L for its path field, the photo's path, Enter. On a busy
    // machine the dialog can take seconds to show: keys typed before it would be lost.
    QVERIFY(m_app.keyAndSettle("ctrl+o"));
    QVERIFY2(m_app.keyAndSettle("ctrl+l"), "the dialog's path field");
    QVERIFY(xdotool({"key", "--clearmodifiers", "ctrl+a"}));
    QVERIFY(xdotool({"type", "--delay", "20", picked}));
    QVERIFY(xdotool({"key", "Return"}));

    // The scanning animation: black round the photo (the band rises from below: the top
    // corners are still dark), a band of light moving over it. The overview, slow on
    // purpose, ends it: both pictures are taken while the corners are dark.
    QTRY_COMPARE_WITH_TIMEOUT(m_gemini->requestCount(), 1, 10000);
    const auto scanning = [](const QImage &shot) {
      return shot.pixel(3, 3) == qRgb(0, 0, 0) && shot.pixel(windowWidth - 3, 3) == qRgb(0, 0, 0);
    };
    QImage first;
    QVERIFY2(waitFor([&] { return scanning(first = grab()); }), "black round the photo");
    QVERIFY2(waitFor([&] {
               const QImage now = grab();
               return scanning(now) && now != first;
             }),
             "the bands move");
    // The photo went out as a PNG converted from it; the .jpg is as it was.
    const QString body = requestBody(0);
    QVERIFY(body.contains("\"mimeType\":\"image/png\""));
    pickedFile.open(QIODevice::ReadOnly);
    QCOMPARE(pickedFile.readAll(), pickedBytes);
    pickedFile.close();

    // The overview: the photo's colour in the header, the light page under the tabs.
    m_gemini->setAnswer(inquiry);
    const auto overviewShown = [](const QImage &shot) {
      return shareOf(shot, QRect(300, 100, 500, 150), qRgb(0xC8, 0x8A, 0x3E), 40) > 0.9 &&
             distance(shot.pixel(5, 600), qRgb(0, 0, 0)) > 200;
    };
    QVERIFY2(waitFor([&] { return overviewShown(grab()); }), "the photo in the header, the answers on a light page");
    QVERIFY(m_app.waitForStill());
    QVERIFY2(overviewShown(grab()), "the overview stays");

    // Ctrl+Tab three times: each tab's page asks its question as it comes into view, the
    // last one the ingredient inquiry, each with the overview and its prompt.
    for (int i = 0; i < 3; ++i)
      QVERIFY2(m_app.keyAndSettle("ctrl+Tab"), "the next tab");
    QTRY_COMPARE_WITH_TIMEOUT(m_gemini->requestCount(), 4, 10000);
    // Tabs shown while the overview was still on its way are asked together once it is
    // there, so the three may reach the server in any order.
    const auto askedWith = [this](const char *prompt) {
      QStringList found;
      for (int k = 1; k < 4; ++k)
        if (requestBody(k).contains(QLatin1String(prompt)))
          found << requestBody(k);
      return found;
    };
    QCOMPARE(askedWith("Is this food considered Healthy?").size(), 1);
    QCOMPARE(askedWith("Please give me the following Nutrition Facts").size(), 1);
    const QStringList ingredients = askedWith("Does this food contain");
    QCOMPARE(ingredients.size(), 1);
    QVERIFY(ingredients.first().contains("A plate of Koshari"));
    // The answers are in and shown: nothing is asked again.
    QVERIFY(m_app.waitForStill());
    QCOMPARE(m_gemini->requestCount(), 4);

    // The heart at the bottom right: pink once saved, and the scan is in the box with its
    // answer and a copy of its picture.
    const QPoint heart(windowWidth - 16 - 28, windowHeight - 16 - 28);
    QVERIFY(shareOf(grab(), QRect(heart - QPoint(8, 8), heart + QPoint(8, 8)), qRgb(0xE9, 0x1E, 0x63), 60) < 0.05);
    QVERIFY(m_app.clickAndSettle(heart.x(), heart.y()));
    QVERIFY2(shareOf(grab(), QRect(heart - QPoint(8, 8), heart + QPoint(8, 8)), qRgb(0xE9, 0x1E, 0x63), 60) > 0.3,
             "a pink heart");
    // Stored with its answer, and a copy of its picture kept beside the box.
    const QString boxPath = m_dir.filePath("data-en/favorite_food_scanning_results.pbox");
    QVERIFY2(waitFor([&] {
               QFile box(boxPath);
               const QByteArray stored = box.open(QIODevice::ReadOnly) ? box.readAll() : QByteArray();
               return stored.contains("A plate of Koshari") && stored.contains("| Gluten | Yes |");
             }),
             "the scan stored with its answer");
    const QDir copies(m_dir.filePath("data-en/AI_Pantrova/favorite_food_scanning_images"));
    QTRY_COMPARE(copies.entryList({"*.png"}, QDir::Files).size(), 1);

    // Esc back to the Scan Food page; its heart button (above the camera) opens the
    // favourite scans, where the scan's card shows the photo (read from its copy).
    QVERIFY(m_app.keyAndSettle("Escape"));
    QVERIFY(m_app.clickAndSettle(windowWidth - 16 - 28, windowHeight - 80 - 16 - 28 - 76));
    QVERIFY2(waitFor([&] {
               return shareOf(grab(), QRect(304, 0, windowWidth - 304, windowHeight), qRgb(0xC8, 0x8A, 0x3E), 40) > 0.05;
             }),
             "the saved scan's card");

    // The card opens the favourite scan: its photo in the header, the stored overview, and
    // no new question for the tabs already answered.
    QVERIFY(m_app.clickAndSettle(150, 150));
    QVERIFY2(waitFor([&] { return shareOf(grab(), QRect(300, 100, 500, 150), qRgb(0xC8, 0x8A, 0x3E), 40) > 0.9; }),
             "the photo in the header");
    QCOMPARE(m_gemini->requestCount(), 4);
    QVERIFY(m_app.keyAndSettle("Escape"));

    // The card's pink heart asks first; "Remove" takes the card away.
    QVERIFY(m_app.clickAndSettle(497, 286));
    QVERIFY2(shareOf(grab(), QRect(15, 71, 200, 140), qRgb(0xC8, 0x8A, 0x3E), 40) < 0.05, "the card under the dialog's veil");
    QVERIFY(m_app.clickAndSettle(692, 488));
    QVERIFY2(shareOf(grab(), QRect(0, 60, windowWidth, windowHeight - 60), qRgb(0xC8, 0x8A, 0x3E), 40) < 0.01,
             "no card left");
    QTRY_COMPARE(copies.entryList({"*.png"}, QDir::Files).size(), 0);
    stopApp();
  }
};

int main(int argc, char *argv[]) { return runInX<TestScanJourney>(argc, argv, windowWidth, windowHeight); }

#include "test_scan_journey.moc"
