#include "race/gameplay_manager.h"

#include "platform/engine/component_registry.h"
#include "race/level_gameplay.h"

namespace race {

SK_REGISTER_COMPONENT(GameplayManager);

const GameplayManager::DifficultyData* GameplayManager::GetCurrentDifficultyData() const {
  const DifficultyData* candidate = nullptr;
  for (const auto& row : difficultyData) {
    if (!row) continue;
    if (row->ConsecutiveLoses > consecutiveLoses) break;
    candidate = &*row;
  }
  return candidate;
}

void GameplayManager::ResetForRaceLost() {
  ++consecutiveLoses;
  if (LevelGameplay* level = LevelGameplay::Instance()) level->ResetBeans();
}

}  // namespace race
