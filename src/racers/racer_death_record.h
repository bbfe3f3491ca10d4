#pragma once
// RacerDeathRecord: a racer's deaths and respawns in the current race — how often it
// died, came back after a death and was placed at its checkpoint (the placement before
// the first update counts as one), what kind of obstruction dealt the last death, and
// how long it has lain dead.
#include "course/interactable_on_path_base.h"

namespace racers {

class RacerDeathRecord {
 public:
  // The obstruction about to kill (told just before the kill).
  void NoteKiller(course::ObstructionType type) { pendingKillerType = type; }
  // A death: counted, and its killer's kind kept (Invalid when none was noted).
  void CountDeath();
  // A respawn after a death.
  void CountRespawn() { ++respawns; }
  // A placement at the checkpoint.
  void CountPlacement() { ++respawnAmount; }
  // A new race: nothing counted.
  void Restart();

  // Adds the frame time to the time lain dead; true once it exceeds `lingerDuration`.
  bool Linger(float deltaTime, float lingerDuration);
  void ResetLinger() { timeSpentLingeringOnDeathAnim = 0.0f; }

  // Marks the start of a respawn; DiedSinceRespawnBegan says whether it died again on arrival.
  void BeginRespawn() { killedDuringRespawn = false; }
  bool DiedSinceRespawnBegan() const { return killedDuringRespawn; }

  int Deaths() const { return deaths; }
  int Respawns() const { return respawns; }
  int RespawnAmount() const { return respawnAmount; }
  course::ObstructionType LastKillerType() const { return lastKillerType; }
  float TimeSpentLingering() const { return timeSpentLingeringOnDeathAnim; }

 private:
  int deaths = 0;
  int respawns = 0;
  int respawnAmount = 0;
  course::ObstructionType pendingKillerType = course::ObstructionType::Invalid;
  course::ObstructionType lastKillerType = course::ObstructionType::Invalid;
  float timeSpentLingeringOnDeathAnim = 0.0f;
  bool killedDuringRespawn = false;
};

}  // namespace racers
