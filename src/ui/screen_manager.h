#pragma once
// The screen manager: the registry of loaded screens (one active at a time) and the
// screen fader that covers the game during start-up and scene changes. Pop-ups, the
// loading screen and the currency header join it with the interface toolkit.
#include <map>

#include "core/manager.h"
#include "core/startup_services.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/template_ref.h"
#include "ui/screen_base.h"
#include "ui/screen_type.h"

namespace ui {

class ScreenManager : public core::Manager::ManagerBase<ScreenManager>, public core::IScreenFader {
 public:
  enum class FadingState { FadingDown = 0, FadingUp = 1, FadedUp = 2, FadedDown = 3 };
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

  // Creates the screen from its template under `parentOverride` (or the default screen
  // parent) and registers it; nothing when the type is taken or the template empty.
  void LoadScreen(ScreenType screenType, const platform::TemplateRef& screenTemplate,
                  platform::Transform* parentOverride = nullptr);
  void UnloadScreen(ScreenType screenType);
  // Disables the active screen (when asked and it does not need a manual disable), then
  // enables and activates the screen of `screenType` if it is registered.
  void EnableScreen(ScreenType screenType, bool disableActiveScreen);
  void DisableScreen(ScreenType screenType);
  // The registered screen as T; nullptr when not registered or of another type.
  template <class T>
  T* GetScreen(ScreenType screenType) const {
    auto it = screens.find(screenType);
    return it == screens.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
  }
  ScreenBase* ActiveScreen() const { return activeScreen.Get(); }

  void Save() override {}

  static void DescribeFields(platform::FieldTable<ScreenManager>& t) {
    t.Add("screenMainCanvasParent", &ScreenManager::screenMainCanvasParent);
  }
  platform::Ref<platform::Transform> screenMainCanvasParent;

 protected:
  void Initialise() override {}

 private:
  std::map<ScreenType, platform::Ref<ScreenBase>> screens;
  platform::Ref<ScreenBase> activeScreen;
  platform::Routine FadeRoutine(bool down, float duration);

  FadingState currentState = FadingState::FadedUp;
  float faderAlpha = 0.0f;
  bool faderBlocksTouches = false;
};

}  // namespace ui

SK_ENUM_NAMES(ui::ScreenManager::FadingState,
              SK_ENUM_VALUE(ui::ScreenManager::FadingState, FadingDown),
              SK_ENUM_VALUE(ui::ScreenManager::FadingState, FadingUp),
              SK_ENUM_VALUE(ui::ScreenManager::FadingState, FadedUp),
              SK_ENUM_VALUE(ui::ScreenManager::FadingState, FadedDown));
