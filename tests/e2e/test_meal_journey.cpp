// A person's way through the meal screens, in the real app on a real X display (Xvfb),
// with real key presses and clicks (xdotool), against the fake recipe service: Ctrl+F, a
// dish, Enter, its page, the heart, the favourites tab. Then the app starts again with the
// services gone and opens the saved recipe, right to left.
//
// What the window shows is read from grabs of the screen. (Pictures over the network are
// covered by tst_picture_cache: the app asks Wikipedia's picture hosts over HTTPS, which the
// fakes do not speak.)

#include "fakes/fake_gemini.h"
#include "fakes/fake_wikipedia.h"
#include "x_session.h"

#include <QBuffer>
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
// The permanent drawer beside the pages at this width.
constexpr int drawerWidth = 304;

// The meal card's title box: white text on translucent black over the picture.
bool isTitleBox(QRgb pixel) {
  return qRed(pixel) < 150 && qGreen(pixel) < 150 && qBlue(pixel) < 150 && qAbs(qRed(pixel) - qBlue(pixel)) < 30;
}

int distance(QRgb a, QRgb b) { return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)); }

} // namespace

class TestMealJourney : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  std::optional<FakeGemini> m_gemini;
  std::optional<FakeWikipedia> m_english;
  std::optional<FakeWikipedia> m_arabic;
  std::optional<FakeHttpServer> m_pictures;

  AppInX m_app{m_dir, windowWidth, windowHeight};

  // Pointing at the fakes; once they are gone, nothing answers there.
  bool startApp() {
    QProcessEnvironment env = m_app.environment();
    if (m_gemini)
      env.insert("PANTROVA_GEMINI_BASE_URL", m_gemini->baseUrl().toString());
    if (m_english)
      env.insert("PANTROVA_WIKIPEDIA_EN_URL", m_english->baseUrl().toString());
    if (m_arabic)
      env.insert("PANTROVA_WIKIPEDIA_AR_URL", m_arabic->baseUrl().toString());
    return m_app.start(env);
  }
  void stopApp() { m_app.stop(); }
  bool xdotool(const QStringList &arguments) { return m_app.xdotool(arguments); }
  bool click(int x, int y) { return m_app.click(x, y); }
  bool clickAndSettle(int x, int y) { return m_app.clickAndSettle(x, y); }
  static QImage grab() { return AppInX::grab(); }

  // The share of a part of the screen that looks like a card's title box.
  double titleBoxIn(const QRect &area) {
    const QImage shot = grab();
    int count = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
      for (int x = area.left(); x <= area.right(); x += 2, ++all)
        count += isTitleBox(shot.pixel(x, y));
    return all ? double(count) / all : 0;
  }

  bool waitForCard(const QRect &titleArea, int timeoutMs = 10000) {
    return waitFor([&] { return titleBoxIn(titleArea) > 0.5; }, timeoutMs);
  }

  // Whether the floating heart is at the bottom left and not at the bottom right: its
  // disc differs from the page at the left, and the same spot at the right has not its
  // colour.
  static bool heartAtLeft(const QImage &shot) {
    const QRgb disc = shot.pixel(44 - 18, windowHeight - 44);
    return distance(disc, shot.pixel(44 - 18, windowHeight - 100)) > 30 &&
           distance(disc, shot.pixel(windowWidth - 44 + 18, windowHeight - 44)) > 30;
  }

  // The parts of the window the test looks at: the first card under the search page's bar
  // or under the tabs page's header (its picture, and its title box at the bottom start).
  static QPoint firstCardPicture(int top) { return QPoint(drawerWidth + (windowWidth - drawerWidth) / 2, top + 15 + 90); }
  static QRect firstCardTitle(int top, bool fromRight) {
    const int width = 200;
    const int x = fromRight ? windowWidth - 15 - 40 - width : drawerWidth + 15 + 40;
    return QRect(x, top + 15 + 250 - 12, width, 6);
  }
  static QPoint favoritesTab() { return QPoint(drawerWidth + (windowWidth - drawerWidth) * 3 / 4, 135 - 23); }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    m_gemini.emplace();
    m_english.emplace();
    m_arabic.emplace();
    m_pictures.emplace();
    QVERIFY(m_gemini->start() && m_english->start() && m_arabic->start() && m_pictures->start());
    m_gemini->setAnswer(QString::fromUtf8(FakeGemini::fixture("meals/answer_koshari.md")));
    const QByteArray page = FakeWikipedia::pageWithThumbnail("//127.0.0.1:" + QByteArray::number(m_pictures->port()) + "/koshari.png");
    m_english->setDefaultPage(FakeHttpServer::Response::html(page));
    m_arabic->setDefaultPage(FakeHttpServer::Response::html(page));
  }

  void cleanup() { stopApp(); }

  void searchOpenSaveAndFindIt() {
    QVERIFY(startApp());
    // No favourite yet.
    QVERIFY(clickAndSettle(favoritesTab().x(), favoritesTab().y()));
    QVERIFY(titleBoxIn(firstCardTitle(135, false)) < 0.1);

    // Ctrl+F, a dish with spaces around it, Enter.
    QVERIFY(m_app.keyAndSettle("ctrl+f"));
    QVERIFY(xdotool({"type", "--delay", "40", "  Koshari "}));
    QVERIFY(xdotool({"key", "Return"}));
    QTRY_COMPARE_WITH_TIMEOUT(m_gemini->requestCount(), 1, 10000);
    QVERIFY(m_gemini->requests().first().body.contains("{\"text\":\"Koshari\"}"));
    // The Arabic recipe's card, laid out right to left: its title box at the right.
    QVERIFY2(waitForCard(firstCardTitle(72, true)), "the result card");

    // Its page, and its heart at the bottom left (an Arabic recipe ends on the left).
    const QPoint card = firstCardPicture(72);
    QVERIFY(clickAndSettle(card.x(), card.y()));
    const QImage detail = grab();
    if (qEnvironmentVariableIsSet("PANTROVA_E2E_SHOTS"))
      detail.save(qEnvironmentVariable("PANTROVA_E2E_SHOTS") + "/detail.png");
    QVERIFY2(heartAtLeft(detail), "the heart at the left");
    QVERIFY2(clickAndSettle(44, windowHeight - 44), "the heart fills");

    // Back, to the Meals page, its FAVORITES tab: the saved recipe is there.
    QVERIFY(m_app.keyAndSettle("Escape"));
    if (qEnvironmentVariableIsSet("PANTROVA_E2E_SHOTS"))
      grab().save(qEnvironmentVariable("PANTROVA_E2E_SHOTS") + "/after-esc.png");
    QVERIFY(clickAndSettle(windowWidth / 6, windowHeight - 40));
    if (qEnvironmentVariableIsSet("PANTROVA_E2E_SHOTS"))
      grab().save(qEnvironmentVariable("PANTROVA_E2E_SHOTS") + "/after-meals.png");
    QVERIFY(click(favoritesTab().x(), favoritesTab().y()));
    const bool shown = waitForCard(firstCardTitle(135, false));
    if (qEnvironmentVariableIsSet("PANTROVA_E2E_SHOTS"))
      grab().save(qEnvironmentVariable("PANTROVA_E2E_SHOTS") + "/favorites.png");
    QVERIFY2(shown, "the favourite");
    stopApp();

    QFile box(m_dir.filePath("data-en/favorite_meals.pbox"));
    QVERIFY(box.open(QIODevice::ReadOnly));
    QVERIFY(box.readAll().contains(QStringLiteral("كشري مصري").toUtf8()));
  }

  // The services are gone; the saved recipe still opens, right to left.
  void favouriteOpensOffline() {
    m_gemini.reset();
    m_english.reset();
    m_arabic.reset();
    m_pictures.reset();
    QVERIFY(startApp());
    QVERIFY(click(favoritesTab().x(), favoritesTab().y()));
    QVERIFY2(waitForCard(firstCardTitle(135, false)), "the favourite");
    const QPoint favorite = firstCardPicture(135);
    QVERIFY(clickAndSettle(favorite.x(), favorite.y()));
    const QImage detail = grab();
    QVERIFY2(heartAtLeft(detail), "the heart at the left");
    stopApp();
  }
};

int main(int argc, char *argv[]) { return runInX<TestMealJourney>(argc, argv, windowWidth, windowHeight); }

#include "test_meal_journey.moc"
