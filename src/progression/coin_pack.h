#pragma once
// CoinPack: one pack card of the store. A priced pack (packId None) is bought with
// in-game currency after a confirmation pop-up; a free timed pack (FreeGemsPack,
// FreeCoinPack) opens once its countdown has run out, and claiming it starts the
// countdown again. Either way the content comes through the rewards pop-up, which grants
// it on claim. No real money is involved.
//
// The countdowns belong to the countdown manager, reached through IPackCountdowns; with
// none registered a free pack reads as claimable and claiming it starts nothing.
#include <chrono>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "progression/game_currency_types.h"
#include "progression/pack_countdowns.h"
#include "progression/rewards_data.h"

namespace progression {

class CoinPack : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<CoinPack>& t) {
    t.Add("contentsText", &CoinPack::contentsText)
        .Add("countdownText", &CoinPack::countdownText)
        .Add("iconImage", &CoinPack::iconImage)
        .Add("amountText", &CoinPack::amountText)
        .Add("packId", &CoinPack::packId)
        .Add("cost", &CoinPack::cost)
        .InRange(0, 1e6)
        .Add("costType", &CoinPack::costType)
        .Add("reward", &CoinPack::reward);
  }

  platform::Ref<platform::UiText> contentsText;   // the pack's content line
  platform::Ref<platform::UiText> countdownText;  // the price, the time left or the claim text
  platform::Ref<platform::UiImage> iconImage;     // shown in the confirmation pop-up
  platform::Ref<platform::UiText> amountText;     // a super power pack's amount; may be empty
  CountdownIds packId = CountdownIds::None;
  int cost = 0;
  GameCurrencyTypes costType = GameCurrencyTypes::Hard;
  platform::DataRef<RewardsData> reward;

  // The free pack's time left; none when no countdown of its name is stored (or no
  // countdown manager runs).
  std::optional<std::chrono::microseconds> TimeRemaining() const;
  // The card's button.
  void ButtonEvent_PurchasePack();
  // The confirmation pop-up's answer.
  void ConfirmPurchase(bool confirmed);

  // "{cost} <sprite={currency}>".
  std::string PriceText() const;
  // "{amount} {name}" (and the currency's icon for a currency reward).
  std::string RewardText() const;

  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Awake() override;
  // Shows the time left or the claim text.
  void Update() override;

 private:
  void ShowReward(std::function<void()> claimed);
};

}  // namespace progression
