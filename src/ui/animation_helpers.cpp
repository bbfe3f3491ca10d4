/*
 * Applies animation settings from content: AnimationStart at each enable, AnimationSelect in
 * Start, and AnimationEventRelay whenever RelayEvent is called. The only state that changes
 * between calls here is the random generator, which the AnimationStart objects share.
 */
#include "ui/animation_helpers.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace ui {

SK_REGISTER_COMPONENT(AnimationStart);
SK_REGISTER_COMPONENT(AnimationSelect);
SK_REGISTER_COMPONENT(AnimationEventRelay);

void AnimationStart::DescribeFields(platform::FieldTable<AnimationStart>& t) {
  t.Add("targetAnimator", &AnimationStart::targetAnimator)
      .Add("defaultAnimName", &AnimationStart::defaultAnimName)
      .Add("minNormStart", &AnimationStart::minNormStart)
      .InRange(0, 1)
      .Add("maxNormStart", &AnimationStart::maxNormStart)
      .InRange(0, 1)
      .Add("minSpeed", &AnimationStart::minSpeed)
      .InRange(0, 100)
      .Add("maxSpeed", &AnimationStart::maxSpeed)
      .InRange(0, 100)
      .Add("startBools", &AnimationStart::startBools)
      .Add("startFloats", &AnimationStart::startFloats);
}

platform::RandomGenerator& AnimationStart::Numbers() {
  // The seed is fixed and the sequence shared, so the numbers an object gets depend on the order
  // of enabling.
  static platform::RandomGenerator numbers(0x5eed);
  return numbers;
}

void AnimationStart::OnEnable() {
  platform::Animator* animator = targetAnimator.Get();
  if (!animator) return;
  platform::RandomGenerator& random = Numbers();
  // With the default range of 0 to 0.5 the clip starts somewhere in its first half; an empty name
  // skips this, but speed and parameters are still set.
  if (!defaultAnimName.empty())
    animator->Play(defaultAnimName, 0, random.Range(minNormStart, maxNormStart));
  animator->SetSpeed(random.Range(minSpeed, maxSpeed));
  for (const std::string& name : startBools) animator->SetBool(name, true);
  for (const AnimFloat& f : startFloats)
    animator->SetFloat(f.name, random.Range(f.minValue, f.maxValue));
}

void AnimationSelect::Start() {
  if (selectedStartAnim.empty()) return;
  platform::Animator* a =
      animator ? animator.Get() : GetObject().GetComponent<platform::Animator>();
  if (a) a->Play(selectedStartAnim);
}

void AnimationEventRelay::RelayEvent(int index) {
  // The callback runs before the range check, so it also receives indexes that have no message.
  if (onTriggered) onTriggered(index);
  if (index < 0 || static_cast<size_t>(index) >= eventRelays.size()) {
    platform::Log::Warning("Event Relay index [" + std::to_string(index) + "] out of range!");
    return;
  }
  eventRelays[static_cast<size_t>(index)].Send();
}

int SavedAnimCurve::GetLastKey(float time) const {
  const auto& keys = curve.keys();
  // Relies on keys in time order. With keys at 0, 1 and 2, time 1.5 stops at index 2 and gives 1.
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i].time > time) return i == 0 ? 0 : static_cast<int>(i) - 1;
  return keys.empty() ? 0 : static_cast<int>(keys.size()) - 1;
}

}  // namespace ui
