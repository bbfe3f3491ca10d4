/*
 * Fills the bean cards from the stored choice and the bean data, and shows the details of the
 * selected one. Enable drives the sequence: SetBeanData prepares and orders the cards, the strip
 * jumps to the selected card, and an active tutorial then adds its pop-up and card states. The
 * steps share selectedBean, which SetBeanData clears, SelectBean sets and Enable reads, so their
 * order matters.
 */
#include "progression/screen_bean_select.h"

#include <algorithm>

#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "localisation/loc_manager.h"
#include "platform/engine/component_registry.h"
#include "progression/bean_manager.h"
#include "ui/screen_manager.h"

namespace progression {

SK_REGISTER_COMPONENT(ScreenBeanSelect);

using localisation::LocIDs;
using localisation::LocManager;
using Prefs = core::GameConsts::Prefs;

void ScreenBeanSelect::DescribeFields(platform::FieldTable<ScreenBeanSelect>& t) {
  ui::ScreenBase::DescribeFields(t);
  t.Add("beanSelectors", &ScreenBeanSelect::beanSelectors)
      .Add("nameText", &ScreenBeanSelect::nameText)
      .Add("superPowerText", &ScreenBeanSelect::superPowerText)
      .Add("descriptionText", &ScreenBeanSelect::descriptionText)
      .Add("superPowerIcon", &ScreenBeanSelect::superPowerIcon)
      .Add("previewImage", &ScreenBeanSelect::previewImage)
      .Add("cameraObject", &ScreenBeanSelect::cameraObject)
      .Add("superPowerNames", &ScreenBeanSelect::superPowerNames)
      .Add("scroller", &ScreenBeanSelect::scroller);
}

void ScreenBeanSelect::UpdateScreen() {
  if (ui::ScrollShrink* strip = scroller.Get()) strip->UpdateScroller();
}

void ScreenBeanSelect::FocusCard(const BeanSelector* card, bool atOnce) {
  ui::ScrollShrink* strip = scroller.Get();
  if (!strip || !card) return;
  // A negative index means the card is not in the strip, which then stays where it is.
  const int index = strip->IndexOf(card->GetObject());
  if (index < 0) return;
  if (atOnce)
    strip->JumpToElement(index);
  else
    strip->SelectElement(index);
}

void ScreenBeanSelect::SetBeanData() {
  if (!BeanManager::HasInstance()) return;
  const BeanManager& beans = *BeanManager::Instance();
  const int index = core::PrefsValueHandler::GetInt(Prefs::CurrentBeanIndex, -1);
  const int selected = core::PrefsValueHandler::GetInt(Prefs::SelectedBean,
                                                       static_cast<int>(beans.GetDefaultBean()));
  // Cleared before the cards are walked, so a stored bean that matches no card does not leave the
  // old selection behind. FocusCard accepts the empty result and does nothing.
  selectedBean.Reset();
  std::vector<BeanSelector*> cards;
  for (const auto& ref : beanSelectors) {
    BeanSelector* card = ref.Get();
    if (!card) continue;
    cards.push_back(card);
    const BeanData* data = beans.GetBeanData(card->character);
    // A card without bean data is not initialised, but it is already in `cards` and so still gets
    // a place in the order.
    if (!data) continue;
    card->Initialise(data);
    if (static_cast<int>(card->character) == selected) card->SelectBean(index);
  }
  // On screen in the order the races unlock them.
  std::stable_sort(cards.begin(), cards.end(), [](BeanSelector* a, BeanSelector* b) {
    // A card without data counts as level 0. The sort is stable, so equal levels keep their
    // configured order: cards with levels 3, none, 3 and 1 end up as none, 1, 3, 3.
    const int ua = a->GetBeanData() ? a->GetBeanData()->unlockLevel : 0;
    const int ub = b->GetBeanData() ? b->GetBeanData()->unlockLevel : 0;
    return ua < ub;
  });
  // Only the objects on screen are reordered; beanSelectors keeps its configured order.
  for (size_t i = 0; i < cards.size(); ++i) cards[i]->GetTransform().SetSiblingIndex(i);
}

void ScreenBeanSelect::SelectBean(BeanSelector* card) {
  BeanSelector* previous = selectedBean.Get();
  // Choosing the same card again must not deselect it, hence the comparison with `card`.
  if (previous && previous != card) previous->DeselectBean();
  // Stored before the data check, so a null card clears the selection while the panel keeps its
  // last contents.
  selectedBean = card;
  const BeanData* data = card ? card->GetBeanData() : nullptr;
  if (!data) return;
  if (platform::UiText* name = nameText.Get()) name->SetText(LocManager::Get(data->Name()));
  if (platform::UiText* description = descriptionText.Get())
    description->SetText(LocManager::Get(data->BeanDescription()));
  if (platform::UiImage* preview = previewImage.Get()) data->icon.ApplyTo(*preview);
  if (platform::UiText* power = superPowerText.Get()) {
    LocIDs line = LocIDs::None;
    // The loop runs to the end, so the last entry wins if a power is listed twice. A power without
    // an entry leaves None, which empties the text instead of keeping the previous bean's power
    // name.
    for (const SuperPowerName& entry : superPowerNames)
      if (entry.power == data->superPower) line = entry.name;
    power->SetText(line == LocIDs::None ? std::string() : LocManager::Get(line));
  }
  if (platform::UiImage* icon = superPowerIcon.Get())
    icon->GetObject().SetActive(false);  // the powers' icons come with the powers
  FocusCard(card, false);
}

void ScreenBeanSelect::ActivateFTUE() {
  const BeanData* tutorialBean = BeanManager::FTUEBean();
  for (const auto& ref : beanSelectors) {
    BeanSelector* card = ref.Get();
    if (!card) continue;
    const bool focused = tutorialBean && card->character == tutorialBean->character;
    if (focused) ftueBeanSelector = card;
    // Unfocused cards are called too, with false, so that they also learn the tutorial is running.
    card->ActivateFTUE(focused);
  }
  FocusCard(ftueBeanSelector.Get(), true);
}

void ScreenBeanSelect::CompleteFTUE() {
  if (!BeanManager::IsFTUEActive()) return;
  // The tutorial is completed before the cards refresh, so their new state is worked out with it
  // already over.
  BeanManager::CompleteBeanFTUE();
  ftueBeanSelector.Reset();
  for (const auto& ref : beanSelectors)
    if (BeanSelector* card = ref.Get()) card->RefreshState();
}

void ScreenBeanSelect::Enable() {
  ui::ScreenBase::Enable();
  if (platform::Object* camera = cameraObject.Get()) camera->SetActive(true);
  SetBeanData();
  // Must follow SetBeanData, which resets the selection. The strip jumps here, so the screen opens
  // at the card without a glide.
  FocusCard(selectedBean.Get(), true);
  if (!BeanManager::IsFTUEActive()) return;
  if (ui::ScreenManager::HasInstance()) {
    const ui::SpriteRef* icon = nullptr;
    if (const BeanData* clod = BeanManager::Instance()->GetBeanData(Bean::Clod)) icon = &clod->icon;
    ui::ScreenManager::Instance()->EnableTextPopupScreen(
        nullptr, LocIDs::FTUE_Bean_Unlocked_New_Bean_Header, "",
        LocIDs::FTUE_Bean_Unlocked_New_Bean_Body, "", icon);
  }
  // Runs after the first jump, so the strip ends at the tutorial bean's card when there is one.
  ActivateFTUE();
}

void ScreenBeanSelect::Disable() {
  if (platform::Object* camera = cameraObject.Get()) camera->SetActive(false);
  ui::ScreenBase::Disable();
}

void ScreenBeanSelect::RequestStore() {
  OnStoreRequested.Invoke();
  ui::ScreenManager::EnableMainMenuScreen(ui::ScreenType::ScreenStore);
}

}  // namespace progression
