#pragma once
// The base of the items that take a racer over for a stretch of path (swing bars,
// monkey bars, duck points, climbing, crawling and balancing sections). The
// interaction state machine and the per-racer handler join this class with the items.
#include "course/interactable_on_path_base.h"

namespace course {

class InteractablePathItemBase : public InteractableOnPathBase {
 public:
  InteractableType ObjectType() const final { return InteractableType::PathMovementItem; }
  std::optional<paths::PathItemCategory> Category() const final { return paths::PathItemCategory::PathItem; }
};

}  // namespace course
