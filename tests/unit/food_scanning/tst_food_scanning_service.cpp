// The vision service and its view model against a fake Gemini: the request bytes in both
// languages, what every kind of reply becomes, the connectivity check, and the downscaled
// copy sent for a picture too large for the provider.

#include "core/di/service_locator.h"
#include "core/error/exceptions_without_message.h"
#include "features/food_scanning/data/services/food_scanning_service.h"
#include "features/food_scanning/viewmodels/food_scanning_viewmodel.h"
#include "features/food_scanning/views/providers/food_scan_questions.h"
#include "features/meals/data/models/json_access.h"
#include "core/network/http_client.h"
#include "food_scanning_test_support.h"
#include "l10n/localization.h"

#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>

using namespace pantrova;
using namespace pantrova::testing;

namespace {

using Json = nlohmann::ordered_json;

QString data(const QString &name) { return QStringLiteral(PANTROVA_SOURCE_DIR "/tests/data/food_scanning/") + name; }

QString fixtureText(const QString &path) { return QString::fromUtf8(FakeGemini::fixture(path)); }

// Bytes that are not JSON throw here rather than giving an empty value, so a malformed request
// body cannot pass a later check. The ordered type keeps the keys as they stood in the request.
Json parsed(const QByteArray &body) { return Json::parse(body.begin(), body.end()); }

// What the reply turns into: the answer, or the name of the failure.
QString outcome(FoodScanningService &service, const QString &picture) {
  // There is no catch-all: an exception of another type escapes and fails the test instead of
  // being given a wrong name. JsonTypeError (valid JSON of the wrong shape) and the parser's own
  // exception have separate names because replies_data expects them apart: "[]" gives the first,
  // an HTML page the second.
  try {
    // The prefix keeps an answer apart from a failure, even if the answer's text were
    // "ServerException".
    return QStringLiteral("answer: ") + await(service.getResult(picture));
  } catch (const ServerException &) {
    return QStringLiteral("ServerException");
  } catch (const FilterException &) {
    return QStringLiteral("FilterException");
  } catch (const JsonTypeError &) {
    return QStringLiteral("JsonTypeError");
  } catch (const nlohmann::json::exception &) {
    return QStringLiteral("json::exception");
  } catch (const TransportError &) {
    return QStringLiteral("TransportError");
  } catch (const FileReadError &) {
    return QStringLiteral("FileReadError");
  }
}

// Random pixels do not compress, so the file's size follows its pixel count.
QByteArray noisePng(int width, int height) {
  QImage image(width, height, QImage::Format_RGB888);
  // A fixed seed gives the same pixels at each run, so the file's size does not vary and the size
  // check in pictureSizeLimit stays stable.
  QRandomGenerator random(42);
  for (int y = 0; y < height; ++y) {
    // QImage aligns its scan lines to 32 bits, so a row can be filled in whole words with nothing
    // left over: 2400 pixels of 3 bytes are 7200 bytes, or 1800 words.
    auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
    for (int k = 0; k < image.bytesPerLine() / 4; ++k)
      line[k] = random.generate();
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG", 100); // stored, not compressed: quick to write
  return bytes;
}

} // namespace

// Qt Test calls a "_data" slot first and then the slot of the same name once for each row. Tests
// that go through m_viewModel include the connectivity check; those that make their own service
// skip it. All of them share one fake server, one network switch, the process environment and the
// current language, so init() puts these back before each test.
class TestFoodScanningService : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  FakeGemini m_gemini;
  // The view model holds the same object, so changing "online" here changes what it sees. This
  // member must stay above m_viewModel: members are initialised in the order they are declared,
  // and the view model's initialiser reads this pointer.
  std::shared_ptr<SwitchedNetworkInfo> m_network = std::make_shared<SwitchedNetworkInfo>();
  FoodScanningViewModelImpl m_viewModel{std::make_shared<FoodScanningGeminiProVisionImpl>(), m_network};

private Q_SLOTS:
  void initTestCase() {
    isolateSettings(m_dir);
    // A failure here stops the whole suite, since Qt Test runs no test function after a failed
    // initTestCase.
    QVERIFY(m_gemini.start());
    pointAt(m_gemini);
  }

  void init() {
    // Runs before each data row too. Without it requests().first() would be the request of an
    // earlier row, and the request counts would add up.
    m_gemini.clear();
    m_gemini.setAnswer(QStringLiteral("An answer."));
    m_network->online = true;
    sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
    // visionModelSetting and stalledRequestTimesOut set these variables and leave them set. If
    // they stayed, later tests would ask for another model or give up too early.
    qunsetenv("PANTROVA_VISION_MODEL");
    qunsetenv("PANTROVA_TRANSFER_TIMEOUT");
  }

  void requestOnTheWire_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("choice"); // -1: the overview
    QTest::addColumn<QString>("overview");
    QTest::addColumn<QString>("golden");
    QTest::newRow("overview, English") << "en" << -1 << QString() << "gemini_request_overview_en.json";
    QTest::newRow("overview, Arabic") << "ar" << -1 << QString() << "gemini_request_overview_ar.json";
    // The choice is an index into foodScanPrompts(language). The overview is the text of an
    // earlier answer, which the follow-up sends along with the picture.
    QTest::newRow("follow-up, English")
        << "en" << 1 << fixtureText(QStringLiteral("synthetic/en-nutrition-facts-mixed.md"))
        << "gemini_request_details_en.json";
    QTest::newRow("follow-up, Arabic") << "ar" << 2 << fixtureText(QStringLiteral("synthetic/ar-overview-koshari.md"))
                                       << "gemini_request_details_ar.json";
  }

  void requestOnTheWire() {
    QFETCH(QString, language);
    QFETCH(int, choice);
    QFETCH(QString, overview);
    QFETCH(QString, golden);
    sl.holder<Localization>()->setLanguage(language);
    const QString picture = data(QStringLiteral("dish.png"));
    // A negative choice asks for the overview and ignores the "overview" column; 0 and above picks
    // the question in the row's language, the same language the instruction is in.
    const QString answer = choice < 0
                               ? await(m_viewModel.foodOverview(picture))
                               : await(m_viewModel.foodMoreDetails(picture, overview, foodScanPrompts(language).at(choice)));
    QCOMPARE(answer, QStringLiteral("An answer."));
    QCOMPARE(m_gemini.requestCount(), 1);
    const FakeHttpServer::Request &request = m_gemini.requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    // The key goes in its header; the address has no query that a proxy could log.
    QCOMPARE(request.target, QByteArray("/v1beta/models/gemini-flash-latest:generateContent"));
    QCOMPARE(request.header("x-goog-api-key"), QByteArray("test-key"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    // The comparison is byte for byte, so key order, spacing and escapes count as well as the
    // values. A change to a prompt, to the order of the parts or to dish.png needs new golden
    // files.
    QCOMPARE(request.body, readAll(data(golden)));
  }

  void visionModelSetting() {
    qputenv("PANTROVA_VISION_MODEL", "gemini-2.5-flash");
    await(m_viewModel.foodOverview(data(QStringLiteral("dish.png"))));
    // The setting replaces just the model's name in the path; the API version before it and the
    // method after it stay.
    QCOMPARE(m_gemini.requests().first().target,
             QByteArray("/v1beta/models/gemini-2.5-flash:generateContent"));
  }

  // The MIME type is "image/" and whatever follows the last dot, as it is.
  void mimeType_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("mimeType");
    QTest::newRow("webp") << "meal.webp" << "image/webp";
    QTest::newRow("jpeg, case kept") << "meal.JPEG" << "image/JPEG";
    QTest::newRow("two dots") << "meal.v2.heic" << "image/heic";
    QTest::newRow("no dot: the whole path") << "meal" << "image/meal";
  }

  void mimeType() {
    QFETCH(QString, fileName);
    QFETCH(QString, mimeType);
    // A relative path, so the path holds no dot but the file name's.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    QVERIFY(writeAll(fileName, "picture bytes"));
    await(m_viewModel.foodOverview(fileName));
    // The working directory belongs to the whole process. It is put back before the comparisons
    // because a failed QCOMPARE leaves the function at once.
    QDir::setCurrent(previous);
    const Json body = parsed(m_gemini.requests().first().body);
    QCOMPARE(QString::fromStdString(body["contents"][0]["parts"][1]["inlineData"]["mimeType"].get<std::string>()),
             mimeType);
    // The file holds plain text, not a picture, and is still sent unchanged: the type comes from
    // the name alone, and the content is not checked.
    QCOMPARE(body["contents"][0]["parts"][1]["inlineData"]["data"].get<std::string>(), std::string("cGljdHVyZSBieXRlcw=="));
    // mid(6) drops the six characters of "image/", which leaves what the helper must return, such
    // as "JPEG" with its case kept.
    QCOMPARE(getImageFormatOrExtention(fileName), mimeType.mid(6));
  }

  void replies_data() {
    QTest::addColumn<FakeHttpServer::Response>("reply");
    QTest::addColumn<QString>("outcome");
    // Reads a recorded reply from the fixture directory. The status is given separately, and is
    // 200 unless the row names another.
    auto fixture = [](const char *name, int status = 200) {
      return FakeHttpServer::Response::json(FakeGemini::fixture(QStringLiteral("real/gemini-json/") + QLatin1String(name)),
                                            status);
    };
    QTest::newRow("answer (real reply)") << fixture("fb-googleai-success-short-bold.json")
                                         << "answer: Google's headquarters, also known as the Googleplex, is located in **Mountain View, "
                                            "California**.\n";
    QTest::newRow("no candidates (real reply)") << fixture("cookbook-rest-prompt-blocked-safety.json") << "FilterException";
    QTest::newRow("no candidates, blocked with message (real reply)")
        << fixture("fb-vertexai-prompt-blocked-safety-with-message.json") << "FilterException";
    // A null is treated like a missing key and counts as filtered. An empty list, further down, is
    // not: it ends as a JsonTypeError.
    QTest::newRow("candidates null") << FakeHttpServer::Response::json(R"({"candidates": null})") << "FilterException";
    // The status is judged before the body, so even a complete answer is refused when it comes
    // with a 400.
    QTest::newRow("400 with an answer in the body")
        << FakeHttpServer::Response::json(FakeGemini::replyBodyWithAnswer(QStringLiteral("x")), 400) << "ServerException";
    QTest::newRow("400 image rejected (real reply)") << fixture("js-error-400-image-rejected.json", 400) << "ServerException";
    QTest::newRow("429 quota (real reply)") << fixture("fb-vertexai-error-429-quota-exceeded.json", 429)
                                            << "ServerException";
    QTest::newRow("first candidate without content (real reply)") << fixture("fb-vertexai-finish-safety-no-content.json")
                                                                  << "JsonTypeError";
    QTest::newRow("recitation, no content (real reply)") << fixture("js-finish-recitation-no-content.json")
                                                         << "JsonTypeError";
    QTest::newRow("empty candidates (real reply)") << fixture("fb-googleai-only-prompt-feedback-empty-candidates.json")
                                                   << "JsonTypeError";
    QTest::newRow("content without parts (real reply)") << fixture("js-empty-content-object.json") << "JsonTypeError";
    QTest::newRow("text not a string")
        << FakeHttpServer::Response::json(R"({"candidates": [{"content": {"parts": [{"text": 5}]}}]})") << "JsonTypeError";
    // This parses, but a list has no "candidates" to look up, so it is an error of shape. The HTML
    // page in the next row already fails in the parser.
    QTest::newRow("reply is a list") << FakeHttpServer::Response::json("[]") << "JsonTypeError";
    QTest::newRow("reply is not JSON") << FakeHttpServer::Response::html("<html></html>") << "json::exception";
    QTest::newRow("connection dropped") << FakeHttpServer::Response::drop() << "TransportError";
  }

  void replies() {
    QFETCH(FakeHttpServer::Response, reply);
    QFETCH(QString, outcome);
    m_gemini.setReply(reply);
    FoodScanningGeminiProVisionImpl service;
    // The "::" is needed because the local variable "outcome" hides the function of that name.
    QCOMPARE(::outcome(service, data(QStringLiteral("dish.png"))), outcome);
  }

  void stalledRequestTimesOut() {
    qputenv("PANTROVA_TRANSFER_TIMEOUT", "1");
    // The fake takes the request and does not finish a reply, so only the shortened limit ends the
    // call. A timeout then has the same name as a dropped connection.
    m_gemini.setReply(FakeHttpServer::Response::stall());
    FoodScanningGeminiProVisionImpl service;
    QCOMPARE(outcome(service, data(QStringLiteral("dish.png"))), QStringLiteral("TransportError"));
  }

  void unreadablePictureSendsNothing() {
    FoodScanningGeminiProVisionImpl service;
    QCOMPARE(outcome(service, m_dir.filePath(QStringLiteral("missing.png"))), QStringLiteral("FileReadError"));
    // A directory exists but cannot be read as a file; it must end like a missing file, not as an
    // empty picture.
    QCOMPARE(outcome(service, m_dir.path()), QStringLiteral("FileReadError"));
    QCOMPARE(m_gemini.requestCount(), 0);
  }

  void offlineSendsNothing() {
    // The fake server is still running and would answer, so the zero count at the end shows that
    // the check stopped the calls, not a failed connection.
    m_network->online = false;
    const QString picture = data(QStringLiteral("dish.png"));
    QVERIFY_THROWS_EXCEPTION(OfflineException, await(m_viewModel.foodOverview(picture)));
    QVERIFY_THROWS_EXCEPTION(OfflineException,
                             await(m_viewModel.foodMoreDetails(picture, QStringLiteral("o"), QStringLiteral("q"))));
    // Offline comes first, even before a picture that cannot be read.
    QVERIFY_THROWS_EXCEPTION(OfflineException, await(m_viewModel.foodOverview(m_dir.filePath("missing.png"))));
    QCOMPARE(m_gemini.requestCount(), 0);
  }

  // The language is read at each call.
  void instructionFollowsTheLanguage() {
    const QString picture = data(QStringLiteral("dish.png"));
    sl.holder<Localization>()->setLanguage(QStringLiteral("ar"));
    // Both calls use the same view model, with the language switched in between. An instruction
    // stored when the object was made would come out the same twice.
    await(m_viewModel.foodOverview(picture));
    sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
    await(m_viewModel.foodOverview(picture));
    const auto instruction = [&](int k) {
      return QString::fromStdString(
          parsed(m_gemini.requests().at(k).body)["contents"][0]["parts"][0]["text"].get<std::string>());
    };
    QVERIFY(instruction(0).startsWith(QStringLiteral("تصرف كخبير تغذية")));
    // The two texts end differently, in Arabic with a newline after the question and in English
    // with two. These line ends are part of what is sent.
    QVERIFY(instruction(0).endsWith(QStringLiteral("فيه؟\n")));
    QVERIFY(instruction(1).startsWith(QStringLiteral("Act as a nutritionist")));
    QVERIFY(instruction(1).endsWith(QStringLiteral("in it?\n\n")));
  }

  // The provider refuses requests over its limit. A picture that fits goes byte for byte;
  // one just too large goes as a smaller picture of the same format that fits.
  void pictureSizeLimit_data() {
    QTest::addColumn<qint64>("beyondLargest"); // picture bytes beyond the largest that fits
    // Base64 turns each started group of 3 bytes into 4 characters. If 300 bytes are the most that
    // fit, they make 400 characters; 299 bytes make 400 too, but 301 make 404. So this row gives a
    // request as long as the next one.
    QTest::newRow("just under") << qint64(-1);
    QTest::newRow("the largest that fits") << qint64(0);
    QTest::newRow("just over") << qint64(1);
  }

  void pictureSizeLimit() {
    QFETCH(qint64, beyondLargest);
    const QString path = m_dir.filePath(QStringLiteral("large.png"));
    const QString instruction = FoodScanningGeminiProVisionImpl::instruction();
    // The request around a picture of n bytes is the frame plus 4 * ceil(n / 3).
    const qint64 frame = FoodScanningGeminiProVisionImpl::requestBody(instruction, path, {}, {}, {}).size();
    const qint64 limit = FoodScanningGeminiProVisionImpl::maxRequestBytes;
    // The integer division drops an incomplete group. With room for 1003 characters, 1003 / 4 is
    // 250 groups, so 750 bytes fit and take 1000 characters.
    const qint64 pictureBytes = (limit - frame) / 4 * 3 + beyondLargest;
    // Adding 2 before dividing rounds up to whole groups: 751 bytes give 753 / 3 = 251 groups, or
    // 1004 characters, just over the 1003 of the example.
    const qint64 requestBytes = frame + (pictureBytes + 2) / 3 * 4;
    // Confirms that the row really lies at the edge. The part after the colon is one condition:
    // the request fits, and fewer than 8 bytes of the limit are unused.
    QVERIFY(beyondLargest > 0 ? requestBytes > limit : requestBytes <= limit && requestBytes > limit - 8);
    // A noise picture a little smaller than that, padded after its end (decoders stop at
    // the end marker).
    QByteArray picture = noisePng(2400, 2000);
    // The padding below needs a positive length. A noise picture that was already larger could not
    // be brought to the exact size.
    QVERIFY2(picture.size() < pictureBytes, "the noise picture is too large for the test");
    picture.append(QByteArray(pictureBytes - picture.size(), '\0'));
    QVERIFY(writeAll(path, picture));

    await(m_viewModel.foodOverview(path));
    const QByteArray body = m_gemini.requests().first().body;
    const Json parsedBody = parsed(body);
    const auto &inlineData = parsedBody["contents"][0]["parts"][1]["inlineData"];
    QCOMPARE(inlineData["mimeType"].get<std::string>(), std::string("image/png"));
    const QByteArray sent = QByteArray::fromBase64(QByteArray::fromStdString(inlineData["data"].get<std::string>()));
    QVERIFY(body.size() <= limit);
    if (beyondLargest <= 0) {
      QCOMPARE(body.size(), requestBytes);
      // Compared with QVERIFY rather than QCOMPARE, as only equality matters for these megabytes
      // of data.
      QVERIFY(sent == picture);
      return;
    }
    QVERIFY(sent != picture);
    QBuffer buffer;
    buffer.setData(sent);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The buffer has no file name, so the reader finds the format from the bytes themselves. They
    // must match the MIME type checked above.
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QVERIFY(!image.isNull());
    QVERIFY(image.width() < 2400);
    // The shape is kept: only the size changes.
    QVERIFY(qAbs(double(image.width()) / image.height() - 1.2) < 0.01);
    // Nothing else in the request changed.
    QCOMPARE(body, FoodScanningGeminiProVisionImpl::requestBody(instruction, path, sent, {}, {}));
  }

  // A picture that cannot be decoded goes as it is; the provider then says what it says.
  void undecodablePictureIsSentAsItIs() {
    // The junk is 500,000 bytes larger than the size passed below, so it cannot come back
    // unchanged merely because it already fits.
    const QByteArray junk(15'500'000, 'x');
    QCOMPARE(FoodScanningGeminiProVisionImpl::fitPicture(junk, QStringLiteral("png"), 15'000'000), junk);
  }
};

// Needs no display: a QCoreApplication provides the event loop for the network, and QImage works
// without a GUI application.
QTEST_GUILESS_MAIN(TestFoodScanningService)
#include "tst_food_scanning_service.moc"
