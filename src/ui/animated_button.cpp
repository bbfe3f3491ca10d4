/*
 * Ties the click of the Button found in Awake to the animator, and unties it in OnDestroy because
 * the subscribed lambda holds a raw pointer to this component.
 */
#include "ui/animated_button.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"

namespace ui {

SK_REGISTER_COMPONENT(AnimatedButton);

UIAnimator* AnimatedButton::GetUIAnimator() const {
  if (UIAnimator* named = uiAnimator.Get()) return named;
  return GetObject().GetComponent<UIAnimator>();
}

void AnimatedButton::Awake() {
  platform::Button* found = GetObject().GetComponent<platform::Button>();
  if (!found) return;
  button = platform::Ref<platform::Button>(found);
  // The animator is looked up at each click, so a later change to uiAnimator takes effect.
  clickToken = found->onClick.Subscribe([this] {
    if (UIAnimator* animator = GetUIAnimator()) animator->PlayInAnimation();
  });
}

void AnimatedButton::OnDestroy() {
  if (platform::Button* b = button.Get()) b->onClick.Unsubscribe(clickToken);
  button = {};
}

}  // namespace ui
