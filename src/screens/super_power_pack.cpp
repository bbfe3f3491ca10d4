/*
 * Runs a store card from locked to sold. Awake defines what the two states show and subscribes to
 * the button; Start fills the card from its reward, which may also change unlockLevel, and then
 * picks the state by the race reached. A press on an unlocked card asks for confirmation, and
 * ConfirmPurchase takes the price and opens the rewards pop-up.
 */
#include "screens/super_power_pack.h"

#include <string>

#include "core/race_index.h"
#include "localisation/loc_ids.h"
#include "localisation/loc_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "powers/super_power_manager.h"
#include "progression/currency_manager.h"
#include "screens/screen_pre_start_of_round.h"
#include "ui/screen_manager.h"

namespace screens {

SK_REGISTER_COMPONENT(SuperPowerPack);

namespace {
using localisation::LocIDs;
using localisation::LocManager;

// The currency's enum value serves as the sprite number in the text tag, so renumbering the enum
// changes the icon shown: 150 of the type with value 1 gives "150 <sprite=1>".
std::string Price(int amount, progression::GameCurrencyTypes type) {
  return std::to_string(amount) + " <sprite=" + std::to_string(static_cast<int>(type)) + ">";
}
}  // namespace

void SuperPowerPack::Awake() {
  using core::StateMachine;
  // Both definitions must be in place before state.Start below. Each one sets both content lists
  // and the button, so neither depends on what the other left behind.
  state.stateMachineDefinitions[UsageState::Locked] = {
      [this](StateMachine&) {
        SetContent(lockedContent, true);
        SetContent(unlockedContent, false);
        if (localisation::UILocLabelBase* level = unlockLevelText.Get())
          level->SetCSVLineNo(LocIDs::SOR_Level,
                              std::vector<std::string>{std::to_string(unlockLevel)});
        if (platform::Button* b = button.Get()) b->SetInteractable(false);
      },
      nullptr, nullptr};
  state.stateMachineDefinitions[UsageState::Unlocked] = {[this](StateMachine&) {
                                                           SetContent(lockedContent, false);
                                                           SetContent(unlockedContent, true);
                                                           if (platform::Button* b = button.Get())
                                                             b->SetInteractable(true);
                                                         },
                                                         nullptr, nullptr};
  state.Start(UsageState::Locked);
  if (platform::Button* b = button.Get()) {
    clickToken = b->onClick.Subscribe([this] { ButtonEvent_PurchasePack(); });
    // Remembers the button actually subscribed to, so that OnDestroy unsubscribes from that one
    // even if the field has been changed since.
    subscribed = b;
  }
}

void SuperPowerPack::Start() {
  // Initialise comes first because it may replace unlockLevel, which RefreshLockedState compares
  // against.
  Initialise();
  RefreshLockedState();
}

void SuperPowerPack::OnDestroy() {
  if (platform::Button* b = subscribed.Get()) b->onClick.Unsubscribe(clickToken);
  subscribed = nullptr;
}

void SuperPowerPack::SetContent(const std::vector<platform::Ref<platform::Object>>& objects,
                                bool active) {
  for (const auto& object : objects)
    if (platform::Object* o = object.Get()) o->SetActive(active);
}

// Without a reward the card keeps its template's texts. The pre-start card's race wins over the
// unlockLevel field only when it is above 0; otherwise the field's value, 6 by default, stands.
void SuperPowerPack::Initialise() {
  if (!reward) return;
  if (platform::UiText* quantity = quantityText.Get())
    quantity->SetText("x" + std::to_string(reward->Amount()));
  if (platform::UiText* price = costText.Get()) price->SetText(Price(cost, costType));
  if (localisation::UILocLabelBase* contents = contentsText.Get())
    contents->SetCSVLineNo(reward->superPowerRewardName.csvLineNo);
  if (platform::UiImage* icon = iconImage.Get()) reward->superPowerRewardIcon.ApplyTo(*icon);
  // The race the pre-start card opens the power at, when the card is loaded.
  if (ui::ScreenManager::HasInstance())
    if (const auto* preStart = ui::ScreenManager::Instance()->GetScreen<ScreenPreStartOfRound>(
            ui::ScreenType::ScreenPreStartOfRound))
      if (const int level = preStart->GetUnlockLevelForSuperPower(reward->superPower); level > 0)
        unlockLevel = level;
}

void SuperPowerPack::RefreshLockedState() {
  // The stored index counts from 0 and unlockLevel from 1. With unlockLevel 6, index 4 is race 5
  // and stays locked, while index 5 is race 6 and opens.
  state.ChangeState(core::StoredRaceIndex() + 1 >= unlockLevel ? UsageState::Unlocked
                                                               : UsageState::Locked);
}

void SuperPowerPack::ButtonEvent_PurchasePack() {
  // The state is checked here too, since this method is public and can be called without the
  // button.
  if (state.CurrentValue() == UsageState::Locked || !reward) return;
  if (!ui::ScreenManager::HasInstance()) return;
  const std::string rewardLine = std::to_string(reward->Amount()) + " " +
                                 LocManager::Get(reward->superPowerRewardName.LocID());
  // The two substrings are the price with its currency sprite and the amount followed by the
  // reward's localised name.
  const std::string description = LocManager::GetWithSubstrings(
      LocIDs::Purchase_Confirmation, {Price(cost, costType), rewardLine});
  ui::ScreenManager::Instance()->EnableConfirmationScreen(
      [this](bool confirmed) { ConfirmPurchase(confirmed); }, LocIDs::Purchase_Superpower_Header,
      std::string(), LocIDs::Empty, description, &reward->superPowerRewardIcon);
}

void SuperPowerPack::ConfirmPurchase(bool confirmed) {
  if (!confirmed || !reward) return;
  // The balance is first checked here, after the player confirms; when it falls short, nothing is
  // taken and no reward is shown.
  if (!progression::CurrencyManager::CanAfford(costType, cost)) return;
  progression::CurrencyManager::RemoveCurrency(costType, cost, true);
  // The rewards pop-up adds the uses when claimed.
  if (ui::ScreenManager::HasInstance())
    ui::ScreenManager::Instance()->EnableRewardsScreen(reward.Get(), nullptr, true);
}

void SuperPowerPack::CheckConfiguration(std::vector<std::string>& problems) const {
  // Returns at once because the checks below read through reward. Those two are independent, and
  // one reward can fail both.
  if (!reward) {
    problems.push_back("field \"reward\": a power pack must give uses of a power");
    return;
  }
  if (reward->Type() != progression::RewardType::SuperPower)
    problems.push_back("field \"reward\": a power pack's reward must be a SuperPower reward");
  if (reward->superPower == powers::SuperPowerType::NONE)
    problems.push_back("field \"reward\": the reward names no power");
}

}  // namespace screens
