#pragma once
// ScreenTitle: the game's name and a start button, which raises Start_OnPress (the race
// flow's Title state binds it to the main menu). The race flow of today never enters
// Title; the screen is loaded with the others, ready for a flow that shows it.
//
// Its template is content/templates/screens/ScreenTitle.json; its default button starts.
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "race/race_flow_screens.h"
#include "screens/popup_common.h"
#include "ui/screen_base.h"

namespace screens {

class ScreenTitle : public ui::ScreenBase, public race::ITitleScreen {
 public:
  static void DescribeFields(platform::FieldTable<ScreenTitle>& t) {
    ui::ScreenBase::DescribeFields(t);
    t.Add("startButton", &ScreenTitle::startButton);
  }

  platform::Ref<platform::Object> startButton;

  void ButtonEvent_Start() { Start_OnPress.Invoke(); }
  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Initialise() override;
  void OnDestroy() override;

 private:
  popup::ClickHook startClick;
};

}  // namespace screens
