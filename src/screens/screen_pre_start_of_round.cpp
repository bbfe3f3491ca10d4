/*
 * Sets up the super power cards on entry and passes the chosen powers to the HUD when start is
 * pressed. Enable handles music, title and recommended icons, then either swaps the player to the
 * introduction's bean or goes straight to RefreshCards; after a swap, dismissing the pop-up runs
 * that refresh instead. The callbacks given to the cards in Initialise bring purchases and equips
 * back here. isPrimaryFTUEActive ties the parts together: RefreshSuperPowers raises it,
 * CompleteFTUE drops it, and CardToEquip reads it to pick the default press.
 */
#include "screens/screen_pre_start_of_round.h"

#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "localisation/loc_ids.h"
#include "platform/audio/audio.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "powers/super_power_manager.h"
#include "progression/bean_manager.h"
#include "progression/currency_manager.h"
#include "race/level_gameplay.h"
#include "screens/race_title.h"
#include "screens/screen_hud.h"
#include "ui/screen_manager.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenPreStartOfRound);
SK_REGISTER_COMPONENT(PreStartDefaultButton);

using localisation::LocIDs;
using Prefs = core::GameConsts::Prefs;

void ScreenPreStartOfRound::Initialise() {
  ui::ScreenBase::Initialise();
  continueClick.Hook(continueButton.Get(), [this] { ContinueToCountdown(); });
  for (SuperPowerSORElement* card : Cards()) {
    // The callbacks capture this and are given only to the cards already set in the fields, so a
    // card assigned after Initialise would have none of them.
    card->buyOneUse = [this](const powers::SuperPowersData& power) { return BuySuperPower(power); };
    card->isPrimaryIntroductionActive = [this] { return isPrimaryFTUEActive; };
    card->onEquippedDuringIntroduction = [this] {
      // The flag test makes equips outside the introduction, and repeated ones within it, leave
      // the cover and start button alone.
      if (isPrimaryFTUEActive) CompleteFTUE();
    };
  }
}

void ScreenPreStartOfRound::OnDestroy() {
  continueClick.Release();
  ui::ScreenBase::OnDestroy();
}

// Unset references are dropped, so callers use the pointers without a null check. The bean's card
// comes first, which gives it priority wherever the first match wins, as in CardToEquip.
std::vector<SuperPowerSORElement*> ScreenPreStartOfRound::Cards() const {
  std::vector<SuperPowerSORElement*> cards;
  if (SuperPowerSORElement* bean = defaultBeanSuperPowerElement.Get()) cards.push_back(bean);
  for (const auto& card : superPowerElements)
    if (card) cards.push_back(card.Get());
  return cards;
}

void ScreenPreStartOfRound::Enable() {
  // A second Enable while shown would restart the music and run the introduction's steps again.
  if (IsEnabled()) return;
  ui::ScreenBase::Enable();
  // The gameplay music starts again from its beginning on every pre-start.
  if (platform::Audio::IsPlaying("Mus_Gameplay")) platform::Audio::Stop("Mus_Gameplay");
  platform::Audio::Stop("Mus_MainMenu");
  platform::Audio::Play("Mus_Gameplay");
  if (localisation::UILocLabelBase* title = titleText.Get())
    title->SetCSVLineNo(LocIDs::Title_Race_Number, std::vector<std::string>{RaceNumberText()});
  // Without a level nothing is assigned and the icon slots stay as they were.
  if (const race::LevelGameplay* level = race::LevelGameplay::Instance())
    AssignRecommendedBeans({level->RecommendedBean()});
  // True only between unlocking the powers and completing the introduction. When
  // WearIntroductionBean returns false its pop-up is up, and refreshing now would start the card's
  // unlock animation beneath it.
  if (powers::SuperPowerManager::HasInstance() && !powers::SuperPowerManager::HasCompletedFTUE() &&
      powers::SuperPowerManager::HasUnlockedSuperPowers() && !WearIntroductionBean())
    return;
  RefreshCards();
}

void ScreenPreStartOfRound::AssignRecommendedBeans(const std::vector<int>& beans) {
  if (!progression::BeanManager::HasInstance()) {
    platform::Log::Error("BeanManager is invalid, failed to populate recommended beans");
    return;
  }
  int flags = 0;
  // Flags merge by OR, so duplicates collapse and order is lost: {4, 1, 4} gives 5, which shows
  // the bean of bit 0 and then that of bit 2. A value of -1 sets every bit and so passes all the
  // tests below.
  for (int bean : beans) flags |= bean;
  recommendedBeanFlags = flags;
  const progression::BeanManager* manager = progression::BeanManager::Instance();
  std::vector<const ui::SpriteRef*> icons;
  for (int bit = 0; bit < 6; ++bit) {
    const auto bean = static_cast<progression::Bean>(1 << bit);
    if ((flags & (1 << bit)) == 0) continue;
    const progression::BeanData* data = manager->GetBeanData(bean);
    // A bean without a power is skipped without leaving a gap, so the icons fill the slots from
    // the first one on.
    if (!data || !data->superPowerData) continue;
    icons.push_back(&data->superPowerData->Icon());
  }
  for (size_t i = 0; i < recommendedSuperPowerIcons.size(); ++i) {
    platform::UiImage* image = recommendedSuperPowerIcons[i].Get();
    if (!image) continue;
    platform::Transform* parent = image->GetTransform().Parent();
    // An image with no parent is shown and hidden by its own object instead.
    platform::Object& slot = parent ? parent->GetObject() : image->GetObject();
    // Icons beyond the number of slots are dropped.
    if (i < icons.size()) {
      icons[i]->ApplyTo(*image);
      slot.SetActive(true);
    } else {
      slot.SetActive(false);
    }
  }
}

void ScreenPreStartOfRound::RefreshCards() {
  // The order matters: the first call decides whether the bean's card is active, and
  // RefreshSuperPowers reads that to choose between running the introduction and ending it at
  // once.
  AssignBeansDefaultSuperPower();
  RefreshSuperPowers();
  RefreshPurchaseableSuperPowers();
}

// True tells the caller to refresh the cards itself. That covers each case where no pop-up
// appears, including a missing manager or the right bean being worn already.
bool ScreenPreStartOfRound::WearIntroductionBean() {
  if (!progression::BeanManager::HasInstance()) return true;
  progression::BeanManager* beans = progression::BeanManager::Instance();
  const progression::BeanData* worn = beans->GetPlayerBeanData();
  if (!worn) return true;
  const progression::BeanData* numpty = beans->GetBeanData(progression::Bean::Numpty);
  const int index = beans->IndexOf(numpty);
  if (!numpty || index < 0 || worn == numpty) return true;
  // The choice is stored before the level is told of it. If there is no screen manager the change
  // still stands, and the caller refreshes immediately.
  core::PrefsValueHandler::SetInt(Prefs::CurrentBeanIndex, index);
  if (race::LevelGameplay* level = race::LevelGameplay::Instance()) level->SetNewActiveBean();
  if (!ui::ScreenManager::HasInstance()) return true;
  ui::ScreenManager::Instance()->EnableTextPopupScreen(
      [this] { RefreshCards(); }, LocIDs::FTUE_SuperPowers_ForceChangeBean_Header, "",
      LocIDs::FTUE_SuperPowers_ForceChangeBean_Body, "");
  return false;
}

// Cover and start button move in opposition: showing the cover disables start, hiding it enables
// start.
void ScreenPreStartOfRound::SetCoverShown(bool shown) {
  if (platform::Object* cover = ftueBlocker.Get()) cover->SetActive(shown);
  // Starting waits for the introduction's card to be equipped.
  if (platform::Object* start = continueButton.Get())
    if (auto* button = start->GetComponent<platform::Button>()) button->SetInteractable(!shown);
}

void ScreenPreStartOfRound::CompleteFTUE() {
  isPrimaryFTUEActive = false;
  SetCoverShown(false);
}

std::vector<powers::SuperPowerType> ScreenPreStartOfRound::GetSuperPowerElementTypes() const {
  std::vector<powers::SuperPowerType> types;
  // Cards with no power yet are left out, so the list can be shorter than superPowerElements and
  // its indices need not match.
  for (const auto& card : superPowerElements)
    if (card && card->SuperPower()) types.push_back(card->SuperPower()->SuperPower());
  return types;
}

int ScreenPreStartOfRound::GetUnlockLevelForSuperPower(powers::SuperPowerType type) const {
  for (SuperPowerSORElement* card : Cards())
    if (card->SuperPower() && card->SuperPower()->SuperPower() == type) return card->UnlockLevel();
  return 0;
}

void ScreenPreStartOfRound::AssignBeansDefaultSuperPower() {
  const progression::BeanData* bean = nullptr;
  // A trial bean takes precedence over the bean worn.
  if (const race::LevelGameplay* level = race::LevelGameplay::Instance()) bean = level->TrialBean();
  if (!bean && progression::BeanManager::HasInstance())
    bean = progression::BeanManager::Instance()->GetPlayerBeanData();
  SuperPowerSORElement* card = defaultBeanSuperPowerElement.Get();
  if (!card) return;
  const powers::SuperPowersData* power = bean ? bean->superPowerData.Get() : nullptr;
  // A card hidden here keeps any power it held before, which is why the equip code also tests
  // ActiveInHierarchy.
  card->GetObject().SetActive(power != nullptr);
  if (power) card->SetSuperPower(power);
}

// When the introduction is neither finished nor due, the flag and cover stay as they are and only
// the cards' states are refreshed.
void ScreenPreStartOfRound::RefreshSuperPowers() {
  const bool manager = powers::SuperPowerManager::HasInstance();
  SuperPowerSORElement* bean = defaultBeanSuperPowerElement.Get();
  if (manager && powers::SuperPowerManager::HasCompletedFTUE()) {
    isPrimaryFTUEActive = false;
    SetCoverShown(false);
  } else if (manager && powers::SuperPowerManager::HasUnlockedSuperPowers()) {
    // The introduction: the cover points at the bean's card, which opens, then says the
    // first power is free; the card can be pressed once that is read.
    isPrimaryFTUEActive = true;
    SetCoverShown(true);
    if (unlockAnimation) unlockAnimation->PlayInAnimation();
    if (bean && bean->GetObject().ActiveInHierarchy()) {
      if (!bean->SuperPower() && bean->superPower) bean->SetSuperPower(bean->superPower.Get());
      if (platform::Object* note = bean->notificationObject.Get()) note->SetActive(true);
      // The card is blocked when its animation ends and freed when the pop-up is dismissed. With
      // no screen manager there would be no dismissal to wait for, so it is freed at once.
      bean->PlayUnlockAnimation([this, bean] {
        bean->SetInteractable(false);
        const powers::SuperPowersData* power = bean->SuperPower();
        if (!ui::ScreenManager::HasInstance()) {
          bean->SetInteractable(true);
          return;
        }
        ui::ScreenManager::Instance()->EnableTextPopupScreen(
            [bean] { bean->SetInteractable(true); }, LocIDs::FTUE_SuperPower_Purchase_Header, "",
            LocIDs::FTUE_SuperPower_Purchase_Body, "", power ? &power->Icon() : nullptr,
            power != nullptr);
      });
    } else {
      CompleteFTUE();  // no bean power to teach: nothing may stay covered
    }
  }
  // Hidden cards are skipped, except the bean's, which is refreshed either way.
  for (SuperPowerSORElement* card : Cards())
    if (card->GetObject().ActiveInHierarchy() || card == bean) {
      if (!card->SuperPower() && card->superPower) card->SetSuperPower(card->superPower.Get());
      card->RefreshLockedState();
    }
}

void ScreenPreStartOfRound::RefreshPurchaseableSuperPowers() {
  bool offered = false;
  for (const auto& ref : superPowerElements) {
    SuperPowerSORElement* card = ref.Get();
    if (!card || !card->SuperPower()) continue;
    const powers::SuperPowerType type = card->SuperPower()->SuperPower();
    card->Refresh();
    // All four conditions must hold, and the first match wins: with none owned, all unlocked and
    // 2, 5 and 7 races since use, the second card gets the offer. The others are set to false,
    // which also withdraws an earlier offer.
    const bool offer = !offered && Prefs::GetSuperPowerOwnedCount(type) <= 0 &&
                       Prefs::GetRacesSinceUsedSuperPower(type) >= RacesUntilAdOffer &&
                       powers::SuperPowerManager::HasInstance() &&
                       powers::SuperPowerManager::IsSuperPowerUnlocked(type);
    card->SetAdObtainable(offer);
    offered = offered || offer;
  }
}

bool ScreenPreStartOfRound::BuySuperPower(const powers::SuperPowersData& power) {
  const int type = power.SuperPowerCostType();
  // A cost type outside the enum's range, negative included, is charged as Hard currency.
  const auto currency = type >= 0 && type < static_cast<int>(progression::GameCurrencyTypes::Count)
                            ? static_cast<progression::GameCurrencyTypes>(type)
                            : progression::GameCurrencyTypes::Hard;
  // Affordability is settled before anything is taken, so a refused purchase changes neither the
  // balance nor the owned count.
  if (!progression::CurrencyManager::CanAfford(currency, power.SuperPowerCost())) {
    if (race::LevelGameplay* level = race::LevelGameplay::Instance()) level->TransitionToTheStore();
    return false;
  }
  progression::CurrencyManager::RemoveCurrency(currency, power.SuperPowerCost(), true);
  Prefs::AddSuperPower(power.SuperPower(), 1);
  return true;
}

void ScreenPreStartOfRound::ContinueToCountdown() {
  Continue_OnPress.Invoke();
  ScreenHUD* hud =
      ui::ScreenManager::HasInstance()
          ? ui::ScreenManager::Instance()->GetScreen<ScreenHUD>(ui::ScreenType::ScreenHUD)
          : nullptr;
  // Handlers of Continue_OnPress have already run here. The power is read before ResetState, and
  // cards are reset even when there is no HUD to receive it.
  for (SuperPowerSORElement* card : Cards()) {
    if (!card->IsEquipped() || !card->GetObject().ActiveInHierarchy()) continue;
    const powers::SuperPowersData* power = card->SuperPower();
    card->ResetState();
    if (hud && power) hud->EquipSuperPower(power, card->InnerColor(), card->OuterColor());
  }
}

SuperPowerSORElement* ScreenPreStartOfRound::CardToEquip() const {
  if (isPrimaryFTUEActive) {
    // The introduction covers every card but the bean's, whose first use is given.
    SuperPowerSORElement* bean = defaultBeanSuperPowerElement.Get();
    if (!bean || !bean->GetObject().ActiveInHierarchy() || !bean->SuperPower() ||
        bean->IsEquipped() || bean->CurrentState() != SuperPowerSORElement::UsageState::Unlocked)
      return nullptr;
    return bean;
  }
  for (SuperPowerSORElement* card : Cards()) {
    if (!card->GetObject().ActiveInHierarchy() || !card->SuperPower() || card->IsEquipped())
      continue;
    // Equipped cards are passed over, so repeated default presses walk through the owned cards:
    // with two owned, the first, then the second, then null, which lets the start button take
    // over.
    if (card->CurrentState() != SuperPowerSORElement::UsageState::Unlocked) continue;
    if (Prefs::GetSuperPowerOwnedCount(card->SuperPower()->SuperPower()) > 0) return card;
  }
  return nullptr;
}

// Only the start button is demanded, because the other references are tested for null where they
// are used.
void ScreenPreStartOfRound::CheckConfiguration(std::vector<std::string>& problems) const {
  if (!continueButton)
    problems.push_back("field \"continueButton\": the pre-start screen needs its start button");
}

platform::Button* PreStartDefaultButton::Target() const {
  if (const auto* screen = GetObject().GetComponent<ScreenPreStartOfRound>()) {
    // Null leaves no default button at all, so a press cannot fall through to start during the
    // animation.
    if (screen->IsUnlocking()) return nullptr;  // a card is opening: wait for it
    if (const SuperPowerSORElement* card = screen->CardToEquip())
      if (platform::Button* button = card->selectButton.Get()) return button;
  }
  return DefaultButton::Target();
}

bool ScreenPreStartOfRound::IsUnlocking() const {
  for (SuperPowerSORElement* card : Cards())
    if (card->GetObject().ActiveInHierarchy() &&
        card->CurrentState() == SuperPowerSORElement::UsageState::Unlock)
      return true;
  return false;
}

}  // namespace screens
