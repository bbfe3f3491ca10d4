#pragma once
// ScreenPause: the race stopped (the level set the time scale to 0) — resume, restart or
// quit to the menu. Each button raises its event, which the race flow binds while it is
// paused. The restart button shows only when the race being played is the player's own
// (not a replay of an earlier race).
//
// Its template is content/templates/screens/ScreenPause.json; its default button resumes.
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "race/race_flow_screens.h"
#include "screens/popup_common.h"
#include "ui/screen_base.h"

namespace screens {

class ScreenPause : public ui::ScreenBase, public race::IPauseScreen {
 public:
  static void DescribeFields(platform::FieldTable<ScreenPause>& t) {
    ui::ScreenBase::DescribeFields(t);
    t.Add("resumeButton", &ScreenPause::resumeButton)
        .Add("restartButton", &ScreenPause::restartButton)
        .Add("exitButton", &ScreenPause::exitButton);
  }

  platform::Ref<platform::Object> resumeButton;
  platform::Ref<platform::Object> restartButton;
  platform::Ref<platform::Object> exitButton;

  void Enable() override;
  void ButtonEvent_Resume() { Resume_OnPress.Invoke(); }
  void ButtonEvent_Restart() { Restart_OnPress.Invoke(); }
  void ButtonEvent_Exit() { Exit_OnPress.Invoke(); }
  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Initialise() override;
  void OnDestroy() override;

 private:
  popup::ClickHook resumeClick, restartClick, exitClick;
};

}  // namespace screens
