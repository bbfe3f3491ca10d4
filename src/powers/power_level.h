#pragma once
// What the super powers ask of the race level (race::LevelGameplay implements it and
// registers it through core::ServiceSlot<powers::IPowerLevel>): whether the level is a coin
// level, whose money power plays no sounds; the note that a power was used this race; and
// the player's racer running a power (the in-race button activates and ends it).
#include "powers/super_power_type.h"

namespace powers {

class SuperPowersData;

class IPowerLevel {
 public:
  virtual ~IPowerLevel() = default;
  virtual bool IsCoinLevel() const = 0;
  virtual void FlagSuperPowerAsUsedThisRace(SuperPowerType type) = 0;
  // The player's racer runs a copy of `power` (an override duration above 0 replaces its
  // own) and answers it; nullptr without a player.
  virtual SuperPowersData* ActivatePlayerSuperPower(const SuperPowersData& power,
                                                    float overrideDuration) = 0;
  // The player's racer ends and forgets its power.
  virtual void DeactivatePlayerSuperPower() = 0;
};

}  // namespace powers
