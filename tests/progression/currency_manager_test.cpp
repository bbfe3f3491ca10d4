// Currencies: loading with their defaults, adding and removing, saving, and what the
// header and fly-outs are asked to show.
#include "progression/currency_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "core/prefs_value_handler.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "support/game_fixture.h"

namespace {
using namespace platform;
using progression::CurrencyManager;
using progression::GameCurrencyTypes;
using T = GameCurrencyTypes;

// The static calls act on the manager a test creates, and its three events are recorded in order.
// Amounts pass through two stages when saved: first into the value store, then into the
// preferences at SaveAllDirtyPrefs. Tests that look into the store therefore flush first.
class CurrencyManagerTest : public testsupport::GameTest {
 protected:
  CurrencyManager* MakeManager() {
    auto* manager = Object::Create("Currency")->AddComponent<CurrencyManager>();
    manager->OnCountUpRequested.Subscribe(
        [this](T type, int from, int change) { countUps.emplace_back(type, from, change); });
    manager->OnAmountShown.Subscribe(
        [this](T type, int amount) { shown.emplace_back(type, amount); });
    manager->OnFlyoutRequested.Subscribe(
        [this](T type, int amount) { flyouts.emplace_back(type, amount); });
    return manager;
  }
  // Type, amount before the change, and the signed change; a removal is negative.
  std::vector<std::tuple<T, int, int>> countUps;
  std::vector<std::pair<T, int>> shown;
  std::vector<std::pair<T, int>> flyouts;
};

TEST_F(CurrencyManagerTest, LoadsEachKindWithItsDefault) {
  store.SetInt("PlayerCurrency_Hard", 250);
  store.SetInt("PlayerCurrency_Energy", 4);
  MakeManager();
  struct Case {
    T type;
    int amount;
  };
  // Soft and RandomLevelEnergy have no stored value and show their defaults, 0 and 3. That 3 is
  // also the maximum, while an Energy of 4 is below its maximum of 15.
  const Case cases[] = {{T::Soft, 0}, {T::Hard, 250}, {T::Energy, 4}, {T::RandomLevelEnergy, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(CurrencyManager::GetCurrency(c.type), c.amount) << EnumName(c.type);
  EXPECT_FALSE(CurrencyManager::IsAtMaxEnergy());
  EXPECT_TRUE(CurrencyManager::IsAtMaxRandomLevelEnergy());
}

TEST_F(CurrencyManagerTest, ADamagedStoredAmountLoadsAsTheDefault) {
  // A negative amount and the largest int are each refused with an error and replaced by the
  // default 0. The 7 is plausible and stays.
  store.SetInt("PlayerCurrency_Soft", -40);
  store.SetInt("PlayerCurrency_Hard", std::numeric_limits<int>::max());
  store.SetInt("PlayerCurrency_Energy", 7);
  LogCapture log;
  MakeManager();
  EXPECT_EQ(CurrencyManager::GetCurrency(T::Soft), 0);
  EXPECT_EQ(CurrencyManager::GetCurrency(T::Hard), 0);
  EXPECT_EQ(CurrencyManager::GetCurrency(T::Energy), 7);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  // A reward on top of what was loaded cannot overflow.
  CurrencyManager::AddCurrency(T::Hard, 500, false, false);
  // Had the largest int been kept, adding 500 would have overflowed.
  EXPECT_EQ(CurrencyManager::GetCurrency(T::Hard), 500);
}

TEST_F(CurrencyManagerTest, AddingCountsUpFromTheOldAmountAndSavesOnlyWhenAsked) {
  MakeManager();
  // Leaves only the two additions below in the comparison.
  countUps.clear();
  CurrencyManager::AddCurrency(T::Hard, 30, false, false);
  core::PrefsValueHandler::SaveAllDirtyPrefs();
  EXPECT_FALSE(store.HasKey("PlayerCurrency_Hard")) << "not saved: nothing reaches the store";

  CurrencyManager::AddCurrency(T::Hard, 12, true, true);
  EXPECT_EQ(CurrencyManager::GetCurrency(T::Hard), 42);
  EXPECT_FALSE(store.HasKey("PlayerCurrency_Hard"))
      << "saved into the value store, flushed at the next save point";
  core::PrefsValueHandler::SaveAllDirtyPrefs();
  // A save writes the whole amount, so the 30 that was added without saving is stored along with
  // the 12.
  EXPECT_EQ(store.GetInt("PlayerCurrency_Hard"), 42);

  EXPECT_EQ(countUps, (std::vector<std::tuple<T, int, int>>{{T::Hard, 0, 30}, {T::Hard, 30, 12}}));
  EXPECT_EQ(flyouts, (std::vector<std::pair<T, int>>{{T::Hard, 12}}))
      << "a fly-out only when asked";
  // Energy starts at 15, its maximum, and 20 more gives 35.
  CurrencyManager::AddCurrency(T::Energy, 20, false, false);
  EXPECT_EQ(CurrencyManager::GetCurrentEnergy(), 35) << "adding never clamps";
}

TEST_F(CurrencyManagerTest, RemovingShowsTheNewAmountAtOnceAndMayGoBelowZero) {
  MakeManager();
  countUps.clear();
  CurrencyManager::RemoveCurrency(T::Energy, 2, true);
  EXPECT_EQ(CurrencyManager::GetCurrentEnergy(), 13);
  // The count starts from the old amount: 15 with a change of -2, while the amount shown is
  // already 13.
  EXPECT_EQ(countUps, (std::vector<std::tuple<T, int, int>>{{T::Energy, 15, -2}}));
  EXPECT_EQ(shown, (std::vector<std::pair<T, int>>{{T::Energy, 13}}));
  core::PrefsValueHandler::SaveAllDirtyPrefs();
  EXPECT_EQ(store.GetInt("PlayerCurrency_Energy"), 13);

  EXPECT_FALSE(CurrencyManager::CanAfford(T::Soft, 1));
  // RemoveCurrency does not look at the balance, so callers have to ask CanAfford first. A
  // negative amount that got saved would load as the default.
  CurrencyManager::RemoveCurrency(T::Soft, 5, false);
  EXPECT_EQ(CurrencyManager::GetCurrency(T::Soft), -5) << "callers check first";
  EXPECT_TRUE(flyouts.empty());
}

TEST_F(CurrencyManagerTest, SetAndRefillShowTheAmount) {
  MakeManager();
  CurrencyManager::SetCurrency(T::Soft, 800, false);
  core::PrefsValueHandler::SaveAllDirtyPrefs();
  EXPECT_EQ(CurrencyManager::GetCurrency(T::Soft), 800);
  EXPECT_FALSE(store.HasKey("PlayerCurrency_Soft")) << "Set without save";

  // Brings the stored energy down to 1, so that the 15 found after the refill can only come from
  // the refill's own save.
  CurrencyManager::RemoveCurrency(T::Energy, 14, true);
  core::PrefsValueHandler::SaveAllDirtyPrefs();
  EXPECT_EQ(store.GetInt("PlayerCurrency_Energy"), 1);
  CurrencyManager::RefillEnergy();
  EXPECT_TRUE(CurrencyManager::IsAtMaxEnergy());
  core::PrefsValueHandler::SaveAllDirtyPrefs();
  EXPECT_EQ(store.GetInt("PlayerCurrency_Energy", -1), 15) << "a refill saves";
  EXPECT_EQ(shown,
            (std::vector<std::pair<T, int>>{{T::Soft, 800}, {T::Energy, 1}, {T::Energy, 15}}));
}

TEST_F(CurrencyManagerTest, TheEnergyCountdownAddsAPointBelowFull) {
  struct Case {
    const char* countdown;
    int energyBefore;
    int energyAfter;
    size_t flyouts;
  };
  // A point is added only below 15, so 14 reaches 15 with a fly-out and 15 stays without one. A
  // countdown of another name changes nothing.
  const Case cases[] = {
      {"Energy", 10, 11, 1},
      {"Energy", 14, 15, 1},
      {"Energy", 15, 15, 0},
      {"RandomLevelEnergy", 10, 10, 0},
  };
  for (const Case& c : cases) {
    CurrencyManager* manager = MakeManager();
    CurrencyManager::SetCurrency(T::Energy, c.energyBefore, false);
    // The list is shared by all rows; cleared here, it holds only what this countdown raises.
    flyouts.clear();
    manager->OnEnergyCountdownComplete(c.countdown);
    EXPECT_EQ(CurrencyManager::GetCurrentEnergy(), c.energyAfter)
        << c.countdown << " " << c.energyBefore;
    EXPECT_EQ(flyouts.size(), c.flyouts) << c.countdown << " " << c.energyBefore;
    // Removed at once, so that the next row's static calls reach the new manager and not this one.
    DestroyImmediate(&manager->GetObject());
  }
}

TEST_F(CurrencyManagerTest, WithoutAManagerAmountsReadZeroWithAnError) {
  LogCapture log;
  EXPECT_EQ(CurrencyManager::GetCurrency(T::Energy), 0);
  CurrencyManager::AddCurrency(T::Hard, 5, true, true);
  // One error for the read and one for the addition, which has no manager to act on.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

}  // namespace
