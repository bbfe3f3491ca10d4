#pragma once
// SuperPowerTelekinesisHover: the racer bobs above the ground and takes part in no path
// item (it passes a swing bar's range without the jump); an obstruction still kills it
// unless the obstruction lists the hover, and a fall off the map is never its to prevent.
#include <memory>

#include "powers/super_powers_data.h"

namespace powers {

class SuperPowerTelekinesisHover : public SuperPowersData {
 public:
  SuperPowerTelekinesisHover() { superPowerType = SuperPowerType::TelekinesisHover; }
  explicit SuperPowerTelekinesisHover(const SuperPowersData& asset) : SuperPowersData(asset) {
    superPowerType = SuperPowerType::TelekinesisHover;
  }
  std::unique_ptr<SuperPowersData> Clone() const override {
    return std::make_unique<SuperPowerTelekinesisHover>(*this);
  }
  SuperPowerType SuperPower() const override { return SuperPowerType::TelekinesisHover; }

  // The asset's offset plus the bob: cos(t × hoverBounceSpeed) × hoverPositionOffsetRange
  // up, t the engine's time since start.
  platform::Vector3 PositionOffsetDuringUsage() const override;
  bool CanCharacterInteractWithPathItem(const course::InteractablePathItemBase&) const override {
    return false;
  }
  bool CanCharacterInteractWithObstruction(
      const course::PathObstructionBase& obstruction) const override;
};

}  // namespace powers
