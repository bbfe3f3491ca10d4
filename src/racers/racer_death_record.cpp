/*
 * Counts deaths and sums the time lain dead; a noted killer is used up by the next death.
 */
#include "racers/racer_death_record.h"

namespace racers {

void RacerDeathRecord::CountDeath() {
  killedDuringRespawn = true;
  ++deaths;
  // Moved on rather than just copied, so a later death without a noted killer reads Invalid.
  lastKillerType = pendingKillerType;
  pendingKillerType = course::ObstructionType::Invalid;
}

void RacerDeathRecord::Restart() {
  respawnAmount = 0;
  deaths = 0;
  respawns = 0;
}

bool RacerDeathRecord::Linger(float deltaTime, float lingerDuration) {
  timeSpentLingeringOnDeathAnim += deltaTime;
  return timeSpentLingeringOnDeathAnim > lingerDuration;
}

}  // namespace racers
