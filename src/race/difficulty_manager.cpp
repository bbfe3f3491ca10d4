#include "race/difficulty_manager.h"

#include "platform/engine/component_registry.h"

namespace race {

SK_REGISTER_COMPONENT(DifficultyManager);

const DifficultySettings::DifficultyData* DifficultySettings::GetDifficultyData(
    race::Difficulty difficulty) const {
  for (const auto& entry : Difficulties)
    if (entry && entry->Difficulty == difficulty) return &*entry;
  return nullptr;
}

}  // namespace race
