#pragma once
// The main menu's tabs as bits, in the tab bar's order: bit i is the bar's entry i. The
// goals tab, the bar's fourth entry, has no bit of its own: it is offered with the race
// tab (TabGroup::SetTabsEnabled).
#include "platform/engine/enum_names.h"

namespace ui {

enum class MainMenuTabs {
  None = 0,
  Race = 1,
  Beans = 2,
  Store = 4,
  All = 7,
};

constexpr MainMenuTabs operator|(MainMenuTabs a, MainMenuTabs b) {
  return static_cast<MainMenuTabs>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasTab(MainMenuTabs flags, MainMenuTabs tab) {
  return (static_cast<int>(flags) & static_cast<int>(tab)) != 0;
}

}  // namespace ui

#define SK_MAIN_MENU_TAB(V) SK_ENUM_VALUE(ui::MainMenuTabs, V)
SK_ENUM_NAMES(ui::MainMenuTabs, SK_MAIN_MENU_TAB(None), SK_MAIN_MENU_TAB(Race),
              SK_MAIN_MENU_TAB(Beans), SK_MAIN_MENU_TAB(Store), SK_MAIN_MENU_TAB(All));
#undef SK_MAIN_MENU_TAB
