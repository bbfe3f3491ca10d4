/*
 * Opens a pop-up by name with fixed sample content. Each branch also tests that the manager holds
 * that pop-up, so a known name with nothing behind it falls through to the same error as an
 * unknown one.
 */
#include "screens/popup_samples.h"

#include "localisation/loc_ids.h"
#include "localisation/loc_manager.h"
#include "screens/screen_rewards.h"
#include "ui/screen_manager.h"
#include "ui/sprite_ref.h"

namespace screens {

namespace {
ui::SpriteRef Icon(const char* sprite) {
  ui::SpriteRef icon;
  std::vector<std::string> errors;
  icon.atlas = platform::DataRef<platform::SpriteAtlas>::Load("ui/ui_atlas", errors);
  icon.sprite = sprite;
  return icon;
}
}  // namespace

bool OpenSamplePopup(const std::string& name, std::string& error) {
  using localisation::LocIDs;
  using localisation::LocManager;
  if (!ui::ScreenManager::HasInstance()) {
    error = "there is no screen manager";
    return false;
  }
  ui::ScreenManager& manager = *ui::ScreenManager::Instance();
  if (name == "ScreenConfirmation" && manager.screenConfirmation) {
    // ScreenConfirmation::Enable applies the icon before it returns and keeps no pointer to it, so
    // a local is enough.
    const ui::SpriteRef energy = Icon("icon_energy");
    // 800 of the hard currency, whose inline picture is sprite 1.
    manager.EnableConfirmationScreen([](bool) {}, LocIDs::Refill_Energy, "", LocIDs::Empty,
                                     LocManager::Get(LocIDs::Cost, {"800", "1"}), &energy);
    // True means the request was made; ScreenConfirmation::Enable ignores it while a question is
    // already open.
    return true;
  }
  if (name == "ScreenTextPopup" && manager.screenTextPopup) {
    manager.EnableTextPopupScreen(nullptr, LocIDs::Popup_Ad_Failure_Header, "",
                                  LocIDs::Popup_Ad_Failure_Body, "");
    return true;
  }
  if (name == "ScreenRewards") {
    // ShowReward is called on the concrete class, hence the cast; it gives nullptr for an empty
    // reference as well as for another type, and both end in the error below.
    if (auto* rewards = dynamic_cast<ScreenRewards*>(manager.screenRewards.Get())) {
      const ui::SpriteRef coin = Icon("icon_coin");
      rewards->ShowReward(LocIDs::Empty, "250", LocIDs::EOR_Race_Completed, "1", &coin, nullptr);
      return true;
    }
  }
  if (name == "ScreenLoading" && manager.screenLoading) {
    manager.screenLoading->Show(0.25f);
    return true;
  }
  error = "no pop-up named \"" + name +
          "\" (ScreenConfirmation, ScreenTextPopup, ScreenRewards or ScreenLoading)";
  return false;
}

}  // namespace screens
