#pragma once
// SettingsButton: on a button of the menus; a click opens the settings through the race
// flow (TransitionFromMainMenuToSettings) when a level is loaded.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/ui/selectable.h"

namespace screens {

class SettingsButton : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<SettingsButton>&) {}
  void ButtonEvent_Settings();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Button> button;
  platform::EventToken token;
};

}  // namespace screens
