/*
 * Drives a screen from creation to destruction: it starts hidden if so configured, loads its
 * sub-screens through the ScreenManager, and is then switched by Enable and Disable. Both go
 * through SetShown, which keeps canvas, touches and canvas group in step.
 */
#include "ui/screen_base.h"

#include "core/service_slot.h"
#include "fx/sound_relation_player.h"
#include "ui/canvas_group_extension.h"
#include "ui/screen_manager.h"

namespace ui {

void ScreenBase::Awake() {
  canvas = GetComponent<platform::Canvas>();
  graphicRaycaster = GetComponent<platform::GraphicRaycaster>();
  Initialise();
}

void ScreenBase::Initialise() {
  // Runs after Awake has found the canvas and raycaster, since Disable switches them off through
  // those references.
  if (disabledOnAwake) Disable();
  LoadSubScreens();
}

void ScreenBase::LoadSubScreens() {
  if (hasLoadedSubScreens) return;
  hasLoadedSubScreens = true;
  ScreenManager* screens = ScreenManager::HasInstance() ? ScreenManager::Instance() : nullptr;
  if (!screens) return;
  for (const SubScreen& entry : subScreensToLoad)
    screens->LoadScreen(entry.ScreenType, entry.SubScreenToLoad, entry.Parent.Get());
}

void ScreenBase::UnloadSubScreens() {
  // Also reached from OnDestroy, when the manager may already be gone.
  if (!ScreenManager::HasInstance()) return;
  ScreenManager* screens = ScreenManager::Instance();
  for (const SubScreen& entry : subScreensToLoad) screens->UnloadScreen(entry.ScreenType);
}

void ScreenBase::Enable() {
  if (isEnabled) return;
  isEnabled = true;
  ScreenManager::SetHeaderItemActive(visibleHeaderObjects);
  if (enableAudio != fx::AudioSoundRelationType::DO_NOT_PLAY_AUDIO) {
    if (fx::ISoundRelationPlayer* audio = core::ServiceSlot<fx::ISoundRelationPlayer>::Current())
      audio->PlayAudio(enableAudio);
  }
  SetShown(true);
  for (const auto& animator : uiToAnimate)
    if (UIAnimator* a = animator.Get()) a->PlayInAnimation();
}

// Has no check of isEnabled, unlike Enable: at creation the flag is already false, yet the canvas
// still has to be switched off.
void ScreenBase::Disable() {
  isEnabled = false;
  SetShown(false);
  // Every tween of the game, not only this screen's.
  UIAnimator::CancelAllTweens();
}

void ScreenBase::SetShown(bool shown) {
  if (platform::GraphicRaycaster* raycaster = graphicRaycaster.Get()) raycaster->SetEnabled(shown);
  if (platform::Canvas* c = canvas.Get()) c->SetEnabled(shown);
  if (platform::CanvasGroup* group = canvasGroup.Get()) SetCanvasGroupActive(*group, shown);
}

}  // namespace ui
