#pragma once
// The screen manager. For now it owns the screen fader that covers the game during
// start-up and scene changes; the screens, pop-ups and header join it with the
// interface toolkit.
#include "core/manager.h"
#include "core/startup_services.h"
#include "platform/engine/enum_names.h"

namespace ui {

class ScreenManager : public core::Manager::ManagerBase<ScreenManager>, public core::IScreenFader {
 public:
  enum class FadingState { FadedUp = 0, FadingDown = 1, FadedDown = 2, FadingUp = 3 };
  static constexpr float DEFAULT_FADE_DURATION = 0.25f;
  static constexpr float INSTANT_FADE_DURATION = 0.0f;

  FadingState CurrentState() const { return currentState; }
  // Starts covering the screen, only from FadedUp; otherwise returns an empty handle
  // (a caller waiting on it goes on next frame).
  platform::RoutineHandle FadeDown(float duration) override;
  // Starts revealing the screen, only from FadedDown.
  platform::RoutineHandle FadeUp(float duration) override;

  // The fader: 0 shows the game, 1 covers it; while covered it takes every touch.
  float FaderAlpha() const { return faderAlpha; }
  bool FaderBlocksTouches() const { return faderBlocksTouches; }

  void Save() override {}

 protected:
  void Initialise() override {}

 private:
  platform::Routine FadeRoutine(bool down, float duration);

  FadingState currentState = FadingState::FadedUp;
  float faderAlpha = 0.0f;
  bool faderBlocksTouches = false;
};

}  // namespace ui

SK_ENUM_NAMES(ui::ScreenManager::FadingState, SK_ENUM_VALUE(ui::ScreenManager::FadingState, FadedUp),
              SK_ENUM_VALUE(ui::ScreenManager::FadingState, FadingDown),
              SK_ENUM_VALUE(ui::ScreenManager::FadingState, FadedDown),
              SK_ENUM_VALUE(ui::ScreenManager::FadingState, FadingUp));
