// A super power's pre-start card: locked until its race, unlocked there with a free use,
// cooling down after a use with a rush price that falls in steps, a rush paid or sent to
// the store, the free use when the cooldown ends, and buying a use.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/countdown_manager.h"
#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "core/utc_text.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "powers/super_power_manager.h"
#include "progression/currency_manager.h"
#include "race/level_gameplay.h"
#include "racers/racers_test_support.h"
#include "screens/super_power_pack.h"
#include "screens/super_power_reward_button.h"
#include "screens/super_power_sor_element.h"
#include "services/ad_manager.h"

namespace cardtest {
namespace {
using namespace platform;
using namespace racerstest;
using Card = screens::SuperPowerSORElement;
using CardState = Card::UsageState;
using powers::SuperPowersData;
using powers::SuperPowerType;
using Prefs = core::GameConsts::Prefs;
using Hard =
    std::integral_constant<progression::GameCurrencyTypes, progression::GameCurrencyTypes::Hard>;

// Sets up one card for one power with its managers, and lets tests drive it through stored
// preferences, the UTC clock and frames. Start may be called repeatedly in a test. The card picks
// up changes to stored values in its next frame, so a test runs a frame before reading the state;
// calls made on the card itself show their result at once.
class SuperPowerCardTest : public RacerTest {
 protected:
  // The managers the card asks, a level, and a player at `raceIndex` who finished the
  // power introduction (or not).
  void Start(int raceIndex, bool introductionDone = true) {
    // A fixed clock makes each cooldown depend only on the seconds a test adds with Advance.
    Time::SetUtcNow(*core::ParseUtc("2026-06-01T12:00:00Z"));
    // The stored race counts from zero while unlockLevel counts from one: index 6 is race 7, where
    // this card opens.
    core::PrefsValueHandler::SetInt("RaceId", raceIndex);
    core::PrefsValueHandler::SetInt("HasUnlockedSuperPowers", 1);
    core::PrefsValueHandler::SetInt("HasCompletedSuperPowerFTUE", introductionDone ? 1 : 0);
    // A second start in one test begins again.
    for (const char* name : {"Managers", "Card"})
      for (auto* t : engine->FindObjectsOfType<Transform>(true))
        if (t->GetObject().Name() == name) DestroyImmediate(&t->GetObject());
    LoadRace({});
    // The managers come before the card, which asks them for countdowns, unlocks and currency.
    Object* managers = Object::Create("Managers");
    managers->AddComponent<core::CountdownManager>();
    managers->AddComponent<powers::SuperPowerManager>();
    managers->AddComponent<progression::CurrencyManager>();
    power.superPowerType = SuperPowerType::Teleport;
    power.superPowerName = localisation::LocIDs::Hero_Powerup_Teleport;
    power.cooldownDuration = 300;
    power.superPowerCost = 150;
    power.superPowerCostType = 1;
    power.rushCooldownCost = 50;
    power.rushCooldownCostType = 1;
    // Each pair is a share of the cooldown left and the price from there down. With 60% left, 0.66
    // is the lowest share not yet passed, so the price is 35; with 20% left it is 20.
    power.countdownCosts = {{1.0f, 50}, {0.66f, 35}, {0.33f, 20}};
    Object* object = Object::Create("Card");
    card = object->AddComponent<Card>();
    card->unlockLevel = 7;
    // Stands in for the purchase. The balance is checked first, so a refusal returns false with
    // neither the coins nor the uses changed.
    card->buyOneUse = [](const SuperPowersData& p) {
      if (!progression::CurrencyManager::CanAfford(Hard::value, p.SuperPowerCost())) return false;
      progression::CurrencyManager::RemoveCurrency(Hard::value, p.SuperPowerCost(), false);
      Prefs::AddSuperPower(p.SuperPower(), 1);
      return true;
    };
    card->SetSuperPower(&power);
    // One frame lets the card settle into its state, so tests can read it straight after Start.
    Frames(1);
  }
  static int Owned() { return Prefs::GetSuperPowerOwnedCount(SuperPowerType::Teleport); }
  static int Coins() { return progression::CurrencyManager::GetCurrency(Hard::value); }
  // Leaves the preferences as a use does: the power is marked as used before and one use is gone.
  // The card goes into its cooldown only in the next frame, so callers run one.
  void UseIt() {
    core::PrefsValueHandler::SetBool(Prefs::EverUsedSuperPowerKey(SuperPowerType::Teleport), true);
    Prefs::RemoveSuperPower(SuperPowerType::Teleport);
  }
  // Moves the UTC clock, then runs a single frame for the card to notice. Cooldowns follow this
  // clock, so five minutes need no long run of frames.
  void Advance(int seconds) {
    Time::AdvanceUtc(std::chrono::seconds(seconds));
    Frames(1);
  }
  // The key of the card's countdown in CountdownManager. It matches the name given to the power in
  // Start and has to change with it.
  static const char* Cooldown() { return "Hero_Powerup_Teleport"; }

  SuperPowersData power;
  Card* card = nullptr;
};

TEST_F(SuperPowerCardTest, ALockedCardDoesNothing) {
  Start(4);  // race 5: the card opens at race 7
  EXPECT_EQ(card->CurrentState(), CardState::Locked);
  EXPECT_EQ(Owned(), 0);
  card->ButtonEvent_SelectSuperPower();
  EXPECT_FALSE(card->IsEquipped());
}

// The card reads the stored race each frame: reaching its race while shown opens it.
TEST_F(SuperPowerCardTest, ALockedCardOpensWhenTheStoredRaceReachesItsOwn) {
  Start(4);
  Frames(5);
  EXPECT_EQ(card->CurrentState(), CardState::Locked);
  // Index 6 is race 7, the card's own. One frame is enough to begin opening, without a new card.
  core::PrefsValueHandler::SetInt("RaceId", 6);
  Frames(1);
  EXPECT_EQ(card->CurrentState(), CardState::Unlock);
}

TEST_F(SuperPowerCardTest, ACardOpensAtItsRaceWithOneFreeUse) {
  Start(6);
  EXPECT_EQ(card->CurrentState(), CardState::Unlock);
  // Unlock is the opening itself and lasts several frames; the card can be used only once it
  // reaches Unlocked.
  Frames(40);
  EXPECT_EQ(card->CurrentState(), CardState::Unlocked);
  EXPECT_EQ(Owned(), 1) << "the first one is free";
  EXPECT_TRUE(powers::SuperPowerManager::IsSuperPowerUnlocked(SuperPowerType::Teleport));
  // Further frames in the open state must not hand out the free use again.
  Frames(60);
  EXPECT_EQ(Owned(), 1) << "once";
  card->ButtonEvent_SelectSuperPower();
  EXPECT_TRUE(card->IsEquipped());
  card->ButtonEvent_SelectSuperPower();
  EXPECT_FALSE(card->IsEquipped()) << "a second press takes it off";
}

// The introduction opens a card and waits for it: its callback runs once, when the card is
// open (with its free use); on a card open already it runs at once.
TEST_F(SuperPowerCardTest, AnUnlockAskedForRunsItsCallbackOnceTheCardIsOpen) {
  struct Case {
    int raceIndex;  // 6: the card's own race; 4: before it; 8: open already
    bool waits;
  };
  // Index 6 asks while the card is already opening by itself, index 4 opens a card whose race has
  // not come, and index 8 finds it open, so the callback runs inside the call.
  for (const Case& c : {Case{6, true}, Case{4, true}, Case{8, false}}) {
    SCOPED_TRACE(c.raceIndex);
    Start(c.raceIndex);
    int opened = 0;
    // Starts as Locked, a value the check below rejects, so it passes only if the callback really
    // ran with the card open.
    CardState whenCalled = CardState::Locked;
    card->PlayUnlockAnimation([&] {
      ++opened;
      whenCalled = card->CurrentState();
    });
    if (!c.waits) {
      EXPECT_EQ(opened, 1) << "nothing to wait for";
      continue;
    }
    EXPECT_EQ(opened, 0);
    // Holds without a frame in between: for index 4 the call itself moves the card from Locked to
    // Unlock.
    EXPECT_EQ(card->CurrentState(), CardState::Unlock);
    card->ButtonEvent_SelectSuperPower();
    EXPECT_FALSE(card->IsEquipped()) << "not while it opens";
    Frames(60);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(whenCalled, CardState::Unlocked);
    EXPECT_EQ(Owned(), 1) << "opened with its free use";
    Frames(30);
    EXPECT_EQ(opened, 1) << "once";
  }
}

TEST_F(SuperPowerCardTest, AfterAUseTheCardCoolsDownItsRushPriceFallsAndItEndsWithAFreeUse) {
  // Past its own race the card is open after Start and already holds its free use. UseIt takes
  // that one, which leaves none owned for the cooldown.
  Start(8);
  UseIt();
  Frames(1);
  ASSERT_EQ(card->CurrentState(), CardState::Cooldown);
  auto* countdowns = core::CountdownManager::Instance();
  ASSERT_TRUE(countdowns->IsActive(Cooldown()));
  EXPECT_EQ(*countdowns->GetEndTime(Cooldown()) - *countdowns->GetStartTime(Cooldown()),
            std::chrono::minutes(5));
  struct Step {
    int seconds;  // more seconds of real time
    int price;
  };
  // 300 s: 60 s in (80% left) 50, 120 s in (60% left) 35, 240 s in (20% left) 20.
  for (const Step& s : {Step{60, 50}, Step{60, 35}, Step{120, 20}}) {
    // The seconds add up over the steps: 60, then 120, then 240 of the 300.
    Advance(s.seconds);
    EXPECT_EQ(card->RushCooldownCost(), s.price);
  }
  EXPECT_EQ(Owned(), 0);
  // 240 + 61 = 301 s, just past the end of the 300 s cooldown.
  Advance(61);
  EXPECT_EQ(card->CurrentState(), CardState::Unlocked);
  EXPECT_EQ(Owned(), 1) << "one use free when the cooldown ends";
  EXPECT_FALSE(countdowns->IsActive(Cooldown()));
}

TEST_F(SuperPowerCardTest, TheRushIsPaidWhenAffordableAndOpensTheStoreWhenNot) {
  // The rush is asked for right after the use, at its full price of 50: 10 coins are too few, and
  // 80 leave 30.
  for (int coins : {10, 80}) {
    SCOPED_TRACE(coins);
    Start(8);
    progression::CurrencyManager::SetCurrency(Hard::value, coins, false);
    UseIt();
    Frames(1);
    ASSERT_EQ(card->CurrentState(), CardState::Cooldown);
    // Passes the player's yes straight to the card, without a pop-up.
    card->ConfirmRushCooldown(true);
    auto* level = race::LevelGameplay::Instance();
    if (coins < 50) {
      EXPECT_EQ(Coins(), coins);
      EXPECT_EQ(card->CurrentState(), CardState::Cooldown);
      // Sending the player to the store takes no coins and leaves the cooldown running.
      EXPECT_EQ(level->CurrentState(), race::LevelGameplay::UsageState::Store);
    } else {
      EXPECT_EQ(Coins(), coins - 50);
      // A paid rush does more than end the cooldown: it grants a use and equips the card in the
      // same call.
      EXPECT_EQ(card->CurrentState(), CardState::Equipped);
      EXPECT_EQ(Owned(), 1);
      EXPECT_FALSE(core::CountdownManager::Instance()->IsActive(Cooldown()));
    }
  }
}

TEST_F(SuperPowerCardTest, BuyingAUseDuringTheCooldownPaysItsPriceAndEquipsIt) {
  for (int coins : {100, 200}) {
    SCOPED_TRACE(coins);
    Start(8);
    UseIt();
    Frames(1);
    ASSERT_EQ(card->CurrentState(), CardState::Cooldown);
    progression::CurrencyManager::SetCurrency(Hard::value, coins, false);
    // Goes through the buyOneUse callback set in Start. With 200 coins the price of 150 leaves 50,
    // the use is added and the cooldown is dropped; with 100 the callback returns false and the
    // card stays as it was.
    card->ConfirmPurchase(true);
    if (coins < 150) {
      EXPECT_EQ(Coins(), coins) << "too little: nothing bought";
      EXPECT_EQ(Owned(), 0);
      EXPECT_EQ(card->CurrentState(), CardState::Cooldown);
      continue;
    }
    EXPECT_EQ(Coins(), coins - 150);
    EXPECT_EQ(Owned(), 1);
    EXPECT_TRUE(card->IsEquipped());
    EXPECT_FALSE(core::CountdownManager::Instance()->IsActive(Cooldown()));
  }
}

// After a race won without a power: one use of the power unused longest, for an advert.
TEST_F(SuperPowerCardTest, ARaceWithoutAPowerEndsWithAnAdvertOfferOfOne) {
  for (bool advertShown : {true, false}) {
    SCOPED_TRACE(advertShown ? "advert watched" : "no advert");
    Start(8);
    auto* manager = powers::SuperPowerManager::Instance();
    // The manager gets its own copy of the power. As the only one in the list, it is the one the
    // offer has to choose.
    manager->superPowers = {
        platform::DataRef<SuperPowersData>::Own(std::make_shared<SuperPowersData>(power))};
    manager->UnlockSuperPower(SuperPowerType::Teleport);
    Prefs::RemoveSuperPower(SuperPowerType::Teleport);  // the card's free one
    core::PrefsValueHandler::SetInt(Prefs::TimeSinceUsedSuperPowerKey(SuperPowerType::Teleport), 3);
    auto* ads = Object::Create("Ads")->AddComponent<services::AdManager>();
    // Decides whether the press below finds an advert to show. The offer closes and its callback
    // runs either way; only the use depends on the advert.
    ads->rewardedAdsAvailable = advertShown;
    ASSERT_EQ(screens::SuperPowerRewardButton::ChooseOfferedPower(), SuperPowerType::Teleport);

    Object* object = Object::Create("Offer");
    auto* offer = object->AddComponent<screens::SuperPowerRewardButton>();
    int called = 0;
    offer->InitialiseSuperPowerButton(SuperPowerType::Teleport, [&] { ++called; });
    EXPECT_TRUE(object->ActiveSelf());
    offer->ButtonEvent_OnPress();
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Owned(), advertShown ? 1 : 0);
    offer->ButtonEvent_OnPress();
    EXPECT_EQ(called, 1) << "one offer, one press";

    // A different power is flagged on purpose: any power used in the race withdraws the offer, not
    // just the one that would have been offered.
    race::LevelGameplay::Instance()->FlagSuperPowerAsUsedThisRace(SuperPowerType::Quick);
    EXPECT_EQ(screens::SuperPowerRewardButton::ChooseOfferedPower(), SuperPowerType::NONE)
        << "a race with a power offers none";
    // Start clears only "Managers" and "Card", so what this loop creates has to be destroyed here
    // before the next round.
    DestroyImmediate(object);
    DestroyImmediate(&ads->GetObject());
  }
}

TEST_F(SuperPowerCardTest, AStorePackSellsFromItsRaceForItsPrice) {
  struct Case {
    int raceIndex, coins;
    bool locked;
    int coinsAfter;
  };
  // The pack costs 400 and opens at race 7. Index 4 is too early whatever the coins, 100 coins are
  // too few, and 500 leave 100.
  const Case cases[] = {{4, 500, true, 500}, {8, 100, false, 100}, {8, 500, false, 100}};
  for (const Case& c : cases) {
    // Puts both values into one number for the failure message: index 8 with 500 coins reads 8500.
    SCOPED_TRACE(c.raceIndex * 1000 + c.coins);
    Start(c.raceIndex);
    progression::RewardsData uses;
    uses.rewardType = progression::RewardType::SuperPower;
    uses.amount = 3;
    uses.superPower = SuperPowerType::Teleport;
    Object* object = Object::Create("Pack");
    // Kept inactive until the reward, the cost and the unlock race are set, so the pack wakes up
    // with all three.
    object->SetActive(false);
    auto* pack = object->AddComponent<screens::SuperPowerPack>();
    pack->reward = platform::DataRef<progression::RewardsData>::Own(
        std::make_shared<progression::RewardsData>(uses));
    pack->cost = 400;
    pack->unlockLevel = 7;
    object->SetActive(true);
    Frames(1);
    EXPECT_EQ(pack->CurrentState() == screens::SuperPowerPack::UsageState::Locked, c.locked);
    progression::CurrencyManager::SetCurrency(Hard::value, c.coins, false);
    // Pressed on the locked pack too, where it must leave the coins alone.
    pack->ButtonEvent_PurchasePack();  // no pop-ups here: the answer is given below
    if (!c.locked) pack->ConfirmPurchase(true);
    EXPECT_EQ(Coins(), c.coinsAfter);
    DestroyImmediate(object);
  }
}

}  // namespace
}  // namespace cardtest
