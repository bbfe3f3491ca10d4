/*
 * Keeps which beans the player has unlocked and owns, picks beans for the bots and holds the state
 * of the bean tutorial. Unlocked and owned are two separate bit sets in prefs, read afresh at each
 * query, while the tutorial flags and the bots' beans are held in members. Awake settles which
 * bean is worn; Initialise then restores the tutorial and brings the sets up to date. The worn
 * bean and the tutorial bean are stored as indexes into beanData, so the order of that list
 * matters to saved data.
 */
#include "progression/bean_manager.h"

#include <algorithm>

#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "core/race_index.h"
#include "core/race_lineup.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"

namespace progression {

SK_REGISTER_COMPONENT(BeanManager);

namespace {
using Prefs = core::GameConsts::Prefs;
using core::PrefsValueHandler;

// A missing key reads as 0, an empty set or an unset flag. CurrentBeanIndex is read with -1
// instead, because 0 is a valid index.
int Stored(const char* key) { return PrefsValueHandler::GetInt(key, 0); }

bool AllSet(const char* key, std::initializer_list<Bean> beans) {
  const int combined = BeanManager::CombineBeans(beans);
  // An empty list gives false. With 5 stored (Botch and Dunce), asking for both matches; asking
  // for Botch and Clod, 3, finds just bit 1 and fails.
  return combined != 0 && (Stored(key) & combined) == combined;
}

// Bits are added here, not removed. Bean::None is -1, which has every bit set, so the loops below
// test for None before they unlock or purchase.
void AddBits(const char* key, std::initializer_list<Bean> beans) {
  PrefsValueHandler::SetInt(key, Stored(key) | BeanManager::CombineBeans(beans));
}

bool Contains(const std::vector<Bean>& beans, Bean bean) {
  return std::find(beans.begin(), beans.end(), bean) != beans.end();
}
}  // namespace

// ---------------------------------------------------------------- start

void BeanManager::Awake() {
  ManagerBase<BeanManager>::Awake();
  // An earlier choice is kept. Otherwise the first default bean in list order is worn; with none,
  // the key stays as it was.
  if (PrefsValueHandler::GetInt(Prefs::CurrentBeanIndex, -1) >= 0) return;
  for (size_t i = 0; i < beanData.size(); ++i) {
    if (beanData[i] && beanData[i]->isOwnedByDefault) {
      PrefsValueHandler::SetInt(Prefs::CurrentBeanIndex, static_cast<int>(i));
      return;
    }
  }
}

void BeanManager::Initialise() {
  // The tutorial flags first, so that unlocking below sees a tutorial already done.
  hasCompletedFTUE = Stored(Prefs::HasCompletedBeanFTUE) == 1;
  isFTUEActive = !hasCompletedFTUE && Stored(Prefs::FirstBeanRequireViewing) == 1;
  if (!PrefsValueHandler::HasKey(Prefs::UnlockedBeans)) {
    SetBeansUnlockedForLevel(core::StoredRaceIndex());
  }
  OwnDefaultBeans();
  // Unlocking may just have started the tutorial and set its bean; the saved index serves a
  // tutorial begun in an earlier run.
  if (isFTUEActive && !ftueBean) {
    const int index = Stored(Prefs::FTUEBean);
    if (index >= 0 && static_cast<size_t>(index) < beanData.size())
      ftueBean = beanData[static_cast<size_t>(index)].Get();
  }
}

void BeanManager::CheckConfiguration(std::vector<std::string>& problems) const {
  bool ownedByDefault = false;
  for (size_t i = 0; i < beanData.size(); ++i) {
    const BeanData* bean = beanData[i].Get();
    if (!bean) continue;
    ownedByDefault = ownedByDefault || bean->isOwnedByDefault;
    // Index i must hold the bean with bit i: index 2 expects 4, Dunce. The bound of 31 keeps the
    // shift from reaching the sign bit of int, and later slots expect 0.
    const int expected = i < 31 ? 1 << i : 0;
    if (static_cast<int>(bean->character) != expected) {
      const std::string wanted =
          expected ? platform::EnumName(static_cast<Bean>(expected)) : "no bean";
      problems.push_back("field \"beanData[" + std::to_string(i) + "]\": \"" + beanData[i].Name() +
                         "\" is " + platform::EnumName(bean->character) +
                         ", but the list is in bean bit order: index " + std::to_string(i) +
                         " holds " + wanted);
    }
  }
  for (size_t i = 0; i < beanData.size(); ++i) {
    const BeanData* bean = beanData[i].Get();
    if (!bean || bean->superPower == course::SuperPowerType::NONE) continue;
    for (size_t j = 0; j < i; ++j)
      if (beanData[j] && beanData[j]->superPower == bean->superPower)
        problems.push_back("field \"beanData[" + std::to_string(i) + "]\": \"" +
                           beanData[i].Name() + "\" has the super power " +
                           platform::EnumName(bean->superPower) + " of \"" + beanData[j].Name() +
                           "\"; each power is one bean's own");
  }
  if (!beanData.empty() && !ownedByDefault)
    problems.push_back(
        "field \"beanData\": no bean is owned by default, so the player has none to wear");
}

// ---------------------------------------------------------------- static state

bool BeanManager::IsFTUEActive() {
  const BeanManager* manager = Instance();
  return manager && manager->isFTUEActive;
}

bool BeanManager::HasCompletedFTUE() {
  const BeanManager* manager = Instance();
  return manager && manager->hasCompletedFTUE;
}

const BeanData* BeanManager::FTUEBean() {
  const BeanManager* manager = Instance();
  return manager ? manager->ftueBean : nullptr;
}

const std::vector<platform::DataRef<BeanData>>& BeanManager::AllBeanData() {
  static const std::vector<platform::DataRef<BeanData>> none;
  const BeanManager* manager = Instance();
  return manager ? manager->beanData : none;
}

// ---------------------------------------------------------------- unlocked and owned

int BeanManager::CombineBeans(std::initializer_list<Bean> beans) {
  int combined = 0;
  for (Bean bean : beans) combined |= static_cast<int>(bean);
  return combined;
}

bool BeanManager::IsUnlocked(std::initializer_list<Bean> beans) {
  return AllSet(Prefs::UnlockedBeans, beans);
}
bool BeanManager::IsOwned(std::initializer_list<Bean> beans) {
  return AllSet(Prefs::OwnedBeans, beans);
}
void BeanManager::UnlockBean(std::initializer_list<Bean> beans) {
  AddBits(Prefs::UnlockedBeans, beans);
}
// Sets the owned bits and nothing else: no price is taken here, and the unlocked bits stay as they
// are.
void BeanManager::PurchaseBean(std::initializer_list<Bean> beans) {
  AddBits(Prefs::OwnedBeans, beans);
}

int BeanManager::GetTotalBeansOwned() {
  if (!HasInstance()) {
    platform::Log::Error("Unable to get total owned beans. Bean Manager instance is null");
    return 0;
  }
  int owned = 0;
  for (const auto& bean : Instance()->beanData)
    if (bean && bean->character != Bean::None && IsOwned(bean->character)) ++owned;
  return owned;
}

// ---------------------------------------------------------------- look-ups

const BeanData* BeanManager::GetBeanData(Bean character) const {
  for (const auto& bean : beanData)
    if (bean && bean->character == character) return bean.Get();
  return nullptr;
}

int BeanManager::IndexOf(const BeanData* bean) const {
  // Compares addresses, so a copy of a bean's data is not found; null gives -1 as well.
  for (size_t i = 0; i < beanData.size(); ++i)
    if (bean && beanData[i].Get() == bean) return static_cast<int>(i);
  return -1;
}

const BeanData* BeanManager::FirstBean() const {
  return beanData.empty() ? nullptr : beanData.front().Get();
}

const BeanData* BeanManager::GetPlayerBeanData() const {
  const int index = PrefsValueHandler::GetInt(Prefs::CurrentBeanIndex, -1);
  if (index >= 0 && static_cast<size_t>(index) < beanData.size() &&
      beanData[static_cast<size_t>(index)])
    return beanData[static_cast<size_t>(index)].Get();
  platform::Log::Error("BeanManager has no bean at CurrentBeanIndex " + std::to_string(index) +
                       ".");
  return nullptr;
}

Bean BeanManager::GetDefaultBean() const {
  for (const auto& bean : beanData)
    if (bean && bean->isOwnedByDefault) return bean->character;
  platform::Log::Error("Invalid default bean. Make sure to have a bean that is owned by default");
  return Bean::None;
}

const BeanData* BeanManager::GetBeanBySuperPower(powers::SuperPowerType superPower) const {
  // Beans without a power carry NONE too, so the search would return the first of them.
  if (superPower == powers::SuperPowerType::NONE) return nullptr;
  for (const auto& bean : beanData)
    if (bean && bean->superPower == superPower) return bean.Get();
  return nullptr;
}

// ---------------------------------------------------------------- bots

Bean BeanManager::AIBean(int aiIndex) const {
  return aiIndex >= 0 && static_cast<size_t>(aiIndex) < aiBeans.size()
             ? aiBeans[static_cast<size_t>(aiIndex)]
             : Bean::None;
}

bool BeanManager::BeansInUse(int aiIndex, bool earlierBotsOnly, std::vector<Bean>& inUse) const {
  const core::IRaceLineup* level = core::IRaceLineup::Current();
  // False means that no race is on or that the index is no bot of it; the callers then fall back
  // to the first bean.
  if (!level) return false;
  const int bots = level->NumberOfBots();
  if (aiIndex < 0 || aiIndex >= bots) return false;
  if (level->NumberOfRacers() > bots) {  // the level has a player
    if (const BeanData* player = GetPlayerBeanData()) inUse.push_back(player->character);
  }
  // With 3 bots, bot 1 at first avoids bot 0 alone, and what is remembered for bot 2 does not
  // count; a later change avoids bots 0 and 2. Its own bean is skipped, so it can be drawn again.
  const int last = earlierBotsOnly ? aiIndex : bots;
  for (int i = 0; i < last; ++i)
    if (i != aiIndex && AIBean(i) != Bean::None) inUse.push_back(AIBean(i));
  return true;
}

const BeanData* BeanManager::Choose(int aiIndex, const std::vector<Bean>& beansInUse) {
  // Counted first, then the k-th drawn, so that nothing is allocated for the candidates.
  int candidates = 0;
  for (const auto& bean : beanData)
    if (bean && !Contains(beansInUse, bean->character)) ++candidates;
  // Stays the answer when every bean is in use, so bots may then share the first bean.
  const BeanData* chosen = FirstBean();
  if (candidates > 0) {
    int pick = candidates == 1 ? 0 : platform::Random::Range(0, candidates);
    for (const auto& bean : beanData) {
      if (!bean || Contains(beansInUse, bean->character)) continue;
      // Counts down past candidates: a pick of 1 skips the first and takes the second. The filter
      // above must match the counting loop's, or the pick could run past the last candidate.
      if (pick-- == 0) {
        chosen = bean.Get();
        break;
      }
    }
  }
  return Remember(aiIndex, chosen);
}

const BeanData* BeanManager::Remember(int aiIndex, const BeanData* chosen) {
  // A negative index is not remembered, though the bean is still returned. Gaps are filled with
  // None: bot 2 on an empty list gives {None, None, its bean}, and BeansInUse skips None.
  if (aiIndex >= 0) {
    if (aiBeans.size() <= static_cast<size_t>(aiIndex))
      aiBeans.resize(static_cast<size_t>(aiIndex) + 1, Bean::None);
    aiBeans[static_cast<size_t>(aiIndex)] = chosen ? chosen->character : Bean::None;
  }
  return chosen;
}

const BeanData* BeanManager::GetInitialAIBeanData(int aiIndex,
                                                  const std::vector<Bean>& beansInUse) {
  return Choose(aiIndex, beansInUse);
}

const BeanData* BeanManager::RandomiseNewBeanDataForAI(int aiIndex,
                                                       const std::vector<Bean>& beansInUse) {
  return Choose(aiIndex, beansInUse);
}

const BeanData* BeanManager::GetInitialAIBeanData(int aiIndex) {
  std::vector<Bean> inUse;
  if (!BeansInUse(aiIndex, true, inUse)) return Remember(aiIndex, FirstBean());
  return Choose(aiIndex, inUse);
}

const BeanData* BeanManager::RandomiseNewBeanDataForAI(int aiIndex) {
  std::vector<Bean> inUse;
  if (!BeansInUse(aiIndex, false, inUse)) return Remember(aiIndex, FirstBean());
  return Choose(aiIndex, inUse);
}

// ---------------------------------------------------------------- unlocking by race

void BeanManager::SetBeansUnlockedForLevel(int levelIndex) {
  // The rewards screen that announces an unlocked bean joins with the screens; its claim
  // would unlock the bean again.
  for (const auto& ref : beanData) {
    const BeanData* bean = ref.Get();
    if (!bean || bean->character == Bean::None || IsUnlocked(bean->character)) continue;
    // Unlock levels are race numbers. At index 3, level 4 is reached just now, levels up to 3 and
    // the -1 of beans available from the start go to the branch below, and 5 waits.
    if (bean->unlockLevel == levelIndex + 1) {
      // ActivateFTUE sets isFTUEActive, so a second bean of the same race is unlocked without
      // restarting the tutorial. Index 2 is race 3, the earliest that can start it.
      if (levelIndex >= 2 && !hasCompletedFTUE && !isFTUEActive) {
        // The first bean reached after the tutorial's time introduces beans.
        ActivateFTUE(bean);
        PurchaseBean(bean->character);
      }
      UnlockBean(bean->character);
    } else if (bean->unlockLevel <= levelIndex) {
      // A race that was skipped, the one just before this race included (its bean's
      // unlock level, a race number, equals this race index).
      UnlockBean(bean->character);
    }
  }
  // Comes after the loop, since a default bean becomes owned once its unlocked bit is set, not
  // before.
  OwnDefaultBeans();
}

void BeanManager::OwnDefaultBeans() {
  for (const auto& ref : beanData) {
    const BeanData* bean = ref.Get();
    if (bean && bean->isOwnedByDefault && bean->character != Bean::None &&
        IsUnlocked(bean->character) && !IsOwned(bean->character))
      PurchaseBean(bean->character);
  }
}

// ---------------------------------------------------------------- tutorial

void BeanManager::ActivateFTUE(const BeanData* bean) {
  isFTUEActive = true;
  ftueBean = bean;
  // IndexOf gives -1 for a bean outside the list, stored as 0. Initialise reads these three values
  // to resume the tutorial after a restart.
  PrefsValueHandler::SetInt(Prefs::FTUEBean, std::max(IndexOf(bean), 0));
  PrefsValueHandler::SetInt(Prefs::FirstBeanRequireViewing, 1);
  PrefsValueHandler::SetInt(Prefs::HasCompletedBeanFTUE, 0);
}

void BeanManager::ActivateBeanFTUE(const BeanData* ftueBean) {
  if (BeanManager* manager = Instance()) manager->ActivateFTUE(ftueBean);
}

void BeanManager::CompleteBeanFTUE() {
  BeanManager* manager = Instance();
  if (!manager || manager->hasCompletedFTUE) return;
  // FirstBeanRequireViewing stays 1 and ftueBean stays set; it is the completed flag that keeps
  // Initialise from making the tutorial active again.
  manager->isFTUEActive = false;
  manager->hasCompletedFTUE = true;
  PrefsValueHandler::SetInt(Prefs::HasCompletedBeanFTUE, 1);
}

// ---------------------------------------------------------------- debug

void BeanManager::LockAllBeans() {
  // Cleared first because unlocking adds bits and skips beans already unlocked; those the stored
  // race has reached come straight back. Owned bits are not cleared.
  PrefsValueHandler::SetInt(Prefs::UnlockedBeans, 0);
  SetBeansUnlockedForLevel(core::StoredRaceIndex());
}

void BeanManager::UnlockAllBeans() {
  for (const auto& bean : beanData)
    if (bean && bean->character != Bean::None) UnlockBean(bean->character);
}

void BeanManager::OwnAllBeans() {
  PrefsValueHandler::SetInt(Prefs::SelectedBean, static_cast<int>(GetDefaultBean()));
  // With -1 stored, the next Awake chooses the first default bean again.
  PrefsValueHandler::SetInt(Prefs::CurrentBeanIndex, -1);
  for (const auto& bean : beanData) {
    if (!bean || bean->character == Bean::None) continue;
    // Both sets are filled, as owning a bean does not unlock it.
    UnlockBean(bean->character);
    PurchaseBean(bean->character);
  }
}

}  // namespace progression
