/*
 * Runs the fader as a per-frame routine and keeps loaded screens in a map by type. LoadScreen must
 * register a screen before EnableScreen can find it, and UnloadScreen destroys it and frees its
 * type. Screens are held through references, so one destroyed elsewhere reads as null.
 */
#include "ui/screen_manager.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/math/mathf.h"
#include "ui/screen_start_of_round.h"

namespace ui {
using namespace platform;

SK_REGISTER_COMPONENT(ScreenManager);
// ScreenStartOfRound is defined wholly in its header, so it is registered here.
SK_REGISTER_COMPONENT(ScreenStartOfRound);

RoutineHandle ScreenManager::FadeDown(float duration) {
  if (currentState != FadingState::FadedUp) return {};
  return StartRoutine(FadeRoutine(true, duration));
}

RoutineHandle ScreenManager::FadeUp(float duration) {
  if (currentState != FadingState::FadedDown) return {};
  return StartRoutine(FadeRoutine(false, duration));
}

// One step per frame. A fade ends on the step that finds the fader at its end value, so
// a fade that reaches it in one step ends on the next; with no duration the second step
// sets the end value.
Routine ScreenManager::FadeRoutine(bool down, float duration) {
  // Leaving the resting state makes FadeDown and FadeUp refuse new fades until this one ends.
  currentState = down ? FadingState::FadingDown : FadingState::FadingUp;
  const float from = down ? 0.0f : 1.0f;
  const float to = down ? 1.0f : 0.0f;
  float t = 0.0f;
  for (;;) {
    // Exact comparison works because the progress is clamped to 1. With a duration of 0.25 and
    // frames of 0.1, alpha going down runs 0, 0.4, 0.8, 1, and the fifth step ends the fade.
    if (faderAlpha == to) {
      currentState = down ? FadingState::FadedDown : FadingState::FadedUp;
      // Touches are blocked only once fully covered, and stay blocked until a reveal has finished.
      faderBlocksTouches = down;
      co_return;
    }
    const float progress =
        duration > 0.0f ? Mathf::Clamp01(t / duration) : (t > 0.0f ? 1.0f : 0.0f);
    faderAlpha = Mathf::Lerp(from, to, progress);
    t += Time::DeltaTime();
    co_await NextFrame();
  }
}

void ScreenManager::LoadScreen(ScreenType screenType, const TemplateRef& screenTemplate,
                               Transform* parentOverride) {
  // Counting first keeps the lookup from inserting an empty entry. An entry whose screen was
  // destroyed does not block a new load.
  if (screens.count(screenType) && screens[screenType]) return;
  if (screenTemplate.Empty()) return;
  Transform* parent = parentOverride ? parentOverride : screenMainCanvasParent.Get();
  if (!parent) parent = &GetTransform();
  Object* made = Instantiate(screenTemplate, parent);
  if (!made) return;  // the template's problem is already logged
  ScreenBase* screen = made->GetComponent<ScreenBase>();
  if (!screen) {
    Log::Error("Screen template \"" + screenTemplate.name + "\" holds no screen.");
    Destroy(made);
    return;
  }
  screens[screenType] = screen;
}

void ScreenManager::UnloadScreen(ScreenType screenType) {
  auto it = screens.find(screenType);
  if (it == screens.end()) return;
  if (ScreenBase* screen = it->second.Get()) Destroy(&screen->GetObject());
  screens.erase(it);
}

void ScreenManager::EnableScreen(ScreenType screenType, bool disableActiveScreen) {
  if (screenType == ScreenType::Invalid) return;
  if (disableActiveScreen) {
    // A screen that needs a manual disable stays enabled, even when another takes its place as the
    // active one.
    if (ScreenBase* active = activeScreen.Get(); active && !active->RequireManualDisable()) {
      active->Disable();
      activeScreen.Reset();
    }
  }
  // None gets this far so that a caller can close the active screen without opening another.
  if (screenType == ScreenType::None) return;
  if (ScreenBase* screen = GetScreen<ScreenBase>(screenType)) {
    activeScreen = screen;
    screen->Enable();
  }
}

void ScreenManager::DisableScreen(ScreenType screenType) {
  if (screenType == ScreenType::Invalid || screenType == ScreenType::None) return;
  if (ScreenBase* screen = GetScreen<ScreenBase>(screenType)) screen->Disable();
}

}  // namespace ui
