// The one network client: requests from the app's thread share it, so the picture lookups
// of a recipe, and of the next one, reuse the connections already open to the encyclopaedia.

#include "core/network/http_client.h"
#include "features/meals/data/services/food_image_service.h"
#include "features/meals/data/services/meals_service.h"
#include "features/meals/viewmodels/meals_viewmodel.h"
#include "meals_test_support.h"

#include <QNetworkAccessManager>
#include <QTest>
#include <QThread>

using namespace pantrova;
using namespace pantrova::testing;

namespace {

// A recipe answer with `count` ingredients named "<dish> ingredient k".
QString recipeAnswer(const QString &dish, int count) {
  QStringList ingredients;
  for (int k = 1; k <= count; ++k)
    ingredients << QStringLiteral(R"({"name": "%1 ingredient %2", "quantity": "1", "name_in_english": "%1 ingredient %2"})")
                       .arg(dish)
                       .arg(k);
  return QStringLiteral("```json\n{\"recipe\": {\"name\": \"%1\", \"name_in_english\": \"%1\", \"language\": \"en\", "
                        "\"duration_in_minutes\": 20, \"complexity\": \"simple\", \"affordability\": \"affordable\", "
                        "\"ingredients\": [%2], \"instructions\": [\"Cook.\"]}}\n```")
      .arg(dish, ingredients.join(QStringLiteral(", ")));
}

} // namespace

class TestNetworkClient : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  FakeGemini m_gemini;
  FakeWikipedia m_english;
  FakeWikipedia m_arabic;

private Q_SLOTS:
  void initTestCase() {
    isolateSettings(m_dir);
    QVERIFY(m_gemini.start() && m_english.start() && m_arabic.start());
    pointAt(m_gemini);
    pointAt(m_english, m_arabic);
    m_english.setDefaultPage(FakeHttpServer::Response::html(FakeWikipedia::pageWithThumbnail("//pics/120px-p.jpg")));
  }

  // Two recipes of ten ingredients, one after the other: 22 lookups over at most the
  // client's six connections per host, every lookup answered.
  void recipesReuseConnections() {
    MealsViewModelImpl viewModel(std::make_shared<MealsGeminiProVisionImpl>(),
                                 std::make_shared<FoodImageWikipediaScrapingImpl>(),
                                 []() -> QCoro::Task<bool> { co_return false; });
    for (const QString &dish : {QStringLiteral("Soup"), QStringLiteral("Stew")}) {
      m_gemini.setAnswer(recipeAnswer(dish, 10));
      const Meal meal = await(viewModel.mealInfo(dish));
      QCOMPARE(meal.ingredients().size(), 10);
      QCOMPARE(meal.imageUrl(), QStringLiteral("https://pics/1024px-p.jpg"));
      for (const Ingredient &ingredient : meal.ingredients())
        QCOMPARE(ingredient.imageUrl(), QStringLiteral("https://pics/120px-p.jpg"));
    }
    QCOMPARE(m_english.requestCount(), 22);
    QVERIFY2(m_english.connectionCount() <= 6, qPrintable(QString::number(m_english.connectionCount())));
    QCOMPARE(m_gemini.requestCount(), 2);
    QCOMPARE(m_gemini.connectionCount(), 1);
  }

  // One client per thread: the same one for every request of a thread, another for another
  // thread, and that one goes when its thread ends.
  void oneClientPerThread() {
    QNetworkAccessManager *here = &networkClient();
    QCOMPARE(&networkClient(), here);
    QPointer<QNetworkAccessManager> there;
    bool another = false;
    bool sameAgain = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
      there = &networkClient();
      another = there.data() != here;
      sameAgain = &networkClient() == there.data();
    }));
    thread->start();
    QVERIFY(thread->wait(5000));
    QVERIFY(another);
    QVERIFY(sameAgain);
    QVERIFY(there.isNull());
  }
};

QTEST_GUILESS_MAIN(TestNetworkClient)
#include "tst_network_client.moc"
