#include "ui/screen_manager.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/time.h"
#include "platform/math/mathf.h"

namespace ui {
using namespace platform;

SK_REGISTER_COMPONENT(ScreenManager);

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
  currentState = down ? FadingState::FadingDown : FadingState::FadingUp;
  const float from = down ? 0.0f : 1.0f;
  const float to = down ? 1.0f : 0.0f;
  float t = 0.0f;
  for (;;) {
    if (faderAlpha == to) {
      currentState = down ? FadingState::FadedDown : FadingState::FadedUp;
      faderBlocksTouches = down;
      co_return;
    }
    const float progress = duration > 0.0f ? Mathf::Clamp01(t / duration) : (t > 0.0f ? 1.0f : 0.0f);
    faderAlpha = Mathf::Lerp(from, to, progress);
    t += Time::DeltaTime();
    co_await NextFrame();
  }
}

}  // namespace ui
