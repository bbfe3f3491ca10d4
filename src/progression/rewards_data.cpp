/*
 * Builds rewards, reads their display fields and pays them out, with rewardType deciding which
 * group of fields counts. The two factories fill only the fields of their own kind and leave the
 * rest at their defaults. The name, description and icon getters switch on the kind to pick the
 * matching field, and GrantReward switches the same way, checking that the reward names something
 * before it calls on a manager.
 */
#include "progression/rewards_data.h"

#include "core/game_consts.h"
#include "platform/engine/log.h"
#include "progression/bean_manager.h"
#include "progression/currency_manager.h"

namespace progression {

RewardsData RewardsData::Currency(GameCurrencyTypes type, int amount, ui::SpriteRef icon) {
  RewardsData reward;
  reward.rewardType = RewardType::Currency;
  reward.currencyType = type;
  reward.amount = amount;
  reward.currencyRewardIcon = std::move(icon);
  return reward;
}

RewardsData RewardsData::Bean(platform::DataRef<BeanData> bean, ui::SpriteRef icon) {
  RewardsData reward;
  reward.rewardType = RewardType::Bean;
  // The texts are read before `bean` is moved into the reward below, because the reference may be
  // empty after the move. A null bean still gives a Bean reward, with default texts, and
  // GrantReward refuses it later.
  if (bean) {
    reward.beanRewardName = bean->Name();
    reward.beanRewardDescription = bean->BeanDescription();
  }
  reward.bean = std::move(bean);
  reward.beanRewardIcon = std::move(icon);
  return reward;
}

int RewardsData::RewardName() const {
  switch (rewardType) {
    case RewardType::Currency:
      return currencyRewardName;
    case RewardType::Bean:
      return beanRewardName;
    case RewardType::SuperPower:
      return superPowerRewardName;
  }
  return 0;
}

int RewardsData::RewardDescription() const {
  switch (rewardType) {
    case RewardType::Currency:
      return currencyRewardDescription;
    case RewardType::Bean:
      return beanRewardDescription;
    case RewardType::SuperPower:
      return superPowerRewardDescription;
  }
  return 0;
}

// The pointer leads into this object, so it must not outlive the reward or be taken from a
// temporary.
const ui::SpriteRef* RewardsData::RewardIcon() const {
  switch (rewardType) {
    case RewardType::Currency:
      return &currencyRewardIcon;
    case RewardType::Bean:
      return &beanRewardIcon;
    case RewardType::SuperPower:
      return &superPowerRewardIcon;
  }
  return nullptr;
}

bool GrantReward(const RewardsData& reward) {
  switch (reward.rewardType) {
    case RewardType::Currency: {
      const int kind = static_cast<int>(reward.currencyType);
      // Compared as an int so that a number outside the enum is caught: -1 and Count itself both
      // fail.
      if (kind < 0 || kind >= static_cast<int>(GameCurrencyTypes::Count)) {
        platform::Log::Error("A currency reward names no currency (" + std::to_string(kind) + ")");
        return false;
      }
      CurrencyManager::AddCurrency(reward.currencyType, reward.amount, true, true);
      return true;
    }
    case RewardType::Bean:
      if (!reward.bean) {
        platform::Log::Error("A bean reward names no bean");
        return false;
      }
      BeanManager::UnlockBean(reward.bean->Character());
      return true;
    case RewardType::SuperPower:
      if (reward.superPower == powers::SuperPowerType::NONE) {
        platform::Log::Error("A super power reward names no super power");
        return false;
      }
      core::GameConsts::Prefs::AddSuperPower(reward.superPower, reward.amount);
      return true;
  }
  platform::Log::Error("A reward of an unknown kind (" +
                       std::to_string(static_cast<int>(reward.rewardType)) + ")");
  return false;
}

}  // namespace progression
