// pantrova-cli recipe, run as a process against the fake Gemini and the fake Wikipedia.

#include "meals_test_support.h"

#include <nlohmann/json.hpp>

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace pantrova::testing;

class TestRecipeCommand : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  FakeGemini m_gemini;
  FakeWikipedia m_english;
  FakeWikipedia m_arabic;

  struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
  };

  // The fakes live in this process, so the event loop must keep turning while the tool runs.
  Run run(const QStringList &arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PANTROVA_PROBE_HOST"), QStringLiteral("localhost"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PANTROVA_CLI), QStringList{QStringLiteral("recipe")} + arguments);
    [&] { QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 60000); }();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
  }

private Q_SLOTS:
  void initTestCase() {
    isolateSettings(m_dir);
    QVERIFY(m_gemini.start() && m_english.start() && m_arabic.start());
    pointAt(m_gemini);
    pointAt(m_english, m_arabic);
  }

  void recipeAsJson() {
    m_gemini.setAnswer(QString::fromUtf8(FakeGemini::fixture(QStringLiteral("meals/answer_koshari.md"))));
    m_english.setPage("Koshari", FakeHttpServer::Response::html(FakeWikipedia::pageWithThumbnail("//k/120px-k.jpg")));
    const Run result = run({QStringLiteral("--lang"), QStringLiteral("ar"), QStringLiteral("كشري")});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.err.isEmpty());

    const auto meal = nlohmann::ordered_json::parse(result.out.toStdString());
    std::vector<std::string> keys;
    for (const auto &[key, value] : meal.items())
      keys.push_back(key);
    QCOMPARE(keys, (std::vector<std::string>{"id", "categories", "language", "name", "imageUrl", "ingredients",
                                             "instructions", "durationInMinutes", "complexity", "affordability",
                                             "isGlutenFree", "isLactoseFree", "isVegan", "isVegetarian",
                                             "timeOfSavingToFavorites"}));
    QCOMPARE(meal["name"].get<std::string>(), std::string("كشري مصري"));
    QCOMPARE(meal["imageUrl"].get<std::string>(), std::string("https://k/1024px-k.jpg"));
    QCOMPARE(meal["durationInMinutes"].get<int>(), 60);
    QCOMPARE(meal["ingredients"].size(), std::size_t(3));
    QCOMPARE(meal["ingredients"][1]["quantity"].get<std::string>(), std::string("1 كوب"));
    QCOMPARE(meal["ingredients"][1]["imageUrl"].get<std::string>(), std::string("https:null"));
    // ISO 8601 with microseconds and the offset.
    const QString saved = QString::fromStdString(meal["timeOfSavingToFavorites"].get<std::string>());
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}[+-]\d\d:\d\d$)"))
                 .match(saved)
                 .hasMatch(),
             qPrintable(saved));
    QCOMPARE(m_gemini.requests().last().body, FakeGemini::fixture(QStringLiteral("meals/gemini_request_koshari.json"))
                                                  .replace(" كشري بالعدس  ", "كشري"));
  }

  void failures_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<FakeHttpServer::Response>("reply");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const auto filtered = FakeHttpServer::Response::json(R"({"promptFeedback": {"blockReason": "SAFETY"}})");
    QTest::newRow("filtered, in Arabic") << QStringList{QStringLiteral("--lang"), QStringLiteral("ar"), QStringLiteral("x")}
                                         << filtered << 1 << QStringLiteral("عذرًا، لا توجد نتائج لبحثك، تم تصفية النتيجة.");
    QTest::newRow("server error, in English")
        << QStringList{QStringLiteral("x")} << FakeHttpServer::Response::json("{}", 500) << 1
        << QStringLiteral("Something went wrong, please try again later.");
    QTest::newRow("no dish") << QStringList{QStringLiteral("--lang"), QStringLiteral("en")} << filtered << 2 << QString();
    QTest::newRow("unknown language") << QStringList{QStringLiteral("--lang"), QStringLiteral("fr"), QStringLiteral("x")}
                                      << filtered << 2 << QString();
  }

  void failures() {
    QFETCH(QStringList, arguments);
    QFETCH(FakeHttpServer::Response, reply);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    m_gemini.setReply(reply);
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY(result.out.isEmpty());
    if (!message.isEmpty())
      QCOMPARE(QString::fromUtf8(result.err).trimmed(), message);
  }
};

QTEST_GUILESS_MAIN(TestRecipeCommand)
#include "tst_recipe_command.moc"
