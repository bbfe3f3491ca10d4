#pragma once
// The base of the spawn points: objects that fire an action when racers enter their
// range (switching course objects on, playing a sound). Its activation type says for
// whom and how often: the first racer only, every racer once, every entry, the player
// once, or every entry of the player. Racers report their entries and exits.
#include <vector>

#include "course/course_character.h"
#include "course/interactable_on_path_base.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/ref.h"

namespace course {

class InteractableSpawnPointBase : public InteractableOnPathBase {
 public:
  enum class SpawnActivationType {
    AnyCharacterOnce = 0,
    EveryCharacterOnce = 1,
    EveryCharacterAlways = 2,
    PlayerOnce = 3,
    PlayerAlways = 4,
  };

  InteractableType ObjectType() const final { return InteractableType::SpawnPoint; }
  std::optional<paths::PathItemCategory> Category() const final {
    return paths::PathItemCategory::SpawnPoint;
  }

  virtual SpawnActivationType spawnActivationType() const = 0;
  // The action, for the racer that set it off.
  virtual void TriggerSpawn(ICourseCharacter& invokingCharacter) = 0;

  // A racer's movement entered / left the spawn point's range.
  virtual void OnCharacterEnteredSpawnZone(ICourseCharacter& character);
  virtual void OnCharacterLeftSpawnZone(ICourseCharacter& character);

  // The racers that set it off (those in range, for the types that fire on every entry).
  const std::vector<platform::Ref<platform::Component>>& TriggeredCharacters() const {
    return triggeredCharacters;
  }

 protected:
  void Initialise() override {}

  std::vector<platform::Ref<platform::Component>> triggeredCharacters;

 private:
  bool HasTriggered(const platform::Component& character) const;
  void Record(platform::Component& character);
};

}  // namespace course

#define SK_SPAWN_TYPE(V) SK_ENUM_VALUE(course::InteractableSpawnPointBase::SpawnActivationType, V)
SK_ENUM_NAMES(course::InteractableSpawnPointBase::SpawnActivationType,
              SK_SPAWN_TYPE(AnyCharacterOnce), SK_SPAWN_TYPE(EveryCharacterOnce),
              SK_SPAWN_TYPE(EveryCharacterAlways), SK_SPAWN_TYPE(PlayerOnce),
              SK_SPAWN_TYPE(PlayerAlways));
#undef SK_SPAWN_TYPE
