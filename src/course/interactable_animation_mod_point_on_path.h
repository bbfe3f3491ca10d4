#pragma once
// An animation change point: switches a racer's animation while it is inside the range
// (climbing, crawling, balancing, monkey bars). The animation it sets and whether it is
// reverted on exit join this class with the racer animation.
#include "course/interactable_on_path_base.h"

namespace course {

class InteractableAnimationModPointOnPath : public InteractableOnPathBase {
 public:
  InteractableType ObjectType() const final { return InteractableType::AnimationChange; }
  std::optional<paths::PathItemCategory> Category() const final { return paths::PathItemCategory::AnimationChangePoint; }
};

}  // namespace course
