/*
 * Keeps the menu frame in step with the active tab. A press on the tab bar does not switch
 * anything here: it goes to the level through SetActiveTab, and the frame changes when
 * SetSubScreenActive is called with the new tab. Which tabs are offered is worked out again each
 * time the menu is enabled or a tab is shown.
 */
#include "screens/screen_main_menu.h"

#include "core/game_consts.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/ui/canvas_group.h"
#include "progression/bean_manager.h"
#include "race/level_gameplay.h"
#include "screens/race_title.h"
#include "ui/canvas_group_extension.h"
#include "ui/screen_manager.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenMainMenu);

using ui::MainMenuTabs;
using ui::ScreenType;

void ScreenMainMenu::Initialise() {
  ui::ScreenBase::Initialise();
  isFTUEActive = core::GameConsts::Prefs::IsFTUEActive();
  if (ui::TabGroup* group = tabGroup.Get()) {
    tabToken = group->OnTabSelected.Subscribe([this](ScreenType type) { SetActiveTab(type); });
    // Remembers the group that was subscribed to, so OnDestroy removes the token from that same
    // group even if tabGroup has been pointed elsewhere.
    hookedGroup = platform::Ref<ui::TabGroup>(group);
  }
}

void ScreenMainMenu::OnDestroy() {
  if (ui::TabGroup* group = hookedGroup.Get()) group->OnTabSelected.Unsubscribe(tabToken);
  hookedGroup = {};
  ui::ScreenBase::OnDestroy();
}

void ScreenMainMenu::Enable() {
  // A repeated call stops here, so the sub-screens are not loaded again while the menu is open.
  if (IsEnabled()) return;
  ui::ScreenBase::Enable();
  LoadSubScreens();
  OfferTabs();
}

void ScreenMainMenu::OfferTabs() {
  // Without a bean manager the tutorial counts as unfinished, and the beans tab stays out.
  const bool beansOffered =
      progression::BeanManager::HasInstance() && progression::BeanManager::HasCompletedFTUE();
  SetTabsActive(beansOffered ? MainMenuTabs::All : MainMenuTabs::Race | MainMenuTabs::Store);
}

void ScreenMainMenu::SetSubScreenActive(ScreenType screenType) {
  // The first entry for the type wins. A type with no entry keeps the previous header and colour
  // but still becomes the active tab below.
  for (const SubScreenData& entry : subScreenData) {
    if (entry.ScreenType != screenType) continue;
    if (localisation::UILocLabelBase* header = screenHeaderText.Get()) {
      if (screenType == ScreenType::ScreenRaceSelect)
        header->SetCSVLineNo(entry.HeaderName, std::vector<std::string>{RaceNumberText()});
      else
        header->SetCSVLineNo(entry.HeaderName);
    }
    if (platform::UiImage* image = backgroundImage.Get()) image->SetColor(entry.BackgroundColor);
    break;
  }
  activeTab = screenType;
  // The bean tutorial may have ended since the menu opened: the beans tab comes with it.
  OfferTabs();
  if (ui::TabGroup* group = tabGroup.Get()) group->EnableTabScreen(screenType);
  if (ui::ScreenManager::HasInstance())
    ui::ScreenManager::Instance()->EnableScreen(screenType, true);
}

void ScreenMainMenu::SetActiveTab(ScreenType screenType) {
  if (race::LevelGameplay* level = race::LevelGameplay::Instance())
    level->ChangeActiveTab(screenType);
}

void ScreenMainMenu::SetTabsActive(MainMenuTabs tabs) {
  if (ui::TabGroup* group = tabGroup.Get()) group->SetTabsEnabled(tabs);
}

void ScreenMainMenu::SetBackgroundActive(bool active) {
  platform::CanvasGroup* group = background.Get();
  if (!group) return;
  if (ui::IsCanvasGroupActive(*group) == active) return;
  ui::SetCanvasGroupActive(*group, active);
}

void ScreenMainMenu::CheckConfiguration(std::vector<std::string>& problems) const {
  if (!tabGroup) problems.push_back("field \"tabGroup\": the main menu needs its tab bar");
}

}  // namespace screens
