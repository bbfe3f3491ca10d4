/*
 * Shows the progress of a race's main goals as a bar, a count and a race number, and animates the
 * step to the newest total. SetDefaultData draws the state before the last goal, and
 * StartTransition then sets up a fill that Update carries on each frame until it reaches the
 * target. ShowCompleteData skips the fill and draws the final figures at once. These paths share
 * the level, the counts and the transitioning flag, and callers learn of the end through
 * isFinishedTransition.
 */
#include "race/level_progress.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/race_index.h"
#include "localisation/loc_ids.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/time.h"
#include "progression/goal_manager.h"
#include "race/scene_manager.h"

namespace race {

SK_REGISTER_COMPONENT(LevelProgress);

using localisation::LocIDs;
using progression::GoalManager;
using progression::GoalRotations;

// Returns zeros without a goal manager, which is why each caller checks total before dividing by
// it.
LevelProgress::Counts LevelProgress::MainGoalCounts(int levelIndex) {
  if (!GoalManager::HasInstance()) return {};
  const GoalManager* goals = GoalManager::Instance();
  return {goals->GetMainGoalsCompletedForLevel(levelIndex, GoalRotations::Default),
          goals->GetMainGoalsForLevelCount(levelIndex, GoalRotations::Default)};
}

int LevelProgress::CurrentLevel() {
  if (SceneManager::HasInstance()) return SceneManager::Instance()->CurrentRaceIndex();
  return core::StoredRaceIndex();
}

float LevelProgress::SliderScale() const {
  const platform::RectTransform* slider = levelProgressSlider.Get();
  return slider ? slider->GetTransform().LocalScale().x : 0.0f;
}

// Changes x alone and keeps it within 0 to 1, so the bar cannot outgrow its frame.
void LevelProgress::SetSlider(float scale) {
  platform::RectTransform* slider = levelProgressSlider.Get();
  if (!slider) return;
  platform::Vector3 s = slider->GetTransform().LocalScale();
  s.x = std::clamp(scale, 0.0f, 1.0f);
  slider->GetTransform().SetLocalScale(s);
}

void LevelProgress::ShowCount(int shown, int total) {
  if (localisation::UILocLabelBase* label = levelProgressText.Get())
    label->SetCSVLineNo(LocIDs::Goals_Progress_Description,
                        std::vector<std::string>{std::to_string(shown), std::to_string(total)});
}

// Race indices start at 0 but are shown from 1: index 4 appears as race 5.
void LevelProgress::ShowLevel(int levelIndex) {
  if (localisation::UILocLabelBase* label = currentLevelText.Get())
    label->SetCSVLineNo(LocIDs::Title_Race_Number,
                        std::vector<std::string>{std::to_string(levelIndex + 1)});
}

// Takes one off when the first active main goal has reached its value. With 3 complete and that
// goal at 10 of 10, it returns 2. A goal requiring nothing is not counted as just reached, and the
// result never drops below 0.
int LevelProgress::ShownBefore(const Counts& c) const {
  int shown = c.completed;
  if (GoalManager::HasInstance()) {
    const GoalManager* goals = GoalManager::Instance();
    const std::vector<core::InstanceId> active = goals->GetActiveMainGoals();
    if (!active.empty())
      if (const auto* first = goals->GetGoalInstance(active.front());
          first && first->value >= first->Required() && first->Required() > 0.0f)
        shown = std::max(0, shown - 1);
  }
  return shown;
}

void LevelProgress::SetDefaultData() {
  level = CurrentLevel();
  counts = MainGoalCounts(level);
  const int shown = ShownBefore(counts);
  SetSlider(counts.total > 0 ? static_cast<float>(shown) / counts.total : 0.0f);
  ShowCount(shown, counts.total);
  ShowLevel(level);
}

// The flag is cleared first because a sliderDuration of 0 can finish the transition inside the
// call below.
void LevelProgress::StartTransition() {
  isFinishedTransition = false;
  StartSliderTransition(sliderDuration);
}

void LevelProgress::StartSliderTransition(float seconds) {
  transitioning = false;
  level = CurrentLevel();
  counts = MainGoalCounts(level);
  target = counts.total > 0 ? static_cast<float>(counts.completed) / counts.total : 0.0f;
  // Read before SetSlider moves the bar, so the fill starts from the scale the bar had on entry.
  start = SliderScale();
  const int shown = ShownBefore(counts);
  SetSlider(counts.total > 0 ? static_cast<float>(shown) / counts.total : 0.0f);
  ShowCount(shown, counts.total);
  ShowLevel(level);
  timer = 0.0f;
  duration = std::max(0.0f, seconds);
  transitioning = true;
  // With no time to fill, Update is run at once and goes straight to its closing part.
  if (duration <= 0.0f) Update();
}

void LevelProgress::Update() {
  if (!transitioning) return;
  // Also guards the division below, as a duration of 0 never gets in here.
  if (timer < duration) {
    const float before = SliderScale();
    const float scale = start + (target - start) * timer / duration;
    SetSlider(scale);
    // Rewrites the text only when the bar passes a whole goal. With 4 goals, moving from 0.49 to
    // 0.52 takes the floor from 1 to 2, so the text becomes 2 / 4.
    if (std::floor(before * counts.total) != std::floor(scale * counts.total))
      ShowCount(static_cast<int>(std::floor(scale * counts.total)), counts.total);
    timer += platform::Time::DeltaTime();
    return;
  }
  transitioning = false;
  // Sets the exact end values, since the last frame of the fill stops short of the target.
  SetSlider(target);
  ShowCount(counts.completed, counts.total);
  if (counts.completed < counts.total) {
    ShowLevel(level);
    isFinishedTransition = true;
  } else if (ui::UIAnimator* animator = onCompleteAnimator.Get()) {
    // The end is reported from the animator's callback instead of here, so waiting callers also
    // wait for the animation.
    animator->PlayInAnimation([this] { isFinishedTransition = true; });
  } else {
    isFinishedTransition = true;
  }
}

// Prefers the target level of the first active main goal and falls back to the current race when
// there is no such goal or its index is negative. Any running fill is stopped first, or Update
// would overwrite these figures.
void LevelProgress::ShowCompleteData() {
  transitioning = false;
  int levelIndex = CurrentLevel();
  if (GoalManager::HasInstance()) {
    const GoalManager* goals = GoalManager::Instance();
    const std::vector<core::InstanceId> active = goals->GetActiveMainGoals();
    if (!active.empty())
      if (const auto* first = goals->GetGoalInstance(active.front());
          first && first->goalData && first->goalData->targetLevelIndex >= 0)
        levelIndex = first->goalData->targetLevelIndex;
  }
  level = levelIndex;
  counts = MainGoalCounts(levelIndex);
  ShowLevel(levelIndex);
  ShowCount(counts.completed, counts.total);
  SetSlider(counts.total > 0 ? static_cast<float>(counts.completed) / counts.total : 0.0f);
  if (ui::UIAnimator* animator = onCompleteAnimator.Get()) animator->ForceOutAnimationToEnd({});
}

}  // namespace race
