#pragma once
// The base of the spawn points: objects that fire an action when racers enter their
// range (switching course objects on, playing a sound). The activation rules join this
// class with the spawn points.
#include "course/interactable_on_path_base.h"

namespace course {

class InteractableSpawnPointBase : public InteractableOnPathBase {
 public:
  InteractableType ObjectType() const final { return InteractableType::SpawnPoint; }
  std::optional<paths::PathItemCategory> Category() const final { return paths::PathItemCategory::SpawnPoint; }
};

}  // namespace course
