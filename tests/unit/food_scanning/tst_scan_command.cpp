// pantrova-cli scan, run as a process against the fake Gemini.

#include "core/di/service_locator.h"
#include "food_scanning_test_support.h"

#include <nlohmann/json.hpp>

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace pantrova::testing;

namespace {

using Json = nlohmann::ordered_json;

// The parts are told apart by position. Part 0 is the instruction and part 1 the picture, which
// has no text to read here. In a follow-up, part 2 is the overview's answer and part 3 the
// question.
QString partText(const FakeHttpServer::Request &request, int part) {
  const Json body = Json::parse(request.body.begin(), request.body.end());
  return QString::fromStdString(body["contents"][0]["parts"][part]["text"].get<std::string>());
}

} // namespace

// The tool is a separate process and sees nothing of this object. What a test wants it to know
// must go through its arguments, its environment or a file; what it did is read from its exit
// code, its two outputs and the requests the fake received. The tests expect 0 for success, 1 for
// a scan that failed and 2 for arguments that were refused.
class TestScanCommand : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  FakeGemini m_gemini;
  QString m_picture;
  // Counts the answers given so far. Several tests install their own handler and go on using this
  // counter, relying on init() to have set it to 0.
  int m_answered = 0;

  struct Run {
    // Stays outside the tool's own codes 0, 1 and 2, so a crash cannot look like an expected
    // failure.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
  };

  // The fake lives in this process, so the event loop must keep turning while the tool runs.
  Run run(const QStringList &arguments, const QString &probeHost = QStringLiteral("localhost")) {
    QProcess process;
    // Starts from this process's environment, so variables set here reach the tool as well; only
    // the probe host is replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PANTROVA_PROBE_HOST"), probeHost);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PANTROVA_CLI), QStringList{QStringLiteral("scan")} + arguments);
    // On a timeout the QTRY macro leaves its function with a plain "return", which would not
    // compile in a function that returns a Run. The lambda gives it a void function to leave. A
    // timeout is still recorded as a failure, but the code after the lambda goes on.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 60000); }();
    // exitCode() means something only after a normal exit, so a crash is reported as -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
  }

  // Each answer says which request it answers, so the output shows the order of asking.
  void answerInTurn() {
    m_answered = 0;
    m_gemini.setHandler([this](const FakeHttpServer::Request &) {
      // The counter goes up before it is used, so the first request gets "Answer 1.".
      return FakeHttpServer::Response::json(
          FakeGemini::replyBodyWithAnswer(QStringLiteral("Answer %1.").arg(++m_answered)));
    });
  }

private Q_SLOTS:
  void initTestCase() {
    isolateSettings(m_dir);
    QVERIFY(m_gemini.start());
    pointAt(m_gemini);
    m_picture = m_dir.filePath(QStringLiteral("dish.png"));
    QVERIFY(writeAll(m_picture, readAll(QStringLiteral(PANTROVA_SOURCE_DIR "/tests/data/food_scanning/dish.png"))));
  }

  void init() {
    // Drops the requests of the test or row before, so that at(0) and the counts concern this one
    // alone.
    m_gemini.clear();
    answerInTurn();
  }

  void markdownInOrder() {
    // The questions are given as 3 and then 1. The expected output keeps that order, so sorting
    // them by number would fail here.
    const Run result = run({m_picture, QStringLiteral("--question"), QStringLiteral("3"), QStringLiteral("--question"),
                            QStringLiteral("1"), QStringLiteral("--lang"), QStringLiteral("en")});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.err.isEmpty());
    // The exact text also fixes the spacing: one empty line between blocks, and a single newline
    // at the end.
    QCOMPARE(QString::fromUtf8(result.out), QStringLiteral("## Overview\n\nAnswer 1.\n\n"
                                                           "## How To Prepare It\n\nAnswer 2.\n\n"
                                                           "## Comprehensive Nutrition Analysis\n\nAnswer 3.\n"));
    QCOMPARE(m_gemini.requestCount(), 3);
    // The follow-up carries the overview's answer, so the overview has to be complete before the
    // first question can be sent.
    QCOMPARE(partText(m_gemini.requests().at(1), 2), QStringLiteral("Answer 1."));
    QVERIFY(partText(m_gemini.requests().at(1), 3).startsWith(QStringLiteral("How to prepare this food?")));
    QVERIFY(partText(m_gemini.requests().at(2), 3).startsWith(QStringLiteral("Please give me the following")));
  }

  void recordAsJson() {
    const Run result = run({QStringLiteral("--json"), m_picture, QStringLiteral("--question"), QStringLiteral("2")});
    QCOMPARE(result.exitCode, 0);
    // The ordered type keeps the keys as they were printed, so the comparison below checks their
    // order as well as their names.
    const Json record = Json::parse(result.out.toStdString());
    std::vector<std::string> keys;
    for (const auto &[key, value] : record.items())
      keys.push_back(key);
    QCOMPARE(keys, (std::vector<std::string>{"id", "dateTime", "imagePath", "resultOverview", "questionsResults"}));
    // The id must be a JSON string made of digits. A number would already throw at the conversion
    // to a string.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9]+$")).match(QString::fromStdString(record["id"])).hasMatch());
    const QString dateTime = QString::fromStdString(record["dateTime"]);
    // The fraction has three digits or six, such as ".678" or ".678901". The closing anchor allows
    // no time zone after it.
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?$)"))
                 .match(dateTime)
                 .hasMatch(),
             qPrintable(dateTime));
    QCOMPARE(QString::fromStdString(record["imagePath"]), m_picture);
    QCOMPARE(record["resultOverview"].get<std::string>(), std::string("Answer 1."));
    // One place for each of the four questions, by number, with null for those not asked. Question
    // 2 fills the third place, and its text is "Answer 2." because it was the second request.
    QCOMPARE(record["questionsResults"].dump(), std::string(R"([null,null,"Answer 2.",null])"));
  }

  // --verdict asks beside the overview, with --diet and --avoid standing in for the stored
  // settings; its JSON follows the overview, or is the record's "dietVerdict". A failed
  // verdict loses nothing printed, is said, and ends with 1.
  void verdict_data() {
    QTest::addColumn<bool>("asJson");
    QTest::addColumn<int>("verdictStatus");
    QTest::newRow("markdown") << false << 200;
    QTest::newRow("json") << true << 200;
    // The fake sends the same valid verdict with a 500, so it is the status, not the text, that
    // makes this row fail.
    QTest::newRow("failed") << false << 500;
  }
  void verdict() {
    QFETCH(bool, asJson);
    QFETCH(int, verdictStatus);
    const QString verdict = QStringLiteral(
        R"({"verdict":"does_not_fit","reasons":[{"item":"Ham","because":"pork","certain":true}]})");
    m_gemini.setHandler([this, verdict, verdictStatus](const FakeHttpServer::Request &request) {
      // A verdict request is known by this word in its body. It does not raise the counter, so the
      // overview is "Answer 1." and the follow-up "Answer 2." with or without a verdict in
      // between. The verdict comes wrapped in a Markdown code fence, which must be gone from the
      // output.
      if (request.body.contains("does_not_fit"))
        return FakeHttpServer::Response::json(
            FakeGemini::replyBodyWithAnswer(QStringLiteral("```json\n%1\n```").arg(verdict)), verdictStatus);
      return FakeHttpServer::Response::json(
          FakeGemini::replyBodyWithAnswer(QStringLiteral("Answer %1.").arg(++m_answered)));
    });
    // The values mix upper and lower case and have stray spaces. The request must hold them
    // tidied: "vegan,Gluten-Free" becomes "gluten-free, vegan", in another order than typed, and
    // "pork, Sesame " becomes "Pork, Sesame".
    QStringList arguments{m_picture, QStringLiteral("--verdict"), QStringLiteral("--diet"), QStringLiteral("vegan,Gluten-Free"),
                          QStringLiteral("--avoid"), QStringLiteral("pork, Sesame "), QStringLiteral("--lang"),
                          QStringLiteral("en"), QStringLiteral("--question"), QStringLiteral("0")};
    if (asJson)
      arguments << QStringLiteral("--json");
    const Run result = run(arguments);
    QCOMPARE(m_gemini.requestCount(), 3);
    // The second request is the verdict: it is sent after the overview's and before the
    // follow-up's.
    const QByteArray asked = m_gemini.requests().at(1).body;
    QVERIFY(asked.contains("Diet: gluten-free, vegan"));
    QVERIFY(asked.contains("Avoids: Pork, Sesame"));
    if (verdictStatus != 200) {
      QCOMPARE(result.exitCode, 1);
      // The overview and the follow-up are both printed in full; only the verdict's block is left
      // out, with no empty heading in its place.
      QCOMPARE(QString::fromUtf8(result.out), QStringLiteral("## Overview\n\nAnswer 1.\n\n## Nutritional Evaluation\n\nAnswer 2.\n"));
      QCOMPARE(result.err.trimmed(), QByteArray("Something went wrong, please try again later."));
      return;
    }
    QVERIFY2(result.exitCode == 0, result.err.constData());
    if (asJson) {
      const Json record = Json::parse(result.out.toStdString());
      // The verdict must be stored as an object. Stored as a string, it would be dumped in quotes
      // with its inner quotes escaped, and would not match.
      QCOMPARE(record["dietVerdict"].dump(), verdict.toStdString());
      return;
    }
    QCOMPARE(QString::fromUtf8(result.out), QStringLiteral("## Overview\n\nAnswer 1.\n\n%1\n\n"
                                                           "## Nutritional Evaluation\n\nAnswer 2.\n").arg(verdict));
  }

  void verdictRefusals_data() {
    QTest::addColumn<QStringList>("arguments");
    // These rows fail for different reasons: a name that is not a known diet, an option that needs
    // --verdict, and an option given twice. Several diets belong in one comma-separated value.
    QTest::newRow("unknown diet") << QStringList{"--verdict", "--diet", "keto"};
    QTest::newRow("avoid without verdict") << QStringList{"--avoid", "pork"};
    QTest::newRow("diet twice") << QStringList{"--verdict", "--diet", "vegan", "--diet", "vegetarian"};
  }
  void verdictRefusals() {
    QFETCH(QStringList, arguments);
    const Run result = run(QStringList{m_picture} + arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.err.contains("usage"));
    QCOMPARE(m_gemini.requestCount(), 0);
  }

  void arabic() {
    const Run result = run({QStringLiteral("--lang"), QStringLiteral("ar"), m_picture, QStringLiteral("--question"),
                            QStringLiteral("0")});
    QCOMPARE(result.exitCode, 0);
    // The headings follow the language of the command. The answers stay in English because the
    // fake gives the same text in either language.
    QCOMPARE(QString::fromUtf8(result.out), QStringLiteral("## نظرة عامة\n\nAnswer 1.\n\n## تقييم تغذوي\n\nAnswer 2.\n"));
    QVERIFY(partText(m_gemini.requests().at(0), 0).startsWith(QStringLiteral("تصرف كخبير تغذية")));
    QVERIFY(partText(m_gemini.requests().at(1), 3).startsWith(QStringLiteral("هل يعتبر هذا الطعام صحي؟")));
  }

  // Without --lang the language is the app's: the stored choice, else the system's (English
  // in the tests).
  void languageOfTheApp() {
    QCOMPARE(run({m_picture}).exitCode, 0);
    QVERIFY(partText(m_gemini.requests().at(0), 0).startsWith(QStringLiteral("Act as a nutritionist")));

    pantrova::storage::BoxStore &store = *pantrova::sl.holder<pantrova::storage::BoxStore>();
    store.setHomeDirectory(m_dir.path());
    auto settings = await(store.openBox(QStringLiteral("general_settings")));
    // Two values are written for one key, so the command must take the later one. Taking the first
    // it finds would give English and fail below.
    await(settings->put(QStringLiteral("languageCode"), QStringLiteral("en")));
    await(settings->put(QStringLiteral("languageCode"), QStringLiteral("ar")));
    // The app keeps its boxes open (and locked) while it runs; the command reads anyway.
    m_gemini.clear();
    // The box is still open in this process at this point; closing it earlier would no longer test
    // reading beside a running app.
    QCOMPARE(run({m_picture}).exitCode, 0);
    QVERIFY(partText(m_gemini.requests().at(0), 0).startsWith(QStringLiteral("تصرف كخبير تغذية")));
    // The stored choice outlives this test function. If it stayed, later runs without --lang would
    // be in Arabic.
    await(settings->deleteKey(QStringLiteral("languageCode")));
    await(store.closeAll());
  }

  void failures_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("probeHost");
    QTest::addColumn<FakeHttpServer::Response>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("requests");
    const auto ok = FakeHttpServer::Response::json(FakeGemini::replyBodyWithAnswer(QStringLiteral("fine")));
    const auto server = FakeHttpServer::Response::json("{}", 500);
    // A placeholder that failures() replaces with the path of the real picture. The rows with a
    // missing picture do not contain it and keep their path.
    const QString picture = QStringLiteral("@picture");
    QTest::newRow("missing picture") << QStringList{QStringLiteral("/no/such/dish.png"), QStringLiteral("--lang"), QStringLiteral("en")}
                                     << "localhost" << ok << "An unexpected error happened." << 0;
    QTest::newRow("missing picture, Arabic") << QStringList{QStringLiteral("/no/such/dish.png"), QStringLiteral("--lang"), QStringLiteral("ar")}
                                             << "localhost" << ok << "حدث خطأ غير متوقع." << 0;
    // Names under ".invalid" are reserved and do not resolve, so the probe fails even on a machine
    // with a working network. The fake could still be reached, so the count of 0 shows that the
    // probe comes first.
    QTest::newRow("offline") << QStringList{picture, QStringLiteral("--lang"), QStringLiteral("en")}
                             << "no-such-host.invalid" << ok << "You are currently offline" << 0;
    QTest::newRow("server error, Arabic") << QStringList{picture, QStringLiteral("--lang"), QStringLiteral("ar")}
                                          << "localhost" << server << "حدث خطأ ما ، الرجاء المحاولة في قت لاحق" << 1;
    // The reply has a good status but no candidates, so the request is counted and the failure
    // comes from reading the reply. Even with --json the message is plain text on the error
    // output.
    QTest::newRow("filtered")
        << QStringList{picture, QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--json")} << "localhost"
        << FakeHttpServer::Response::json(R"({"promptFeedback": {"blockReason": "SAFETY"}})")
        << "Sorry, there is no result for your search, the result has been filtered." << 1;
  }

  void failures() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, probeHost);
    QFETCH(FakeHttpServer::Response, reply);
    QFETCH(QString, message);
    QFETCH(int, requests);
    arguments.replaceInStrings(QStringLiteral("@picture"), m_picture);
    // The reply is captured by value because the fake keeps the handler after this function has
    // ended.
    m_gemini.setHandler([reply](const FakeHttpServer::Request &) { return reply; });
    const Run result = run(arguments, probeHost);
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    QCOMPARE(QString::fromUtf8(result.err), message + QLatin1Char('\n'));
    QCOMPARE(m_gemini.requestCount(), requests);
  }

  // A follow-up that fails after a good overview fails the command; nothing is printed.
  void followUpFailure() {
    m_gemini.setHandler([this](const FakeHttpServer::Request &) {
      // The first request, the overview, succeeds and each later one gets a 429.
      return ++m_answered == 1 ? FakeHttpServer::Response::json(FakeGemini::replyBodyWithAnswer(QStringLiteral("ok")))
                               : FakeHttpServer::Response::json("{}", 429);
    });
    const Run result = run({m_picture, QStringLiteral("--question"), QStringLiteral("1"), QStringLiteral("--lang"),
                            QStringLiteral("en")});
    QCOMPARE(result.exitCode, 1);
    // Without --stream the overview is held back until the follow-ups have succeeded. This differs
    // from a failed verdict, which leaves the other answers printed.
    QVERIFY(result.out.isEmpty());
    QCOMPARE(QString::fromUtf8(result.err), QStringLiteral("Something went wrong, please try again later.\n"));
  }

  // --stream: each answer's text goes out while the server still writes it; the whole
  // output is what the unstreamed command prints.
  void streamed() {
    m_gemini.setHandler([this](const FakeHttpServer::Request &request) {
      // A request to the unstreamed address gets a 400, so the command cannot pass by fetching
      // whole answers and printing them at the end.
      if (!request.path().endsWith(":streamGenerateContent"))
        return FakeHttpServer::Response::json("{}", 400);
      return FakeHttpServer::Response::stream(
          FakeGemini::streamEvents(QStringLiteral("Answer %1, in several words.").arg(++m_answered), 4));
    });
    // Each stream pauses partway until releaseStreams(), which gives the test a moment when the
    // first answer is surely unfinished.
    m_gemini.holdStreamsAfter(2);
    // Started here and not through run(), which returns only after the tool has ended, while this
    // test must read the output in between.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PANTROVA_PROBE_HOST"), QStringLiteral("localhost"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PANTROVA_CLI), {QStringLiteral("scan"), m_picture, QStringLiteral("--stream"),
                                                 QStringLiteral("--question"), QStringLiteral("3"),
                                                 QStringLiteral("--lang"), QStringLiteral("en")});
    QByteArray out;
    // The condition is evaluated again and again, and each read empties the pipe. Adding to "out"
    // keeps the earlier pieces, so the text is found even when it arrives split.
    QTRY_VERIFY_WITH_TIMEOUT((out += process.readAllStandardOutput()).contains("Answer 1"), 20000);
    QVERIFY2(!out.contains("several words."), out.constData());
    // Must come before the wait for the end: the tool cannot finish while its stream is held.
    m_gemini.releaseStreams();
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 60000);
    // Collects what was written after the last read in the loop above; without it the end of the
    // output would be missing.
    out += process.readAllStandardOutput();
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(out), QStringLiteral("## Overview\n\nAnswer 1, in several words.\n\n"
                                                    "## How To Prepare It\n\nAnswer 2, in several words.\n"));
    QCOMPARE(m_gemini.requestCount(), 2);

    // A stream cut off: the message, exit 1.
    m_gemini.setHandler([](const FakeHttpServer::Request &) {
      // Sends the first event of the answer and then ends the stream. Only the exit code and the
      // message are checked, since text that was already streamed cannot be taken back.
      return FakeHttpServer::Response::stream({FakeGemini::streamEvents(QStringLiteral("Half an answer"), 2).first()});
    });
    const Run cut = run({m_picture, QStringLiteral("--stream"), QStringLiteral("--lang"), QStringLiteral("en")});
    QCOMPARE(cut.exitCode, 1);
    QCOMPARE(QString::fromUtf8(cut.err), QStringLiteral("Something went wrong, please try again later.\n"));
  }

  void badArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    // The pictures named in these rows are not created. A missing picture ends with 1, so the
    // expected 2 shows that the arguments are judged before the file is opened.
    QTest::newRow("no picture") << QStringList{QStringLiteral("--json")};
    // The choices run from 0 to 3, so 4 is the first one out of range.
    QTest::newRow("choice 4") << QStringList{QStringLiteral("p.png"), QStringLiteral("--question"), QStringLiteral("4")};
    QTest::newRow("choice not a number") << QStringList{QStringLiteral("p.png"), QStringLiteral("--question"), QStringLiteral("one")};
    QTest::newRow("question without a choice") << QStringList{QStringLiteral("p.png"), QStringLiteral("--question")};
    QTest::newRow("unknown language") << QStringList{QStringLiteral("p.png"), QStringLiteral("--lang"), QStringLiteral("fr")};
    QTest::newRow("two pictures") << QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")};
    // Each option is accepted on its own; only the two together are refused.
    QTest::newRow("streamed JSON") << QStringList{QStringLiteral("p.png"), QStringLiteral("--json"), QStringLiteral("--stream")};
  }

  void badArguments() {
    QFETCH(QStringList, arguments);
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 2);
    // The usage text must come first on the error output, with nothing before it.
    QVERIFY(result.err.startsWith("usage: pantrova-cli scan PHOTO"));
    QCOMPARE(m_gemini.requestCount(), 0);
  }
};

QTEST_GUILESS_MAIN(TestScanCommand)
#include "tst_scan_command.moc"
