#pragma once
// LevelProgress: the bar of the current race's main goals on the end-of-round screen —
// how many of the race's main goals (default rotation) are complete, as a bar scaled in x
// and "done / total", with the race's number. StartTransition fills the bar from what it
// showed before the race's last goal to what is complete now over sliderDuration seconds
// (frame by frame, its count stepping as it passes each goal); when every goal of the race
// is complete the animator's "in" group plays. A race without main goals shows an empty
// bar and "0 / 0".
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_animator.h"

namespace race {

class LevelProgress : public platform::Component {
 public:
  // A race's main goals: how many there are and how many are complete.
  struct Counts {
    int completed = 0;
    int total = 0;
  };

  static void DescribeFields(platform::FieldTable<LevelProgress>& t) {
    t.Add("levelProgressSlider", &LevelProgress::levelProgressSlider)
        .Add("currentLevelText", &LevelProgress::currentLevelText)
        .Add("levelProgressText", &LevelProgress::levelProgressText)
        .Add("onCompleteAnimator", &LevelProgress::onCompleteAnimator)
        .Add("sliderDuration", &LevelProgress::sliderDuration)
        .InRange(0, 30);
  }

  platform::Ref<platform::RectTransform> levelProgressSlider;
  // Show lines with one ("Race [0]") and two ("[0] / [1]") substitutions.
  platform::Ref<localisation::UILocLabelBase> currentLevelText;
  platform::Ref<localisation::UILocLabelBase> levelProgressText;
  platform::Ref<ui::UIAnimator> onCompleteAnimator;
  float sliderDuration = 3.0f;

  // The main goals of race index `level` in the default rotation; zeros without a goal
  // manager.
  static Counts MainGoalCounts(int level);
  // The race index being played (the scene loader's, else the stored one).
  static int CurrentLevel();

  // The state before the race's last goal: the count less one when the first active main
  // goal has reached its value.
  void SetDefaultData();
  // Fills the bar from where it is to what is complete now.
  void StartTransition();
  void StartSliderTransition(float duration);
  // The level of the first active main goal, shown complete as it stands, at once.
  void ShowCompleteData();
  void FinishTransition() { isFinishedTransition = true; }
  bool IsFinishedTransition() const { return isFinishedTransition; }
  // The bar's scale in x now.
  float SliderScale() const;

 protected:
  void Update() override;

 private:
  void SetSlider(float scale);
  void ShowCount(int shown, int total);
  void ShowLevel(int level);
  // The count shown before the race's last goal was reached.
  int ShownBefore(const Counts& counts) const;

  bool isFinishedTransition = false;
  bool transitioning = false;
  float timer = 0.0f;
  float duration = 0.0f;
  float start = 0.0f;
  float target = 0.0f;
  int level = 0;
  Counts counts;
};

}  // namespace race
