#pragma once
// ScreenMainMenu: the main menu's frame — a background in the tab's colour, a header
// naming the tab ("Race 3" on the race tab), the settings button and the tab bar
// (ui::TabGroup) along the bottom. The tabs are screens of their own (race select, beans,
// store, goals), shown one at a time inside the frame through the screen manager; the
// frame stays enabled under them (it needs a manual disable) until the race flow leaves
// the menus. A tab pressed asks the race flow for its tab's state. Before the bean
// tutorial is complete the beans tab is not offered (race, store and goals are).
//
// Its template is content/templates/screens/ScreenMainMenu.json; its default button is
// the race tab (pressed from another tab, it leads back to the race).
#include <vector>

#include "localisation/loc_ids.h"
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/math/color.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_image.h"
#include "ui/main_menu_tabs.h"
#include "ui/screen_base.h"
#include "ui/tab_group.h"

namespace screens {

class ScreenMainMenu : public ui::MainMenuScreenBase {
 public:
  // What the frame shows for a tab.
  struct SubScreenData {
    static void DescribeFields(platform::FieldTable<SubScreenData>& t) {
      t.Add("ScreenType", &SubScreenData::ScreenType)
          .Add("HeaderName", &SubScreenData::HeaderName)
          .Add("BackgroundColor", &SubScreenData::BackgroundColor);
    }
    ui::ScreenType ScreenType = ui::ScreenType::None;
    localisation::LocIDs HeaderName = localisation::LocIDs::None;
    platform::Color BackgroundColor = platform::Color::White();
  };

  static void DescribeFields(platform::FieldTable<ScreenMainMenu>& t) {
    ui::ScreenBase::DescribeFields(t);
    t.Add("background", &ScreenMainMenu::background)
        .Add("tabGroup", &ScreenMainMenu::tabGroup)
        .Add("screenHeaderText", &ScreenMainMenu::screenHeaderText)
        .Add("backgroundImage", &ScreenMainMenu::backgroundImage)
        .Add("subScreenData", &ScreenMainMenu::subScreenData);
  }

  platform::Ref<platform::CanvasGroup> background;
  platform::Ref<ui::TabGroup> tabGroup;
  platform::Ref<localisation::UILocLabelBase> screenHeaderText;
  platform::Ref<platform::UiImage> backgroundImage;
  std::vector<SubScreenData> subScreenData;

  // Loads the tabs and offers them: all once the bean tutorial is complete, else race
  // and store (and goals, which follow the race tab).
  void Enable() override;
  // Shows the tab of `screenType` in the frame: its header and colour, its tab marked,
  // its screen enabled.
  void SetSubScreenActive(ui::ScreenType screenType) override;
  // A tab was pressed: the race flow changes to that tab's state.
  void SetActiveTab(ui::ScreenType screenType);
  void SetTabsActive(ui::MainMenuTabs tabs);
  void SetBackgroundActive(bool active);
  void ButtonEvent_BeginRace() { BeginRace_OnPress.Invoke(); }
  ui::ScreenType ActiveTab() const { return activeTab; }
  // The tutorials' stored flag, read when the menu is created.
  bool IsFTUEActive() const { return isFTUEActive; }

  // Raised by ButtonEvent_BeginRace; nothing in the game listens.
  platform::Event<> BeginRace_OnPress;

  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Initialise() override;
  void OnDestroy() override;

 private:
  // All tabs once the bean tutorial is complete, else race and store (and goals).
  void OfferTabs();

  ui::ScreenType activeTab = ui::ScreenType::None;
  bool isFTUEActive = false;
  platform::EventToken tabToken;
  platform::Ref<ui::TabGroup> hookedGroup;
};

}  // namespace screens
