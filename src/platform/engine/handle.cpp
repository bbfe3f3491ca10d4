/*
 * Hands out slot-and-generation handles and recycles released slots, publishing the generations
 * for the inline IsAlive check.
 */
#include "platform/engine/handle.h"

#include <vector>

namespace platform {
namespace {
struct Table {
  std::vector<uint32_t> generations{0};  // slot 0 reserved
  std::vector<uint32_t> freeSlots;
};
Table& GetTable() {
  static Table table;
  return table;
}
}  // namespace

namespace detail {
HandleGenerations g_handleGenerations;
}

namespace Handles {
Handle Allocate() {
  Table& t = GetTable();
  uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(t.generations.size());
    t.generations.push_back(1);
    // Growing the vector may move its storage, so the published pointer and size must be
    // refreshed.
    detail::g_handleGenerations = {t.generations.data(), t.generations.size()};
  }
  return Handle{index, t.generations[index]};
}

void Release(Handle handle) {
  Table& t = GetTable();
  if (!IsAlive(handle)) return;
  // Releasing {5, 1} leaves slot 5 at generation 2: the old handle is dead, and reuse yields {5,
  // 2}.
  t.generations[handle.index] += 1;
  t.freeSlots.push_back(handle.index);
}

}  // namespace Handles

}  // namespace platform
