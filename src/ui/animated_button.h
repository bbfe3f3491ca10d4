#pragma once
// AnimatedButton: a button that plays its interface animator's "in" group when clicked.
// It sits beside the toolkit's Button on the same object (the button takes the touches);
// the animator is `uiAnimator`, or the one on the same object when none is named.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/selectable.h"
#include "ui/ui_animator.h"

namespace ui {

class AnimatedButton : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<AnimatedButton>& t) {
    t.Add("uiAnimator", &AnimatedButton::uiAnimator);
  }

  platform::Ref<UIAnimator> uiAnimator;

  // The named animator, else the one on the same object (nullptr without either).
  UIAnimator* GetUIAnimator() const;
  // The toolkit button on the same object (nullptr without one).
  platform::Button* GetButton() const { return button.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Button> button;
  platform::EventToken clickToken;
};

}  // namespace ui
