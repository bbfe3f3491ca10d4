#pragma once
// Identity of engine objects and components. Every live object and component holds a
// handle (slot index + generation); destroying it bumps the slot's generation, so any
// handle taken earlier reads as dead. This is what makes `Ref<T>` read empty after a
// destroy without owning anything.
#include <cstdint>

namespace platform {

struct Handle {
  uint32_t index = 0;  // 0 is never used: a default handle is dead
  uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
};

namespace Handles {
Handle Allocate();
void Release(Handle handle);
bool IsAlive(Handle handle);
}  // namespace Handles

}  // namespace platform
