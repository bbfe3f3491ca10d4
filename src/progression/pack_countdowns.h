#pragma once
// What the store's free packs need of the countdown manager (a folder above): the time
// left on a named countdown, and starting it again. The countdown manager registers
// itself here (core::ServiceSlot<IPackCountdowns>); a countdown is named by the pack's
// CountdownIds value name ("FreeGemsPack", "FreeCoinPack").
#include <chrono>
#include <optional>
#include <string>

#include "platform/engine/enum_names.h"

namespace progression {

enum class CountdownIds { None = 0, FreeGemsPack = 1, FreeCoinPack = 2 };

class IPackCountdowns {
 public:
  virtual ~IPackCountdowns() = default;
  // The time left; none when no countdown of that name is stored.
  virtual std::optional<std::chrono::microseconds> GetTimeRemaining(
      const std::string& id) const = 0;
  // A new countdown of the configured duration replaces the old one and is saved
  // (`refresh`).
  virtual void StartCountdown(const std::string& id, bool refresh) = 0;
};

}  // namespace progression

SK_ENUM_NAMES(progression::CountdownIds, SK_ENUM_VALUE(progression::CountdownIds, None),
              SK_ENUM_VALUE(progression::CountdownIds, FreeGemsPack),
              SK_ENUM_VALUE(progression::CountdownIds, FreeCoinPack));
