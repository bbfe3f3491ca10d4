#pragma once
// Ref<T>: a weak reference to an engine object or component. It reads as empty
// (nullptr) once its target is destroyed, so code holding a Ref across frames never
// touches a dead object. T is `Object`, `Transform` or any component type.
#include <cstddef>
#include <type_traits>

#include "platform/engine/engine_object.h"
#include "platform/engine/handle.h"

namespace platform {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* newTarget) : target(newTarget), handle(newTarget ? HandleOf(newTarget) : Handle{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return target && Handles::IsAlive(handle) ? target : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }

  void Reset() {
    target = nullptr;
    handle = {};
  }

  // Two references are equal when they name the same live target, or are both empty.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  template <class U>
  static Handle HandleOf(U* target) {
    return static_cast<const EngineObject*>(target)->GetHandle();
  }
  T* target = nullptr;
  Handle handle;
};

}  // namespace platform
