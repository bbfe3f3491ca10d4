#pragma once
// SuperPowerPsychicVision: reveals a run-time gem row on the racer's path, from 3 ahead of
// it to the path's end, while the power runs (nothing when less than 20 of the path is
// left); the row goes when the power ends. The level also runs one for the whole race on
// a coin level, silently.
#include <memory>

#include "course/interactable_collectible_on_path_base.h"
#include "platform/engine/ref.h"
#include "powers/super_powers_data.h"

namespace powers {

class SuperPowerPsychicVision : public SuperPowersData {
 public:
  static constexpr float RequiredMinDistOnPath = 20.0f;
  static constexpr float SpawnAheadOfCharacter = 3.0f;

  SuperPowerPsychicVision() { superPowerType = SuperPowerType::PsychicVision; }
  explicit SuperPowerPsychicVision(const SuperPowersData& asset) : SuperPowersData(asset) {
    superPowerType = SuperPowerType::PsychicVision;
  }
  std::unique_ptr<SuperPowersData> Clone() const override {
    return std::make_unique<SuperPowerPsychicVision>(*this);
  }
  SuperPowerType SuperPower() const override { return SuperPowerType::PsychicVision; }

  // The row of the current use; null when none.
  course::InteractableCollectibleOnPathBase* SpawnedRow() const {
    return spawnedCollectiblePath.Get();
  }
  // Takes the row off the path and destroys it.
  void RemoveAllCollectables();
  // Forgets what the row's gems stored as collected.
  void ClearCollectedCollecables();
  // Shows the row's gems again.
  void RefreshCollectedCollecables();

 protected:
  void OnStartingStateEntered() override;
  void OnSuperPowerFinishStateEntered() override;

 private:
  platform::Ref<course::InteractableCollectibleOnPathBase> spawnedCollectiblePath;
  platform::Ref<paths::PathHandler> spawnedOnPath;
};

}  // namespace powers
