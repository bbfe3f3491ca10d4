/*
 * Runs one bean's button: its look is a small state machine, and a press is answered from flags
 * cached when the element was initialised. Initialise must come first, since it sets the bean's
 * data, the owner and the flags that the state steps read. A press deselects, selects, offers an
 * advert trial or opens a purchase confirmation, in that order of checking. Selections go through
 * the owning BeanChange, which calls SetSelected back on its elements so that one at most is
 * ticked.
 */
#include "screens/bean_change_element.h"

#include <functional>

#include "localisation/loc_ids.h"
#include "localisation/loc_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "progression/bean_manager.h"
#include "progression/currency_manager.h"
#include "race/level_gameplay.h"
#include "screens/bean_change.h"
#include "services/ad_manager.h"
#include "ui/screen_manager.h"

namespace screens {

SK_REGISTER_COMPONENT(BeanChangeElement);

using localisation::LocIDs;
using localisation::LocManager;
using progression::BeanManager;
using progression::CurrencyManager;

void BeanChangeElement::Awake() { BuildStates(); }

// Also from Initialise: an element made under a hidden strip is initialised before it
// wakes.
void BeanChangeElement::BuildStates() {
  // Whichever of Awake and Initialise comes second stops here, so the states are defined once and
  // the click is subscribed once.
  if (states.HasMachine() || !states.stateMachineDefinitions.empty()) return;
  // Wraps a member function as the callback a state expects, bound to this element.
  auto step = [this](void (BeanChangeElement::*member)()) {
    return std::function<void(core::StateMachine&)>(
        [this, member](core::StateMachine&) { (this->*member)(); });
  };
  states.stateMachineDefinitions[State::Locked] =
      core::State(step(&BeanChangeElement::EnterLocked), {}, {});
  states.stateMachineDefinitions[State::Unlocked] =
      core::State(step(&BeanChangeElement::EnterUnlocked), {}, {});
  // Selected is the one state with an exit step, because the tick has to go whichever state
  // follows.
  states.stateMachineDefinitions[State::Selected] = core::State(
      step(&BeanChangeElement::EnterSelected), {}, step(&BeanChangeElement::ExitSelected));
  if (platform::Button* b = button.Get())
    clickToken = b->onClick.Subscribe([this] { ButtonEvent_SelectBean(); });
}

void BeanChangeElement::OnDestroy() {
  if (platform::Button* b = button.Get()) b->onClick.Unsubscribe(clickToken);
}

// An unassigned reference is ignored, so a layout may leave out any of these groups.
void BeanChangeElement::Show(const platform::Ref<platform::Object>& object, bool shown) const {
  if (platform::Object* o = object.Get()) o->SetActive(shown);
}

bool BeanChangeElement::Initialise(progression::Bean newBean, BeanChange& owner) {
  if (!BeanManager::HasInstance()) {
    platform::Log::Error("BeanManager is null, returning");
    return false;
  }
  BuildStates();
  bean = newBean;
  beanChange = &owner;
  beanData = BeanManager::Instance()->GetBeanData(bean);
  if (!beanData) {
    platform::Log::Error("Invalid bean has been assigned to bean changer.");
    return false;
  }
  // These flags and the trial check below are settled before the state is entered, because
  // EnterUnlocked chooses between name and price by them.
  isUnlocked = BeanManager::IsUnlocked(bean);
  isOwned = BeanManager::IsOwned(bean);
  if (platform::UiImage* icon = beanIcon.Get()) beanData->icon.ApplyTo(*icon);
  Show(tick, false);
  canTrialBean = false;
  Show(trialGroup, false);
  // While a trial bean is worn no further trial is offered, whatever the loss count.
  if (!owner.Level().hasTrialBean) CheckForConsecutiveLoses();
  states.Start(isUnlocked ? State::Unlocked : State::Locked);
  states.ChangeState(isUnlocked ? State::Unlocked : State::Locked);
  return true;
}

// This only ever turns the trial on; Initialise clears it beforehand. Two losses with an unowned
// bean enable it, while one loss or an owned bean leaves it off.
void BeanChangeElement::CheckForConsecutiveLoses() {
  const BeanChange* owner = beanChange.Get();
  if (!owner || owner->Level().consecutiveLoses < 2 || isOwned) return;
  canTrialBean = true;
  Show(trialGroup, true);
}

void BeanChangeElement::EnterLocked() {
  Show(lockedGroup, true);
  Show(unlockedGroup, false);
  if (platform::UiImage* image = selectionImage.Get()) image->SetColor(lockedColor);
  if (platform::UiText* unlockAt = unlockLevelText.Get())
    unlockAt->SetText(LocManager::Get(LocIDs::FTUE_Unlock_At_Level,
                                      {std::to_string(beanData ? beanData->unlockLevel : 0)}));
  if (platform::UiText* name = nameText.Get())
    name->SetText(beanData ? LocManager::Get(beanData->Name()) : "");
}

// An unlocked bean that is neither owned nor triable shows its cost in place of its name. After a
// purchase the name appears the next time this state is entered, when the bean is deselected.
void BeanChangeElement::EnterUnlocked() {
  Show(lockedGroup, false);
  Show(unlockedGroup, true);
  if (platform::UiText* name = nameText.Get(); name && beanData) {
    if (isOwned || canTrialBean)
      name->SetText(LocManager::Get(beanData->Name()));
    else  // the price, with the currency's picture
      name->SetText(
          LocManager::Get(LocIDs::Cost, {std::to_string(beanData->cost.amount),
                                         std::to_string(static_cast<int>(beanData->cost.type))}));
  }
  if (platform::UiImage* image = selectionImage.Get()) image->SetColor(unlockedColor);
}

void BeanChangeElement::EnterSelected() {
  Show(unlockedGroup, true);
  if (platform::UiImage* image = selectionImage.Get()) image->SetColor(selectedColor);
  Show(tick, true);
}

void BeanChangeElement::ExitSelected() { Show(tick, false); }

// Deselecting returns to the state given by the cached unlock flag.
void BeanChangeElement::SetSelected(bool selected) {
  isSelected = selected;
  states.ChangeState(selected ? State::Selected : (isUnlocked ? State::Unlocked : State::Locked));
}

void BeanChangeElement::ButtonEvent_SelectBean() {
  BeanChange* owner = beanChange.Get();
  if (!owner || !beanData) return;
  // The element resets itself first, because the owner's -1 clears the stored choice without
  // touching any element.
  if (isSelected) {
    SetSelected(false);
    owner->SetBeanSelected(-1);
    return;
  }
  if (isUnlocked && isOwned) {
    owner->SetBeanSelected(static_cast<int>(bean));
    return;
  }
  if (canTrialBean) {
    if (!services::AdManager::HasInstance()) return;
    // The reward callback holds the bean by value and looks the level up when it runs, so it does
    // not depend on this element still existing.
    services::AdManager::Instance()->ShowRewardedAd(
        "Game_Over",
        [b = bean] {
          if (race::LevelGameplay* level = race::LevelGameplay::Instance()) level->SetTrialBean(b);
        },
        {}, "Level_Complete");
    return;
  }
  if (isUnlocked && ui::ScreenManager::HasInstance()) {
    // The answer comes later, when the strip may have been rebuilt, so the callback holds a
    // reference and checks it before use.
    ui::ScreenManager::Instance()->EnableConfirmationScreen(
        [ref = platform::Ref<BeanChangeElement>(this)](bool yes) {
          if (BeanChangeElement* element = ref.Get()) element->PurchaseBean(yes);
        },
        beanData->Name(), beanData->BeanDescription(), &beanData->icon);
  }
  // Locked and not triable: nothing.
}

void BeanChangeElement::PurchaseBean(bool purchased) {
  if (!purchased || !beanData) return;
  const auto& cost = beanData->cost;
  // Checked before anything is taken: a price out of reach removes no currency and grants no bean,
  // and the level resets its beans before going to the store.
  if (!CurrencyManager::CanAfford(cost.type, cost.amount)) {
    if (race::LevelGameplay* level = race::LevelGameplay::Instance()) {
      level->ResetBeans();
      level->TransitionToTheStore();
    }
    return;
  }
  CurrencyManager::RemoveCurrency(cost.type, cost.amount, true);
  BeanManager::PurchaseBean(bean);
  // The cached flag is updated by hand, so later presses select the bean instead of asking to buy
  // it again.
  isOwned = true;
  if (BeanChange* owner = beanChange.Get()) owner->SetBeanSelected(static_cast<int>(bean));
}

}  // namespace screens
