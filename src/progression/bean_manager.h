#pragma once
// BeanManager: the bean list and the player's unlocked, owned and selected beans, the
// first-time bean tutorial (FTUE), and the bots' choice of beans.
//
// The list is in bean bit order: the entry at index k is the bean with bit k (Botch at 0
// ... Stumble at 5); the stored bean index relies on it (the validator checks it).
//
// Stored (ints): "UnlockedBeans" and "OwnedBeans" (bit sets, combined by or),
// "CurrentBeanIndex" (the list index of the bean the player wears; -1 none chosen),
// "FTUEBean" (the list index of the tutorial bean), "FirstBeanRequireViewing" and
// "HasCompletedBeanFTUE" (1 = yes). Every change goes to the value store when it is made.
//
// Bots' beans: a bot never wears the player's bean nor another bot's. The manager
// remembers the bean it gave each bot, so the forms without a list take the beans in use
// from those and from the level (core::IRaceLineup) for the number of bots.
#include <initializer_list>
#include <string>
#include <vector>

#include "core/manager.h"
#include "platform/engine/data_asset.h"
#include "powers/super_power_type.h"
#include "progression/bean.h"
#include "progression/bean_data.h"

namespace progression {

class BeanManager : public core::Manager::ManagerBase<BeanManager> {
 public:
  static void DescribeFields(platform::FieldTable<BeanManager>& t) {
    t.Add("beanData", &BeanManager::beanData);
  }

  // The beans, in bit order (configured).
  std::vector<platform::DataRef<BeanData>> beanData;

  // The tutorial state; false / nullptr without a manager.
  static bool IsFTUEActive();
  static bool HasCompletedFTUE();
  static const BeanData* FTUEBean();
  // The bean list (empty without a manager).
  static const std::vector<platform::DataRef<BeanData>>& AllBeanData();

  // All of the beans are unlocked / owned (false for an empty combination).
  static bool IsUnlocked(Bean bean) { return IsUnlocked({bean}); }
  static bool IsUnlocked(std::initializer_list<Bean> beans);
  static bool IsOwned(Bean bean) { return IsOwned({bean}); }
  static bool IsOwned(std::initializer_list<Bean> beans);
  // Adds the beans to the unlocked / owned set. Neither takes currency: callers pay.
  static void UnlockBean(Bean bean) { UnlockBean({bean}); }
  static void UnlockBean(std::initializer_list<Bean> beans);
  static void PurchaseBean(Bean bean) { PurchaseBean({bean}); }
  static void PurchaseBean(std::initializer_list<Bean> beans);
  static int CombineBeans(std::initializer_list<Bean> beans);

  // The first entry of that bean, or nullptr.
  const BeanData* GetBeanData(Bean character) const;
  // The list index of the entry, or -1.
  int IndexOf(const BeanData* bean) const;
  // The bean at "CurrentBeanIndex"; nullptr, with an error, when the index names none.
  const BeanData* GetPlayerBeanData() const;
  // The first bean owned by default; Bean::None, with an error, when there is none.
  Bean GetDefaultBean() const;

  // A bean for bot `aiIndex` when it is created: none of the player's nor earlier bots'.
  // The first entry without a level, or for an index beyond the level's bots.
  const BeanData* GetInitialAIBeanData(int aiIndex);
  // A new bean for bot `aiIndex` (the player's bean changed): none of the player's nor
  // any other bot's.
  const BeanData* RandomiseNewBeanDataForAI(int aiIndex);
  // The same choice with the beans in use given: one of the others, uniformly at random;
  // the first entry when every bean is in use. Remembered as bot `aiIndex`'s bean.
  const BeanData* GetInitialAIBeanData(int aiIndex, const std::vector<Bean>& beansInUse);
  const BeanData* RandomiseNewBeanDataForAI(int aiIndex, const std::vector<Bean>& beansInUse);
  // The bean last given to bot `aiIndex`, or Bean::None.
  Bean AIBean(int aiIndex) const;

  // The bean whose own power it is, or nullptr.
  const BeanData* GetBeanBySuperPower(powers::SuperPowerType superPower) const;

  // Unlocks the beans of the race just reached (race index `levelIndex`) and of races
  // skipped. From the third race on, the first bean reached before the tutorial has run
  // starts the tutorial and is given to the player.
  void SetBeansUnlockedForLevel(int levelIndex);

  // Starts the bean tutorial with that bean; ends it (once).
  static void ActivateBeanFTUE(const BeanData* ftueBean);
  static void CompleteBeanFTUE();

  // How many beans of the list are owned; 0, with an error, without a manager.
  static int GetTotalBeansOwned();

  // Debug: back to the beans of the current race; every bean unlocked; every bean
  // unlocked and owned with the selection back to the default.
  void LockAllBeans();
  void UnlockAllBeans();
  void OwnAllBeans();

  // The list must be in bit order and hold a bean owned by default.
  void CheckConfiguration(std::vector<std::string>& problems) const override;

  // Every change is stored when it is made.
  void Save() override {}

 protected:
  // The creation step: registers and initialises, then chooses the bean owned by default
  // when the player wears none.
  void Awake() override;
  void Initialise() override;

 private:
  void ActivateFTUE(const BeanData* bean);
  // A bean owned by default is owned as soon as it is unlocked (nothing to buy).
  void OwnDefaultBeans();
  const BeanData* FirstBean() const;
  const BeanData* Choose(int aiIndex, const std::vector<Bean>& beansInUse);
  // Keeps the bean as bot `aiIndex`'s and returns it.
  const BeanData* Remember(int aiIndex, const BeanData* chosen);
  // The beans in use for bot `aiIndex`: the player's, and other bots' (earlier ones only
  // when `earlierBotsOnly`); false when there is no level or no such bot.
  bool BeansInUse(int aiIndex, bool earlierBotsOnly, std::vector<Bean>& inUse) const;

  std::vector<Bean> aiBeans;
  bool isFTUEActive = false;
  bool hasCompletedFTUE = false;
  const BeanData* ftueBean = nullptr;
};

}  // namespace progression
