#pragma once
// ScreenEndOfRound: the goals after a race — the running main goal and the side goals
// completed, each given goalViewTime seconds, before the player goes on to the next race
// or back to the menu. Leaving to the menu claims every complete goal shown. (The goal
// card that shows each comes with the goals screens; the screen holds the order and the
// time.)
//
// A small keyed state machine runs it: GoalProgress while the goals are shown (the skip
// button moves on), then Idle with the next-race button. The race flow's EndOfRound state
// owns it; no transition of the race loop enters that state yet (the round ends on the
// result screen), so the screen is loaded with the race and waits.
//
// Its template is content/templates/screens/ScreenEndOfRound.json; its default button is
// next race.
#include <vector>

#include "core/instance_id.h"
#include "core/state_machine.h"
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "race/level_progress.h"
#include "race/race_flow_screens.h"
#include "screens/popup_common.h"
#include "ui/screen_base.h"

namespace screens {
enum class EndOfRoundState { GoalProgress = 0, Idle = 1 };
}  // namespace screens

SK_ENUM_NAMES(screens::EndOfRoundState, SK_ENUM_VALUE(screens::EndOfRoundState, GoalProgress),
              SK_ENUM_VALUE(screens::EndOfRoundState, Idle));

namespace screens {

class ScreenEndOfRound : public ui::ScreenBase, public race::IEndOfRoundScreen {
 public:
  using UsageState = EndOfRoundState;

  static void DescribeFields(platform::FieldTable<ScreenEndOfRound>& t) {
    ui::ScreenBase::DescribeFields(t);
    t.Add("levelProgress", &ScreenEndOfRound::levelProgress);
    t.Add("returnToMenuButton", &ScreenEndOfRound::returnToMenuButton)
        .Add("continueButton", &ScreenEndOfRound::continueButton)
        .Add("skipButton", &ScreenEndOfRound::skipButton)
        .Add("buttonText", &ScreenEndOfRound::buttonText)
        .Add("goalViewTime", &ScreenEndOfRound::goalViewTime)
        .InRange(0, 60);
  }

  // The race's main goals, filled as the screen opens.
  platform::Ref<race::LevelProgress> levelProgress;
  platform::Ref<platform::Object> returnToMenuButton;
  platform::Ref<platform::Object> continueButton;
  platform::Ref<platform::Object> skipButton;
  platform::Ref<localisation::UILocLabelBase> buttonText;
  // Seconds each goal stays on the card.
  float goalViewTime = 5.0f;

  void Enable() override;
  void Disable() override;
  UsageState CurrentState() const { return states.CurrentValue(); }
  void ChangeState(UsageState newState) { states.ChangeState(newState); }
  // The goals to show: the running main goal first, then the complete side goals.
  const std::vector<core::InstanceId>& GoalsToView() const { return goalsToView; }

  void ButtonEvent_SkipState();
  // Loads the next race.
  void ButtonEvent_Continue();
  // Claims every complete goal shown, then raises AdvanceToMenu_OnPress.
  void ButtonEvent_AdvanceToMenu();

 protected:
  void Initialise() override;
  void UpdateScreen() override { states.Update(); }
  void OnDestroy() override;

 private:
  void EnterGoalProgress();
  void EnterIdle();
  void StopGoalRoutine();
  platform::Routine ShowGoals();

  core::KeyedStateMachine<UsageState> states{"ScreenEndOfRound", UsageState::Idle};
  std::vector<core::InstanceId> goalsToView;
  platform::RoutineHandle goalRoutine;
  popup::ClickHook skipClick, continueClick, menuClick;
};

}  // namespace screens
