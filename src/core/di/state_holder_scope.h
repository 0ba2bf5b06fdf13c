#pragma once

#include <QJSEngine>
#include <QObject>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace pantrova {

// The process-wide state holders installed above the shell. The composition root says how
// each one is made; the first lookup by type makes it and every later lookup returns that
// same object. QML reaches them as singletons whose create() calls find<T>(); such a class
// must not be default-constructible, or QML builds an instance of its own instead.
class StateHolderScope {
public:
  static StateHolderScope &instance() {
    static StateHolderScope scope;
    return scope;
  }

  template <class T> void install(std::function<std::shared_ptr<T>()> create) {
    m_slots[std::type_index(typeid(T))] =
        Slot{[c = std::move(create)]() -> std::shared_ptr<QObject> { return c(); }, {}};
  }

  template <class T> T *find() {
    const auto found = m_slots.find(std::type_index(typeid(T)));
    if (found == m_slots.end())
      throw std::logic_error(std::string("State holder not installed: ") + typeid(T).name());
    Slot &slot = found->second;
    if (!slot.object) {
      slot.object = slot.create();
      // The scope owns it; QML must never delete it.
      QJSEngine::setObjectOwnership(slot.object.get(), QJSEngine::CppOwnership);
    }
    return static_cast<T *>(slot.object.get());
  }

  template <class T> bool isCreated() const {
    const auto found = m_slots.find(std::type_index(typeid(T)));
    return found != m_slots.end() && found->second.object;
  }

  // Disposes every state holder and forgets the installation (shell teardown, tests).
  void clear() { m_slots.clear(); }

private:
  struct Slot {
    std::function<std::shared_ptr<QObject>()> create;
    std::shared_ptr<QObject> object;
  };
  std::unordered_map<std::type_index, Slot> m_slots;
};

} // namespace pantrova
