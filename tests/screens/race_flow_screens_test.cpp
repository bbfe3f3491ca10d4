// The race flow's screens from their shipped templates: the race tab paying a start or
// asking to refill, the main menu's default button and tabs, the result screen's win pay,
// loss countdown and adverts, the rewards pop-up granting on claim, and the advertising
// stand-in's interstitial rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "localisation/loc_test_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/template_ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "progression/currency_manager.h"
#include "progression/goal_settings_fixture.h"
#include "progression/rewards_data.h"
#include "screens/default_button.h"
#include "screens/interface_taps.h"
#include "screens/screen_main_menu.h"
#include "screens/screen_pre_end_of_round.h"
#include "screens/screen_race_select.h"
#include "screens/screen_rewards.h"
#include "screens/screen_store.h"
#include "services/ad_manager.h"
#include "support/shipped_content.h"
#include "ui/event_system.h"
#include "ui/screen_manager.h"

namespace raceflowscreenstest {
namespace {
using namespace platform;
using progression::CurrencyManager;
using progression::GameCurrencyTypes;
using screens::ScreenPreEndOfRound;
using ui::ScreenType;
using Usage = ScreenPreEndOfRound::UsageState;

class RaceFlowScreensTest : public loctest::LocManagerTest {
 protected:
  RaceFlowScreensTest() {
    // The tabs have to be here as well as the screens the tests load by name, because the main
    // menu loads its own tabs. A new tab needs its template added to this list.
    for (const char* name :
         {"ScreenMainMenu", "ScreenRaceSelect", "ScreenBeanSelect", "ScreenGoals", "ScreenStore",
          "ScreenPreEndOfRound", "ScreenRewards"}) {
      const std::string file = std::string("templates/screens/") + name + ".json";
      content.Write(file, testsupport::ReadShipped(file));
    }
    for (const char* card : {"GoalEntry", "BeanChangeElement", "SuperPowerPack"}) {
      const std::string file = std::string("templates/ui/") + card + ".json";
      content.Write(file, testsupport::ReadShipped(file));
    }
    for (const char* pack : {"FreeGemsPack", "FreeCoinPack", "GemBundlePack", "PowerPackTeleport",
                             "PowerPackTelekinesisHover", "PowerPackPsychicVision"}) {
      const std::string file = std::string("data/rewards/") + pack + ".json";
      content.Write(file, testsupport::ReadShipped(file));
    }
    for (const char* atlas : {"ui_atlas", "currency_icons", "bean_icons", "power_icons"}) {
      const std::string file = std::string("data/ui/") + atlas + ".json";
      content.Write(file, testsupport::ReadShipped(file));
    }
    // The table is written before the manager starts, so the screens show the shipped wording that
    // the tests compare with, such as "Race 1".
    WriteTable(testsupport::ReadShipped("CSVs/Loc_Strings.txt"));
    StartManager();
    Object* root = Object::Create("Screens");
    manager = root->AddComponent<ui::ScreenManager>();
    root->AddComponent<ui::EventSystem>();
    Object::Create("Currency")->AddComponent<CurrencyManager>();
    ads = Object::Create("Ads")->AddComponent<services::AdManager>();
  }

  // The template's path comes from the enum's name: ScreenRaceSelect gives
  // "screens/ScreenRaceSelect", which matches a file the constructor wrote. Loading does not open
  // the screen; a test enables it afterwards, which lets it set a result or a balance first.
  template <class T>
  T* Load(ScreenType type) {
    manager->LoadScreen(type, TemplateRef{"screens/" + std::string(EnumName(type))});
    return manager->GetScreen<T>(type);
  }
  // A missing element or one without a text gives a marker holding the path, so a failed
  // comparison names the path instead of crashing on null.
  static std::string TextAt(const Component& screen, const char* path) {
    const Transform* found = screen.GetTransform().Find(path);
    const auto* text = found ? found->GetObject().GetComponent<UiText>() : nullptr;
    return text ? text->Text() : "(no text at " + std::string(path) + ")";
  }
  // False covers three cases: the element is inactive, one of its parents is inactive, or the path
  // leads nowhere.
  static bool Shown(const Component& screen, const char* path) {
    const Transform* found = screen.GetTransform().Find(path);
    return found && found->GetObject().ActiveInHierarchy();
  }
  // The hard currency is what the tests call coins; the soft currency is a separate balance, which
  // the goal claim pays into.
  static int Coins() { return CurrencyManager::GetCurrency(GameCurrencyTypes::Hard); }
  static int Energy() { return CurrencyManager::GetCurrentEnergy(); }

  ui::ScreenManager* manager = nullptr;
  services::AdManager* ads = nullptr;
};

// The race tab is enabled by itself here, without the main menu around it. Each case sets both
// balances, presses start, answers the refill question if asked to, and compares the number of
// starts and both balances.
TEST_F(RaceFlowScreensTest, StartPaysTheRacesEnergyAndARefillNeedsItsCoins) {
  auto* raceSelect = Load<screens::ScreenRaceSelect>(ScreenType::ScreenRaceSelect);
  ASSERT_NE(raceSelect, nullptr);
  int starts = 0;
  // The subscriber stands in for whatever would load the race, so a start shows up only as a
  // count.
  raceSelect->StartRace_OnPress.Subscribe([&] { ++starts; });
  raceSelect->Enable();
  EXPECT_EQ(TextAt(*raceSelect, "Card/Number"), "Race 1");

  struct Case {
    int energy, coins;
    bool refill;  // start pressed, then the refill question answered yes
    bool started;
    int energyAfter, coinsAfter;
  };
  // In the fourth case one energy is short of the two needed, so start asks. The yes takes 900 -
  // 800 = 100 coins and fills the bar to 15, and the start it leads to spends two, leaving 13. The
  // fifth case puts the price at exactly 800, since 799 changes nothing.
  const Case cases[] = {
      {15, 0, false, true, 13, 0},    // a start costs two energy
      {2, 0, false, true, 0, 0},      // the last two
      {1, 0, false, false, 1, 0},     // short: nothing paid, the question asked
      {1, 900, true, true, 13, 100},  // a full bar for 800 coins, then the start
      {1, 799, true, false, 1, 799},  // a coin short: nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.energy) + " energy, " + std::to_string(c.coins) + " coins");
    // Both balances are set afresh in each pass, so a case does not depend on what the one before
    // it left behind.
    CurrencyManager::SetCurrency(GameCurrencyTypes::Energy, c.energy, false);
    CurrencyManager::SetCurrency(GameCurrencyTypes::Hard, c.coins, false);
    starts = 0;
    raceSelect->ButtonEvent_StartRace();
    if (c.refill) raceSelect->ConfirmEnergyRefill(true);
    // A refill case must still count one start, although start was pressed and the question
    // answered: the first press was short of energy, and only the yes leads to the race.
    EXPECT_EQ(starts, c.started ? 1 : 0);
    EXPECT_EQ(Energy(), c.energyAfter);
    EXPECT_EQ(Coins(), c.coinsAfter);
  }
  // These are the balances with which a yes succeeds in the fourth case, so only the no can be
  // what keeps them unchanged.
  CurrencyManager::SetCurrency(GameCurrencyTypes::Energy, 1, false);
  CurrencyManager::SetCurrency(GameCurrencyTypes::Hard, 900, false);
  raceSelect->ConfirmEnergyRefill(false);
  EXPECT_EQ(Energy(), 1) << "no: nothing refilled";
  EXPECT_EQ(Coins(), 900);
}

// The default button is followed through a goal's life: start while the goal runs, something else
// once it is complete, the card's claim button when its bar has filled, and start again after the
// claim.
TEST_F(RaceFlowScreensTest, ACompleteGoalsClaimIsTheRaceTabsDefaultOnceItsCardHasCaughtUp) {
  using progression::GoalTypes;
  auto* goals = Object::Create("Goals")->AddComponent<progression::GoalManager>();
  // One win completes this goal. Its handle is kept so that the same goal can be looked up after
  // the claim.
  const auto goal =
      testsupport::PlayGoals(*goals, {.mainGoals = {testsupport::GoalDef(GoalTypes::WinRace, 1)}})
          .at(0);
  auto* menu = Load<screens::ScreenMainMenu>(ScreenType::ScreenMainMenu);
  ASSERT_NE(menu, nullptr);
  manager->EnableScreen(ScreenType::ScreenMainMenu, true);
  menu->SetSubScreenActive(ScreenType::ScreenRaceSelect);
  auto* raceSelect = manager->GetScreen<screens::ScreenRaceSelect>(ScreenType::ScreenRaceSelect);
  ASSERT_NE(raceSelect, nullptr);
  ASSERT_NE(raceSelect->goalEntry.Get(), nullptr) << "the race tab carries the goal card";
  // A frame lets the screens and the card react to the last change, and the layout is brought up
  // to date before the default is asked for. No default gives "(none)", which no real path equals.
  auto current = [this] {
    Frames(1);
    UiSystem::UpdateLayout();
    Button* button = screens::DefaultButton::Current();
    return button ? screens::InterfacePathOf(button->GetObject()) : std::string("(none)");
  };
  EXPECT_EQ(current(), "ScreenRaceSelect/StartButton") << "a goal in progress: start";

  goals->ProgressGoal(GoalTypes::WinRace, 1, false);
  // Only the start button is ruled out here; which button is the default, if any, while the bar
  // still fills is left open.
  EXPECT_NE(current(), "ScreenRaceSelect/StartButton") << "complete: no start before the claim";
  Frames(150);  // the card's bar fills
  Button* claim = screens::DefaultButton::Current();
  ASSERT_NE(claim, nullptr);
  // Comparing with the card's own button, not with a path, proves that the default is the claim of
  // the very card the tab holds.
  EXPECT_EQ(claim, raceSelect->goalEntry->claimButton.Get());
  const int soft = CurrencyManager::GetCurrency(GameCurrencyTypes::Soft);
  // Pressing the button instead of calling the goal manager also tests that the template wires the
  // button to the claim.
  claim->Press();
  // Only a rise is required, so the reward's size can change without breaking this test.
  EXPECT_GT(CurrencyManager::GetCurrency(GameCurrencyTypes::Soft), soft) << "the claim paid";
  const progression::GoalInstance* claimed = goals->GetGoalInstance(goal);
  ASSERT_NE(claimed, nullptr);
  EXPECT_NE(claimed->claimedLevel, progression::ClaimedLevel::None);
  EXPECT_EQ(current(), "ScreenRaceSelect/StartButton") << "claimed: start again";
}

// The menu and its tabs are checked as one: which screen is enabled, which button is the default,
// which tabs can be pressed, and whether a tap given by path lands on the button that path names.
TEST_F(RaceFlowScreensTest, TheMenuShowsTheRaceTabAndItsStartIsTheDefaultButton) {
  auto* menu = Load<screens::ScreenMainMenu>(ScreenType::ScreenMainMenu);
  ASSERT_NE(menu, nullptr);
  manager->EnableScreen(ScreenType::ScreenMainMenu, true);
  menu->SetSubScreenActive(ScreenType::ScreenRaceSelect);
  auto* raceSelect = manager->GetScreen<screens::ScreenRaceSelect>(ScreenType::ScreenRaceSelect);
  // The test loaded only the menu, so finding the race tab in the manager shows that the menu
  // brought it along.
  ASSERT_NE(raceSelect, nullptr) << "the menu loads its tabs";
  EXPECT_TRUE(raceSelect->IsEnabled());
  EXPECT_TRUE(menu->IsEnabled()) << "the frame stays under its tab";
  EXPECT_EQ(TextAt(*menu, "Header"), "Race 1");
  // No frame has run since the screens opened, so the layout is updated by hand before anything
  // that depends on positions is asked.
  UiSystem::UpdateLayout();

  // The tab bar draws above the tabs in a canvas of its own, but the race tab's start is
  // the default: the screen of the tab shown is drawn above the frame.
  Button* pressed = screens::DefaultButton::Current();
  ASSERT_NE(pressed, nullptr);
  EXPECT_EQ(screens::InterfacePathOf(pressed->GetObject()), "ScreenRaceSelect/StartButton");
  const Transform* raceTab = menu->GetTransform().Find("TabBar/RaceTab");
  ASSERT_NE(raceTab, nullptr);
  const Transform* beansTab = menu->GetTransform().Find("TabBar/BeansTab");
  const Transform* goalsTab = menu->GetTransform().Find("TabBar/GoalsTab");
  ASSERT_NE(beansTab, nullptr);
  ASSERT_NE(goalsTab, nullptr);
  EXPECT_FALSE(beansTab->GetObject().GetComponent<Button>()->Interactable())
      << "offered once the bean tutorial is done";
  EXPECT_TRUE(goalsTab->GetObject().GetComponent<Button>()->Interactable())
      << "the goals tab comes with the race tab";

  // The path a tap is given lands on that button.
  InputScript::Step tap;
  // The path is taken from the default button itself, which makes this a round trip: button to
  // path, path to point, and the point must be the button's centre.
  tap.action = InputScript::Action::Tap;
  tap.path = screens::InterfacePathOf(pressed->GetObject());
  std::string error;
  const auto point = screens::ResolveInterfaceTap(tap, error);
  // If the path cannot be resolved, the point is empty and the resolver's own message explains the
  // failure.
  ASSERT_TRUE(point) << error;
  Vector2 centre;
  ASSERT_TRUE(UiEventSystem::ScreenCenterOf(pressed->GetObject(), centre));
  EXPECT_FLOAT_EQ(point->x, centre.x);
  EXPECT_FLOAT_EQ(point->y, centre.y);

  // The store in its place: its small tutorial's OK first, then the race tab leads back.
  menu->SetSubScreenActive(ScreenType::ScreenStore);
  // Switching the sub-screen disables the tab shown before, so its start can no longer be the
  // default.
  EXPECT_FALSE(raceSelect->IsEnabled());
  ASSERT_NE(manager->GetScreen<screens::ScreenStore>(ScreenType::ScreenStore), nullptr);
  EXPECT_TRUE(manager->GetScreen<screens::ScreenStore>(ScreenType::ScreenStore)->IsEnabled());
  pressed = screens::DefaultButton::Current();
  ASSERT_NE(pressed, nullptr);
  EXPECT_EQ(screens::InterfacePathOf(pressed->GetObject()),
            "ScreenStore/Tutorial/StorePanel/Tip/OkButton");
  // The press must do two things: record the tutorial as seen, and get it out of the way so that
  // the default moves on.
  pressed->Press();
  const Transform* panel = manager->GetScreen<screens::ScreenStore>(ScreenType::ScreenStore)
                               ->GetTransform()
                               .Find("Tutorial/StorePanel");
  ASSERT_NE(panel, nullptr);
  // The key is made from the panel object. The fallback is 0, so reading 1 proves that the press
  // wrote the value.
  EXPECT_EQ(core::PrefsValueHandler::GetInt(screens::MiniFTUE::GetPrefsKey(panel->GetObject()), 0),
            1)
      << "the tutorial is seen once";
  pressed = screens::DefaultButton::Current();
  ASSERT_NE(pressed, nullptr);
  EXPECT_EQ(screens::InterfacePathOf(pressed->GetObject()), "ScreenMainMenu/TabBar/RaceTab");
}

// The win's pay belongs to opening the screen and the advert's to watching it. The total goes from
// 0 to 30 when the screen is enabled and to 45 after the advert.
TEST_F(RaceFlowScreensTest, AWinPaysThirtyCoinsOnceAndItsAdvertFifteenMoreThenContinues) {
  auto* result = Load<ScreenPreEndOfRound>(ScreenType::ScreenPreEndOfRound);
  ASSERT_NE(result, nullptr);
  int continues = 0, restarts = 0;
  // Both exits are counted, so the test can tell that the advert after a win continues and does
  // not restart.
  result->Continue_OnPress.Subscribe([&] { ++continues; });
  result->Restart_OnPress.Subscribe([&] { ++restarts; });
  // The result is set before the screen is enabled, because enabling pays according to it.
  result->SetHasWon(true);
  EXPECT_EQ(result->CurrentState(), Usage::Win);
  EXPECT_EQ(Coins(), 0) << "paid when the screen opens, not before";
  result->Enable();
  EXPECT_EQ(Coins(), 30);
  // Enabling an open screen must change nothing; a second payment would show as 60.
  result->Enable();  // already enabled
  EXPECT_EQ(Coins(), 30) << "paid once";
  EXPECT_EQ(TextAt(*result, "Panel/Header"), "Race 1 complete!");
  EXPECT_TRUE(Shown(*result, "Panel/Body/Win"));
  EXPECT_FALSE(Shown(*result, "Panel/Body/Lose"));
  EXPECT_TRUE(Shown(*result, "ContinueButton"));
  EXPECT_EQ(result->AdCoins(), 15);

  result->ButtonEvent_WatchAdForCoin();
  EXPECT_EQ(Coins(), 45);
  EXPECT_EQ(ads->RewardedAdsShown(), 1);
  EXPECT_EQ(ads->LastPlacement(), "Level_Complete");
  EXPECT_EQ(continues, 1) << "the advert's coins, then on to the next race";
  EXPECT_EQ(restarts, 0);
  EXPECT_EQ(result->CurrentState(), Usage::Idle);
}

// The loss screen is taken through a failed advert, the full countdown and then an advert that
// plays. The failed one must leave the screen where it was, with the countdown still running.
TEST_F(RaceFlowScreensTest, ALossCountsDownFiveSecondsAndAFailedAdvertPaysNothing) {
  auto* result = Load<ScreenPreEndOfRound>(ScreenType::ScreenPreEndOfRound);
  ASSERT_NE(result, nullptr);
  int restarts = 0;
  result->Restart_OnPress.Subscribe([&] { ++restarts; });
  result->SetHasWon(false);
  result->Enable();
  EXPECT_EQ(result->CurrentState(), Usage::LostWithOutRecommendedBean)
      << "no bean is recommended: the countdown";
  EXPECT_EQ(Coins(), 0) << "a loss pays nothing";
  EXPECT_EQ(TextAt(*result, "Panel/Header"), "So close!");
  EXPECT_TRUE(Shown(*result, "Panel/Body/Lose/NoRecommendation"));
  EXPECT_FALSE(Shown(*result, "Panel/Body/Lose/Recommendation"));
  EXPECT_TRUE(Shown(*result, "ContinueButton")) << "the player's own race: continue is there";
  // The advert offers 30 after this loss against 15 after a win; a longer run of losses raises it
  // further.
  EXPECT_EQ(result->AdCoins(), 30);

  // No video to show: neither coins nor a restart.
  ads->rewardedAdsAvailable = false;
  // Both advert buttons are pressed while no video is available, since each has its own reward to
  // withhold.
  result->ButtonEvent_WatchAdForCoin();
  result->ButtonEvent_WatchAdForRestart();
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(restarts, 0);
  EXPECT_EQ(result->CurrentState(), Usage::LostWithOutRecommendedBean);

  const auto* ring = result->GetTransform()
                         .Find("Panel/Body/Lose/NoRecommendation/Countdown/Ring")
                         ->GetObject()
                         .GetComponent<UiImage>();
  Frames(150);  // 2.5 s
  EXPECT_EQ(result->CurrentState(), Usage::LostWithOutRecommendedBean);
  // Half of the five seconds has passed, so the ring should be half full. The tolerance of 0.02 is
  // a tenth of a second, about six frames.
  EXPECT_NEAR(ring->FillAmount(), 0.5f, 0.02f) << "the ring fills as the time runs out";
  // This makes 310 frames, about 5.17 s, just past the end of the countdown.
  Frames(160);
  EXPECT_EQ(result->CurrentState(), Usage::Idle) << "five seconds, then the player chooses";
  EXPECT_TRUE(Shown(*result, "ContinueButton"));

  // An advert that plays restarts the race.
  ads->rewardedAdsAvailable = true;
  // The countdown is over and the state is idle, yet the restart advert must still work from
  // there.
  result->ButtonEvent_WatchAdForRestart();
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(ads->LastPlacement(), "Level_Continue");
}

// The sum is a static function of the base amount and the losses in a row, so it needs no scene
// and no fixture.
TEST(PreEndOfRoundAdCoins, DoubleAfterMoreThanThreeLossesInARow) {
  // Three losses still give 30 and four give 60, which fixes the boundary. Nine also give 60: the
  // amount doubles once and does not keep growing.
  const std::pair<int, int> cases[] = {{0, 30}, {1, 30}, {3, 30}, {4, 60}, {9, 60}};
  for (const auto& [losses, coins] : cases)
    EXPECT_EQ(ScreenPreEndOfRound::AdCoinsAfterLoss(30, losses), coins) << losses;
}

// The pop-up is opened with a reward, a callback and a flag. The flag decides whether the claim
// itself pays; the callback runs on the claim either way.
TEST_F(RaceFlowScreensTest, TheRewardsPopUpGrantsOnClaimOnlyWhenAskedAndOnce) {
  // The pop-up is made straight from its template, without the screen manager loading it.
  Object* made = Instantiate(TemplateRef{"screens/ScreenRewards"});
  ASSERT_NE(made, nullptr);
  auto* rewards = made->GetComponent<screens::ScreenRewards>();
  ASSERT_NE(rewards, nullptr);
  // The pop-up takes the reward by address, so both rewards are locals that live as long as the
  // test.
  const progression::RewardsData coins =
      progression::RewardsData::Currency(GameCurrencyTypes::Hard, 50);
  const progression::RewardsData other =
      progression::RewardsData::Currency(GameCurrencyTypes::Hard, 7);
  int claims = 0;
  rewards->Enable(
      &coins, [&] { ++claims; }, true);
  EXPECT_TRUE(rewards->IsEnabled());
  EXPECT_EQ(TextAt(*rewards, "Panel/Reward/Amount"), "50");
  // The second call uses a different amount and a callback that adds 100, so any trace of it would
  // show in the balance or in the claim count.
  rewards->Enable(
      &other, [&] { claims += 100; }, true);  // ignored while open
  EXPECT_EQ(Coins(), 0) << "nothing before the claim";
  rewards->ButtonEvent_Claim();
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(claims, 1);
  EXPECT_FALSE(rewards->IsEnabled());
  // A second claim after closing must neither pay again nor repeat the callback.
  rewards->ButtonEvent_Claim();  // closed: nothing held
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(claims, 1);

  // With the flag false the callback still runs, taking the count to 2, but the balance stays at
  // 50.
  rewards->Enable(
      &coins, [&] { ++claims; }, false);  // shown only: granted elsewhere
  rewards->ButtonEvent_Claim();
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(claims, 2);
}

// The race index counts from zero, so index 2 is the third race and the first at which an
// interstitial may show.
TEST_F(RaceFlowScreensTest, InterstitialsWaitForTheThirdRaceAndAMinuteAfterARewardedVideo) {
  struct Case {
    int raceIndex;
    bool rewardedJustBefore;
    int shown;
  };
  // In this order: the rewarded video of the last case holds back what follows it.
  const Case cases[] = {{0, false, 0}, {1, false, 0}, {2, false, 1}, {7, false, 1}, {2, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raceIndex);
    core::PrefsValueHandler::SetInt(core::GameConsts::Prefs::RaceIndex, c.raceIndex);
    if (c.rewardedJustBefore) ads->ShowRewardedAd("Level_Complete", {});
    // The counter runs on through all the cases, so each is judged by the difference it makes.
    const int before = ads->InterstitialsShown();
    ads->CheckForInterstitial();
    EXPECT_EQ(ads->InterstitialsShown() - before, c.shown);
  }
}

}  // namespace
}  // namespace raceflowscreenstest
