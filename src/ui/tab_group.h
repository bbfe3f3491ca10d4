#pragma once
// TabGroup: the main menu's tab bar. Each entry is a tab button with the tab screen it
// opens, its flag (MainMenuTabs), a picture that takes the selected, deselected or
// disabled colour, an icon that shows the enabled or disabled sprite and an object shown
// only while the tab is selected. One entry is selected at a time.
//
// Pressing a tab selects it and raises OnTabSelected with its screen, which the main menu
// hands to the race flow; the flow then shows the tab (EnableTabScreen). The bar's entry i
// is enabled by bit i of the tabs flags; an entry beyond the flags' bits (the goals tab,
// which has no flag) is enabled with the race tab. A disabled tab keeps its disabled
// colour while another is focused, and the selected tab keeps its colour when the tabs
// offered change.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/math/color.h"
#include "platform/ui/ui_image.h"
#include "ui/animated_button.h"
#include "ui/main_menu_tabs.h"
#include "ui/screen_type.h"

namespace ui {

class TabGroup : public platform::Component {
 public:
  struct TabScreenData {
    static void DescribeFields(platform::FieldTable<TabScreenData>& t) {
      t.Add("ScreenType", &TabScreenData::ScreenType)
          .Add("Tab", &TabScreenData::Tab)
          .Add("Button", &TabScreenData::Button)
          .Add("ObjectToToggle", &TabScreenData::ObjectToToggle)
          .Add("TargetImage", &TabScreenData::TargetImage)
          .Add("TargetIcon", &TabScreenData::TargetIcon)
          .Add("SelectedColor", &TabScreenData::SelectedColor)
          .Add("DeselectedColor", &TabScreenData::DeselectedColor)
          .Add("DisabledColor", &TabScreenData::DisabledColor)
          .Add("EnabledIcon", &TabScreenData::EnabledIcon)
          .Add("DisabledIcon", &TabScreenData::DisabledIcon);
    }
    ui::ScreenType ScreenType = ui::ScreenType::None;
    MainMenuTabs Tab = MainMenuTabs::None;
    platform::Ref<AnimatedButton> Button;
    platform::Ref<platform::Object> ObjectToToggle;
    platform::Ref<platform::UiImage> TargetImage;
    platform::Ref<platform::UiImage> TargetIcon;
    platform::Color SelectedColor = platform::Color::White();
    platform::Color DeselectedColor = platform::Color::White();
    platform::Color DisabledColor = platform::Color::White();
    // Sprites of the icon's atlas.
    std::string EnabledIcon;
    std::string DisabledIcon;
  };

  static void DescribeFields(platform::FieldTable<TabGroup>& t) {
    t.Add("tabButtons", &TabGroup::tabButtons);
  }

  // In bar order.
  std::vector<TabScreenData> tabButtons;

  // Enables entry i when bit i of `tabs` is set (entries past the flags' bits follow the
  // race tab), disables the others, and keeps the flags.
  void SetTabsEnabled(MainMenuTabs tabs);
  // Selects the tab of `screenType` as a press would (its click event), then focuses the
  // race, beans or store tab for their screens.
  void EnableTabScreen(ScreenType screenType);
  // The entry of `tab` becomes the selected one; the others are deselected.
  void SetTabFocused(MainMenuTabs tab);
  // A tab button was pressed (bound to each entry's click with its index).
  void ButtonEvent_SelectTab(int buttonIndex);
  static MainMenuTabs CombineFlags(const std::vector<MainMenuTabs>& flags);

  MainMenuTabs EnabledTabs() const { return enabledTabs; }
  // The selected entry's index; -1 before any is.
  int SelectedIndex() const { return selectedButton; }
  bool IsTabEnabled(int index) const;

  // A tab was selected by a press (or EnableTabScreen): its screen.
  platform::Event<ScreenType> OnTabSelected;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool Present(int index) const;
  void Select(int index);
  void Deselect(int index, bool forceOut);
  void SetColour(const TabScreenData& entry, const platform::Color& colour);

  MainMenuTabs enabledTabs = MainMenuTabs::All;
  int selectedButton = -1;
  std::vector<bool> enabled;
  std::vector<platform::EventToken> clickTokens;
  std::vector<platform::Ref<platform::Button>> hooked;
};

}  // namespace ui
