// The food-scanning rows of the service registry: a fresh FoodScan per lookup, one view
// model and one service of each kind behind all of them.

#include "app/injection_container.h"
#include "core/di/service_locator.h"
#include "features/food_scanning/data/services/favorite_food_scanning_local_data_service.h"
#include "features/food_scanning/data/services/favorite_food_scanning_local_storage_service.h"
#include "features/food_scanning/data/services/food_scanning_service.h"
#include "features/food_scanning/viewmodels/favorite_food_scanning_viewmodel.h"
#include "features/food_scanning/viewmodels/food_scanning_viewmodel.h"
#include "features/food_scanning/views/providers/food_scan.h"

#include <QTest>

using namespace pantrova;

class TestFoodScanningRegistry : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase() {
    sl.reset();
    registerServices();
  }

  void cleanupTestCase() { sl.reset(); }

  void lifetimes() {
    const auto first = sl.get<FoodScan>();
    const auto second = sl.get<FoodScan>();
    QVERIFY(first && second && first != second);
    QCOMPARE(sl.get<FoodScanningViewModel>(), sl.get<FoodScanningViewModel>());
    QCOMPARE(sl.get<FavoriteFoodScanningViewmodel>(), sl.get<FavoriteFoodScanningViewmodel>());
    QVERIFY(dynamic_cast<FoodScanningGeminiProVisionImpl *>(sl.get<FoodScanningService>().get()));
    QVERIFY(dynamic_cast<FavoriteFoodScanningHiveImpl *>(sl.get<FavoriteFoodScanningLocalDataService>().get()));
    QVERIFY(dynamic_cast<FavoriteFoodScanningLocalStorageImpl *>(sl.get<FavoriteFoodScanningLocalStorageService>().get()));
    // Each scan starts with nothing: no picture, no answers, no favourite.
    QVERIFY(!first->hasImagePath() && !first->isFavorite());
    QCOMPARE(first->questionsResults(), QuestionsResults(4, std::nullopt));
  }
};

QTEST_GUILESS_MAIN(TestFoodScanningRegistry)
#include "tst_food_scanning_registry.moc"
