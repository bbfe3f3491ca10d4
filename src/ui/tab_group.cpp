/*
 * Runs the tab bar from two pieces of shared state: the index of the selected entry and an enabled
 * flag per entry. Awake binds each button's click to ButtonEvent_SelectTab, which moves the
 * selection and raises OnTabSelected. EnableTabScreen goes through the same click and then
 * SetTabFocused, which restyles the whole bar without raising the event. Select and Deselect
 * change only an entry's looks, so their callers keep the selected index up to date.
 */
#include "ui/tab_group.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"

namespace ui {

SK_REGISTER_COMPONENT(TabGroup);

namespace {
// The flags have bits for the bar's first three entries; later entries (the goals tab)
// are offered with the race tab.
constexpr int kFlaggedEntries = 3;

platform::Button* ButtonOf(const TabGroup::TabScreenData& entry) {
  const AnimatedButton* animated = entry.Button.Get();
  return animated ? animated->GetObject().GetComponent<platform::Button>() : nullptr;
}
}  // namespace

void TabGroup::Awake() {
  enabled.assign(tabButtons.size(), true);
  for (size_t i = 0; i < tabButtons.size(); ++i) {
    platform::Button* button = ButtonOf(tabButtons[i]);
    if (!button) continue;
    const int index = static_cast<int>(i);
    // The index is captured by value, so each handler keeps its own entry's number after the loop
    // has moved on.
    clickTokens.push_back(
        button->onClick.Subscribe([this, index] { ButtonEvent_SelectTab(index); }));
    // Grows in step with clickTokens, so OnDestroy can pair them by position. Entries without a
    // button add to neither, so a position here need not be the tab's index.
    hooked.emplace_back(button);
  }
}

void TabGroup::OnDestroy() {
  for (size_t i = 0; i < hooked.size(); ++i)
    if (platform::Button* button = hooked[i].Get()) button->onClick.Unsubscribe(clickTokens[i]);
  hooked.clear();
  clickTokens.clear();
}

void TabGroup::Start() {
  // The first entry starts selected, unless the menu has already chosen a tab.
  if (selectedButton >= 0 || !Present(0)) return;
  selectedButton = 0;
  // Only the looks are set here: OnTabSelected is not raised and no animation is played for the
  // starting tab.
  Select(0);
}

// Also turns down -1, so selectedButton can be passed before anything is selected.
bool TabGroup::Present(int index) const {
  return index >= 0 && index < static_cast<int>(tabButtons.size()) && tabButtons[index].Button;
}

bool TabGroup::IsTabEnabled(int index) const {
  return index >= 0 && index < static_cast<int>(enabled.size()) && enabled[index];
}

void TabGroup::SetColour(const TabScreenData& entry, const platform::Color& colour) {
  if (platform::UiImage* image = entry.TargetImage.Get()) image->SetColor(colour);
}

void TabGroup::Select(int index) {
  const TabScreenData& entry = tabButtons[index];
  if (platform::Object* shown = entry.ObjectToToggle.Get()) shown->SetActive(true);
  SetColour(entry, entry.SelectedColor);
}

// The colour depends on the enabled flag, so a disabled tab does not take the normal deselected
// colour when focus moves. The button's animator is optional.
void TabGroup::Deselect(int index, bool forceOut) {
  const TabScreenData& entry = tabButtons[index];
  if (platform::Object* shown = entry.ObjectToToggle.Get()) shown->SetActive(false);
  SetColour(entry, IsTabEnabled(index) ? entry.DeselectedColor : entry.DisabledColor);
  UIAnimator* animator = entry.Button ? entry.Button->GetUIAnimator() : nullptr;
  if (!animator) return;
  if (forceOut)
    animator->ForceOutAnimationToEnd({});
  else
    animator->PlayOutAnimation();
}

void TabGroup::SetTabsEnabled(MainMenuTabs tabs) {
  // Gives every entry a flag even when this runs before Awake has filled the list; flags already
  // there keep their values.
  enabled.resize(tabButtons.size(), true);
  const int bits = static_cast<int>(tabs);
  for (size_t i = 0; i < tabButtons.size(); ++i) {
    const TabScreenData& entry = tabButtons[i];
    if (!entry.Button) continue;
    // With bits 0 and 2 set, entries 0 and 2 are on and entry 1 is off; entry 3 and later follow
    // the Race flag.
    const bool on = i < kFlaggedEntries ? (bits & (1 << i)) != 0 : HasTab(tabs, MainMenuTabs::Race);
    enabled[i] = on;
    if (platform::Button* button = ButtonOf(entry)) button->SetInteractable(on);
    const bool selected = static_cast<int>(i) == selectedButton;
    // Disabled wins over selected: a selected tab that is switched off takes the disabled colour
    // but stays the selected entry.
    SetColour(entry, !on        ? entry.DisabledColor
                     : selected ? entry.SelectedColor
                                : entry.DeselectedColor);
    if (platform::UiImage* icon = entry.TargetIcon.Get()) {
      const std::string& sprite = on ? entry.EnabledIcon : entry.DisabledIcon;
      if (!sprite.empty() && !icon->SetSprite(sprite))
        platform::Log::Warning("TabGroup: the tab icon's atlas has no sprite \"" + sprite + "\"");
    }
  }
  enabledTabs = tabs;
}

void TabGroup::EnableTabScreen(ScreenType screenType) {
  for (size_t i = 0; i < tabButtons.size(); ++i) {
    if (!tabButtons[i].Button || tabButtons[i].ScreenType != screenType) continue;
    // The tab's click event, as a press raises it (also for a tab not offered now: the
    // flow may show it, as during the bean tutorial).
    if (platform::Button* button = ButtonOf(tabButtons[i]))
      button->onClick.Invoke();
    else
      ButtonEvent_SelectTab(static_cast<int>(i));
    break;
  }
  // Runs after the click, which does nothing when the tab is already selected, so the focus look
  // is applied in that case too. Other screens keep just what the click did.
  switch (screenType) {
    case ScreenType::ScreenRaceSelect:
      SetTabFocused(MainMenuTabs::Race);
      break;
    case ScreenType::ScreenBeanSelect:
      SetTabFocused(MainMenuTabs::Beans);
      break;
    case ScreenType::ScreenStore:
      SetTabFocused(MainMenuTabs::Store);
      break;
    default:
      break;
  }
}

void TabGroup::SetTabFocused(MainMenuTabs tab) {
  for (size_t i = 0; i < tabButtons.size(); ++i) {
    const TabScreenData& entry = tabButtons[i];
    if (!entry.Button) continue;
    const int index = static_cast<int>(i);
    // None is ruled out because it is the default of an entry's Tab; without the check, focusing
    // None would select every entry that has no flag.
    if (entry.Tab == tab && tab != MainMenuTabs::None) {
      selectedButton = index;
      Select(index);
      if (UIAnimator* animator = entry.Button->GetUIAnimator()) animator->PlayInAnimation();
    } else {
      // Reaches every other entry, not just the one selected before, and so uses the forced out
      // animation.
      Deselect(index, true);
    }
  }
}

void TabGroup::ButtonEvent_SelectTab(int buttonIndex) {
  if (!Present(buttonIndex)) return;
  if (buttonIndex == selectedButton) return;
  if (Present(selectedButton)) Deselect(selectedButton, false);
  // Set before the event is raised, so a listener that calls EnableTabScreen for the same screen
  // meets the early return above instead of looping.
  selectedButton = buttonIndex;
  Select(buttonIndex);
  OnTabSelected.Invoke(tabButtons[buttonIndex].ScreenType);
}

// An empty list gives no bits, and a repeated flag changes nothing.
MainMenuTabs TabGroup::CombineFlags(const std::vector<MainMenuTabs>& flags) {
  int bits = 0;
  for (MainMenuTabs flag : flags) bits |= static_cast<int>(flag);
  return static_cast<MainMenuTabs>(bits);
}

}  // namespace ui
