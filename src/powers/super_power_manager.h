#pragma once
// SuperPowerManager: the catalogue of super powers and which types the player has
// unlocked, with the first-time introduction of super powers (FTUE).
//
// Stored: "HasUnlockedSuperPowers" and "HasCompletedSuperPowerFTUE" (1 = yes). The
// unlocked types are memory only: rebuilt at each start (the beans' own powers once the
// introduction is complete) and grown as the start-of-round cards unlock powers.
//
// The catalogue is content (content/data/powers/, listed in
// content/templates/managers/SuperPowerManager.json); a bean's own power is the catalogued
// asset marked isBeanSuperPower.
#include <vector>

#include "core/manager.h"
#include "platform/engine/data_asset.h"
#include "powers/super_power_type.h"
#include "powers/super_powers_data.h"

namespace powers {

class SuperPowerManager : public core::Manager::ManagerBase<SuperPowerManager> {
 public:
  static void DescribeFields(platform::FieldTable<SuperPowerManager>& t) {
    t.Add("superPowers", &SuperPowerManager::superPowers);
  }

  // The catalogue (configured).
  std::vector<platform::DataRef<SuperPowersData>> superPowers;

  // The static properties answer false without a manager.
  static bool IsFTUEActive();
  static bool HasCompletedFTUE();
  static bool HasUnlockedSuperPowers();
  const std::vector<platform::DataRef<SuperPowersData>>& SuperPowers() const { return superPowers; }
  const std::vector<SuperPowerType>& UnlockedSuperPowers() const { return unlockedSuperPowers; }

  // The first catalogued power of that type; nullptr, with an error, when there is none.
  const SuperPowersData* GetSuperPower(SuperPowerType type) const;
  static bool IsSuperPowerUnlocked(SuperPowerType type);
  // Adds the type once.
  void UnlockSuperPower(SuperPowerType type);

  // Starts the introduction: super powers are unlocked and the introduction is not done.
  static void ActivateSuperPowerFTUE();
  // Ends the introduction (once): it is done, powers stay unlocked, and the beans' own
  // powers are unlocked.
  static void CompleteSuperPowerFTUE();

  // A test switch (sim --power): the introductions count as done for this run, in memory
  // only; nothing is stored.
  static void SetIntroductionSkipped(bool skipped);

  // Values are stored when they change.
  void Save() override {}

 protected:
  void Initialise() override;

 private:
  void UnlockBeanPowers();

  std::vector<SuperPowerType> unlockedSuperPowers;
  bool isFTUEActive = false;
  bool hasCompletedFTUE = false;
  bool hasUnlockedSuperPowers = false;
  bool introductionSkipped = false;
};

}  // namespace powers
