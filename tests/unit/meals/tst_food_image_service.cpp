// The picture lookup against two fake Wikipedia editions: which edition, the exact query,
// which thumbnail, its width, and the texts that stand in when there is no picture.

#include "features/meals/data/services/food_image_service.h"
#include "meals_test_support.h"

#include <QTest>
#include <QThread>

using namespace pantrova;
using namespace pantrova::testing;

// Feeds the picture lookup canned search pages from two local servers, one for each edition, and
// checks both the request that arrives and the text that comes back. The servers run for the whole
// class and their addresses go into the environment before a service is created. init() clears the
// recorded requests and the pages before each row, which the request counts depend on. A failed
// lookup also ends in a string, so the tests tell results apart by their text and not by
// exceptions.
class TestFoodImageService : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  FakeWikipedia m_english;
  FakeWikipedia m_arabic;

  // Borrows the fixture reader of the Gemini fake, so the pages lie in the "synthetic" folder
  // under the same root.
  static FakeHttpServer::Response page(const char *fixture) {
    return FakeHttpServer::Response::html(FakeGemini::fixture(QStringLiteral("synthetic/") + QLatin1String(fixture)));
  }

private Q_SLOTS:
  void initTestCase() {
    isolateSettings(m_dir);
    QVERIFY(m_english.start() && m_arabic.start());
    pointAt(m_english, m_arabic);
  }

  void init() {
    m_english.clear();
    m_arabic.clear();
    // Without this, a default page set by failuresBecomeText() or parsesOnAWorker() would still be
    // served to later tests.
    m_english.resetPages();
    m_arabic.resetPages();
  }

  void lookup_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<FakeHttpServer::Response>("page");
    QTest::addColumn<bool>("arabicEdition");
    QTest::addColumn<QByteArray>("search"); // as sent, still encoded
    QTest::addColumn<QString>("result");

    const auto curry = page("wiki-en-chicken-curry.html");
    // Only the width in front of "px" follows the requested size; the rest of the address stays as
    // the page gives it.
    const QString tikka1024 = QStringLiteral(
        "https://upload.wikimedia.org/wikipedia/commons/thumb/3/33/Chicken_tikka_masala.jpg/1024px-Chicken_tikka_masala.jpg");
    const QString koshari120 =
        QStringLiteral("https://upload.wikimedia.org/wikipedia/commons/thumb/6/6b/Koshary.jpg/120px-Koshary.jpg");
    // Four letters of two UTF-8 bytes each, so eight escapes.
    const QByteArray kosharyEncoded = "%D9%83%D8%B4%D8%B1%D9%8A";

    QTest::newRow("two latin words; first result has no thumbnail")
        << QStringLiteral("Chicken Curry") << 1024 << curry << false << QByteArray("Chicken+Curry") << tikka1024;
    // A run of spaces shrinks to one plus sign, but the outer ones are not trimmed: two leading
    // spaces still give one "+".
    QTest::newRow("runs of spaces, leading and trailing")
        << QStringLiteral("  Chicken   Curry ") << 1024 << curry << false << QByteArray("+Chicken+Curry+") << tikka1024;
    QTest::newRow("arabic name") << QStringLiteral("كشري") << 120 << page("wiki-ar-koshari.html") << true
                                 << kosharyEncoded << koshari120;
    // Digits and a space in front do not keep the name from the Arabic edition. A Latin word in
    // front does, as the next row shows.
    QTest::newRow("digits, space, arabic word") << QStringLiteral("12 كشري") << 120 << page("wiki-ar-koshari.html")
                                                << true << QByteArray("12+") + kosharyEncoded << koshari120;
    QTest::newRow("latin word, space, arabic word")
        << QStringLiteral("Koshari كشري") << 120 << page("wiki-ar-koshari.html") << false
        << QByteArray("Koshari+") + kosharyEncoded << koshari120;
    // With size 1024 the first width becomes "/1024px-", while "/120px-250px-" behind it stays,
    // although it also follows a slash.
    QTest::newRow("two px groups: only the first is replaced")
        << QStringLiteral("Odd") << 1024 << page("wiki-en-two-px-groups.html") << false << QByteArray("Odd")
        << QStringLiteral("https://upload.wikimedia.org/wikipedia/commons/thumb/e/e1/1024px-Photo.jpg/120px-250px-Photo.jpg");
    // There is no width to replace, so the size has no effect and the source only gains "https:"
    // in front.
    QTest::newRow("source without a width") << QStringLiteral("Plain") << 120
                                            << FakeHttpServer::Response::html(FakeWikipedia::pageWithThumbnail("//img/x.jpg"))
                                            << false << QByteArray("Plain") << QStringLiteral("https://img/x.jpg");
    // A page without a thumbnail is not a failure: the missing link is written as "null" behind
    // the usual "https:".
    QTest::newRow("no thumbnails at all") << QStringLiteral("Nothing") << 120 << page("wiki-en-none.html") << false
                                          << QByteArray("Nothing") << QStringLiteral("https:null");
    // The class attribute holds a second name, so the thumbnail must be found by one class among
    // several.
    QTest::newRow("thumbnail without src")
        << QStringLiteral("Bare") << 120
        << FakeHttpServer::Response::html(R"(<div class="x searchResultImage-thumbnail"><a><img alt=""></a></div>)")
        << false << QByteArray("Bare") << QStringLiteral("https:null");
    QTest::newRow("404") << QStringLiteral("Missing") << 120 << FakeHttpServer::Response::html("gone", 404) << false
                         << QByteArray("Missing") << QStringLiteral("ServerException");
    // Characters that would change the query if sent as they are.
    QTest::newRow("ampersand") << QStringLiteral("Fish & Chips") << 120 << page("wiki-en-none.html") << false
                               << QByteArray("Fish+%26+Chips") << QStringLiteral("https:null");
    // Sent bare, "#" would cut the address off, "+" would mean a space and "=" and "%" have
    // meanings of their own. Each is escaped, and only the real space becomes "+".
    QTest::newRow("equals, hash and plus") << QStringLiteral("a=b#c+d 50%") << 120 << page("wiki-en-none.html")
                                           << false << QByteArray("a%3Db%23c%2Bd+50%25") << QStringLiteral("https:null");
  }

  void lookup() {
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(FakeHttpServer::Response, page);
    QFETCH(bool, arabicEdition);
    QFETCH(QByteArray, search);
    QFETCH(QString, result);
    FakeWikipedia &edition = arabicEdition ? m_arabic : m_english;
    FakeWikipedia &other = arabicEdition ? m_english : m_arabic;
    // The page is filed under the encoded search text, so a query encoded in another way would not
    // find it.
    edition.setPage(search, page);

    FoodImageWikipediaScrapingImpl service;
    QCOMPARE(await(service.getImageLink(name, size)), result);
    // The other edition is not asked, not even when this one has no picture or answers 404.
    QCOMPARE(other.requestCount(), 0);
    // Exactly one request also means that a 404 is not tried again.
    QCOMPARE(edition.requestCount(), 1);
    const FakeHttpServer::Request &request = edition.requests().first();
    // The two titles differ in form as well: the colon is escaped in the Arabic one and bare in
    // the English one.
    const QByteArray title = arabicEdition ? "%D8%AE%D8%A7%D8%B5%3A%D8%A8%D8%AD%D8%AB" : "Special:Search";
    // The whole target is compared, so the order of the parameters is fixed too.
    QCOMPARE(request.target, "/w/index.php?search=" + search + "&title=" + title + "&profile=advanced&fulltext=1&ns0=1");
    QCOMPARE(request.header("User-Agent"),
             QByteArray("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                        "Chrome/112.0.0.0 Safari/537.36"));
    // This value comes from the environment, where pointAt() put it.
    QCOMPARE(request.header("Referer"), QByteArray("https://www.example.org/"));
  }

  // Failures never escape: they come back as text that is not an address.
  void failuresBecomeText_data() {
    QTest::addColumn<FakeHttpServer::Response>("page");
    // Unlike a picture without a source, which gives "https:null" in lookup(), a missing link or
    // picture element counts as a failure.
    QTest::newRow("thumbnail without a link inside")
        << FakeHttpServer::Response::html(R"(<div class="searchResultImage-thumbnail">text only</div>)");
    QTest::newRow("link without a picture inside")
        << FakeHttpServer::Response::html(R"(<div class="searchResultImage-thumbnail"><a href="/x">x</a></div>)");
    QTest::newRow("connection dropped") << FakeHttpServer::Response::drop();
    QTest::newRow("500") << FakeHttpServer::Response::html("", 500);
  }

  void failuresBecomeText() {
    QFETCH(FakeHttpServer::Response, page);
    // Served for every search, since the name asked for does not matter here.
    m_english.setDefaultPage(page);
    FoodImageWikipediaScrapingImpl service;
    const QString text = await(service.getImageLink(QStringLiteral("Anything"), 120));
    // The wording is left open. What counts is that the text is not empty and cannot be taken for
    // a link, which would begin with "https:".
    QVERIFY2(!text.startsWith(QLatin1String("https:")), qPrintable(text));
    QVERIFY(!text.isEmpty());
  }

  // The page is parsed on a worker; the request and its reply stay on this thread.
  void parsesOnAWorker() {
    m_english.setDefaultPage(page("wiki-en-chicken-curry.html"));
    FoodImageWikipediaScrapingImpl service;
    QVERIFY(await(service.getImageLink(QStringLiteral("Chicken Curry"), 120)).startsWith(QLatin1String("https://upload.")));
    // Static, so it tells of the latest parse and is read only after the lookup has finished.
    QThread *const parsedOn = FoodImageWikipediaScrapingImpl::lastParseThread();
    QVERIFY(parsedOn);
    // The pointer is only compared and never followed, so it does not matter whether that thread
    // still exists.
    QVERIFY(parsedOn != QThread::currentThread());
  }

  void scale_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("scaled");
    QTest::newRow("empty stays empty") << QString() << QString();
    QTest::newRow("no width") << QStringLiteral("//a/b.jpg") << QStringLiteral("//a/b.jpg");
    // The digits must come straight after a slash: in "/b-120px" they follow a hyphen, so nothing
    // is replaced.
    QTest::newRow("px without a slash before") << QStringLiteral("//a/b-120px.jpg") << QStringLiteral("//a/b-120px.jpg");
    QTest::newRow("width") << QStringLiteral("//a/thumb/120px-b.jpg") << QStringLiteral("//a/thumb/64px-b.jpg");
  }

  void scale() {
    QFETCH(QString, link);
    QFETCH(QString, scaled);
    QCOMPARE(FoodImageWikipediaScrapingImpl::_scaleWikipediaImage(link, 64).value_or(QStringLiteral("none")), scaled);
    // No link in gives no link out, which is not the same as the empty text above.
    QVERIFY(!FoodImageWikipediaScrapingImpl::_scaleWikipediaImage(std::nullopt, 64));
  }
};

QTEST_GUILESS_MAIN(TestFoodImageService)
#include "tst_food_image_service.moc"
