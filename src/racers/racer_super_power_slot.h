#pragma once
// RacerSuperPowerSlot: a racer's own running copy of a super power. Activating clones
// the power's data for the racer and runs it, ending the power the racer had (a racer
// runs one). After each race start the copy waits out its start delay; from then on it
// updates every frame, and an automatic power starts itself whenever it can be used and
// the racer lets it.
#include <memory>

#include "course/course_character.h"
#include "powers/super_powers_data.h"

namespace racers {

class RacerSuperPowerSlot {
 public:
  // Runs a copy of `superPower` for `owner` and returns it; nullptr for none.
  powers::SuperPowersData* Activate(const powers::SuperPowersData* superPower,
                                    course::ICourseCharacter& owner, float overrideDuration);
  // Ends and forgets the running power; false when there was none.
  bool Deactivate();
  // The frame's update: the start delay, then the power's own update. True when the
  // power is usable and was updated.
  bool Update(float deltaTime);
  // An automatic power starts itself when it can be used.
  void TryStartAutomatic();
  // The start delay runs again (a new race, its start).
  void RestartDelay();

  powers::SuperPowersData* Active() const { return activeSuperPower.get(); }
  bool IsUsable() const { return superPowerUsable; }

 private:
  std::unique_ptr<powers::SuperPowersData> activeSuperPower;
  bool superPowerUsable = false;
  float initialSuperPowerActivationDelayTimer = 0.0f;
};

}  // namespace racers
