#include "core/di/service_locator.h"
#include "core/di/state_holder_scope.h"

#include <QObject>
#include <QTest>

using namespace pantrova;

namespace {
struct Probe {
  virtual ~Probe() = default;
};
struct ProbeImpl : Probe {
  static inline int constructed = 0;
  ProbeImpl() { ++constructed; }
};
struct Dependent {
  std::shared_ptr<Probe> probe;
};
struct Holder : QObject {
  static inline int constructed = 0;
  Holder() { ++constructed; }
};
} // namespace

class TestServiceLocator : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init() {
    ProbeImpl::constructed = 0;
    Holder::constructed = 0;
  }

  void lazySingletonIsBuiltOnceAtFirstLookup() {
    ServiceLocator locator;
    locator.registerLazySingleton<Probe>([] { return std::make_shared<ProbeImpl>(); });
    QCOMPARE(ProbeImpl::constructed, 0);
    auto first = locator.get<Probe>();
    auto second = locator.get<Probe>();
    QCOMPARE(first.get(), second.get());
    QCOMPARE(ProbeImpl::constructed, 1);
  }

  void factoryBuildsAtEveryLookupAndMayLookUpOthers() {
    ServiceLocator locator;
    locator.registerLazySingleton<Probe>([] { return std::make_shared<ProbeImpl>(); });
    locator.registerFactory<Dependent>([&locator] { return std::make_shared<Dependent>(Dependent{locator.get<Probe>()}); });
    auto a = locator.get<Dependent>();
    auto b = locator.get<Dependent>();
    QVERIFY(a.get() != b.get());
    // Both share the one singleton they were built with.
    QCOMPARE(a->probe.get(), b->probe.get());
    QCOMPARE(ProbeImpl::constructed, 1);
  }

  void unregisteredTypeFailsLoudly() {
    ServiceLocator locator;
    QVERIFY_THROWS_EXCEPTION(ServiceLocator::UnregisteredType, locator.get<Probe>());
  }

  void stateHoldersAreMadeAtFirstLookupOnly() {
    StateHolderScope scope;
    scope.install<Holder>([] { return std::make_shared<Holder>(); });
    QVERIFY(!scope.isCreated<Holder>());
    QCOMPARE(Holder::constructed, 0);
    Holder *first = scope.find<Holder>();
    QCOMPARE(scope.find<Holder>(), first);
    QCOMPARE(Holder::constructed, 1);
    QVERIFY_THROWS_EXCEPTION(std::logic_error, scope.find<QObject>());
  }
};

QTEST_GUILESS_MAIN(TestServiceLocator)
#include "test_service_locator.moc"
