#pragma once
// SuperPowerTeleport: the racer vanishes, stands hidden and still for phaseOutAnimTime,
// lands distanceAheadToTeleport further along its path (never inside an item's range, nor
// inside the range of an obstruction that lists the teleport), reappears, and the power
// ends phaseInAnimTime later.
#include <memory>

#include "paths/path_handler.h"
#include "powers/super_powers_data.h"

namespace powers {

class SuperPowerTeleport : public SuperPowersData {
 public:
  SuperPowerTeleport() { superPowerType = SuperPowerType::Teleport; }
  explicit SuperPowerTeleport(const SuperPowersData& asset) : SuperPowersData(asset) {
    superPowerType = SuperPowerType::Teleport;
  }
  std::unique_ptr<SuperPowersData> Clone() const override {
    return std::make_unique<SuperPowerTeleport>(*this);
  }
  SuperPowerType SuperPower() const override { return SuperPowerType::Teleport; }

  // The racer stands still while the power runs.
  bool CanCharacterMove() const override { return !IsSuperPowerActive(); }

  // Where a racer at `from` on `path` (Global) lands `ahead` further on: out of any path
  // item's range it would fall in (0.01 before its start when that is nearer and still
  // ahead of `from`, else 0.01 past its end), then out of the range of an obstruction that
  // lists the teleport the same way, and never past the path's end.
  static float LandingDistance(const paths::PathHandler& path, float from, float ahead);

 protected:
  void OnStartingStateEntered() override;
  void UpdateStartingState() override;
  void UpdateContinuedUsageState() override;
  void OnEndingStateEntered() override;
  void UpdateEndingState() override;
};

}  // namespace powers
