#pragma once
// ScreenGoals: the goals tab — a card per main goal slot and per side goal slot, each
// showing the running goal of its slot (card k shows active goal k; the card right after
// the last goal shows a locked slot; later cards are hidden), and the bar of the current
// race's main goals with the race's number. A claimed goal refreshes the cards. A small
// tutorial (MiniFTUE) explains the tab the first time it opens.
//
// Its template is content/templates/screens/ScreenGoals.json; its default button is the
// tutorial's OK while it shows (none otherwise: the menu's race tab leads back).
#include <vector>

#include "localisation/ui_loc_label_base.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/rect_transform.h"
#include "progression/goal_entry.h"
#include "progression/goal_types.h"
#include "screens/mini_ftue.h"
#include "ui/screen_base.h"

namespace screens {

class ScreenGoals : public ui::ScreenBase {
 public:
  static void DescribeFields(platform::FieldTable<ScreenGoals>& t) {
    ui::ScreenBase::DescribeFields(t);
    t.Add("progressSlider", &ScreenGoals::progressSlider)
        .Add("progressText", &ScreenGoals::progressText)
        .Add("currentLevelText", &ScreenGoals::currentLevelText)
        .Add("mainGoalEntries", &ScreenGoals::mainGoalEntries)
        .Add("sideGoalEntries", &ScreenGoals::sideGoalEntries)
        .Add("miniFTUE", &ScreenGoals::miniFTUE);
  }

  platform::Ref<platform::RectTransform> progressSlider;  // scaled in x
  platform::Ref<localisation::UILocLabelBase> progressText;
  platform::Ref<localisation::UILocLabelBase> currentLevelText;
  std::vector<platform::Ref<progression::GoalEntry>> mainGoalEntries;
  std::vector<platform::Ref<progression::GoalEntry>> sideGoalEntries;
  platform::Ref<MiniFTUE> miniFTUE;

  void Enable() override;
  void Disable() override;
  // Fills the cards with the active goals and the bar with the race's main goals.
  void SetGoalData();
  void GoalClaimed(const core::InstanceId& goal, progression::ClaimedLevel claimedLevel);

 protected:
  void Initialise() override;
  void OnDestroy() override;

 private:
  // The cards follow their goals only while the tab shows.
  void SetCardsRunning(bool running);
  static void FillCards(const std::vector<platform::Ref<progression::GoalEntry>>& cards,
                        const std::vector<core::InstanceId>& goals);

  platform::EventToken claimedToken;
  bool listening = false;
};

}  // namespace screens
