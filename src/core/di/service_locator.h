#pragma once

#include <QJSEngine>
#include <QObject>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace pantrova {

// The one registry of the process: a typed map from a type to either a lazy singleton
// (built at the first lookup, then the same object for the rest of the process) or a
// factory (a new object at every lookup). Services, view models and the process-wide state
// holders are all registered here; a state holder is a lazy singleton, and QML reaches it
// as a singleton whose create() returns holder<T>(). Providers may look up other types
// while they run. Everything happens on the GUI thread, so there is no locking.
class ServiceLocator {
public:
  class UnregisteredType : public std::logic_error {
  public:
    using std::logic_error::logic_error;
  };

  template <class T> void registerLazySingleton(std::function<std::shared_ptr<T>()> provider) {
    add<T>(std::move(provider), /*singleton=*/true);
  }

  template <class T> void registerFactory(std::function<std::shared_ptr<T>()> provider) {
    add<T>(std::move(provider), /*singleton=*/false);
  }

  template <class T> std::shared_ptr<T> get() {
    const auto found = m_entries.find(std::type_index(typeid(T)));
    if (found == m_entries.end())
      throw UnregisteredType(std::string("No provider registered for ") + typeid(T).name());
    Entry &entry = found->second;
    if (!entry.singleton)
      return std::static_pointer_cast<T>(entry.provider());
    if (!entry.instance)
      entry.instance = entry.provider();
    return std::static_pointer_cast<T>(entry.instance);
  }

  // The state holder T for QML: the registry's one object, which QML must never delete. A
  // holder must be a lazy singleton; a factory here would hand each engine a stray copy.
  template <class T> T *holder() {
    static_assert(std::is_base_of_v<QObject, T>, "a state holder is a QObject");
    const auto found = m_entries.find(std::type_index(typeid(T)));
    if (found != m_entries.end() && !found->second.singleton)
      throw UnregisteredType(std::string("Registered as a factory, not as a state holder: ") + typeid(T).name());
    T *object = get<T>().get();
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

  // Forgets every registration and disposes every singleton (tests, and before a new
  // composition of the same process).
  void reset() { m_entries.clear(); }

private:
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
};

// The process-wide registry, filled once by init() in the composition root.
inline ServiceLocator sl;

} // namespace pantrova
