#pragma once
// UI3DBackground: the 3D scene shown behind the menus, with a camera that moves between
// named places ("Location", an animator integer). One background is the Instance; buttons
// reach it through a UI3DBackgroundNotifier.
#include "platform/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace ui {

class UI3DBackground : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<UI3DBackground>& t) {
    t.Add("disableOnAwake", &UI3DBackground::disableOnAwake)
        .Add("cameraAnimator", &UI3DBackground::cameraAnimator)
        .Add("backgroundContainer", &UI3DBackground::backgroundContainer);
  }
  static UI3DBackground* Instance() { return instance; }

  bool disableOnAwake = false;
  platform::Ref<platform::Animator> cameraAnimator;
  platform::Ref<platform::Object> backgroundContainer;
  platform::Event<> onBGEnabled, onBGDisabled;

  void ToggleVisibility(bool enabled);
  void SetLocation(int id);
  int GetCurrentLocation() const { return location; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static UI3DBackground* instance;
  int location = 0;
};

// Forwards a button's choice of place to the background in charge.
class UI3DBackgroundNotifier : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<UI3DBackgroundNotifier>& t) { (void)t; }
  void SetLocation(int location);
};

}  // namespace ui
