#pragma once
#include "platform/engine/handle.h"

namespace platform {

// Base of everything a Ref can name: objects, transforms and components. It holds the
// handle that tells whether the thing is still alive.
class EngineObject {
 public:
  EngineObject() : handle(Handles::Allocate()) {}
  virtual ~EngineObject() { Handles::Release(handle); }
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;

  Handle GetHandle() const { return handle; }

 private:
  Handle handle;
};

}  // namespace platform
