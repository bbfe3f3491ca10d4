/*
 * Decides whether a racer's entry fires TriggerSpawn, by checking the activation type against the
 * list of racers that have already set it off. An entry that passes is recorded and then acted on.
 * Leaving takes the racer off the list only for the two types that fire on every entry; for the
 * others the list is a lasting memory.
 */
#include "course/interactable_spawn_point_base.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"

namespace course {
using ActivationType = InteractableSpawnPointBase::SpawnActivationType;

bool InteractableSpawnPointBase::HasTriggered(const platform::Component& character) const {
  return std::any_of(triggeredCharacters.begin(), triggeredCharacters.end(),
                     [&](const auto& ref) { return ref.Get() == &character; });
}

void InteractableSpawnPointBase::Record(platform::Component& character) {
  // The types that fire on every entry reach this without looking at the list, so the check here
  // keeps a racer from being listed twice.
  if (!HasTriggered(character)) triggeredCharacters.push_back(&character);
}

void InteractableSpawnPointBase::OnCharacterEnteredSpawnZone(ICourseCharacter& character) {
  platform::Component& racer = character.CharacterComponent();
  const ActivationType kind = spawnActivationType();
  switch (kind) {
    case ActivationType::AnyCharacterOnce:
      // Only the list being empty matters: once one racer has fired it, that racer and all others
      // are turned away.
      if (!triggeredCharacters.empty()) return;
      break;
    case ActivationType::EveryCharacterOnce:
      if (HasTriggered(racer)) return;
      break;
    case ActivationType::EveryCharacterAlways:
      break;
    case ActivationType::PlayerOnce:
      if (!character.IsPlayer() || HasTriggered(racer)) return;
      break;
    case ActivationType::PlayerAlways:
      if (!character.IsPlayer()) return;
      break;
    default:
      platform::Log::Error(
          "InteractableSpawnPointBase OnCharacterEnteredSpawnZone invoked. "
          "However, the SpawnActivationType [" +
          std::to_string(static_cast<int>(kind)) + "] is not defined.");
      return;
  }
  // Recorded before the action, so TriggerSpawn already finds the racer in TriggeredCharacters.
  Record(racer);
  TriggerSpawn(character);
}

void InteractableSpawnPointBase::OnCharacterLeftSpawnZone(ICourseCharacter& character) {
  const ActivationType kind = spawnActivationType();
  // Forgetting a racer under a once type would let it fire again on its next entry.
  if (kind != ActivationType::EveryCharacterAlways && kind != ActivationType::PlayerAlways) return;
  platform::Component* racer = &character.CharacterComponent();
  std::erase_if(triggeredCharacters, [&](const auto& ref) { return ref.Get() == racer; });
}

}  // namespace course
