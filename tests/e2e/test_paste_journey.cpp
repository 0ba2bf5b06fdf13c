// Keys reach only the page in sight, in the real app on a real X display, in English and in
// Arabic: the search page is visited (Ctrl+F, its field takes the keyboard), then Scan Food
// (Ctrl+3), where Ctrl+V is pressed while another program (xclip) holds the clipboard.
// Text there never lands in the search field passed on the way (a dish typed there later
// goes out alone); a picture there is scanned (the fake vision model gets it). The window
// also carries the app's icon for the desktop.

#include "fakes/fake_gemini.h"
#include "x_session.h"

#include <nlohmann/json.hpp>

using namespace pantrova::testing;

namespace {

constexpr int windowWidth = 1100;
constexpr int windowHeight = 760;

// The dish a recipe request asks for: the text of its last message.
QString dishAsked(const QByteArray &body) {
  const auto json = nlohmann::json::parse(body.toStdString(), nullptr, false);
  if (json.is_discarded() || !json.contains("contents"))
    return {};
  const auto &parts = json["contents"].back()["parts"];
  return parts.empty() || !parts[0].contains("text") ? QString()
                                                      : QString::fromStdString(parts[0]["text"].get<std::string>());
}

} // namespace

class TestPasteJourney : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  FakeGemini m_gemini;
  QProcess m_clipboard;

  // Another program owns the clipboard, offering `bytes` as `type`, until the next owner
  // takes over.
  bool putOnClipboard(const QProcessEnvironment &env, const QByteArray &bytes, const QString &type) {
    stopClipboard();
    m_clipboard.setProcessEnvironment(env);
    m_clipboard.start("xclip", {"-quiet", "-selection", "clipboard", "-t", type, "-i"});
    if (!m_clipboard.waitForStarted())
      return false;
    m_clipboard.write(bytes);
    m_clipboard.closeWriteChannel();
    // Owned once X reports the type among the clipboard's targets.
    return waitFor([&] {
      QProcess targets;
      targets.setProcessEnvironment(env);
      targets.start("xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"});
      return targets.waitForFinished(5000) && targets.readAllStandardOutput().contains(type.toLatin1());
    });
  }

  void stopClipboard() {
    if (m_clipboard.state() == QProcess::NotRunning)
      return;
    m_clipboard.kill();
    m_clipboard.waitForFinished();
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(m_gemini.start());
  }

  void cleanup() { stopClipboard(); }

  // The icon is set only after the first frame; the desktop still gets every size of it.
  void windowCarriesTheAppIcon() {
    AppInX app(m_dir, windowWidth, windowHeight);
    const QProcessEnvironment env = app.environment();
    QVERIFY(app.start(env));
    QString icons;
    const bool complete = waitFor([&] {
      QProcess search;
      search.setProcessEnvironment(env);
      search.start("xdotool", {"search", "--onlyvisible", "--name", "AI Pantrova"});
      if (!search.waitForFinished(10000))
        return false;
      const QString window = QString::fromLatin1(search.readAllStandardOutput()).split('\n').first().trimmed();
      QProcess property;
      property.setProcessEnvironment(env);
      property.start("xprop", {"-id", window, "_NET_WM_ICON"});
      if (!property.waitForFinished(10000))
        return false;
      icons = QString::fromLatin1(property.readAllStandardOutput());
      return icons.contains("Icon (16 x 16)") && icons.contains("Icon (128 x 128)");
    });
    QVERIFY2(complete, qPrintable(icons.left(200)));
  }

  void pasteOnScanFood_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("Arabic") << QStringLiteral("ar");
  }

  void pasteOnScanFood() {
    QFETCH(QString, language);
    m_gemini.clear();
    m_gemini.setAnswer(QStringLiteral("## A plate of Koshari\n\nRice, lentils and pasta."));
    AppInX app(m_dir, windowWidth, windowHeight);
    QProcessEnvironment env = app.environment(language);
    env.insert("PANTROVA_GEMINI_BASE_URL", m_gemini.baseUrl().toString());
    env.insert("PANTROVA_GEMINI_API_KEY", "test-key");
    QVERIFY(app.start(env));

    // Text on the clipboard; the search page (its field takes the keyboard), then Scan
    // Food; Ctrl+V there.
    QVERIFY(putOnClipboard(env, "koshari from the clipboard", QStringLiteral("UTF8_STRING")));
    QVERIFY2(app.keyAndSettle("ctrl+f"), "the search page");
    QVERIFY2(app.keyAndSettle("ctrl+3"), "the Scan Food page");
    QVERIFY(app.key("ctrl+v"));

    // A picture on the clipboard, pasted on Scan Food, is scanned: the model gets a PNG.
    QFile picture(QStringLiteral(PANTROVA_SOURCE_DIR "/tests/data/food_scanning/dish.png"));
    QVERIFY(picture.open(QIODevice::ReadOnly));
    QVERIFY(putOnClipboard(env, picture.readAll(), QStringLiteral("image/png")));
    QVERIFY(app.key("ctrl+v"));
    QTRY_COMPARE_WITH_TIMEOUT(m_gemini.requestCount(), 1, 15000);
    QVERIFY(QString::fromUtf8(m_gemini.requests().at(0).body).contains("\"mimeType\":\"image/png\""));

    // Back on the search page, a dish typed in its field goes out alone: the text pasted
    // on Scan Food never reached it.
    QVERIFY2(app.keyAndSettle("ctrl+f"), "the search page again");
    QVERIFY(app.type(QStringLiteral("lentil soup")));
    QVERIFY(app.key("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(m_gemini.requestCount(), 2, 15000);
    QCOMPARE(dishAsked(m_gemini.requests().at(1).body), QStringLiteral("lentil soup"));
  }
};

int main(int argc, char *argv[]) { return runInX<TestPasteJourney>(argc, argv, windowWidth, windowHeight); }

#include "test_paste_journey.moc"
