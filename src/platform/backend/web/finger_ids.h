#pragma once
// Numbers a touch screen's touches as the game's fingers. The browser names each touch by
// an identifier of its own; the game counts fingers from 0 in the order they go down, and
// finger 0 is the player's press. A new touch takes the lowest number no other touch
// holds, so the first finger down is 0 until it is lifted, whatever the others do.
#include <array>
#include <optional>

namespace platform {

class FingerIds {
 public:
  static constexpr int kMaxFingers = 10;

  // The finger of a touch that has just begun (its own again if it is already down); -1
  // when every finger number is taken.
  int Begin(long identifier);
  // The finger of a touch that is down; -1 for one that is not.
  int Find(long identifier) const;
  // The finger of a touch that has ended, which is free again; -1 for one that was not down.
  int End(long identifier);
  // Whether that finger number is held by a touch.
  bool IsDown(int finger) const;
  // How many touches are down.
  int Count() const;
  void Clear();

 private:
  std::array<std::optional<long>, kMaxFingers> slots;
};

}  // namespace platform
