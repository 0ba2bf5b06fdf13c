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

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(Pantrova_FoodScanningPlugin)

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

  // A result screen makes its own scan in QML, with the registry's view models.
  void screenMakesItsOwn() {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import Pantrova.FoodScanning\nFoodScan {}", QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *scan = qobject_cast<FoodScan *>(object.get());
    QVERIFY(scan);
    QCOMPARE(object->property("isFavorite"), QVariant(false));
    QVERIFY(qvariant_cast<QObject *>(object->property("overview")));
    QCOMPARE(object->property("questionsResults").toList().size(), 4);
  }
};

QTEST_GUILESS_MAIN(TestFoodScanningRegistry)
#include "tst_food_scanning_registry.moc"
