/*
 * Keeps one card's pictures, button and flags in step with what the player may do with its bean.
 * Initialise reads the bean data and the manager's sets, and must run with a bean before presses
 * have any effect. A press on an owned bean goes straight to SelectBean; one on an unowned bean
 * goes through the confirmation pop-up to PurchaseBean, which ends in SelectBean too. State
 * changes pass through SetState, which may also rewrite the unlocked and owned flags. The owning
 * screen is told of a selection last, after the choice is stored.
 */
#include "progression/bean_selector.h"

#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "localisation/loc_manager.h"
#include "platform/engine/component_registry.h"
#include "progression/bean_manager.h"
#include "progression/currency_manager.h"
#include "progression/screen_bean_select.h"
#include "ui/screen_manager.h"

namespace progression {

SK_REGISTER_COMPONENT(BeanSelector);

using localisation::LocIDs;
using localisation::LocManager;
using Prefs = core::GameConsts::Prefs;

void BeanSelector::DescribeFields(platform::FieldTable<BeanSelector>& t) {
  t.Add("character", &BeanSelector::character)
      .Add("index", &BeanSelector::index)
      .InRange(0, 30)
      .Add("beanNameText", &BeanSelector::beanNameText)
      .Add("costText", &BeanSelector::costText)
      .Add("unlockAtText", &BeanSelector::unlockAtText)
      .Add("costTypeImage", &BeanSelector::costTypeImage)
      .Add("beanIcon", &BeanSelector::beanIcon)
      .Add("background", &BeanSelector::background)
      .Add("selectedColor", &BeanSelector::selectedColor)
      .Add("lockedColor", &BeanSelector::lockedColor)
      .Add("unlockedColor", &BeanSelector::unlockedColor)
      .Add("selectionButton", &BeanSelector::selectionButton)
      .Add("superPowerIcon", &BeanSelector::superPowerIcon)
      .Add("characterModel", &BeanSelector::characterModel)
      .Add("ftueAnimator", &BeanSelector::ftueAnimator)
      .Add("lockedObject", &BeanSelector::lockedObject)
      .Add("unlockedObject", &BeanSelector::unlockedObject)
      .Add("equippedObject", &BeanSelector::equippedObject)
      .Add("screen", &BeanSelector::screen);
}

// An unassigned object is skipped, so a card need not have every part.
void BeanSelector::SetShown(const platform::Ref<platform::Object>& object, bool shown) {
  if (platform::Object* o = object.Get()) o->SetActive(shown);
}

void BeanSelector::SetInteractable(bool interactable) {
  if (platform::Button* button = selectionButton.Get()) button->SetInteractable(interactable);
}

bool BeanSelector::IsInteractable() const {
  const platform::Button* button = selectionButton.Get();
  return button && button->Interactable();
}

void BeanSelector::SetBackground(const platform::Color& colour) {
  if (platform::UiImage* image = background.Get()) image->SetColor(colour);
}

// With null data the card ends up with its state objects hidden, and presses do nothing because
// `beanData` is null.
void BeanSelector::Initialise(const BeanData* data) {
  beanData = data;
  isSelected = false;
  // All are hidden here because SetState hides only what belongs to the state being left, and a
  // card filled a second time may show something else.
  SetShown(lockedObject, false);
  SetShown(unlockedObject, false);
  SetShown(equippedObject, false);
  SetShown(characterModel, false);
  if (!data) return;
  if (platform::UiText* cost = costText.Get())
    cost->SetText(LocManager::Get(LocIDs::Empty, {std::to_string(data->cost.amount)}));
  if (platform::UiImage* image = costTypeImage.Get()) {
    if (CurrencyManager::HasInstance())
      if (const ui::SpriteRef* sprite = CurrencyManager::GetCurrencySprite(data->cost.type))
        sprite->ApplyTo(*image);
  }
  isUnlocked = BeanManager::IsUnlocked(data->character);
  isOwned = BeanManager::IsOwned(data->character);
  // The ownership goes into the manager's stored set, not just this card's flag, and no currency
  // is removed.
  if (isUnlocked && !isOwned && data->isOwnedByDefault) {
    BeanManager::PurchaseBean(data->character);  // nothing to buy
    isOwned = true;
  }
  // Locked wins over owned: for a bean that is owned but not unlocked, SetState clears both flags,
  // so the background and button lines below treat it as locked.
  SetState(!isUnlocked ? UnlockState::Locked
                       : (isOwned ? UnlockState::Owned : UnlockState::Unlocked));
  if (platform::UiText* name = beanNameText.Get()) name->SetText(LocManager::Get(data->Name()));
  if (platform::UiImage* icon = beanIcon.Get()) data->icon.ApplyTo(*icon);
  SetBackground(isUnlocked ? unlockedColor : lockedColor);
  SetInteractable(isUnlocked || isOwned);
  if (platform::UiText* unlockAt = unlockAtText.Get())
    unlockAt->SetText(LocManager::Get(LocIDs::FTUE_Unlock_At_Level,
                                      std::vector<std::string>{std::to_string(data->unlockLevel)}));
  if (platform::UiImage* power = superPowerIcon.Get())
    power->GetObject().SetActive(false);  // the powers' icons come with the powers
}

// Works in two steps: the first switch puts away what the old state showed, the second sets up the
// new one. Entering the current state again is harmless, since its object is hidden and then
// shown.
void BeanSelector::SetState(UnlockState newState) {
  switch (state) {
    case UnlockState::FTUE:
      if (ui::UIAnimator* animator = ftueAnimator.Get()) animator->StopAllAnimations();
      break;
    case UnlockState::Locked:
      SetShown(lockedObject, false);
      break;
    case UnlockState::Unlocked:
      SetShown(unlockedObject, false);
      break;
    case UnlockState::Equipped:
      SetShown(equippedObject, false);
      SetShown(characterModel, false);
      break;
    default:
      break;
  }
  state = newState;
  switch (state) {
    case UnlockState::FTUE:
      // Counting the bean as owned makes the press select it at once instead of opening the
      // purchase pop-up. Only this card's flags change here, not the manager's sets.
      isOwned = isUnlocked = true;
      SetInteractable(true);
      SetShown(lockedObject, false);
      SetShown(unlockedObject, false);
      SetShown(equippedObject, false);
      if (ui::UIAnimator* animator = ftueAnimator.Get()) animator->PlayIdleAnimation();
      break;
    case UnlockState::Locked:
      isOwned = isUnlocked = false;
      SetInteractable(false);
      SetShown(lockedObject, true);
      break;
    case UnlockState::Unlocked:
      isOwned = false;
      isUnlocked = true;
      SetInteractable(true);
      SetShown(unlockedObject, true);
      break;
    case UnlockState::Owned:
      isOwned = isUnlocked = true;
      SetInteractable(true);
      SetShown(lockedObject, false);
      SetShown(unlockedObject, false);
      SetShown(equippedObject, false);
      SetShown(characterModel, false);
      break;
    // The ownership flags are left as they are, so the caller must have made sure the bean is
    // owned.
    case UnlockState::Equipped:
      SetInteractable(true);
      SetShown(equippedObject, true);
      SetShown(characterModel, true);
      break;
    case UnlockState::Uninteractable:
      break;
  }
}

// The order of the tests matters: `isSelected` counts only for an unlocked and owned bean, so a
// selected card that is not unlocked still becomes Locked. Calling this on a card in the FTUE
// state takes it out of that state.
void BeanSelector::RefreshState() {
  if (!isUnlocked)
    SetState(UnlockState::Locked);
  else if (!isOwned)
    SetState(UnlockState::Unlocked);
  else if (isSelected)
    SetState(UnlockState::Equipped);
  else
    SetState(UnlockState::Owned);
}

// The other cards lose only their button and keep their state and pictures. A later SetState to
// Unlocked, Owned or Equipped makes such a card pressable again.
void BeanSelector::ActivateFTUE(bool isFTUEFocusedBean) {
  if (isFTUEFocusedBean)
    SetState(UnlockState::FTUE);
  else
    SetInteractable(false);
}

void BeanSelector::ButtonEvent_SelectBean(int beanIndex) {
  if (!beanData || !isUnlocked || isSelected) return;
  if (!isOwned) {
    if (!ui::ScreenManager::HasInstance()) return;
    ui::ScreenManager::Instance()->EnableConfirmationScreen(
        [ref = platform::Ref<BeanSelector>(this)](bool yes) {
          if (BeanSelector* card = ref.Get()) card->PurchaseBean(yes);
        },
        beanData->Name(), beanData->BeanDescription(), &beanData->icon);
    return;
  }
  SelectBean(beanIndex);
  // The tutorial is completed only after SelectBean has stored the choice.
  if (BeanManager::IsFTUEActive())
    if (ScreenBeanSelect* owner = screen.Get()) owner->CompleteFTUE();
}

void BeanSelector::PurchaseBean(bool purchased) {
  if (!purchased || !beanData) return;
  const BeanData::CostData& cost = beanData->cost;
  // Checked before anything changes: with a price of 500 and a balance of 300 the store is
  // requested, and both the balance and the bean's ownership stay as they were.
  if (!CurrencyManager::CanAfford(cost.type, cost.amount)) {
    if (ScreenBeanSelect* owner = screen.Get()) owner->RequestStore();
    return;
  }
  CurrencyManager::RemoveCurrency(cost.type, cost.amount, true);
  BeanManager::PurchaseBean(beanData->character);
  SetState(UnlockState::Owned);
  // The pop-up's answer carries no index, so it is looked up in the bean list; the configured
  // `index` is used when there is no manager or the list lacks this entry.
  const int beanIndex =
      BeanManager::HasInstance() ? BeanManager::Instance()->IndexOf(beanData) : -1;
  SelectBean(beanIndex >= 0 ? beanIndex : index);
}

void BeanSelector::SelectBean(int beanIndex) {
  if (!beanData) return;
  isSelected = true;
  SetState(UnlockState::Equipped);
  // The same choice is stored twice, as the bean's enum value and as its position in the list, so
  // both keys must be written together.
  core::PrefsValueHandler::SetInt(Prefs::SelectedBean, static_cast<int>(beanData->character));
  core::PrefsValueHandler::SetInt(Prefs::CurrentBeanIndex, beanIndex);
  SetBackground(selectedColor);
  if (ScreenBeanSelect* owner = screen.Get()) owner->SelectBean(this);
}

// Meant for the card that was selected: the Owned state sets both ownership flags, so calling this
// on a locked card would make it look owned and pressable.
void BeanSelector::DeselectBean() {
  isSelected = false;
  SetState(UnlockState::Owned);
  SetBackground(unlockedColor);
}

}  // namespace progression
