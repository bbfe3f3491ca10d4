#include "app/window_commands.h"
#include "platform/engine/template_ref.h"
#include "progression/currency_manager.h"
#include "progression/screen_bean_select.h"
#include "ui/screen_manager.h"

namespace app {

std::string ScreenshotStage::Check(const std::string& show) {
  if (show.empty() || show == "header" || show == "beans") return {};
  return "--show must be header or beans, got \"" + show + "\"";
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
