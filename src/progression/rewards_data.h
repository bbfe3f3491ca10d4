#pragma once
// RewardsData: one reward the rewards pop-up hands over — an amount of a currency, a bean
// or a number of super powers. A won race of a level pays its level's reward; goals and
// bean unlocks carry one too. What claiming grants is the rewards pop-up's job.
#include "localisation/loc_ids.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "powers/super_powers_data.h"
#include "progression/bean_data.h"
#include "progression/game_currency_types.h"

namespace progression {

enum class RewardType { Currency = 0, Bean = 1, SuperPower = 2 };

}  // namespace progression

SK_ENUM_NAMES(progression::RewardType, SK_ENUM_VALUE(progression::RewardType, Currency),
              SK_ENUM_VALUE(progression::RewardType, Bean),
              SK_ENUM_VALUE(progression::RewardType, SuperPower));

namespace progression {

struct RewardsData {
  static void DescribeFields(platform::FieldTable<RewardsData>& t) {
    t.Add("rewardType", &RewardsData::rewardType)
        .Add("amount", &RewardsData::amount)
        .InRange(0, 1000000)
        .Add("currencyRewardName", &RewardsData::currencyRewardName)
        .Add("currencyRewardDescription", &RewardsData::currencyRewardDescription)
        .Add("currencyType", &RewardsData::currencyType)
        .Add("beanRewardName", &RewardsData::beanRewardName)
        .Add("beanRewardDescription", &RewardsData::beanRewardDescription)
        .Add("bean", &RewardsData::bean)
        .Add("superPowerRewardName", &RewardsData::superPowerRewardName)
        .Add("superPowerRewardDescription", &RewardsData::superPowerRewardDescription)
        .Add("superPower", &RewardsData::superPower);
  }

  RewardType rewardType = RewardType::Currency;
  // The currency amount, or the number of super powers.
  int amount = 0;
  localisation::LocIDs currencyRewardName = localisation::LocIDs::None;
  localisation::LocIDs currencyRewardDescription = localisation::LocIDs::None;
  GameCurrencyTypes currencyType = GameCurrencyTypes::Hard;
  localisation::LocIDs beanRewardName = localisation::LocIDs::None;
  localisation::LocIDs beanRewardDescription = localisation::LocIDs::None;
  platform::DataRef<BeanData> bean;
  localisation::LocIDs superPowerRewardName = localisation::LocIDs::None;
  localisation::LocIDs superPowerRewardDescription = localisation::LocIDs::None;
  platform::DataRef<powers::SuperPowersData> superPower;

  // The name and description of the reward's own kind.
  localisation::LocIDs RewardName() const {
    switch (rewardType) {
      case RewardType::Currency:
        return currencyRewardName;
      case RewardType::Bean:
        return beanRewardName;
      case RewardType::SuperPower:
        return superPowerRewardName;
    }
    return localisation::LocIDs::None;
  }
  localisation::LocIDs RewardDescription() const {
    switch (rewardType) {
      case RewardType::Currency:
        return currencyRewardDescription;
      case RewardType::Bean:
        return beanRewardDescription;
      case RewardType::SuperPower:
        return superPowerRewardDescription;
    }
    return localisation::LocIDs::None;
  }
};

}  // namespace progression
