#pragma once
// RewardsData: one thing the rewards pop-up hands over — an amount of a currency, a bean,
// or a number of super powers. Levels, main goals, beans and packs carry one, as a data
// asset or made in code. Granting it (GrantReward) pays through the currency manager,
// unlocks through the bean manager or adds to the stored super power count.
#include <string>

#include "localisation/loc_id_property.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "powers/super_power_type.h"
#include "progression/bean_data.h"
#include "progression/game_currency_types.h"
#include "ui/sprite_ref.h"

namespace progression {

enum class RewardType { Currency = 0, Bean = 1, SuperPower = 2 };

}  // namespace progression

SK_ENUM_NAMES(progression::RewardType, SK_ENUM_VALUE(progression::RewardType, Currency),
              SK_ENUM_VALUE(progression::RewardType, Bean),
              SK_ENUM_VALUE(progression::RewardType, SuperPower));

namespace progression {

struct RewardsData {
  RewardType rewardType = RewardType::Currency;
  int amount = 0;  // the currency amount or the number of super powers

  localisation::LocIDProperty currencyRewardName;  // string-table lines
  localisation::LocIDProperty currencyRewardDescription;
  ui::SpriteRef currencyRewardIcon;
  GameCurrencyTypes currencyType = GameCurrencyTypes::Soft;

  localisation::LocIDProperty beanRewardName;
  localisation::LocIDProperty beanRewardDescription;
  ui::SpriteRef beanRewardIcon;
  platform::DataRef<BeanData> bean;

  localisation::LocIDProperty superPowerRewardName;
  localisation::LocIDProperty superPowerRewardDescription;
  ui::SpriteRef superPowerRewardIcon;
  powers::SuperPowerType superPower = powers::SuperPowerType::NONE;

  // A currency reward shown with that icon.
  static RewardsData Currency(GameCurrencyTypes type, int amount, ui::SpriteRef icon = {});
  // A bean reward named, described and pictured as the bean (its icon is in `icon`).
  static RewardsData Bean(platform::DataRef<BeanData> bean, ui::SpriteRef icon = {});

  RewardType Type() const { return rewardType; }
  int Amount() const { return amount; }
  GameCurrencyTypes CurrencyType() const { return currencyType; }
  // The name, description and icon of the reward's own kind (0, 0 and nullptr for a
  // kind that is none of the three).
  int RewardName() const;
  int RewardDescription() const;
  const ui::SpriteRef* RewardIcon() const;

  static void DescribeFields(platform::FieldTable<RewardsData>& t) {
    t.Add("rewardType", &RewardsData::rewardType)
        .Add("amount", &RewardsData::amount)
        .InRange(0, 1e6)
        .Add("currencyRewardName", &RewardsData::currencyRewardName)
        .Add("currencyRewardDescription", &RewardsData::currencyRewardDescription)
        .Add("currencyRewardIcon", &RewardsData::currencyRewardIcon)
        .Add("currencyType", &RewardsData::currencyType)
        .Add("beanRewardName", &RewardsData::beanRewardName)
        .Add("beanRewardDescription", &RewardsData::beanRewardDescription)
        .Add("beanRewardIcon", &RewardsData::beanRewardIcon)
        .Add("bean", &RewardsData::bean)
        .Add("superPowerRewardName", &RewardsData::superPowerRewardName)
        .Add("superPowerRewardDescription", &RewardsData::superPowerRewardDescription)
        .Add("superPowerRewardIcon", &RewardsData::superPowerRewardIcon)
        .Add("superPower", &RewardsData::superPower);
  }
};

// Hands the reward over: a currency is added (saved, with a fly-out), a bean unlocked, a
// super power count raised. False, with an error naming what is wrong, for a reward
// that cannot be granted (a currency that is no kind, a bean reward without a bean, a
// power reward without a power); nothing changes then.
bool GrantReward(const RewardsData& reward);

}  // namespace progression
