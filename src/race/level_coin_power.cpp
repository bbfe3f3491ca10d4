/*
 * Runs one psychic vision power for a level, from a successful Start until Stop. The other calls
 * pass straight to that power and do nothing while there is none.
 */
#include "race/level_coin_power.h"

#include <limits>

#include "powers/super_power_manager.h"

namespace race {

bool LevelCoinPower::Start(course::ICourseCharacter& character) {
  // Dropped before the checks, so a failed Start leaves no earlier power in place.
  power.reset();
  if (!powers::SuperPowerManager::HasInstance()) return false;
  const powers::SuperPowersData* asset =
      powers::SuperPowerManager::Instance()->GetSuperPower(powers::SuperPowerType::PsychicVision);
  if (!asset) return false;
  power = std::make_unique<powers::SuperPowerPsychicVision>(*asset);
  power->Initialise(character);
  power->ActivateSuperPower(std::numeric_limits<float>::max());
  return true;
}

void LevelCoinPower::Update() {
  if (power) power->UpdateSuperPower();
}

void LevelCoinPower::RefreshCollected() {
  if (power) power->RefreshCollectedCollecables();
}

void LevelCoinPower::ClearCollected() {
  if (power) power->ClearCollectedCollecables();
}

void LevelCoinPower::Stop() {
  // The collectables are removed through the power, so this has to come before the reset.
  if (power) power->RemoveAllCollectables();
  power.reset();
}

}  // namespace race
