#include "core/di/service_locator.h"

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

  // A state holder is the registry's one object, made at its first lookup, which QML may
  // use but never delete; one registered as a factory is refused rather than copied.
  void stateHoldersAreTheRegistrysOneObject() {
    ServiceLocator locator;
    locator.registerLazySingleton<Holder>([] { return std::make_shared<Holder>(); });
    QCOMPARE(Holder::constructed, 0);
    Holder *first = locator.holder<Holder>();
    QCOMPARE(locator.holder<Holder>(), first);
    QCOMPARE(locator.get<Holder>().get(), first);
    QCOMPARE(Holder::constructed, 1);
    QCOMPARE(QJSEngine::objectOwnership(first), QJSEngine::CppOwnership);

    locator.registerFactory<Holder>([] { return std::make_shared<Holder>(); });
    QVERIFY_THROWS_EXCEPTION(ServiceLocator::UnregisteredType, locator.holder<Holder>());
    QVERIFY_THROWS_EXCEPTION(ServiceLocator::UnregisteredType, locator.holder<QObject>());
  }
};

QTEST_GUILESS_MAIN(TestServiceLocator)
#include "test_service_locator.moc"
