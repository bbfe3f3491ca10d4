#pragma once
// The base of the spawn points: objects that fire an action when racers enter their
// range (switching course objects on, playing a sound). The activation rules join this
// class with the spawn points; a racer already reports its entries and exits.
#include "course/course_character.h"
#include "course/interactable_on_path_base.h"

namespace course {

class InteractableSpawnPointBase : public InteractableOnPathBase {
 public:
  InteractableType ObjectType() const final { return InteractableType::SpawnPoint; }
  std::optional<paths::PathItemCategory> Category() const final {
    return paths::PathItemCategory::SpawnPoint;
  }

  // A racer's movement entered / left the spawn point's range. Base: nothing.
  virtual void OnCharacterEnteredSpawnZone(ICourseCharacter& character) { (void)character; }
  virtual void OnCharacterLeftSpawnZone(ICourseCharacter& character) { (void)character; }
};

}  // namespace course
