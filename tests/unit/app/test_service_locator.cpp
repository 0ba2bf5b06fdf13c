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
// A service every process has, as the theme or the box store are. Not a QObject, like the
// box store.
struct Everywhere {
  static constexpr bool madeOnFirstLookup = true;
  static inline int alive = 0;
  explicit Everywhere(int mark = 0) : mark(mark) { ++alive; }
  ~Everywhere() { --alive; }
  int mark;
};
// Made after the Everywhere it looks up, so it must be disposed of before it. Like a QML
// singleton, it has no default constructor: it is made with a null parent.
struct UsesEverywhere : QObject {
  static constexpr bool madeOnFirstLookup = true;
  static inline ServiceLocator *locator = nullptr;
  static inline int everywhereAliveAtDisposal = -1;
  explicit UsesEverywhere(QObject *parent) : QObject(parent) { locator->holder<Everywhere>(); }
  ~UsesEverywhere() override { everywhereAliveAtDisposal = Everywhere::alive; }
};
} // namespace

class TestServiceLocator : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init() {
    ProbeImpl::constructed = 0;
    Holder::constructed = 0;
    QCOMPARE(Everywhere::alive, 0);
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

  // A type that opts in needs no registration: its first lookup makes it, and it stays the
  // one object until reset, after which the next lookup makes a fresh one. Disposal goes
  // newest first, so what an object was made with still exists while it goes.
  void madeOnFirstLookupWithoutRegistration() {
    {
      ServiceLocator locator;
      UsesEverywhere::locator = &locator;
      QVERIFY(!locator.isRegistered<Everywhere>());
      QCOMPARE(locator.ifBuilt<UsesEverywhere>(), nullptr);
      UsesEverywhere *user = locator.holder<UsesEverywhere>();
      Everywhere *first = locator.holder<Everywhere>();
      QCOMPARE(Everywhere::alive, 1);
      QCOMPARE(locator.get<Everywhere>().get(), first);
      QCOMPARE(locator.holder<UsesEverywhere>(), user);
      QCOMPARE(QJSEngine::objectOwnership(user), QJSEngine::CppOwnership);

      locator.reset();
      QCOMPARE(UsesEverywhere::everywhereAliveAtDisposal, 1);
      QCOMPARE(Everywhere::alive, 0);
      QCOMPARE(locator.holder<Everywhere>()->mark, 0);
      QCOMPARE(Everywhere::alive, 1);
    }
    QCOMPARE(Everywhere::alive, 0);
  }

  // A registration made before the first lookup (a test's fake) wins over the default, and
  // reset forgets it: the next lookup makes the default.
  void aPriorRegistrationWinsOverTheDefault() {
    ServiceLocator locator;
    locator.registerLazySingleton<Everywhere>([] { return std::make_shared<Everywhere>(7); });
    QCOMPARE(locator.holder<Everywhere>()->mark, 7);
    QCOMPARE(Everywhere::alive, 1);
    locator.reset();
    QCOMPARE(locator.holder<Everywhere>()->mark, 0);
    QCOMPARE(Everywhere::alive, 1);
  }
};

QTEST_GUILESS_MAIN(TestServiceLocator)
#include "test_service_locator.moc"
