/*
 * Holds the player's super power progress as flags in memory, loaded from stored values by
 * Initialise and written back at the moment they change. ActivateSuperPowerFTUE and
 * CompleteSuperPowerFTUE move the introduction forward, and the static queries read the single
 * manager instance. The list of unlocked types is not stored, so it is rebuilt from the catalogue.
 */
#include "powers/super_power_manager.h"

#include <algorithm>

#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"

namespace powers {

SK_REGISTER_COMPONENT(SuperPowerManager);

namespace {
using Prefs = core::GameConsts::Prefs;
using core::PrefsValueHandler;
}  // namespace

void SuperPowerManager::Initialise() {
  hasUnlockedSuperPowers = PrefsValueHandler::GetInt(Prefs::HasUnlockedSuperPowers, 0) == 1;
  hasCompletedFTUE = PrefsValueHandler::GetInt(Prefs::HasCompletedSuperPowerFTUE, 0) == 1;
  // Stored values of unlocked 1 and completed 0 resume an introduction that was begun but not
  // finished; 0 and 0 leave it waiting to be started.
  isFTUEActive = !hasCompletedFTUE && hasUnlockedSuperPowers;
  unlockedSuperPowers.clear();
  if (hasCompletedFTUE) UnlockBeanPowers();
}

// The skip switch overrides the answer here and in HasCompletedFTUE, while the real flags keep
// their values. HasUnlockedSuperPowers does not look at it.
bool SuperPowerManager::IsFTUEActive() {
  const SuperPowerManager* manager = Instance();
  return manager && manager->isFTUEActive && !manager->introductionSkipped;
}

void SuperPowerManager::SetIntroductionSkipped(bool skipped) {
  if (HasInstance()) Instance()->introductionSkipped = skipped;
}

bool SuperPowerManager::HasCompletedFTUE() {
  const SuperPowerManager* manager = Instance();
  return manager && (manager->hasCompletedFTUE || manager->introductionSkipped);
}

bool SuperPowerManager::HasUnlockedSuperPowers() {
  const SuperPowerManager* manager = Instance();
  return manager && manager->hasUnlockedSuperPowers;
}

const SuperPowersData* SuperPowerManager::GetSuperPower(SuperPowerType type) const {
  // Empty entries are passed over and the first match wins, so a second asset of the same type is
  // not reached. The catalogue keeps ownership of the result.
  for (const auto& power : superPowers)
    if (power && power->SuperPower() == type) return power.Get();
  platform::Log::Error("No super power was found with type: " + platform::EnumName(type));
  return nullptr;
}

bool SuperPowerManager::IsSuperPowerUnlocked(SuperPowerType type) {
  const SuperPowerManager* manager = Instance();
  if (!manager) return false;
  const auto& unlocked = manager->unlockedSuperPowers;
  return std::find(unlocked.begin(), unlocked.end(), type) != unlocked.end();
}

void SuperPowerManager::UnlockSuperPower(SuperPowerType newType) {
  // The search keeps the list free of duplicates and in the order of unlocking.
  if (std::find(unlockedSuperPowers.begin(), unlockedSuperPowers.end(), newType) ==
      unlockedSuperPowers.end())
    unlockedSuperPowers.push_back(newType);
}

void SuperPowerManager::UnlockBeanPowers() {
  for (const auto& power : superPowers)
    if (power && power->IsBeanSuperPower() && power->SuperPower() != SuperPowerType::NONE)
      UnlockSuperPower(power->SuperPower());
}

void SuperPowerManager::ActivateSuperPowerFTUE() {
  SuperPowerManager* manager = Instance();
  if (!manager) return;
  manager->isFTUEActive = true;
  manager->hasUnlockedSuperPowers = true;
  PrefsValueHandler::SetInt(Prefs::HasUnlockedSuperPowers, 1);
  PrefsValueHandler::SetInt(Prefs::HasCompletedSuperPowerFTUE, 0);
}

void SuperPowerManager::CompleteSuperPowerFTUE() {
  SuperPowerManager* manager = Instance();
  // A repeated call stores nothing. The bean powers are already in the list by then, added either
  // by the first call or by Initialise.
  if (!manager || manager->hasCompletedFTUE) return;
  manager->isFTUEActive = false;
  manager->hasCompletedFTUE = true;
  manager->hasUnlockedSuperPowers = true;
  // Stored with the completion too, so that the next start does not read the powers
  // as locked when the introduction was completed without being started.
  PrefsValueHandler::SetInt(Prefs::HasUnlockedSuperPowers, 1);
  PrefsValueHandler::SetInt(Prefs::HasCompletedSuperPowerFTUE, 1);
  manager->UnlockBeanPowers();
}

}  // namespace powers
