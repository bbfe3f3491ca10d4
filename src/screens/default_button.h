#pragma once
// DefaultButton: names a screen's or pop-up's default button, the primary action (claim,
// continue, OK) that the Enter key presses on the desktop. It sits on the screen's root
// object; `button` may be empty for a screen without one (the countdown: any press runs).
//
// With several screens up (the HUD under a pop-up) Enter goes to the default button on
// screen in the highest canvas: shown (its object active, its canvas enabled) and
// interactable. Only one button is pressed per key press.
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/selectable.h"

namespace screens {

class DefaultButton : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<DefaultButton>& t) {
    t.Add("button", &DefaultButton::button);
  }

  platform::Ref<platform::Button> button;

  // Whether the button can be pressed now: set, shown and interactable.
  bool IsAvailable() const;
  // The sorting order of the canvas the button is drawn in.
  int SortingOrder() const;
  // The default button Enter would press now, or nullptr when none is available.
  static platform::Button* Current();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Presses Current() once per Enter press (the first DefaultButton to update does it).
  void Update() override;
};

}  // namespace screens
