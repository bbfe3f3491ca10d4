#pragma once
// The buttons of the currency header's Settings and Pause items (HeaderFlags Settings and
// Pause): each sits on its item with the item's Button and asks the race's level for the
// matching change of state — the settings screen from the menus, the pause screen from
// the race — only from the states they belong to (settings from the menus' tabs, pause
// during the race). Without a level (a scene with no race) a press does nothing.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/message_table.h"

namespace screens {

// Hooks the Button on its own object to `Pressed` while the component lives.
class HeaderButtonBase : public platform::Component {
 protected:
  void Awake() override;
  void OnDestroy() override;
  virtual void Pressed() = 0;

 private:
  platform::EventToken token;
  bool hooked = false;
};

class SettingsButton : public HeaderButtonBase {
 public:
  static void DescribeMessages(platform::MessageTable<SettingsButton>& m) {
    m.Add("ButtonEvent_Settings", &SettingsButton::ButtonEvent_Settings);
  }
  // The level's TransitionFromMainMenuToSettings.
  void ButtonEvent_Settings();

 protected:
  void Pressed() override { ButtonEvent_Settings(); }
};

class PauseButton : public HeaderButtonBase {
 public:
  static void DescribeMessages(platform::MessageTable<PauseButton>& m) {
    m.Add("ButtonEvent_Pause", &PauseButton::ButtonEvent_Pause);
  }
  // The level's TransitionFromGameplayToPause.
  void ButtonEvent_Pause();

 protected:
  void Pressed() override { ButtonEvent_Pause(); }
};

}  // namespace screens
