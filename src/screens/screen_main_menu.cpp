#include "screens/screen_main_menu.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "progression/bean_manager.h"
#include "race/level_gameplay.h"
#include "screens/race_title.h"
#include "ui/screen_manager.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenMainMenu);

using ui::ScreenType;

void ScreenMainMenu::Initialise() {
  ui::ScreenBase::Initialise();
  for (const Tab& tab : tabs) {
    platform::Button* button = tab.Button.Get();
    if (!button) continue;
    const ScreenType type = tab.ScreenType;
    tabTokens.push_back(button->onClick.Subscribe([this, type] { SetActiveTab(type); }));
    hookedTabs.emplace_back(button);
  }
}

void ScreenMainMenu::OnDestroy() {
  for (size_t i = 0; i < hookedTabs.size(); ++i)
    if (platform::Button* button = hookedTabs[i].Get()) button->onClick.Unsubscribe(tabTokens[i]);
  hookedTabs.clear();
  tabTokens.clear();
  ui::ScreenBase::OnDestroy();
}

void ScreenMainMenu::Enable() {
  if (IsEnabled()) return;
  ui::ScreenBase::Enable();
  LoadSubScreens();
  RefreshTabs();
}

void ScreenMainMenu::SetSubScreenActive(ScreenType screenType) {
  for (const SubScreenData& entry : subScreenData) {
    if (entry.ScreenType != screenType) continue;
    if (localisation::UILocLabelBase* header = screenHeaderText.Get()) {
      if (screenType == ScreenType::ScreenRaceSelect)
        header->SetCSVLineNo(entry.HeaderName, std::vector<std::string>{RaceNumberText()});
      else
        header->SetCSVLineNo(entry.HeaderName);
    }
    if (platform::UiImage* background = backgroundImage.Get())
      background->SetColor(entry.BackgroundColor);
    break;
  }
  activeTab = screenType;
  RefreshTabs();
  if (ui::ScreenManager::HasInstance())
    ui::ScreenManager::Instance()->EnableScreen(screenType, true);
}

void ScreenMainMenu::SetActiveTab(ScreenType screenType) {
  if (race::LevelGameplay* level = race::LevelGameplay::Instance())
    level->ChangeActiveTab(screenType);
}

void ScreenMainMenu::RefreshTabs() {
  const bool beansOffered =
      progression::BeanManager::HasInstance() && progression::BeanManager::HasCompletedFTUE();
  for (const Tab& tab : tabs) {
    platform::Button* button = tab.Button.Get();
    if (!button) continue;
    const bool offered = tab.ScreenType != ScreenType::ScreenBeanSelect || beansOffered;
    button->GetObject().SetActive(offered);
    button->SetInteractable(tab.ScreenType != activeTab);
  }
}

}  // namespace screens
