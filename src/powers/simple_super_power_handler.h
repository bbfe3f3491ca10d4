#pragma once
// SimpleSuperPowerHandler: a power whose whole effect is its asset's multipliers and the
// ignore lists of the obstacles and items it meets (fire proof, shock proof, quick...). Its
// kind is the asset's superPowerType (Agile when the asset names none).
#include <memory>

#include "powers/super_powers_data.h"

namespace powers {

class SimpleSuperPowerHandler : public SuperPowersData {
 public:
  SimpleSuperPowerHandler() { superPowerType = SuperPowerType::Agile; }
  explicit SimpleSuperPowerHandler(const SuperPowersData& asset) : SuperPowersData(asset) {
    if (superPowerType == SuperPowerType::NONE) superPowerType = SuperPowerType::Agile;
  }
  std::unique_ptr<SuperPowersData> Clone() const override {
    return std::make_unique<SimpleSuperPowerHandler>(*this);
  }
};

}  // namespace powers
