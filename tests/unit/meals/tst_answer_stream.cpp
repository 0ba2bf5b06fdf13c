// Streamed answers from both providers (the fake Gemini and the fake OpenAI-compatible
// server): the event reader against every cut of the stream into network pieces, the whole
// text against the unstreamed answer, what each kind of bad stream becomes, the two time
// limits, and the request that is aborted when its screen goes.

#include "core/di/service_locator.h"
#include "core/error/error_exceptions_with_message.h"
#include "core/error/exceptions_without_message.h"
#include "core/network/event_stream.h"
#include "core/network/http_client.h"
#include "features/food_scanning/data/services/food_scanning_service.h"
#include "fakes/fake_openai.h"
#include "l10n/localization.h"
#include "meals_test_support.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace pantrova;
using namespace pantrova::testing;

namespace {

// Drives the food scanning service against two local fake servers and compares the final text, the
// partial texts and the shown error message with what the scripted stream should give. Each row
// names a provider: useProvider() puts it in the environment, streamed() makes the request, and
// outcome() turns either ending into one string. The fakes, the environment and the language are
// shared by all tests, so init() resets the fakes and the time limits before each row. It leaves
// the provider alone, so a test that makes a request must choose one first.
const QString picture = QStringLiteral(PANTROVA_SOURCE_DIR "/tests/data/food_scanning/dish.png");

// Markdown in both scripts, an emoji (a surrogate pair) and a line break in one event.
const QString answer = QStringLiteral("## كشري Koshari 🍲\n\nRice, lentils and **pasta**.\n\n- 700 kcal\n- بروتين 20 غ");

// Adds no separators, so each event must bring its own closing blank line.
QByteArray joined(const QList<QByteArray> &events) {
  QByteArray all;
  for (const QByteArray &event : events)
    all += event;
  return all;
}

} // namespace

class TestAnswerStream : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  FakeGemini m_gemini;
  FakeOpenAi m_openAi;

  // The choice travels through the environment, so it must be made before the request starts.
  void useProvider(const QString &provider) { qputenv("PANTROVA_AI_PROVIDER", provider.toUtf8()); }
  // The cast gives both arms of the conditional a common type, as the two fakes do not convert to
  // each other. Any name but "openai" means Gemini.
  FakeHttpServer &server(const QString &provider) {
    return provider == QLatin1String("openai") ? static_cast<FakeHttpServer &>(m_openAi) : m_gemini;
  }
  // The response need not be a stream: the rows with a 429, a 500 or a dropped connection come
  // through here too.
  void setStream(const QString &provider, const FakeHttpServer::Response &stream) {
    if (provider == QLatin1String("openai"))
      m_openAi.setStream(stream);
    else
      m_gemini.setStream(stream);
  }

  // The streamed answer, and every text onText was given on the way.
  QCoro::Task<QString> streamed(QStringList *seen = nullptr, QObject *owner = nullptr) {
    AnswerStream stream;
    // Holds the caller's raw pointer, so the list must outlive the task. Callers here await the
    // task at once, which ensures it.
    stream.onText = [seen](const QString &text) {
      if (seen)
        seen->append(text);
    };
    stream.owner = owner;
    // The temporary service stays alive in the coroutine frame until the whole co_await expression
    // is done.
    co_return co_await FoodScanningGeminiProVisionImpl().getResult(picture, std::nullopt, std::nullopt, stream);
  }

  // The message the person is shown, or "answer: " and the answer.
  QString outcome() {
    // An exception of the task comes out of await() here, and catching every type lets the message
    // mapper decide. The prefix keeps an answer from ever passing for an error message in a
    // comparison.
    try {
      return QStringLiteral("answer: ") + await(streamed());
    } catch (...) {
      return remoteErrorMessageFor(std::current_exception()).message();
    }
  }

private Q_SLOTS:
  void initTestCase() {
    isolateSettings(m_dir);
    QVERIFY(m_gemini.start());
    QVERIFY(m_openAi.start());
    // The addresses are asked for only after both servers have started.
    pointAt(m_gemini);
    qputenv("PANTROVA_OPENAI_BASE_URL", m_openAi.apiBaseUrl().toString().toUtf8());
    qputenv("PANTROVA_OPENAI_VISION_MODEL", "llava:7b");
    // ErrorTexts follows the current language, so the expected messages of later tests rest on
    // this choice.
    sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
  }

  void init() {
    for (FakeHttpServer *fake : {static_cast<FakeHttpServer *>(&m_gemini), static_cast<FakeHttpServer *>(&m_openAi)}) {
      fake->clear();
      // Lifts a hold left by a test that stopped early, and the one ownerGoneAbortsTheRequest()
      // never lifts itself.
      fake->releaseStreams();
    }
    m_gemini.setAnswer(answer);
    // An empty response removes the stream scripted by an earlier row, so the fake again cuts the
    // answer set above into the given number of events.
    m_gemini.setStream({});
    m_gemini.setStreamEventCount(4);
    m_openAi.setAnswer(answer);
    m_openAi.setStream({});
    m_openAi.setStreamEventCount(4);
    // Done before each test rather than after twoTimeLimits(), so its short limits are gone even
    // when it fails halfway.
    qunsetenv("PANTROVA_TRANSFER_TIMEOUT");
    qunsetenv("PANTROVA_FIRST_BYTE_TIMEOUT");
  }

  void readerSurvivesAnyCut_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<QByteArray>>("events");
    // The expected payload is cut out of the fake's own event: mid(6) drops "data: " and
    // chopped(4) drops the two closing CRLF pairs.
    QTest::newRow("Gemini's events, CRLF") << joined(FakeGemini::streamEvents(QStringLiteral("ab"), 2))
                                           << QList<QByteArray>{
                                                  FakeGemini::streamEvents(QStringLiteral("ab"), 2).at(0).mid(6).chopped(4),
                                                  FakeGemini::streamEvents(QStringLiteral("ab"), 2).at(1).mid(6).chopped(4)};
    QTest::newRow("LF, and the done mark") << QByteArray("data: {\"a\":1}\n\ndata: [DONE]\n\n")
                                          << QList<QByteArray>{"{\"a\":1}", "[DONE]"};
    QTest::newRow("CR alone") << QByteArray("data: x\r\rdata: y\r\r") << QList<QByteArray>{"x", "y"};
    // Three blocks give one event, because a block without a data line yields nothing. The comment
    // after "data: x" neither ends that event nor adds to it.
    QTest::newRow("comments and other fields")
        << QByteArray(": ping\n\nevent: message\nid: 7\nretry: 10\ndata: x\n: inside\n\n:\n\n")
        << QList<QByteArray>{"x"};
    // Data lines are joined with a line feed, and one space after the colon is removed. The second
    // line has two spaces, so one stays in front of "a".
    QTest::newRow("several data lines") << QByteArray("data: {\r\ndata:  \"a\": 1\r\ndata: }\r\n\r\n")
                                        << QList<QByteArray>{"{\n \"a\": 1\n}"};
    // A bare "data" is a field with an empty value, and an empty value still makes an event. Only
    // the first colon splits the line, hence "x:y".
    QTest::newRow("no space, empty data, a colon in the value")
        << QByteArray("data:x:y\n\ndata\n\ndata:\n\n") << QList<QByteArray>{"x:y", "", ""};
    // The literal is split after \xBF because the "da" of "data" would otherwise be read as more
    // hex digits.
    QTest::newRow("byte-order mark, Arabic text") << QByteArray("\xEF\xBB\xBF" "data: كشري\n\n")
                                                  << QList<QByteArray>{QByteArray("كشري")};
    // One line break ends the line but not the event. Without a blank line "y" stays pending and
    // is not delivered.
    QTest::newRow("the last event cut off") << QByteArray("data: x\n\ndata: y\n") << QList<QByteArray>{"x"};
  }

  // The same events whether the stream comes whole, cut once at any byte, or byte by byte.
  void readerSurvivesAnyCut() {
    QFETCH(QByteArray, stream);
    QFETCH(QList<QByteArray>, events);
    // Both ends are included, so one of the two pieces is empty at cut 0 and at the full size. In
    // between, the cut also falls inside CRLF pairs, the byte-order mark and multi-byte letters.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
      EventStreamReader reader;
      QList<QByteArray> got = reader.feed(QByteArrayView(stream).first(cut));
      got += reader.feed(QByteArrayView(stream).sliced(cut));
      QVERIFY2(got == events, qPrintable(QStringLiteral("cut at %1").arg(cut)));
    }
    // Needs a fresh reader, since a reader carries an unfinished line over from one feed to the
    // next.
    EventStreamReader reader;
    QList<QByteArray> got;
    for (const char byte : stream)
      got += reader.feed(QByteArrayView(&byte, 1));
    QCOMPARE(got, events);
  }

  void wholeAnswerAsUnstreamed_data() {
    QTest::addColumn<QString>("provider");
    QTest::addColumn<int>("events");
    QTest::newRow("Gemini, 1 event") << "gemini" << 1;
    // 200 is more than the answer has characters, so this asks for the finest cutting.
    QTest::newRow("Gemini, 200 events") << "gemini" << 200;
    QTest::newRow("OpenAI-compatible, 1 event") << "openai" << 1;
    QTest::newRow("OpenAI-compatible, 200 events") << "openai" << 200;
  }

  // The answer grows event by event and ends as the very text of the unstreamed reply; the
  // request says it wants a stream in the provider's own way.
  void wholeAnswerAsUnstreamed() {
    QFETCH(QString, provider);
    QFETCH(int, events);
    useProvider(provider);
    m_gemini.setStreamEventCount(events);
    m_openAi.setStreamEventCount(events);
    // Must run before the streamed request: the comparisons below take first() as the unstreamed
    // request and last() as the streamed one.
    const QString unstreamed = await(FoodScanningGeminiProVisionImpl().getResult(picture));
    QCOMPARE(unstreamed, answer);
    QStringList seen;
    QCOMPARE(await(streamed(&seen)), unstreamed);
    QVERIFY(!seen.isEmpty());
    // Each text is the whole answer so far, not just the new piece. The size check also rules out
    // a call that brings nothing new.
    for (qsizetype k = 1; k < seen.size(); ++k)
      QVERIFY(seen.at(k).startsWith(seen.at(k - 1)) && seen.at(k).size() > seen.at(k - 1).size());
    QCOMPARE(seen.last(), answer);

    const FakeHttpServer::Request &request = server(provider).requests().last();
    if (provider == QLatin1String("gemini")) {
      QCOMPARE(request.target, QByteArray("/v1beta/models/gemini-flash-latest:streamGenerateContent?alt=sse"));
      // The same body as the unstreamed request.
      QCOMPARE(request.body, server(provider).requests().first().body);
    } else {
      // Needed beside the comparison below: if neither body asked for a stream, replace() would
      // change nothing and the two would still be equal.
      QVERIFY(request.body.contains("\"stream\":true"));
      QCOMPARE(request.body, QByteArray(server(provider).requests().first().body).replace("\"stream\":false", "\"stream\":true"));
    }
  }

  void badStreams_data() {
    QTest::addColumn<QString>("provider");
    QTest::addColumn<FakeHttpServer::Response>("stream");
    QTest::addColumn<QString>("shown");
    using Response = FakeHttpServer::Response;
    // Cut in three so that rows can leave out, shorten or replace single events.
    const QList<QByteArray> gemini = FakeGemini::streamEvents(answer, 3);
    const QList<QByteArray> openAi = FakeOpenAi::streamEvents(answer, 3);
    const QByteArray geminiError = FakeGemini::event(R"({"error":{"code":500,"message":"Internal error","status":"INTERNAL"}})");
    // The expected messages are fixed while the rows are built, in the English chosen by
    // initTestCase().
    const QString server = ErrorTexts::server();

    QTest::newRow("Gemini: an error event after some text") << "gemini" << Response::stream({gemini.at(0), geminiError}) << server;
    // Two of three events bring text but no finish, and such a partial answer must not pass for a
    // whole one.
    QTest::newRow("Gemini: ends without a finish") << "gemini" << Response::stream(gemini.mid(0, 2)) << server;
    // Ten bytes are the four of the closing line breaks and six of the JSON. The event never
    // completes, so this counts as a missing finish and not as bad JSON.
    QTest::newRow("Gemini: closed in the middle of the last event")
        << "gemini" << Response::stream({gemini.at(0), gemini.at(1), gemini.at(2).chopped(10)}) << server;
    QTest::newRow("Gemini: 429 with an error body")
        << "gemini" << Response::json(FakeGemini::fixture(QStringLiteral("real/gemini-json/fb-vertexai-error-429-quota-exceeded.json")), 429)
        << server;
    // Content without parts and an event without candidates are both passed over. The finish
    // reason then ends an answer that has no text.
    QTest::newRow("Gemini: events without text, then a finish")
        << "gemini"
        << Response::stream({FakeGemini::event(R"({"candidates":[{"content":{"role":"model"},"index":0}]})"),
                             FakeGemini::event(R"({"usageMetadata":{"totalTokenCount":3}})"),
                             FakeGemini::event(R"({"candidates":[{"finishReason":"SAFETY","index":0}]})")})
        << ErrorTexts::filtered();
    QTest::newRow("Gemini: a refused prompt")
        << "gemini" << Response::stream({FakeGemini::event(R"({"promptFeedback":{"blockReason":"SAFETY"}})")})
        << ErrorTexts::filtered();
    // Here the event is complete, so it does reach the JSON parser and fails there.
    QTest::newRow("Gemini: an event that is no JSON") << "gemini" << Response::stream({"data: {oops\n\n"})
                                                      << ErrorTexts::unexpected();
    QTest::newRow("Gemini: connection dropped") << "gemini" << Response::drop() << ErrorTexts::unexpected();

    QTest::newRow("OpenAI-compatible: an error event")
        << "openai" << Response::stream({openAi.at(0), openAi.at(1), "data: {\"error\":{\"message\":\"model crashed\"}}\n\n"})
        << server;
    QTest::newRow("OpenAI-compatible: no finish, no done mark") << "openai" << Response::stream(openAi.mid(0, 3)) << server;
    QTest::newRow("OpenAI-compatible: closed in the middle of an event")
        << "openai" << Response::stream({openAi.at(0), openAi.at(1), openAi.at(2).left(20)}) << server;
    // The fixture gives only the body; the status sent is the 500 passed here, whatever the file
    // name says.
    QTest::newRow("OpenAI-compatible: 500 with an error body")
        << "openai" << Response::json(FakeOpenAi::fixture(QStringLiteral("error_400_model_not_found.json")), 500) << server;
    // The same first event without the done mark is a server error in messagesInArabic(). The mark
    // turns it into a finished answer without text.
    QTest::newRow("OpenAI-compatible: no text, then done")
        << "openai" << Response::stream({openAi.first(), "data: [DONE]\n\n"}) << ErrorTexts::filtered();
  }

  void badStreams() {
    QFETCH(QString, provider);
    QFETCH(FakeHttpServer::Response, stream);
    QFETCH(QString, shown);
    useProvider(provider);
    setStream(provider, stream);
    QCOMPARE(outcome(), shown);
  }

  // Arabic text for the same failures: the words are chosen when the failure arrives.
  void messagesInArabic() {
    useProvider(QStringLiteral("openai"));
    m_openAi.setStream(FakeHttpServer::Response::stream({FakeOpenAi::streamEvents(answer, 2).first()}));
    sl.holder<Localization>()->setLanguage(QStringLiteral("ar"));
    const QString shown = outcome();
    // Read while Arabic is still set, to match the language in which the failure arrived.
    const QString expected = ErrorTexts::server();
    // Restored before the checks, because a failing check returns at once and would leave Arabic
    // set for the tests that follow.
    sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
    QCOMPARE(shown, expected);
    // Now the English text, so this shows that the message really was translated.
    QVERIFY(shown != ErrorTexts::server());
  }

  // A local model may take long to begin, far longer than a pause between two events may be.
  void twoTimeLimits() {
    useProvider(QStringLiteral("openai"));
    qputenv("PANTROVA_TRANSFER_TIMEOUT", "1");
    qputenv("PANTROVA_FIRST_BYTE_TIMEOUT", "3");
    m_openAi.holdStreamsAfter(0);
    // 1600 ms is past the 1 s transfer limit but within the 3 s first-byte limit. An answer
    // therefore proves that the wait for the first byte is not held to the transfer limit.
    QTimer::singleShot(1600, &m_openAi, [this] { m_openAi.releaseStreams(); });
    QCOMPARE(outcome(), QStringLiteral("answer: ") + answer);

    // Silent after the first event: the transfer limit.
    m_openAi.clear();
    m_openAi.holdStreamsAfter(1);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(outcome(), ErrorTexts::unexpected());
    // The lower bound leaves 100 ms of slack below the 1 s limit. The upper one stays under 3 s,
    // so the first-byte limit cannot be what ended the request.
    QVERIFY2(clock.elapsed() >= 900 && clock.elapsed() < 2900, qPrintable(QString::number(clock.elapsed())));
    m_openAi.releaseStreams();

    // Nothing at all: the first-byte limit.
    qputenv("PANTROVA_FIRST_BYTE_TIMEOUT", "1");
    qputenv("PANTROVA_TRANSFER_TIMEOUT", "30");
    m_openAi.setStream(FakeHttpServer::Response::stall());
    // The plain reply stalls as well, so neither kind of request gets an answer.
    m_openAi.setReply(FakeHttpServer::Response::stall());
    clock.restart();
    QCOMPARE(outcome(), ErrorTexts::unexpected());
    // With the transfer limit at 30 s, an end within 5 s can only come from the first-byte limit.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
  }

  // The owner goes while the answer streams: the server sees the connection close.
  void ownerGoneAbortsTheRequest_data() {
    QTest::addColumn<QString>("provider");
    QTest::newRow("Gemini") << "gemini";
    QTest::newRow("OpenAI-compatible") << "openai";
  }

  void ownerGoneAbortsTheRequest() {
    QFETCH(QString, provider);
    useProvider(provider);
    FakeHttpServer &fake = server(provider);
    // Stopping after two pieces keeps the answer from finishing before the owner is gone.
    fake.holdStreamsAfter(2);
    auto owner = std::make_unique<QObject>();
    QStringList seen;
    QObject *watched = owner.get();
    // Left once the first words are there.
    QTimer poll;
    // Waits for both sides: the server has sent two pieces and the client has passed on some text.
    // The timer fires while await() below runs the event loop.
    connect(&poll, &QTimer::timeout, this, [&] {
      if (owner && fake.piecesSent() >= 2 && !seen.isEmpty())
        owner.reset();
    });
    poll.start(10);
    bool transportFailed = false;
    // Only a TransportError counts as the expected abort; another exception leaves the test
    // function and fails it.
    try {
      await(streamed(&seen, watched));
    } catch (const TransportError &) {
      transportFailed = true;
    }
    QVERIFY(transportFailed);
    // Shows that the request failed after the poll had destroyed the owner, not for some earlier
    // reason.
    QVERIFY(!owner);
    // The server notices the closed connection in its own turn of the event loop, so this has to
    // be waited for.
    QTRY_COMPARE(fake.streamsCut(), 1);
    QVERIFY(!seen.isEmpty() && seen.last() != answer);
  }
};

QTEST_GUILESS_MAIN(TestAnswerStream)
#include "tst_answer_stream.moc"
