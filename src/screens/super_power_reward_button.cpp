/*
 * Offers one use of a power in return for a rewarded advert. ChooseOfferedPower picks the power,
 * InitialiseSuperPowerButton shows it and keeps the callback, and a press hides the button and
 * starts the advert. The callback runs after the power is added, or by way of the failure pop-up.
 */
#include "screens/super_power_reward_button.h"

#include "core/game_consts.h"
#include "localisation/loc_ids.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "powers/super_power_manager.h"
#include "race/level_gameplay.h"
#include "services/ad_manager.h"
#include "ui/screen_manager.h"

namespace screens {

SK_REGISTER_COMPONENT(SuperPowerRewardButton);

namespace {
using Prefs = core::GameConsts::Prefs;
using powers::SuperPowerType;
}  // namespace

void SuperPowerRewardButton::Awake() {
  if (platform::Button* b = button.Get()) {
    clickToken = b->onClick.Subscribe([this] { ButtonEvent_OnPress(); });
    subscribed = b;
  }
}

void SuperPowerRewardButton::OnDestroy() {
  if (platform::Button* b = subscribed.Get()) b->onClick.Unsubscribe(clickToken);
  subscribed = nullptr;
}

SuperPowerType SuperPowerRewardButton::ChooseOfferedPower() {
  if (!powers::SuperPowerManager::HasInstance() || !powers::SuperPowerManager::HasCompletedFTUE())
    return SuperPowerType::NONE;
  if (const race::LevelGameplay* level = race::LevelGameplay::Instance())
    if (!level->SuperPowersUsedThisRace().empty()) return SuperPowerType::NONE;
  SuperPowerType best = SuperPowerType::NONE;
  int longest = 0;
  for (SuperPowerType type : powers::SuperPowerManager::Instance()->UnlockedSuperPowers()) {
    // Powers the player still owns uses of are passed over.
    if (Prefs::GetSuperPowerOwnedCount(type) > 0) continue;
    const int races = Prefs::GetRacesSinceUsedSuperPower(type);
    // Strictly greater, starting from 0: counts of 4, 7 and 7 pick the first 7, and a power with a
    // count of 0 is not offered.
    if (races > longest) {
      longest = races;
      best = type;
    }
  }
  return best;
}

void SuperPowerRewardButton::InitialiseSuperPowerButton(SuperPowerType type,
                                                        std::function<void()> onAdWatched) {
  const powers::SuperPowersData* power = nullptr;
  if (type != SuperPowerType::NONE && powers::SuperPowerManager::HasInstance())
    power = powers::SuperPowerManager::Instance()->GetSuperPower(type);
  // A power missing from the catalogue is stored as NONE, so ButtonEvent_OnPress ignores a press
  // even if an earlier callback is still held.
  offered = power ? type : SuperPowerType::NONE;
  GetObject().SetActive(power != nullptr);
  if (!power) return;
  if (localisation::UILocLabelBase* name = superPowerText.Get())
    name->SetCSVLineNo(power->SuperPowerName());
  if (platform::UiImage* icon = superPowerIcon.Get()) power->Icon().ApplyTo(*icon);
  onAdWatchedCallback = std::move(onAdWatched);
}

void SuperPowerRewardButton::ButtonEvent_OnPress() {
  if (offered == SuperPowerType::NONE) return;
  GetObject().SetActive(false);
  const SuperPowerType type = offered;
  // Cleared before the advert starts, so a second press cannot ask for another; type keeps the
  // power for the reward.
  offered = SuperPowerType::NONE;
  std::function<void()> callback = onAdWatchedCallback;
  // Holds its own copy of the callback and not the button, so it does not depend on the button
  // still existing when the advert ends. With no screen manager to show the pop-up, the callback
  // runs directly.
  const auto failed = [callback] {
    if (ui::ScreenManager::HasInstance())
      ui::ScreenManager::Instance()->EnableTextPopupScreen(
          callback, localisation::LocIDs::Popup_Ad_Failure_Header, "",
          localisation::LocIDs::Popup_Ad_Failure_Body, "");
    else if (callback)
      callback();
  };
  if (!services::AdManager::HasInstance()) {
    failed();
    return;
  }
  services::AdManager::Instance()->ShowRewardedAd(
      "Level_Complete_SuperPower",
      [type, callback] {
        Prefs::AddSuperPower(type, 1);
        if (callback) callback();
      },
      failed);
}

}  // namespace screens
