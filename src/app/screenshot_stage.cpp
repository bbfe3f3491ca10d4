#include "app/window_commands.h"
#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "platform/engine/template_ref.h"
#include "powers/super_power_type.h"
#include "progression/currency_manager.h"
#include "progression/screen_bean_select.h"
#include "ui/screen_manager.h"

namespace app {

std::string ScreenshotStage::Check(const std::string& show) {
  if (show.empty() || show == "header" || show == "beans" || show == "powers") return {};
  return "--show must be header, beans or powers, got \"" + show + "\"";
}

void ScreenshotStage::PrepareSaves() const {
  if (show != "powers") return;
  using Prefs = core::GameConsts::Prefs;
  using powers::SuperPowerType;
  core::PrefsValueHandler::SetInt(Prefs::RaceIndex, 6);
  core::PrefsValueHandler::SetInt(Prefs::HasUnlockedSuperPowers, 1);
  core::PrefsValueHandler::SetInt(Prefs::HasCompletedSuperPowerFTUE, 1);
  core::PrefsValueHandler::SetInt(Prefs::HasCompletedBeanFTUE, 1);
  Prefs::AddSuperPower(SuperPowerType::Quick, 2);
  Prefs::AddSuperPower(SuperPowerType::Teleport, 1);
  // The hover was used and none is left: it cools down.
  core::PrefsValueHandler::SetBool(Prefs::EverUsedSuperPowerKey(SuperPowerType::TelekinesisHover),
                                   true);
  core::PrefsValueHandler::SaveAllDirtyPrefs();
}

void ScreenshotStage::Step(double sinceLoaded, double captureAt) {
  if (show.empty() || !ui::ScreenManager::HasInstance()) return;
  ui::ScreenManager& screens = *ui::ScreenManager::Instance();
  // The race's own strip along the top gives the header its place (the HUD comes on
  // when the race starts, so it is kept off on every frame).
  if (ui::ScreenBase* hud = screens.GetScreen<ui::ScreenBase>(ui::ScreenType::ScreenHUD))
    if (hud->IsEnabled()) screens.DisableScreen(ui::ScreenType::ScreenHUD);
  if (show == "beans" && shown) {
    // The race flow's own screens (the countdown) take the screen over: show it again.
    if (ui::ScreenBase* beans = screens.GetScreen<ui::ScreenBase>(ui::ScreenType::ScreenBeanSelect);
        beans && !beans->IsEnabled())
      screens.EnableScreen(ui::ScreenType::ScreenBeanSelect, true);
  }
  if (!shown) {
    shown = true;
    if (show == "beans") {
      screens.LoadScreen(ui::ScreenType::ScreenBeanSelect,
                         platform::TemplateRef{"screens/ScreenBeanSelect"});
      screens.EnableScreen(ui::ScreenType::ScreenBeanSelect, true);
    } else if (show == "powers") {
      // The saves (PrepareSaves) are all it needs: the menus' start leads to the cards.
    } else {
      ui::ScreenManager::SetHeaderItemActive(ui::HeaderFlags::Gameplay);
    }
  }
  // Every frame: a screen enabled later (the HUD at the start) sets its own header items.
  if (ui::CurrencyHeaderBase* header = screens.CurrencyHeader()) {
    header->SetCanvasGroupActive(true);
    if (show == "header") {
      const ui::HeaderFlags items[] = {ui::HeaderFlags::Both, ui::HeaderFlags::Soft,
                                       ui::HeaderFlags::Settings};
      header->SetHeaderObjectEnabled(items);
    }
  }
  // A win's coins, earned a moment before the frame, fly to the header.
  if (show == "header" && !flown && sinceLoaded >= captureAt - 0.35) {
    flown = true;
    progression::CurrencyManager::AddCurrency(progression::GameCurrencyTypes::Hard, 30, false,
                                              true);
  }
}

}  // namespace app
