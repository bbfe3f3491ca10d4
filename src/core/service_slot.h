#pragma once
// ServiceSlot<I>: the one live implementation of interface I, for code in a folder below the
// implementer's. The implementer registers itself with the component that owns it (usually
// itself) when it is created and unregisters when it goes; the slot reads empty once that
// component is destroyed, so a caller never reaches a dead implementation.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace core {

template <class I>
class ServiceSlot {
 public:
  // The registered implementation while its owner lives, else nullptr.
  static I* Current() { return owner ? service : nullptr; }
  // Replaces any earlier registration.
  static void Register(platform::Component& serviceOwner, I& implementation) {
    owner = &serviceOwner;
    service = &implementation;
  }
  // Nothing when another implementation has taken this one's place.
  static void Unregister(const I& implementation) {
    if (service != &implementation) return;
    owner.Reset();
    service = nullptr;
  }

 private:
  static inline platform::Ref<platform::Component> owner;
  static inline I* service = nullptr;
};

}  // namespace core
