#pragma once
// DefaultButton: names a screen's or pop-up's default button, the primary action (claim,
// continue, OK) that the Enter key presses on the desktop. It sits on the screen's root
// object; `button` may be empty for a screen without one (the countdown: any press runs).
//
// With several screens up (the HUD under a pop-up) Enter goes to the default button of
// the highest screen — ordered by the canvas of the object the DefaultButton sits on, the
// screen's own — whose button is shown (its object active, its canvas enabled) and
// interactable. Only one button is pressed per key press. Headless, `sim --flow` presses
// the same button with a tap, as a finger would.
//
// BeanSelectDefaultButton, on the bean tab, names the tutorial's target: the tutorial
// bean's card while the bean tutorial runs, and no button otherwise.
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/selectable.h"

namespace screens {

class DefaultButton : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<DefaultButton>& t) {
    t.Add("button", &DefaultButton::button);
    t.Add("holdsLowerScreens", &DefaultButton::holdsLowerScreens);
  }

  platform::Ref<platform::Button> button;
  // While its screen is shown, no lower screen's button is the default, also when its own
  // cannot be pressed (a screen over another that stays enabled beneath it).
  bool holdsLowerScreens = false;

  // The button it names now.
  virtual platform::Button* Target() const { return button.Get(); }
  // Whether the button can be pressed now: set, shown and interactable.
  bool IsAvailable() const;
  // The canvas on its object is drawn (false without one).
  bool IsScreenShown() const;
  // The sorting order of the screen's canvas (the canvas on this object; else the one the
  // button is drawn in).
  int SortingOrder() const;
  // The default button Enter would press now, or nullptr when none is available.
  static platform::Button* Current();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Presses Current() once per Enter press (the first DefaultButton to update does it).
  void Update() override;
};

class BeanSelectDefaultButton : public DefaultButton {
 public:
  static void DescribeFields(platform::FieldTable<BeanSelectDefaultButton>& t) {
    t.Add("button", &DefaultButton::button);
  }
  // The tutorial bean's card while the bean tutorial runs; else `button`.
  platform::Button* Target() const override;
};

}  // namespace screens
