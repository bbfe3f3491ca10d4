#pragma once
#include "platform/engine/handle.h"

namespace platform {

// Base of everything a Ref can name: objects, transforms and components. It holds the
// handle that tells whether the thing is still alive.
class EngineObject {
 public:
  EngineObject() : handle_(Handles::Allocate()) {}
  virtual ~EngineObject() { Handles::Release(handle_); }
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;

  Handle GetHandle() const { return handle_; }

 private:
  Handle handle_;
};

}  // namespace platform
