/*
 * Holds one pending callback from the moment the confirmation pop-up is shown until it is
 * answered, and one flag that Initialise loads, a shown pop-up raises and Save writes back.
 */
#include "services/rate_me.h"

#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "localisation/loc_ids.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "ui/screen_manager.h"

namespace services {

SK_REGISTER_COMPONENT(RateMe);

void RateMe::Initialise() {
  hasShownPopup =
      core::PrefsValueHandler::GetBool(core::GameConsts::Prefs::RateWasSeenPrior, false);
}

bool RateMe::ShowRateMe(std::function<void()> callback) {
  if (!ui::ScreenManager::HasInstance()) return false;
  ui::ScreenManager* screens = ui::ScreenManager::Instance();
  onCloseCallback = std::move(callback);
  screens->EnableConfirmationScreen([this](bool confirm) { ConfirmRateMe(confirm); },
                                    localisation::LocIDs::RateUs_Rate,
                                    localisation::LocIDs::RateUs_Review, nullptr);
  // The pop-up's own state decides whether it came up; if not, the callback is dropped and
  // hasShownPopup keeps its value.
  if (!screens->IsConfirmationScreenEnabled()) {
    onCloseCallback = nullptr;
    return false;
  }
  hasShownPopup = true;
  return true;
}

void RateMe::ConfirmRateMe(bool confirm) {
  if (confirm) platform::Log::Info("RateMe: the store page of \"" + appID + "\" was asked for");
  // Taken out first: the callback may ask again.
  std::function<void()> callback = std::move(onCloseCallback);
  // A moved-from std::function holds an unspecified value, so it is emptied explicitly; a second
  // answer then runs nothing.
  onCloseCallback = nullptr;
  if (callback) callback();
}

void RateMe::Save() {
  core::PrefsValueHandler::SetBool(core::GameConsts::Prefs::RateWasSeenPrior, hasShownPopup);
}

}  // namespace services
