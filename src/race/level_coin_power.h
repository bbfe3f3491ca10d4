#pragma once
// LevelCoinPower: a coin level's money power. On a coin level the player runs the psychic
// vision power (its gem row laid ahead to the course's end) for the whole stay, silently:
// the level owns that copy (not the racer's power slot, which stays free for the powers
// the player equips), updates it every frame and shows its gems again on a restart.
#include <memory>

#include "powers/super_power_psychic_vision.h"

namespace course {
class ICourseCharacter;
}

namespace race {

class LevelCoinPower {
 public:
  // Takes the catalogue's psychic vision power (none without a manager or that power),
  // starts it on `character` for ever; false when there is none to start.
  bool Start(course::ICourseCharacter& character);
  // One frame of the running power.
  void Update();
  // The row's gems shown again (a restart).
  void RefreshCollected();
  // What the row's gems stored as collected, forgotten.
  void ClearCollected();
  // The row taken off the path and the power forgotten (back to the menu).
  void Stop();

  powers::SuperPowerPsychicVision* Power() const { return power.get(); }
  bool IsSet() const { return power != nullptr; }

 private:
  std::unique_ptr<powers::SuperPowerPsychicVision> power;
};

}  // namespace race
