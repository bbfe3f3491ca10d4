/*
 * Keeps the registry of loaded screens and switches between them, and also runs the fader, the
 * currency header, the top canvas and the shared pop-ups. LoadScreen makes a screen from its
 * template and files it under its type; EnableScreen and DisableScreen look it up there, so a type
 * that was not loaded is ignored. activeScreen remembers the screen enabled last, which the next
 * EnableScreen may close. The scene references are checked before use, so a part left unset in the
 * scene turns its calls into no-ops.
 */
#include "ui/screen_manager.h"

#include <algorithm>

#include "core/service_slot.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/math/mathf.h"
#include "ui/screen_flow.h"
#include "ui/screen_start_of_round.h"

namespace ui {
using namespace platform;

SK_REGISTER_COMPONENT(ScreenManager);
SK_REGISTER_COMPONENT(ScreenStartOfRound);

void ScreenManager::DescribeFields(FieldTable<ScreenManager>& t) {
  t.Add("screenCamera", &ScreenManager::screenCamera);
  t.Add("screenLoading", &ScreenManager::screenLoading);
  t.Add("faderCanvasGroup", &ScreenManager::faderCanvasGroup);
  t.Add("screenMainCanvasParent", &ScreenManager::screenMainCanvasParent);
  t.Add("currencyHeader", &ScreenManager::currencyHeader);
  t.Add("topCanvas", &ScreenManager::topCanvas);
  t.Add("flyoutContent", &ScreenManager::flyoutContent);
  t.Add("screenConfirmation", &ScreenManager::screenConfirmation);
  t.Add("screenRewards", &ScreenManager::screenRewards);
  t.Add("screenTextPopup", &ScreenManager::screenTextPopup);
}

void ScreenManager::Initialise() {
  if (CurrencyHeaderBase* header = currencyHeader.Get()) header->SetCanvasGroupActive(false);
  // Brings the canvas group in line with the fader members before any fade has run.
  ApplyFader();
}

// ---- The fader ----

RoutineHandle ScreenManager::FadeDown(float duration) {
  // Starts only from fully up. During a fade, or when already down, the caller gets an empty
  // handle and nothing starts, so two fades never drive faderAlpha together.
  if (currentState != FadingState::FadedUp) return {};
  return StartRoutine(FadeRoutine(true, duration));
}

RoutineHandle ScreenManager::FadeUp(float duration) {
  // The mirror of FadeDown: a call made while the fader is still going down is dropped, not
  // queued.
  if (currentState != FadingState::FadedDown) return {};
  return StartRoutine(FadeRoutine(false, duration));
}

// One step per frame. A fade ends on the step that finds the fader at its end value, so
// a fade that reaches it in one step ends on the next; with no duration the second step
// sets the end value (the first, at t = 0, leaves the start value).
Routine ScreenManager::FadeRoutine(bool down, float duration) {
  currentState = down ? FadingState::FadingDown : FadingState::FadingUp;
  const float from = down ? 0.0f : 1.0f;
  const float to = down ? 1.0f : 0.0f;
  float t = 0.0f;
  for (;;) {
    // The exact comparison works because Clamp01 holds progress at 1 once t passes the duration.
    // With a duration of 0.5 and frames of 0.25, fading down sets alpha to 0, 0.5 and 1 on three
    // steps, and the fourth ends the fade.
    if (faderAlpha == to) {
      currentState = down ? FadingState::FadedDown : FadingState::FadedUp;
      // Changed only when the fade ends: touches still pass while the fader goes down, and stay
      // blocked until it is fully up again.
      faderBlocksTouches = down;
      ApplyFader();
      co_return;
    }
    const float progress =
        duration > 0.0f ? Mathf::Clamp01(t / duration) : (t > 0.0f ? 1.0f : 0.0f);
    faderAlpha = Mathf::Lerp(from, to, progress);
    ApplyFader();
    t += Time::DeltaTime();
    co_await NextFrame();
  }
}

void ScreenManager::ApplyFader() {
  CanvasGroup* fader = faderCanvasGroup.Get();
  // Without a canvas group a fade still runs its course in the members, so its state changes and
  // its routine ends as usual.
  if (!fader) return;
  fader->SetAlpha(faderAlpha);
  fader->SetInteractable(faderBlocksTouches);
  fader->SetBlocksRaycasts(faderBlocksTouches);
}

// ---- The registry ----

void ScreenManager::LoadScreen(ScreenType screenType, const TemplateRef& screenTemplate,
                               Transform* parentOverride) {
  // A live screen under this type stays, and the new template is ignored. An entry whose screen
  // has been destroyed counts as not loaded and is overwritten below.
  if (auto it = loadedScreens.find(screenType); it != loadedScreens.end() && it->second) return;
  if (screenTemplate.Empty()) return;
  Transform* parent = parentOverride ? parentOverride : screenMainCanvasParent.Get();
  // Last resort when neither an override nor the main canvas parent is there: the manager's own
  // transform.
  if (!parent) parent = &GetTransform();
  Object* made = Instantiate(screenTemplate, parent);
  if (!made) return;  // the template's problem is already logged
  ScreenBase* screen = made->GetComponent<ScreenBase>();
  if (!screen) {
    Log::Error("Screen template \"" + screenTemplate.name + "\" holds no screen.");
    Destroy(made);
    return;
  }
  loadedScreens[screenType] = screen;
}

void ScreenManager::UnloadScreen(ScreenType screenType) {
  auto it = loadedScreens.find(screenType);
  if (it == loadedScreens.end()) return;
  // Destroying the screen leads to its OnDestroy, which unloads its sub-screens in turn. If the
  // screen is already gone, only the entry is removed.
  if (ScreenBase* screen = it->second.Get()) Destroy(&screen->GetObject());
  loadedScreens.erase(it);
}

void ScreenManager::EnableScreen(ScreenType screenType, bool disableActiveScreen) {
  // Invalid leaves everything as it is, whereas None gets past this check and can close the active
  // screen without opening another.
  if (screenType == ScreenType::Invalid) return;
  if (disableActiveScreen) {
    // A screen that requires manual disabling stays enabled here. Once another screen is enabled,
    // activeScreen no longer points to it, and closing it takes a DisableScreen call with its
    // type.
    if (ScreenBase* active = activeScreen.Get(); active && !active->RequireManualDisable()) {
      active->Disable();
      activeScreen.Reset();
    }
  }
  if (screenType == ScreenType::None) return;
  // The active screen has been closed by now, so asking for a type that is not loaded can leave no
  // screen active.
  if (ScreenBase* screen = GetScreen<ScreenBase>(screenType)) {
    activeScreen = screen;
    screen->Enable();
  }
}

void ScreenManager::DisableScreen(ScreenType screenType) {
  if (screenType == ScreenType::Invalid || screenType == ScreenType::None) return;
  if (ScreenBase* screen = GetScreen<ScreenBase>(screenType)) screen->Disable();
}

void ScreenManager::EnableMainMenuScreen(ScreenType screenType) {
  const int number = static_cast<int>(screenType);
  // Compares enumerator values, so the tab screens have to stay together in ScreenType, from
  // ScreenRaceSelect to ScreenStore. A type inserted between them would be accepted as a tab.
  if (number < static_cast<int>(ScreenType::ScreenRaceSelect) ||
      number > static_cast<int>(ScreenType::ScreenStore)) {
    Log::Error("Screen is not a main menu screen");
    return;
  }
  if (!HasInstance()) return;
  ScreenManager* screens = Instance();
  // If the menu is already the active screen, it is disabled and enabled again, which replays its
  // sound and entrance, unless it requires manual disabling. The tab is chosen afterwards, on the
  // enabled menu.
  screens->EnableScreen(ScreenType::ScreenMainMenu, true);
  if (auto* menu = screens->GetScreen<MainMenuScreenBase>(ScreenType::ScreenMainMenu))
    menu->SetSubScreenActive(screenType);
}

void ScreenManager::ChangeToScreen(ScreenType screenType) {
  if (screenType != ScreenType::ScreenPreStartOfRound) return;
  // With no race flow registered in the slot, the request is dropped.
  if (IScreenFlow* flow = core::ServiceSlot<IScreenFlow>::Current())
    flow->TransitionFromMainMenuToGameplay();
}

// ---- The currency header ----

void ScreenManager::SetHeaderItemActive(HeaderFlags flags) {
  if (!HasInstance()) return;
  if (CurrencyHeaderBase* header = Instance()->currencyHeader.Get()) {
    // The header takes a list of flags, so the single value is wrapped in an array of one.
    const HeaderFlags one[] = {flags};
    header->SetHeaderObjectEnabled(one);
  }
}

// ---- The top canvas ----

void ScreenManager::MoveItemToTopCanvas(Transform* item) {
  if (!item) {
    Log::Error("MoveItemToTopCanvas was given no item.");
    return;
  }
  if (!HasInstance()) return;
  ScreenManager* screens = Instance();
  Canvas* topCanvasComponent = screens->topCanvas.Get();
  Transform* top = topCanvasComponent ? &topCanvasComponent->GetTransform() : nullptr;
  if (!top) {
    Log::Error("The screen manager has no top canvas to lift \"" + item->GetObject().Name() +
               "\" to.");
    return;
  }
  // Parent and sibling index are read before SetParent, which changes both. The three queues grow
  // and shrink together: the entries at the same position belong to the same item.
  screens->topCanvasParents.emplace_back(item->Parent());
  screens->topCanvasSiblingIndices.push_back(item->GetSiblingIndex());
  item->SetParent(top);
  screens->topCanvasItems.emplace_back(item);
}

// Returns the item that was lifted first, not the latest one: after lifting A and then B, the
// first call puts A back and the second B.
void ScreenManager::RemoveItemToTopCanvas() {
  if (!HasInstance()) return;
  ScreenManager* screens = Instance();
  if (screens->topCanvasItems.empty() || screens->topCanvasParents.empty()) return;
  Ref<Transform> item = screens->topCanvasItems.front();
  Ref<Transform> parent = screens->topCanvasParents.front();
  const size_t siblingIndex = screens->topCanvasSiblingIndices.front();
  // All three fronts go before the checks below, so an item that no longer exists is still cleared
  // from the queues and cannot hold up those behind it.
  screens->topCanvasItems.pop_front();
  screens->topCanvasParents.pop_front();
  screens->topCanvasSiblingIndices.pop_front();
  // An item destroyed while lifted has nothing to return; a destroyed parent leaves the
  // item at the root.
  Transform* lifted = item.Get();
  if (!lifted) return;
  Transform* home = parent.Get();
  lifted->SetParent(home);
  // The old parent may have lost children in the meantime. An item recorded at index 4 whose
  // parent now has 3 children, itself included, goes to index 2. The item is already a child here,
  // so ChildCount is at least 1 and the subtraction cannot wrap.
  if (home) lifted->SetSiblingIndex(std::min(siblingIndex, home->ChildCount() - 1));
}

// ---- Pop-ups ----

void ScreenManager::EnableTextPopupScreen(
    std::function<void()> onDismissCallback, localisation::LocIDs header,
    const std::string& headerSubString, localisation::LocIDs description,
    const std::string& descriptionSubString, const SpriteRef* icon, bool showSuperPowerContent,
    std::optional<Color> backgroundColor, std::optional<Color> backgroundEdgeColor) {
  // With no pop-up set in the scene, nothing is shown and onDismissCallback is never run, so
  // callers must not count on it.
  if (TextPopupScreenBase* popup = screenTextPopup.Get())
    popup->Enable(std::move(onDismissCallback), header, headerSubString, description,
                  descriptionSubString, icon, showSuperPowerContent, backgroundColor,
                  backgroundEdgeColor);
}

void ScreenManager::EnableTextPopupScreenWithManualClose(std::function<void()> onDismissCallback,
                                                         localisation::LocIDs header,
                                                         const std::string& headerSubString,
                                                         localisation::LocIDs description,
                                                         const std::string& descriptionSubString) {
  if (TextPopupScreenBase* popup = screenTextPopup.Get())
    popup->EnableWithManualDismiss(std::move(onDismissCallback), header, headerSubString,
                                   description, descriptionSubString);
}

void ScreenManager::DismissTextPopupScreen() {
  if (TextPopupScreenBase* popup = screenTextPopup.Get()) popup->ButtonEvent_Dismiss();
}

void ScreenManager::EnableConfirmationScreen(std::function<void(bool)> optionChosen,
                                             localisation::LocIDs header,
                                             const std::string& headerSubString,
                                             localisation::LocIDs description,
                                             const std::string& descriptionSubString,
                                             const SpriteRef* icon) {
  // The plain question: no super power content and no background colours. If the screen is
  // missing, optionChosen gets no answer at all, neither yes nor no.
  if (ConfirmationScreenBase* confirmation = screenConfirmation.Get())
    confirmation->Enable(std::move(optionChosen), header, headerSubString, description,
                         descriptionSubString, icon, false, std::nullopt, std::nullopt);
}

void ScreenManager::EnableConfirmationScreen(std::function<void(bool)> optionChosen,
                                             localisation::LocIDs header,
                                             localisation::LocIDs description,
                                             const SpriteRef* icon) {
  // Empty strings stand for the substitutions, and the call goes on to the longer overload.
  EnableConfirmationScreen(std::move(optionChosen), header, "", description, "", icon);
}

void ScreenManager::EnableSuperPowerConfirmationScreen(
    std::function<void(bool)> optionChosen, localisation::LocIDs header,
    const std::string& headerSubString, localisation::LocIDs description,
    const std::string& descriptionSubString, const SpriteRef* icon,
    std::optional<Color> backgroundColor, std::optional<Color> backgroundEdgeColor) {
  // Differs from the plain question in passing true for the super power content, together with the
  // caller's colours.
  if (ConfirmationScreenBase* confirmation = screenConfirmation.Get())
    confirmation->Enable(std::move(optionChosen), header, headerSubString, description,
                         descriptionSubString, icon, true, backgroundColor, backgroundEdgeColor);
}

bool ScreenManager::IsConfirmationScreenEnabled() const {
  const ConfirmationScreenBase* confirmation = screenConfirmation.Get();
  // A screen that is not set reads as not enabled, so callers need no check of their own.
  return confirmation && confirmation->IsEnabled();
}

bool ScreenManager::IsRewardScreenEnabled() const {
  const RewardsScreenBase* rewards = screenRewards.Get();
  return rewards && rewards->IsEnabled();
}

}  // namespace ui
