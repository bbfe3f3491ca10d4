/*
 * Leads a press on a store card to a reward by one of two paths. A priced pack asks for
 * confirmation, then ConfirmPurchase removes the price and calls ShowReward. A timed pack skips
 * the pop-up and the price: once its countdown is over, the press calls ShowReward with a callback
 * that restarts the countdown. Awake fills the fixed labels, while Update rewrites the price or
 * time label each frame for packs other than super power ones.
 */
#include "progression/coin_pack.h"

#include "core/helpers.h"
#include "core/service_slot.h"
#include "localisation/loc_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "progression/currency_manager.h"
#include "ui/screen_manager.h"

namespace progression {

SK_REGISTER_COMPONENT(CoinPack);

namespace {
using localisation::LocIDs;
using localisation::LocManager;

ui::ScreenManager* Screens() {
  return ui::ScreenManager::HasInstance() ? ui::ScreenManager::Instance() : nullptr;
}
// The tag's number is the currency's enum value, so the text sprites must be in enum order. For
// "500" and value 1 the result is "500 <sprite=1>" with the space and "500<sprite=1>" without.
std::string WithIcon(const std::string& text, GameCurrencyTypes type, bool space) {
  return text + (space ? " " : "") + "<sprite=" + std::to_string(static_cast<int>(type)) + ">";
}
}  // namespace

std::optional<std::chrono::microseconds> CoinPack::TimeRemaining() const {
  const IPackCountdowns* countdowns = core::ServiceSlot<IPackCountdowns>::Current();
  if (!countdowns || packId == CountdownIds::None) return std::nullopt;
  // The enum's name is the countdown's key. ButtonEvent_PurchasePack starts the countdown under
  // the same name, so the two must stay alike.
  return countdowns->GetTimeRemaining(platform::EnumName(packId));
}

std::string CoinPack::PriceText() const { return WithIcon(std::to_string(cost), costType, true); }

std::string CoinPack::RewardText() const {
  if (!reward) return {};
  std::string text = std::to_string(reward->Amount()) + " " + LocManager::Get(reward->RewardName());
  if (reward->Type() == RewardType::Currency) text = WithIcon(text, reward->CurrencyType(), false);
  return text;
}

void CoinPack::Awake() {
  if (!reward) return;
  switch (reward->Type()) {
    case RewardType::SuperPower:
      if (platform::UiText* contents = contentsText.Get())
        contents->SetText(LocManager::Get(reward->superPowerRewardName.csvLineNo));
      if (platform::UiText* amount = amountText.Get()) {
        amount->SetText(std::to_string(reward->Amount()));
        if (platform::UiText* price = countdownText.Get()) price->SetText(PriceText());
      }
      break;
    case RewardType::Currency:
      if (platform::UiText* contents = contentsText.Get())
        contents->SetText(std::to_string(reward->Amount()));
      break;
    default:
      if (packId == CountdownIds::None)
        if (platform::UiText* price = countdownText.Get()) price->SetText(PriceText());
      break;
  }
}

void CoinPack::Update() {
  // A super power pack keeps the label text it got in Awake; going on would overwrite it.
  if (reward && reward->Type() == RewardType::SuperPower) return;
  platform::UiText* label = countdownText.Get();
  if (!label) return;
  if (packId == CountdownIds::None) {
    label->SetText(PriceText());
    return;
  }
  const auto left = TimeRemaining();
  // No countdown, zero and a negative time all read as claimable. The button makes the same test,
  // so the label and the press agree.
  if (left && left->count() > 0)
    label->SetText(core::Helpers::TimeToDynamicString(*left));
  else
    label->SetText(LocManager::Get(LocIDs::Race_EOR_Claim));
}

void CoinPack::ShowReward(std::function<void()> claimed) {
  if (!reward) return;
  ui::ScreenManager* screens = Screens();
  // Taken before the request, so that a pop-up already open can be told from one that failed to
  // open. The direct grant below runs only if none was showing before and none is showing after,
  // which includes having no screen manager.
  const bool wasShowing = screens && screens->IsRewardScreenEnabled();
  if (screens) screens->EnableRewardsScreen<RewardsData>(reward.Get(), claimed, true);
  if (!wasShowing && !(screens && screens->IsRewardScreenEnabled())) {
    // No pop-up can show it: the pack is handed over at once rather than lost.
    GrantReward(*reward);
    if (claimed) claimed();
  }
}

void CoinPack::ButtonEvent_PurchasePack() {
  if (packId != CountdownIds::None) {
    const auto left = TimeRemaining();
    if (left && left->count() > 0) {
      platform::Log::Info("CANT OPEN");
      return;
    }
    // The callback copies the name rather than using the card, which may be gone by the time of
    // the claim. The countdown starts at the claim, not at the press.
    const std::string id = platform::EnumName(packId);
    ShowReward([id] {
      if (IPackCountdowns* countdowns = core::ServiceSlot<IPackCountdowns>::Current())
        countdowns->StartCountdown(id, true);
    });
    return;
  }
  ui::ScreenManager* screens = Screens();
  if (!screens || !reward) return;
  const std::string descriptionText =
      LocManager::GetWithSubstrings(LocIDs::Purchase_Confirmation, {PriceText(), RewardText()});
  // Rewards other than currency and super powers get no header line.
  const LocIDs header = reward->Type() == RewardType::Currency ? LocIDs::Purchase_Coins_Header
                        : reward->Type() == RewardType::SuperPower
                            ? LocIDs::Purchase_Superpower_Header
                            : LocIDs::None;
  ui::SpriteRef icon;
  if (const platform::UiImage* image = iconImage.Get()) {
    icon.atlas = image->atlas;
    icon.sprite = image->sprite;
  }
  screens->EnableConfirmationScreen([this](bool confirmed) { ConfirmPurchase(confirmed); }, header,
                                    std::string(), LocIDs::Empty, descriptionText, &icon);
}

void CoinPack::ConfirmPurchase(bool confirmed) {
  if (!confirmed) return;
  // The balance is tested when the answer arrives and before anything is removed; a price that
  // cannot be paid ends the purchase here.
  if (!CurrencyManager::CanAfford(costType, cost)) return;
  CurrencyManager::RemoveCurrency(costType, cost, true);
  // The empty callback is allowed because a priced pack has no countdown to restart; ShowReward
  // tests it before calling.
  if (Screens()) ShowReward({});
}

void CoinPack::CheckConfiguration(std::vector<std::string>& problems) const {
  if (!reward) problems.push_back("\"reward\": a pack must give something");
  // A configured number need not match an enumerator, so the range is checked as an int: 0 up to,
  // but not including, Count.
  const int kind = static_cast<int>(costType);
  if (kind < 0 || kind >= static_cast<int>(GameCurrencyTypes::Count))
    problems.push_back("\"costType\": not a currency");
  // A cost of 0 is a problem only for a priced pack, since a timed one never charges it.
  if (packId == CountdownIds::None && cost <= 0)
    problems.push_back("\"cost\": a priced pack must cost more than 0");
}

}  // namespace progression
