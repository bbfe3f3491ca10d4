#pragma once
// The screen manager: the registry of loaded screens (one active at a time), the screen
// fader that covers the game during start-up and scene changes, the pop-ups above the
// screens (text, confirmation, rewards) and the loading screen, the currency header, and
// the top canvas that lifts an item above everything for a moment.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/manager.h"
#include "core/startup_services.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/template_ref.h"
#include "platform/render/camera.h"
#include "ui/currency_header_base.h"
#include "ui/popup_screens.h"
#include "ui/screen_base.h"
#include "ui/screen_type.h"

namespace ui {

class ScreenManager : public core::Manager::ManagerBase<ScreenManager>, public core::IScreenFader {
 public:
  enum class FadingState { FadingDown = 0, FadingUp = 1, FadedUp = 2, FadedDown = 3 };
  static constexpr float DEFAULT_FADE_DURATION = 0.25f;
  static constexpr float INSTANT_FADE_DURATION = 0.0f;

  static void DescribeFields(platform::FieldTable<ScreenManager>& t);

  // ---- The fader ----
  FadingState CurrentState() const { return currentState; }
  // Starts covering the screen, only from FadedUp; otherwise returns an empty handle
  // (a caller waiting on it goes on next frame).
  platform::RoutineHandle FadeDown(float duration) override;
  // Starts revealing the screen, only from FadedDown.
  platform::RoutineHandle FadeUp(float duration) override;
  // 0 shows the game, 1 covers it; while covered the fader takes every touch.
  float FaderAlpha() const { return faderAlpha; }
  bool FaderBlocksTouches() const { return faderBlocksTouches; }

  // ---- The registry ----
  // Creates the screen from its template under `parentOverride` (or the default screen
  // parent) and registers it; nothing when the type is taken or the template empty.
  void LoadScreen(ScreenType screenType, const platform::TemplateRef& screenTemplate,
                  platform::Transform* parentOverride = nullptr);
  // Destroys the registered screen and forgets it.
  void UnloadScreen(ScreenType screenType);
  // Disables the active screen (when asked and it does not need a manual disable), then
  // enables and activates the screen of `screenType` if it is registered. Invalid does
  // nothing; None only closes the active screen.
  void EnableScreen(ScreenType screenType, bool disableActiveScreen);
  // Disables a registered screen; the active screen stays as it was.
  void DisableScreen(ScreenType screenType);
  // The registered screen as T; nullptr when not registered or of another type.
  template <class T>
  T* GetScreen(ScreenType screenType) const {
    auto it = loadedScreens.find(screenType);
    return it == loadedScreens.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
  }
  // Registers a screen made elsewhere (not from a template); nothing when the type is
  // taken or the screen missing.
  void RegisterScreen(ScreenType screenType, ScreenBase* screen) {
    if (!screen || GetScreen<ScreenBase>(screenType)) return;
    loadedScreens[screenType] = screen;
  }
  // Every registered screen by type (a destroyed one reads as nullptr).
  const std::map<ScreenType, platform::Ref<ScreenBase>>& LoadedScreens() const {
    return loadedScreens;
  }
  // The screen most recently enabled through EnableScreen, while it is active.
  ScreenBase* ActiveScreen() const { return activeScreen.Get(); }
  // Enables the main menu and shows one of its tabs (ScreenRaceSelect … ScreenStore);
  // any other type is an error and changes nothing.
  static void EnableMainMenuScreen(ScreenType screenType);
  // ScreenPreStartOfRound leaves the menus for the race (through the race flow); other
  // types do nothing.
  void ChangeToScreen(ScreenType screenType);

  // ---- The currency header ----
  // Shows the header items of `flags` (nothing without a screen manager or header).
  static void SetHeaderItemActive(HeaderFlags flags);
  CurrencyHeaderBase* CurrencyHeader() const { return currencyHeader.Get(); }

  // ---- The top canvas ----
  // Lifts the item to the top canvas, remembering its parent and its place among the
  // parent's children (so it comes back drawn where it was); items come back first in,
  // first out.
  static void MoveItemToTopCanvas(platform::Transform* item);
  static void RemoveItemToTopCanvas();

  // ---- Pop-ups; each does nothing while its pop-up is not set ----
  void EnableTextPopupScreen(std::function<void()> onDismissCallback, localisation::LocIDs header,
                             const std::string& headerSubString, localisation::LocIDs description,
                             const std::string& descriptionSubString,
                             const SpriteRef* icon = nullptr, bool showSuperPowerContent = false,
                             std::optional<platform::Color> backgroundColor = std::nullopt,
                             std::optional<platform::Color> backgroundEdgeColor = std::nullopt);
  void EnableTextPopupScreenWithManualClose(std::function<void()> onDismissCallback,
                                            localisation::LocIDs header,
                                            const std::string& headerSubString,
                                            localisation::LocIDs description,
                                            const std::string& descriptionSubString);
  void DismissTextPopupScreen();
  // `optionChosen` hears true for yes, false for no.
  void EnableConfirmationScreen(std::function<void(bool)> optionChosen, localisation::LocIDs header,
                                const std::string& headerSubString,
                                localisation::LocIDs description,
                                const std::string& descriptionSubString, const SpriteRef* icon);
  void EnableConfirmationScreen(std::function<void(bool)> optionChosen, localisation::LocIDs header,
                                localisation::LocIDs description, const SpriteRef* icon);
  void EnableSuperPowerConfirmationScreen(std::function<void(bool)> optionChosen,
                                          localisation::LocIDs header,
                                          const std::string& headerSubString,
                                          localisation::LocIDs description,
                                          const std::string& descriptionSubString,
                                          const SpriteRef* icon,
                                          std::optional<platform::Color> backgroundColor,
                                          std::optional<platform::Color> backgroundEdgeColor);
  // Forwards to the rewards pop-up when it shows rewards of this record type.
  template <class RewardData>
  void EnableRewardsScreen(const RewardData* rewardData, std::function<void()> claimCallback,
                           bool claimReward) {
    if (auto* rewards = dynamic_cast<RewardsScreenFor<RewardData>*>(screenRewards.Get()))
      rewards->Enable(rewardData, std::move(claimCallback), claimReward);
  }
  bool IsConfirmationScreenEnabled() const;
  bool IsRewardScreenEnabled() const;
  TextPopupScreenBase* ScreenTextPopup() const { return screenTextPopup.Get(); }
  LoadingScreenBase* LoadingScreen() const { return screenLoading.Get(); }
  platform::Camera* ScreenCamera() const { return screenCamera.Get(); }
  platform::Transform* FlyoutContent() const { return flyoutContent.Get(); }

  void Save() override {}

  // Set in the scene.
  platform::Ref<platform::Camera> screenCamera;
  platform::Ref<LoadingScreenBase> screenLoading;
  platform::Ref<platform::CanvasGroup> faderCanvasGroup;
  platform::Ref<platform::Transform> screenMainCanvasParent;
  platform::Ref<CurrencyHeaderBase> currencyHeader;
  platform::Ref<platform::Canvas> topCanvas;
  platform::Ref<platform::Transform> flyoutContent;
  platform::Ref<ConfirmationScreenBase> screenConfirmation;
  platform::Ref<RewardsScreenBase> screenRewards;
  platform::Ref<TextPopupScreenBase> screenTextPopup;

 protected:
  // Hides the currency header.
  void Initialise() override;

 private:
  platform::Routine FadeRoutine(bool down, float duration);
  // Writes the fader's alpha, and while covered its touch blocking, to its canvas group.
  void ApplyFader();

  FadingState currentState = FadingState::FadedUp;
  float faderAlpha = 0.0f;
  bool faderBlocksTouches = false;
  platform::Ref<ScreenBase> activeScreen;
  std::map<ScreenType, platform::Ref<ScreenBase>> loadedScreens;
  std::deque<platform::Ref<platform::Transform>> topCanvasItems;
  std::deque<platform::Ref<platform::Transform>> topCanvasParents;
  // Where each lifted item stood among its former parent's children.
  std::deque<size_t> topCanvasSiblingIndices;
};

}  // namespace ui

SK_ENUM_NAMES(ui::ScreenManager::FadingState,
              SK_ENUM_VALUE(ui::ScreenManager::FadingState, FadingDown),
              SK_ENUM_VALUE(ui::ScreenManager::FadingState, FadingUp),
              SK_ENUM_VALUE(ui::ScreenManager::FadingState, FadedUp),
              SK_ENUM_VALUE(ui::ScreenManager::FadingState, FadedDown));
