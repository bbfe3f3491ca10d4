/*
 * Picks a row of the loss table by the current loss count and hands its stopping range to the bots
 * through a service slot, which the manager fills in Awake and leaves in OnDestroy.
 */
#include "race/gameplay_manager.h"

#include "platform/engine/component_registry.h"
#include "race/level_gameplay.h"

namespace race {

SK_REGISTER_COMPONENT(GameplayManager);

void GameplayManager::Awake() {
  ManagerBase<GameplayManager>::Awake();
  core::ServiceSlot<racers::IStoppingChanceSource>::Register(*this, *this);
}

void GameplayManager::OnDestroy() {
  core::ServiceSlot<racers::IStoppingChanceSource>::Unregister(*this);
}

const GameplayManager::DifficultyData* GameplayManager::GetCurrentDifficultyData() const {
  const DifficultyData* candidate = nullptr;
  for (const auto& row : difficultyData) {
    if (!row) continue;
    // Relies on ascending rows: with rows for 0, 2 and 5 losses and a count of 3, the walk stops
    // at 5 and the row for 2 is returned.
    if (row->ConsecutiveLoses > consecutiveLoses) break;
    candidate = &*row;
  }
  return candidate;
}

std::optional<racers::StoppingChanceRange> GameplayManager::CurrentStoppingChances() const {
  const DifficultyData* row = GetCurrentDifficultyData();
  if (!row) return std::nullopt;
  return racers::StoppingChanceRange{row->minStoppingChance, row->maxStoppingChance};
}

// The loss counts even when there is no level to reset.
void GameplayManager::ResetForRaceLost() {
  ++consecutiveLoses;
  if (LevelGameplay* level = LevelGameplay::Instance()) level->ResetBeans();
}

}  // namespace race
