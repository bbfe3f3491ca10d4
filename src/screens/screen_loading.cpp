/*
 * Runs the loading screen's two transitions as routines whose steps mirror each other in order.
 * Each handle is kept in a field and returned, so a caller can wait for the whole transition. A
 * missing screen manager skips the fade, and a missing animator skips the animation together with
 * its wait. The screen starts hidden at Awake.
 */
#include "screens/screen_loading.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "screens/popup_common.h"
#include "ui/screen_manager.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenLoading);

void ScreenLoading::Awake() { popup::SetShown(GetObject(), canvasGroup.Get(), false); }

bool ScreenLoading::IsShowing() const {
  if (const platform::CanvasGroup* group = canvasGroup.Get()) return group->Alpha() != 0.0f;
  return IsActiveAndEnabled();
}

platform::RoutineHandle ScreenLoading::Show(float fadeTime) {
  (void)fadeTime;
  if (loadingScreenRoutineEnable.IsRunning()) StopRoutine(loadingScreenRoutineEnable);
  loadingScreenRoutineEnable = StartRoutine(ShowRoutine());
  return loadingScreenRoutineEnable;
}

platform::RoutineHandle ScreenLoading::Hide(float fadeTime) {
  (void)fadeTime;
  if (loadingScreenRoutineDisable.IsRunning()) StopRoutine(loadingScreenRoutineDisable);
  loadingScreenRoutineDisable = StartRoutine(HideRoutine());
  return loadingScreenRoutineDisable;
}

platform::Routine ScreenLoading::ShowRoutine() {
  if (ui::ScreenManager::HasInstance()) {
    const platform::RoutineHandle fade = ui::ScreenManager::Instance()->FadeDown(FADE_TIME);
    co_await fade;
  }
  popup::SetShown(GetObject(), canvasGroup.Get(), true);
  if (ui::UIAnimator* a = animator.Get()) {
    a->PlayInAnimation();
    // Holds the routine for the length of the entrance, so a caller waiting on the handle resumes
    // after it.
    co_await platform::Seconds(a->GetInDuration());
  }
  loadingScreenRoutineEnable = {};
}

platform::Routine ScreenLoading::HideRoutine() {
  if (ui::UIAnimator* a = animator.Get()) {
    a->PlayOutAnimation();
    co_await platform::Seconds(a->GetOutDuration());
  }
  // The screen goes away before the fader lifts, so the fade up uncovers the game and not this
  // screen.
  popup::SetShown(GetObject(), canvasGroup.Get(), false);
  if (ui::ScreenManager::HasInstance()) {
    const platform::RoutineHandle fade = ui::ScreenManager::Instance()->FadeUp(FADE_TIME);
    co_await fade;
  }
  loadingScreenRoutineDisable = {};
}

}  // namespace screens
