#pragma once
// Managers: the game's long-lived services. Each is a component, one instance of its
// type, created at launch by the GameManager and reached from anywhere through
// `ManagerBase<T>::Instance()`.
#include <string>
#include <typeinfo>

#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/engine/log.h"

namespace core {

class Manager : public platform::Component {
 public:
  template <class T>
  class ManagerBase;

  // Writes the manager's persistent state through the value store; empty for managers
  // with nothing to store.
  virtual void Save() = 0;

 protected:
  // Sets the manager up; runs once when it registers itself.
  virtual void Initialise() = 0;
};

template <class T>
class Manager::ManagerBase : public Manager {
 public:
  // The registered instance. When none is registered, an active one in the loaded scenes
  // is registered and initialised on the spot (with an error: it was asked for too
  // early); when there is none at all, an error and nullptr.
  static T* Instance() {
    if (T* registered = instance.Get()) return registered;
    T* found = platform::FindObjectOfType<T>();
    if (!found) {
      platform::Log::Error(
          "You are trying to call upon the instance of " + TypeName() +
          ", but it does not exist in the scene. You'll need to add it manually first.");
      return nullptr;
    }
    instance = found;
    platform::Log::Error("You are trying to call upon the instance of " + TypeName() +
                         " too early. It has not been initialised yet.");
    static_cast<ManagerBase<T>*>(found)->Initialise();
    return found;
  }

  // Whether an instance is registered. Searches nothing, logs nothing.
  static bool HasInstance() { return static_cast<bool>(instance); }

  // Marks a root manager that is the registered instance to survive scene loads.
  void DontDestroy() {
    if (GetTransform().Parent() || instance.Get() != static_cast<T*>(this)) return;
    platform::DontDestroyOnLoad(&GetObject());
  }

  static std::string TypeName() { return platform::detail::TypeNameOf(typeid(T)); }

 protected:
  // The creation step: registers this object as the instance (replacing any earlier one)
  // and initialises it. A manager that extends it runs this first.
  void Awake() override {
    instance = static_cast<T*>(this);
    Initialise();
  }

 private:
  static inline platform::Ref<T> instance;
};

}  // namespace core
