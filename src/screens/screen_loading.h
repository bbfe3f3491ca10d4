#pragma once
// ScreenLoading: the loading screen shown over scene loads, above the screen fader. Show
// covers the game (the fader goes down), then shows the screen and plays its animator's
// entrance; Hide plays the exit, hides the screen and lifts the fader. The fades take
// the screen manager's 0.25 seconds whatever time is asked for.
//
// Its template is content/templates/screens/ScreenLoading.json; it has no buttons, so its
// DefaultButton names none.
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/ui/canvas_group.h"
#include "ui/popup_screens.h"
#include "ui/ui_animator.h"

namespace screens {

class ScreenLoading : public ui::LoadingScreenBase {
 public:
  static void DescribeFields(platform::FieldTable<ScreenLoading>& t) {
    t.Add("canvasGroup", &ScreenLoading::canvasGroup).Add("animator", &ScreenLoading::animator);
  }

  static constexpr float FADE_TIME = 0.25f;

  platform::Ref<platform::CanvasGroup> canvasGroup;
  platform::Ref<ui::UIAnimator> animator;
  // The running show and hide routines (empty when none runs).
  platform::RoutineHandle loadingScreenRoutineEnable;
  platform::RoutineHandle loadingScreenRoutineDisable;

  platform::CanvasGroup* CanvasGroup() const { return canvasGroup.Get(); }
  // A new Show stops a show still running; likewise Hide.
  platform::RoutineHandle Show(float fadeTime) override;
  platform::RoutineHandle Hide(float fadeTime) override;
  // Without a canvas group: whether the component is active and enabled; otherwise
  // whether the group's alpha is above 0.
  bool IsShowing() const override;

 protected:
  void Awake() override;

 private:
  platform::Routine ShowRoutine();
  platform::Routine HideRoutine();
};

}  // namespace screens
