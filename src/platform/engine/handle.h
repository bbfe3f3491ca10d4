#pragma once
// Identity of engine objects and components. Every live object and component holds a
// handle (slot index + generation); destroying it bumps the slot's generation, so any
// handle taken earlier reads as dead. This is what makes `Ref<T>` read empty after a
// destroy without owning anything.
#include <cstddef>
#include <cstdint>

namespace platform {

struct Handle {
  uint32_t index = 0;  // 0 is never used: a default handle is dead
  uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
};

namespace detail {
// The generation of every slot as the handle table last left it: read on every Ref
// access, so kept where an inline check can see it.
struct HandleGenerations {
  const uint32_t* data = nullptr;
  size_t size = 0;
};
extern HandleGenerations g_handleGenerations;
}  // namespace detail

namespace Handles {
Handle Allocate();
void Release(Handle handle);
inline bool IsAlive(Handle handle) {
  const detail::HandleGenerations& g = detail::g_handleGenerations;
  return handle.index != 0 && handle.index < g.size && g.data[handle.index] == handle.generation;
}
}  // namespace Handles

}  // namespace platform
