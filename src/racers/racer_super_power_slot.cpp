/*
 * Holds at most one running power for a racer, as a private copy, so running it does not touch the
 * data it came from. Activate makes and starts the copy, Update drives it once the slot is usable,
 * and Deactivate ends it. Usability belongs to the slot and not to the copy: activating or
 * deactivating leaves it as it was.
 */
#include "racers/racer_super_power_slot.h"

#include <utility>

namespace racers {

// A null power changes nothing: the running one carries on. The returned pointer is borrowed and
// dies with the next successful Activate or Deactivate.
powers::SuperPowersData* RacerSuperPowerSlot::Activate(const powers::SuperPowersData* superPower,
                                                       course::ICourseCharacter& owner,
                                                       float overrideDuration) {
  if (!superPower) return nullptr;
  std::unique_ptr<powers::SuperPowersData> copy = superPower->CreateRunTimeCopy();
  copy->Initialise(owner);
  copy->ActivateSuperPower(overrideDuration);
  // A racer runs one power: the one it had ends first.
  if (activeSuperPower) activeSuperPower->FinishSuperPower();
  activeSuperPower = std::move(copy);
  return activeSuperPower.get();
}

bool RacerSuperPowerSlot::Deactivate() {
  if (!activeSuperPower) return false;
  activeSuperPower->FinishSuperPower();
  activeSuperPower.reset();
  return true;
}

// The timer advances only while a power is held, so an empty slot does not use up its delay.
bool RacerSuperPowerSlot::Update(float deltaTime) {
  powers::SuperPowersData* power = activeSuperPower.get();
  if (!power) return false;
  if (!superPowerUsable) {
    initialSuperPowerActivationDelayTimer += deltaTime;
    if (initialSuperPowerActivationDelayTimer >= 0.0f) superPowerUsable = true;
  }
  if (!superPowerUsable) return false;
  power->UpdateSuperPower();
  return true;
}

void RacerSuperPowerSlot::TryStartAutomatic() {
  powers::SuperPowersData* power = activeSuperPower.get();
  if (power && power->ActivationMethod() == powers::SuperPowersData::ActivationMethods::Automatic &&
      power->CanSuperPowerBeUsed())
    power->ActivateSuperPower(0.0f);
}

void RacerSuperPowerSlot::RestartDelay() {
  superPowerUsable = false;
  initialSuperPowerActivationDelayTimer = 0.0f;
}

}  // namespace racers
