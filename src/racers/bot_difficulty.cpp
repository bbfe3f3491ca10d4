/*
 * Scans the entries linearly and hands back a pointer into the vector, valid while Difficulties
 * stays unchanged.
 */
#include "racers/bot_difficulty.h"

namespace racers {

const DifficultySettings::DifficultyData* DifficultySettings::GetDifficultyData(
    racers::Difficulty difficulty) const {
  for (const auto& entry : Difficulties)
    if (entry && entry->Difficulty == difficulty) return &*entry;
  return nullptr;
}

}  // namespace racers
