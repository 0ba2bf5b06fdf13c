#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace pantrova {

// A typed registry from an abstract type to either a lazy singleton (built at the first
// lookup, then the same object for the rest of the process) or a factory (a new object at
// every lookup). Providers may look up other types while they run. Everything happens on
// the GUI thread, so there is no locking.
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

  template <class T> bool isRegistered() const {
    return m_entries.count(std::type_index(typeid(T))) != 0;
  }

  // Forgets every registration and every singleton; for tests only.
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
