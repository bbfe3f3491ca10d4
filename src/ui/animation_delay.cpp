/*
 * Switches an animator off as its object wakes, then lets a routine switch it on again after the
 * configured delay.
 */
#include "ui/animation_delay.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"

namespace ui {

SK_REGISTER_COMPONENT(AnimationDelay);

void AnimationDelay::DescribeFields(platform::FieldTable<AnimationDelay>& t) {
  t.Add("animator", &AnimationDelay::animator);
  t.Add("animatorStartDelay", &AnimationDelay::animatorStartDelay);
}

void AnimationDelay::Awake() {
  platform::Animator* a = animator.Get();
  if (!a) {
    platform::Log::Error(
        "Attempting to delay animator with a null reference. Please assign an animator");
    return;
  }
  // Disabled before the routine starts, so the animator is off for the whole wait.
  a->SetEnabled(false);
  delayRoutine = StartRoutine(EnableAfterDelay());
}

platform::Routine AnimationDelay::EnableAfterDelay() {
  co_await platform::Seconds(animatorStartDelay);
  // Resolved again, as the animator may be destroyed during the wait.
  if (platform::Animator* a = animator.Get()) a->SetEnabled(true);
  delayRoutine = {};
}

}  // namespace ui
