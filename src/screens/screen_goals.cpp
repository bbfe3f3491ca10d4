/*
 * Fills the goals tab from the goal manager's active lists and the race's counts, both when the
 * tab opens and when a goal is claimed while it shows. Enable switches the cards on and then calls
 * SetGoalData, which deals the goals out through FillCards and redraws the bar and labels; Disable
 * switches the cards off. The claim subscription lasts from Initialise to OnDestroy, so
 * GoalClaimed can also be called while the tab is hidden.
 */
#include "screens/screen_goals.h"

#include <string>

#include "localisation/loc_ids.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "progression/goal_manager.h"
#include "race/level_progress.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenGoals);

using localisation::LocIDs;
using progression::GoalManager;

void ScreenGoals::Initialise() {
  ui::ScreenBase::Initialise();
  if (GoalManager::HasInstance()) {
    claimedToken = GoalManager::Instance()->onGoalClaimed.Subscribe(
        [this](const core::InstanceId& goal, progression::ClaimedLevel level) {
          GoalClaimed(goal, level);
        });
    // Marks claimedToken as a real subscription; if there was no manager here, OnDestroy must not
    // hand the token to Unsubscribe.
    listening = true;
  }
}

void ScreenGoals::OnDestroy() {
  if (listening && GoalManager::HasInstance())
    GoalManager::Instance()->onGoalClaimed.Unsubscribe(claimedToken);
  listening = false;
  ui::ScreenBase::OnDestroy();
}

void ScreenGoals::Enable() {
  if (IsEnabled()) return;
  ui::ScreenBase::Enable();
  SetCardsRunning(true);
  SetGoalData();
  if (MiniFTUE* tutorial = miniFTUE.Get()) tutorial->Show();
}

void ScreenGoals::Disable() {
  ui::ScreenBase::Disable();
  SetCardsRunning(false);
}

void ScreenGoals::SetCardsRunning(bool running) {
  for (const auto* cards : {&mainGoalEntries, &sideGoalEntries})
    for (const auto& ref : *cards)
      if (progression::GoalEntry* card = ref.Get()) card->SetEnabled(running);
}

void ScreenGoals::GoalClaimed(const core::InstanceId&, progression::ClaimedLevel) {
  // A hidden tab can ignore the claim, since Enable reads everything afresh.
  if (IsEnabled()) SetGoalData();
}

void ScreenGoals::FillCards(const std::vector<platform::Ref<progression::GoalEntry>>& cards,
                            const std::vector<core::InstanceId>& goals) {
  // With four cards and two goals, cards 0 and 1 get the goals, card 2 gets an empty id and card 3
  // is switched off without an Init. Goals beyond the number of cards are not shown.
  for (size_t k = 0; k < cards.size(); ++k) {
    progression::GoalEntry* card = cards[k].Get();
    if (!card) continue;
    card->GetObject().SetActive(k <= goals.size());
    if (k < goals.size())
      card->Init(goals[k]);
    else if (k == goals.size())
      card->Init(core::InstanceId{});
  }
}

void ScreenGoals::SetGoalData() {
  // Without a manager both lists are empty, so the first card of each row becomes the locked one.
  const GoalManager* goals = GoalManager::HasInstance() ? GoalManager::Instance() : nullptr;
  FillCards(mainGoalEntries, goals ? goals->GetActiveMainGoals() : std::vector<core::InstanceId>{});
  FillCards(sideGoalEntries, goals ? goals->GetActiveSideGoals() : std::vector<core::InstanceId>{});
  const int level = race::LevelProgress::CurrentLevel();
  const race::LevelProgress::Counts counts = race::LevelProgress::MainGoalCounts(level);
  // A race without main goals shows an empty bar ("0 / 0"), not the last race's.
  if (platform::RectTransform* slider = progressSlider.Get()) {
    platform::Vector3 scale = slider->GetTransform().LocalScale();
    // Two of four goals give a scale of 0.5; the test on the total also keeps the division away
    // from zero.
    scale.x = counts.total > 0 ? static_cast<float>(counts.completed) / counts.total : 0.0f;
    slider->GetTransform().SetLocalScale(scale);
  }
  if (localisation::UILocLabelBase* text = progressText.Get())
    text->SetCSVLineNo(
        LocIDs::Goals_Progress_Description,
        std::vector<std::string>{std::to_string(counts.completed), std::to_string(counts.total)});
  // The level counts from 0 and the label from 1.
  if (localisation::UILocLabelBase* text = currentLevelText.Get())
    text->SetCSVLineNo(LocIDs::Title_Race_Number,
                       std::vector<std::string>{std::to_string(level + 1)});
}

}  // namespace screens
