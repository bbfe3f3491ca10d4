#pragma once
// The base of the collectibles laid out along a path (rows of gems). Spawning the gems,
// magnetism and payment join this class with the collectibles.
#include "course/interactable_on_path_base.h"

namespace course {

class InteractableCollectibleOnPathBase : public InteractableOnPathBase {
 public:
  InteractableType ObjectType() const final { return InteractableType::Collectible; }
  std::optional<paths::PathItemCategory> Category() const final { return paths::PathItemCategory::Collectible; }
};

}  // namespace course
