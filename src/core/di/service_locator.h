#pragma once

#include <QCoreApplication>
#include <QJSEngine>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace pantrova {

// The one registry of the process: a typed map from a type to either a lazy singleton
// (built at the first lookup, then the same object for the rest of the process) or a
// factory (a new object at every lookup). Services, view models and the process-wide state
// holders are all registered here; a state holder is a lazy singleton, and QML reaches it
// as a singleton whose create() returns holder<T>(). Providers may look up other types
// while they run. Everything happens on the GUI thread, so there is no locking.
//
// A service that every process needs (the theme, the navigator, the box store, ...) opts
// in with `static constexpr bool madeOnFirstLookup = true;`: unless something registered it
// first (a test's fake), its first lookup registers it as a lazy singleton made by its
// default constructor, or for a QML singleton, which must not have one, with a null
// parent. So no main() has to register it. Any other type nobody registered fails loudly.
template <class T>
concept MadeOnFirstLookup = requires {
  requires T::madeOnFirstLookup;
};

class ServiceLocator {
public:
  class UnregisteredType : public std::logic_error {
  public:
    using std::logic_error::logic_error;
  };

  // The process's registry disposes of its objects when the application object goes, at the
  // start of its destructor: the theme's animation and fonts or the open box files would not
  // survive being destroyed after it, when the process ends. So no main() and no test has
  // to remember it.
  struct DisposedWithApplication {};

  ServiceLocator() = default;
  explicit ServiceLocator(DisposedWithApplication) { s_disposedWithApplication = this; }
  ServiceLocator(const ServiceLocator &) = delete;
  ServiceLocator &operator=(const ServiceLocator &) = delete;
  ~ServiceLocator() {
    reset();
    if (s_disposedWithApplication == this)
      s_disposedWithApplication = nullptr;
  }

  template <class T> void registerLazySingleton(std::function<std::shared_ptr<T>()> provider) {
    add<T>(std::move(provider), /*singleton=*/true);
  }

  template <class T> void registerFactory(std::function<std::shared_ptr<T>()> provider) {
    add<T>(std::move(provider), /*singleton=*/false);
  }

  template <class T> std::shared_ptr<T> get() {
    auto found = m_entries.find(std::type_index(typeid(T)));
    if (found == m_entries.end()) {
      if constexpr (MadeOnFirstLookup<T>) {
        registerLazySingleton<T>([] {
          if constexpr (std::is_default_constructible_v<T>)
            return std::make_shared<T>();
          else
            return std::make_shared<T>(nullptr);
        });
        found = m_entries.find(std::type_index(typeid(T)));
      } else {
        throw UnregisteredType(std::string("No provider registered for ") + typeid(T).name());
      }
    }
    Entry &entry = found->second;
    if (!entry.singleton)
      return std::static_pointer_cast<T>(entry.provider());
    if (!entry.instance) {
      auto made = entry.provider();
      // What the provider looked up while it ran was made before it, and is disposed after it.
      m_madeInOrder.push_back(found->first);
      entry.instance = std::move(made);
      disposeWithApplication();
    }
    return std::static_pointer_cast<T>(entry.instance);
  }

  // The registry's one T: a state holder or a service every process has. Code keeps the
  // pointer no longer than the registry keeps the object (until reset()). A QObject is
  // marked as C++'s, so QML, which gets it from a singleton's create(), never deletes it. It
  // must be a lazy singleton; a factory here would hand each caller a stray copy.
  template <class T> T *holder() {
    const auto found = m_entries.find(std::type_index(typeid(T)));
    if (found != m_entries.end() && !found->second.singleton)
      throw UnregisteredType(std::string("Registered as a factory, not as a state holder: ") + typeid(T).name());
    T *object = get<T>().get();
    if constexpr (std::is_base_of_v<QObject, T>)
      QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
  }

  // The singleton T if it has been built, else null: for telling a holder that may not
  // exist yet without making it.
  template <class T> T *ifBuilt() const {
    const auto found = m_entries.find(std::type_index(typeid(T)));
    if (found == m_entries.end() || !found->second.singleton || !found->second.instance)
      return nullptr;
    return static_cast<T *>(found->second.instance.get());
  }

  template <class T> bool isRegistered() const {
    return m_entries.count(std::type_index(typeid(T))) != 0;
  }

  // Forgets every registration and disposes every singleton (tests, before a new
  // composition of the same process, and as the application object goes). The newest goes
  // first, so each object outlives those made with it. A lookup from a destructor finds the
  // registry already empty.
  void reset() {
    auto entries = std::move(m_entries);
    auto madeInOrder = std::move(m_madeInOrder);
    m_entries.clear();
    m_madeInOrder.clear();
    for (auto type = madeInOrder.rbegin(); type != madeInOrder.rend(); ++type) {
      const auto found = entries.find(*type);
      if (found != entries.end())
        found->second.instance.reset();
    }
  }

private:
  void disposeWithApplication() {
    if (s_disposedWithApplication != this || !QCoreApplication::instance() ||
        m_application == QCoreApplication::instance())
      return;
    // Once per application object: its destructor runs the routines, then forgets them.
    m_application = QCoreApplication::instance();
    qAddPostRoutine([] {
      if (s_disposedWithApplication)
        s_disposedWithApplication->reset();
    });
  }

  struct Entry {
    std::function<std::shared_ptr<void>()> provider;
    bool singleton = false;
    std::shared_ptr<void> instance;
  };

  template <class T> void add(std::function<std::shared_ptr<T>()> provider, bool singleton) {
    m_entries[std::type_index(typeid(T))] =
        Entry{[p = std::move(provider)]() -> std::shared_ptr<void> { return p(); }, singleton, {}};
  }

  std::unordered_map<std::type_index, Entry> m_entries;
  // The singletons in the order they were made.
  std::vector<std::type_index> m_madeInOrder;
  QPointer<QCoreApplication> m_application;
  static inline ServiceLocator *s_disposedWithApplication = nullptr;
};

// The process-wide registry, filled once by init() in the composition root.
inline ServiceLocator sl{ServiceLocator::DisposedWithApplication{}};

} // namespace pantrova
