#pragma once
// An animation change point: switches a racer's animation while it is inside the range
// (climbing, crawling, balancing, monkey bars). The racer reads the two settings below
// when it enters and leaves the range.
#include "course/interactable_on_path_base.h"
#include "course/path_follower_animation.h"

namespace course {

class InteractableAnimationModPointOnPath : public InteractableOnPathBase {
 public:
  template <class T>
  static void DescribeFields(platform::FieldTable<T>& t) {
    InteractableOnPathBase::DescribeFields(t);
    t.Add("animationStateWhilstInteracting",
          &InteractableAnimationModPointOnPath::animationStateWhilstInteracting);
    t.Add("shouldRevertAnimChangesOnExit",
          &InteractableAnimationModPointOnPath::shouldRevertAnimChangesOnExit);
  }

  InteractableType ObjectType() const final { return InteractableType::AnimationChange; }
  std::optional<paths::PathItemCategory> Category() const final {
    return paths::PathItemCategory::AnimationChangePoint;
  }

  // The animation the racer takes while in range.
  PathFollowerAnimation NewAnimationState() const {
    return animationStateWhilstInteracting.GetValue();
  }
  // Whether leaving the range puts the racer's animation back to its default.
  bool ShouldRevertAnimChangesOnExit() const { return shouldRevertAnimChangesOnExit; }

  PathFollowerAnimationTypeProperty animationStateWhilstInteracting{
      PathFollowerAnimation::DefaultState};
  bool shouldRevertAnimChangesOnExit = true;

 protected:
  // Change points need no set-up.
  void Initialise() override {}
};

}  // namespace course
