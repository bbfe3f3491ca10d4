/*
 * Keeps a table whose index is the finger number and whose entry is the browser's identifier,
 * empty when free; Begin fills an entry and End empties it.
 */
#include "platform/backend/web/finger_ids.h"

namespace platform {

int FingerIds::Begin(long identifier) {
  if (const int known = Find(identifier); known >= 0) return known;
  // With touches 7 and 9 as fingers 0 and 1, lifting 7 lets the next touch take 0.
  for (int finger = 0; finger < kMaxFingers; ++finger) {
    if (slots[finger]) continue;
    slots[finger] = identifier;
    return finger;
  }
  return -1;
}

int FingerIds::Find(long identifier) const {
  for (int finger = 0; finger < kMaxFingers; ++finger)
    if (slots[finger] == identifier) return finger;
  return -1;
}

int FingerIds::End(long identifier) {
  const int finger = Find(identifier);
  if (finger >= 0) slots[finger].reset();
  return finger;
}

bool FingerIds::IsDown(int finger) const {
  return finger >= 0 && finger < kMaxFingers && slots[finger].has_value();
}

int FingerIds::Count() const {
  int count = 0;
  for (const auto& slot : slots) count += slot.has_value();
  return count;
}

void FingerIds::Clear() { slots.fill(std::nullopt); }

}  // namespace platform
