#pragma once
// ScreenMainMenu: the main menu's frame — a background in the tab's colour, a header
// naming the tab ("Race 3" on the race tab) and the tab bar along the bottom. The tabs are
// screens of their own (race select, beans), shown one at a time inside the frame through
// the screen manager; the frame stays enabled under them (it needs a manual disable) until
// the race flow leaves the menus. A tab button asks the race flow for its tab's state; the
// tab shown cannot be pressed again. Before the bean tutorial is complete only the race tab
// is offered.
//
// Its template is content/templates/screens/ScreenMainMenu.json; its default button is the
// race tab (pressed from another tab, it leads back to the race).
#include <vector>

#include "localisation/loc_ids.h"
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/math/color.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_image.h"
#include "ui/screen_base.h"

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
  // A button of the tab bar and the tab it opens.
  struct Tab {
    static void DescribeFields(platform::FieldTable<Tab>& t) {
      t.Add("ScreenType", &Tab::ScreenType).Add("Button", &Tab::Button);
    }
    ui::ScreenType ScreenType = ui::ScreenType::None;
    platform::Ref<platform::Button> Button;
  };

  static void DescribeFields(platform::FieldTable<ScreenMainMenu>& t) {
    ui::ScreenBase::DescribeFields(t);
    t.Add("screenHeaderText", &ScreenMainMenu::screenHeaderText)
        .Add("backgroundImage", &ScreenMainMenu::backgroundImage)
        .Add("subScreenData", &ScreenMainMenu::subScreenData)
        .Add("tabs", &ScreenMainMenu::tabs);
  }

  platform::Ref<localisation::UILocLabelBase> screenHeaderText;
  platform::Ref<platform::UiImage> backgroundImage;
  std::vector<SubScreenData> subScreenData;
  // The tab shown is not interactable: its button's disabled look marks it.
  std::vector<Tab> tabs;

  void Enable() override;
  // Shows the tab of `screenType` in the frame: its header and colour, its tab marked,
  // its screen enabled.
  void SetSubScreenActive(ui::ScreenType screenType) override;
  // A tab button was pressed: the race flow changes to that tab's state.
  void SetActiveTab(ui::ScreenType screenType);
  ui::ScreenType ActiveTab() const { return activeTab; }

 protected:
  void Initialise() override;
  void OnDestroy() override;

 private:
  // Which tabs are offered (the bean tab once the bean tutorial is done) and which is
  // shown.
  void RefreshTabs();

  ui::ScreenType activeTab = ui::ScreenType::None;
  std::vector<platform::EventToken> tabTokens;
  std::vector<platform::Ref<platform::Button>> hookedTabs;
};

}  // namespace screens
