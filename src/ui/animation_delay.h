#pragma once
// AnimationDelay: holds an animator back for a moment after its object is created, so
// identical props (and obstacles) need not start in step. Course obstructions carrying
// one also wait this long at each race countdown before their animation restarts.
#include "platform/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace ui {

class AnimationDelay : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<AnimationDelay>& t);

  // Seconds the animator waits.
  float AnimationDelayTime() const { return animatorStartDelay; }

  // Configured in content.
  platform::Ref<platform::Animator> animator;
  float animatorStartDelay = 0.25f;

 protected:
  // Disables the animator and enables it again after the delay; without an animator,
  // logs an error and does nothing else.
  void Awake() override;

 private:
  platform::Routine EnableAfterDelay();

  platform::RoutineHandle delayRoutine;
};

}  // namespace ui
