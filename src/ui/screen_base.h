#pragma once
// The base of every full screen: enabled and disabled by the screen manager, updated
// every frame while enabled. The interface toolkit (canvas, touch receiver, header,
// animations) joins it when the toolkit lands.
#include "platform/engine/component.h"
#include "platform/engine/fields.h"

namespace ui {

class ScreenBase : public platform::Component {
 public:
  template <class T>
  static void DescribeFields(platform::FieldTable<T>& t) {
    t.Add("disabledOnAwake", &ScreenBase::disabledOnAwake);
    t.Add("requireManualDisable", &ScreenBase::requireManualDisable);
  }

  bool IsEnabled() const { return isEnabled; }
  bool RequireManualDisable() const { return requireManualDisable; }

  virtual void Enable();
  virtual void Disable();

  bool disabledOnAwake = true;
  bool requireManualDisable = false;

 protected:
  // Runs when the screen is created: a screen with disabledOnAwake starts disabled.
  virtual void Initialise();
  // Every frame while enabled.
  virtual void UpdateScreen() {}

  void Awake() override { Initialise(); }
  void Update() override {
    if (isEnabled) UpdateScreen();
  }

 private:
  bool isEnabled = false;
};

}  // namespace ui
