#pragma once
// The base of the course objects that kill racers in their range (bee swarms, fire,
// lasers, shock walls, falling and spinning floors). Their kill zones, kill checks and
// kill prediction join this class with the obstructions themselves.
#include "course/interactable_on_path_base.h"

namespace course {

class PathObstructionBase : public InteractableOnPathBase {
 public:
  InteractableType ObjectType() const final { return InteractableType::PathObstruction; }
  std::optional<paths::PathItemCategory> Category() const final { return paths::PathItemCategory::Obstruction; }
};

}  // namespace course
