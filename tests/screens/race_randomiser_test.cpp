// The race randomiser from its shipped template: a play paid with a randomiser play or an
// advert, the pick among the reached races, three dials starting one after another and
// stopping on the race number's digits, the linger and the load; the edge cases (one race
// reached, none, no plays left, a failed advert, presses during a spin, closing); the count
// and the time to the midnight refill; the race tab's button from race index 12.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/countdown_manager.h"
#include "core/prefs_value_handler.h"
#include "core/utc_text.h"
#include "localisation/loc_test_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/template_ref.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"
#include "progression/currency_manager.h"
#include "screens/default_button.h"
#include "screens/interface_taps.h"
#include "screens/screen_race_randomiser.h"
#include "screens/screen_race_select.h"
#include "services/ad_manager.h"
#include "support/shipped_content.h"
#include "ui/event_system.h"
#include "ui/screen_manager.h"

namespace racerandomisertest {
namespace {
using namespace platform;
using core::CountdownIds;
using progression::CurrencyManager;
using progression::GameCurrencyTypes;
using screens::ScreenRaceRandomiser;
using ui::ScreenType;
using Randomisation = ScreenRaceRandomiser::RandomisationState;
using Animation = ScreenRaceRandomiser::AnimationState;

// A path starts with the screen's name and goes down through the child objects, the same form
// InterfacePathOf returns.
constexpr const char* kPlay = "ScreenRaceRandomiser/Card/PlayButton";
constexpr const char* kAdvert = "ScreenRaceRandomiser/Card/WatchAdButton";
constexpr const char* kClose = "ScreenRaceRandomiser/Card/CloseButton";

class RaceRandomiserTest : public loctest::LocManagerTest {
 protected:
  RaceRandomiserTest() {
    // Input is shared by the whole process, so whatever an earlier test left in it is cleared
    // first.
    Input::Reset();
    // The clock stands at 15:00 UTC, which puts the midnight refill nine hours away.
    Time::SetUtcNow(*core::ParseUtc("2024-05-01T15:00:00Z"));
    for (const char* file :
         {"templates/managers/ScreenManager.json", "templates/screens/ScreenTextPopup.json",
          "templates/screens/ScreenConfirmation.json", "templates/screens/ScreenRewards.json",
          "templates/screens/ScreenLoading.json", "templates/screens/ScreenMainMenu.json",
          "templates/screens/ScreenRaceSelect.json", "templates/screens/ScreenBeanSelect.json",
          "templates/screens/ScreenRaceRandomiser.json", "templates/ui/DialCell.json",
          "templates/screens/ScreenGoals.json", "templates/screens/ScreenStore.json",
          "templates/ui/GoalEntry.json", "data/rewards/FreeGemsPack.json",
          "data/rewards/FreeCoinPack.json", "data/rewards/GemBundlePack.json",
          "data/ui/ui_atlas.json", "data/ui/currency_icons.json", "data/ui/bean_icons.json"})
      content.Write(file, testsupport::ReadShipped(file));
    WriteTable(testsupport::ReadShipped("CSVs/Loc_Strings.txt"));
    StartManager();
    // The countdown manager and its refill timer are set up before the currency manager is
    // created, and the timer is registered here by hand.
    countdowns = Object::Create("Countdowns")->AddComponent<core::CountdownManager>();
    countdowns->selfManagedTimers = {
        {CountdownIds::RandomLevelEnergy, 1440.0f, false, false, false, true}};
    Object::Create("Currency")->AddComponent<CurrencyManager>();
    ads = Object::Create("Ads")->AddComponent<services::AdManager>();
    Object* made = Instantiate(TemplateRef{"managers/ScreenManager"});
    manager = made ? made->GetComponent<ui::ScreenManager>() : nullptr;
    // The tests' scripts name elements by path instead of by screen position, so this has to come
    // before the first tap.
    screens::UseInterfaceTaps();
    Frames(1);
  }

  // The menu on the race tab at `raceIndex`, with the randomiser loaded beside it.
  void OpenMenu(int raceIndex) {
    // The race index is stored before the screens load and open, so they find it in place when
    // they first read it.
    core::PrefsValueHandler::SetInt("RaceId", raceIndex);
    manager->LoadScreen(ScreenType::ScreenMainMenu, TemplateRef{"screens/ScreenMainMenu"});
    manager->LoadScreen(ScreenType::ScreenRaceRandomiser,
                        TemplateRef{"screens/ScreenRaceRandomiser"});
    randomiser = manager->GetScreen<ScreenRaceRandomiser>(ScreenType::ScreenRaceRandomiser);
    // An ASSERT leaves only the function it stands in, and that function must return void. A
    // failure here ends the helper, not the calling test.
    ASSERT_NE(randomiser, nullptr);
    manager->EnableScreen(ScreenType::ScreenMainMenu, true);
    auto* menu = manager->GetScreen<ui::MainMenuScreenBase>(ScreenType::ScreenMainMenu);
    ASSERT_NE(menu, nullptr) << "the main menu did not load";
    menu->SetSubScreenActive(ScreenType::ScreenRaceSelect);
    raceSelect = manager->GetScreen<screens::ScreenRaceSelect>(ScreenType::ScreenRaceSelect);
    ASSERT_NE(raceSelect, nullptr);
    Frames(2);
  }
  // The randomiser opened from the race tab at `raceIndex`.
  void Open(int raceIndex) {
    OpenMenu(raceIndex);
    // The race tab's own button method opens the randomiser, so the tab's conditions for opening
    // it apply here too.
    raceSelect->ButtonEvent_RandomiseRace();
    Frames(2);
    ASSERT_TRUE(randomiser->IsEnabled());
  }
  // A finger's tap on the element at `path`, as an input script plays it.
  void Tap(const std::string& path) {
    std::string error;
    // The script is one line of time, action and path, for example "1.020000 tap
    // ScreenRaceRandomiser/Card/PlayButton" when the clock stands at 1 s. The time lies a little
    // ahead so that the step is still to come when the script starts.
    auto script =
        InputScript::Parse(std::to_string(Time::TimeSinceStart() + 0.02) + " tap " + path, error);
    ASSERT_TRUE(script) << error;
    Input::PlayScript(*script);
    // Four frames, about 0.067 s, carry the script past the tap's time.
    Frames(4);
    // Parsing checks only the script's form. A path that cannot be tapped comes to light while the
    // script plays, so the error is read afterwards.
    EXPECT_EQ(Input::ScriptError(), "") << path;
  }
  std::string TextAt(const char* path) const {
    const Transform* found = randomiser->GetTransform().Find(path);
    const auto* text = found ? found->GetObject().GetComponent<UiText>() : nullptr;
    return text ? text->Text() : "(no text at " + std::string(path) + ")";
  }
  bool Shown(const char* path) const {
    const Transform* found = randomiser->GetTransform().Find(path);
    return found && found->GetObject().ActiveInHierarchy();
  }
  // The digit standing in the middle of dial `i` (left to right).
  std::string DialDigit(size_t i) const {
    for (const auto& cell : randomiser->scrollViews[i]->Cells()) {
      const auto* dial = dynamic_cast<const ui::ScrollDialCell*>(cell.Get());
      if (!dial || !dial->GetObject().ActiveSelf()) continue;
      // The cell in the middle is the one anchored at half the dial's height. The small tolerance
      // allows for rounding in the scroll position.
      if (std::fabs(dial->GetObject().GetComponent<RectTransform>()->AnchorMin().y - 0.5f) < 1e-3f)
        return dial->message->Text();
    }
    // No cell in the middle gives an empty text, which matches no digit.
    return "";
  }
  static int Plays() { return CurrencyManager::GetCurrentRandomLevelEnergy(); }
  // A seed whose first pick among `reached` races is `index`.
  static unsigned SeedPicking(int index, int reached) {
    // Seeds are tried in turn until one's first draw is the wanted index; the range leaves out its
    // upper end, so 12 reached races give 0 to 11. This holds only while the randomiser's pick is
    // the first draw after seeding. The search starts at 1, which leaves 0 free to mean that none
    // was found.
    for (unsigned seed = 1; seed < 10000; ++seed) {
      RandomGenerator generator(seed);
      if (generator.Range(0, reached) == index) return seed;
    }
    return 0;
  }

  core::CountdownManager* countdowns = nullptr;
  services::AdManager* ads = nullptr;
  ui::ScreenManager* manager = nullptr;
  ScreenRaceRandomiser* randomiser = nullptr;
  screens::ScreenRaceSelect* raceSelect = nullptr;
};

// One spin is followed from the tap to the race load, with the frame counts placed just before and
// just after each change of phase.
TEST_F(RaceRandomiserTest, ASpinPaysAPlayAndItsDialsStartInTurnAndStopOnTheRaceNumber) {
  Open(12);
  EXPECT_EQ(TextAt("Card/Counter/Count"), "3/3");
  EXPECT_EQ(TextAt("Card/Counter/Timer"), "") << "full: no refill to wait for";
  EXPECT_TRUE(Shown("Card/PlayButton"));
  EXPECT_FALSE(Shown("Card/WatchAdButton"));
  // Race index 11 (race 12) shows as 0, 1, 2 on the dials.
  const unsigned seed = SeedPicking(11, 12);
  ASSERT_NE(seed, 0u);
  // The seed is set right before the tap, so that no other draw comes between it and the pick.
  Random::InitState(seed);
  std::vector<size_t> stops;
  for (size_t i = 0; i < 3; ++i)
    randomiser->scrollViews[i]->Controller()->OnItemSelected.Subscribe(
        [&stops, i](int) { stops.push_back(i); });

  Tap(kPlay);
  EXPECT_TRUE(randomiser->IsSpinning());
  EXPECT_EQ(randomiser->SelectedRaceIndex(), 11);
  // Index 11 is race 12: 12 % 10 = 2, 12 / 10 % 10 = 1, and no hundreds. The results run from the
  // ones up while the dials stand from the hundreds down, so the two orders are opposite.
  EXPECT_EQ(randomiser->Results(), (std::array<int, 3>{2, 1, 0})) << "ones, tens, hundreds";
  EXPECT_EQ(Plays(), 2);
  EXPECT_EQ(TextAt("Card/Counter/Count"), "2/3");
  EXPECT_TRUE(countdowns->IsActive(CountdownIds::RandomLevelEnergy)) << "the refill is on its way";
  EXPECT_EQ(TextAt("Card/Counter/Timer"), "09:00:00") << "until midnight UTC";
  EXPECT_EQ(randomiser->CurrentState(), Randomisation::Animation);
  EXPECT_EQ(randomiser->RaceNames().size(), 12u);
  EXPECT_EQ(screens::DefaultButton::Current(), nullptr)
      << "while the dials turn Enter presses nothing, not the race tab's start beneath";

  // With the tap's own four frames this comes to about 1.73 s, still inside the wait.
  Frames(100);  // the first two seconds: the dials wait
  EXPECT_EQ(randomiser->CurrentAnimationState(), Animation::Idle);
  for (const auto& dial : randomiser->scrollViews)
    EXPECT_FALSE(dial->Controller()->IsAutoScrolling());
  // Now about 2.23 s have passed: the left dial has started, and the middle one, half a second
  // behind it, has not.
  Frames(30);
  EXPECT_EQ(randomiser->CurrentAnimationState(), Animation::Accelerate);
  EXPECT_GT(randomiser->scrollViews[1]->Controller()->DelayTimer(), 0.0f)
      << "the middle dial starts half a second after the left one";
  EXPECT_GT(randomiser->scrollViews[2]->Controller()->DelayTimer(),
            randomiser->scrollViews[1]->Controller()->DelayTimer());
  // The dials' running time is not fixed here, so the loop waits for the phase to end. The limit
  // of 600 frames makes a dial that never stops fail the test instead of hanging it.
  for (int i = 0; i < 600 && randomiser->CurrentAnimationState() == Animation::Accelerate; ++i)
    Frames(1);
  EXPECT_EQ(randomiser->CurrentAnimationState(), Animation::LingerOnSelection);
  EXPECT_EQ(stops, (std::vector<size_t>{0, 1, 2})) << "each dial stops once, left to right";
  EXPECT_EQ(DialDigit(0), "0");
  EXPECT_EQ(DialDigit(1), "1");
  EXPECT_EQ(DialDigit(2), "2");
  // 170 frames are about 2.83 s, just short of the three seconds; the next 20 bring it to about
  // 3.17 s.
  Frames(170);  // lingers three seconds on the result
  EXPECT_EQ(randomiser->CurrentState(), Randomisation::Animation);
  Frames(20);
  EXPECT_EQ(randomiser->CurrentState(), Randomisation::GoToRace);
  EXPECT_FALSE(raceSelect->IsEnabled()) << "the race tab does not stay up over the race";
}

// Sixty fixed seeds make the picks the same on every run. Each pick must be in range and match its
// digits, and together they must cover every reached race.
TEST_F(RaceRandomiserTest, EveryPickIsAReachedRaceAndTheDialsShowItsNumber) {
  core::PrefsValueHandler::SetInt("RaceId", 12);
  Open(12);
  std::vector<bool> picked(12, false);
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    Random::InitState(seed);
    // The plays are topped up in each pass, since three would not last for sixty spins.
    CurrencyManager::SetCurrency(GameCurrencyTypes::RandomLevelEnergy, 3, false);
    // Closing ends the spin of the pass before; without it the next play would be refused as
    // already being selected.
    randomiser->ButtonEvent_Close();
    raceSelect->ButtonEvent_RandomiseRace();
    randomiser->ButtonEvent_PlayRandomLevel();
    const int index = randomiser->SelectedRaceIndex();
    // The range is asserted before the index is used on the vector, so a bad pick ends the test
    // instead of writing outside it.
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 12) << "the race in progress (index 12) is never picked";
    picked[static_cast<size_t>(index)] = true;
    const int number = index + 1;
    // Index 9, for example, is race 10 and gives 0, 1, 0. The hundreds stay 0 because no number
    // here passes 12.
    EXPECT_EQ(randomiser->Results(), (std::array<int, 3>{number % 10, number / 10 % 10, 0}));
  }
  // This also shows that both ends of the range, index 0 and index 11, can be picked.
  for (size_t i = 0; i < picked.size(); ++i) EXPECT_TRUE(picked[i]) << "race index " << i;
}

// With nothing to choose between, the dials are skipped and the state goes straight to loading.
// One race reached is ordinary; none reached also logs an error but still falls back to the first
// race.
TEST_F(RaceRandomiserTest, WithOneRaceOrNoneReachedTheFirstRaceLoadsAtOnce) {
  struct Case {
    int raceIndex;
    bool error;
  };
  for (const Case c : {Case{1, false}, Case{0, true}}) {
    SCOPED_TRACE(c.raceIndex);
    core::PrefsValueHandler::SetInt("RaceId", c.raceIndex);
    // The screens are loaded in the first pass only; the second changes the stored index and opens
    // the same randomiser again.
    if (!randomiser) Open(c.raceIndex);
    randomiser->ButtonEvent_Close();
    raceSelect->ButtonEvent_RandomiseRace();
    // The capture starts after the screen has opened, so it holds only what the play logs.
    LogCapture log;
    randomiser->ButtonEvent_PlayRandomLevel();
    EXPECT_EQ(randomiser->CurrentState(), Randomisation::GoToRace) << "no dial animation";
    EXPECT_EQ(randomiser->SelectedRaceIndex(), 0);
    // The highest race that can be picked is the index less one: 1 gives 0, while 0 gives the -1
    // in the message. Comparing with the flag also checks that the first case does not log it.
    EXPECT_EQ(log.Contains(LogLevel::Error,
                           "Critical Error: Cannot randomise races because maxRaceId is -1"),
              c.error);
  }
}

// Three ways to play with nothing left: a direct play is refused, an advert that fails opens a
// pop-up, and an advert that plays starts the spin.
TEST_F(RaceRandomiserTest, WithoutPlaysAnAdvertPaysForTheSpinAndAFailedOneSaysSo) {
  CurrencyManager::SetCurrency(GameCurrencyTypes::RandomLevelEnergy, 0, false);
  Open(12);
  EXPECT_EQ(TextAt("Card/Counter/Count"), "0/3");
  EXPECT_FALSE(Shown("Card/PlayButton"));
  EXPECT_TRUE(Shown("Card/WatchAdButton"));
  {
    LogCapture log;
    // The play button is hidden now and cannot be tapped, so its method is called directly to
    // reach the refusal inside it.
    randomiser->ButtonEvent_PlayRandomLevel();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Not enough random level energy"));
    EXPECT_FALSE(randomiser->IsSpinning());
    EXPECT_EQ(Plays(), 0);
  }

  ads->rewardedAdsAvailable = false;
  Tap(kAdvert);
  auto* popup = manager->ScreenTextPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsEnabled()) << "the advert-failure pop-up";
  EXPECT_FALSE(randomiser->IsSpinning());
  EXPECT_EQ(randomiser->CurrentState(), Randomisation::Idle);
  // The pop-up is dismissed first, so that the next tap meets the advert button and not the pop-up
  // over it.
  manager->DismissTextPopupScreen();
  Frames(2);

  ads->rewardedAdsAvailable = true;
  Tap(kAdvert);
  EXPECT_EQ(ads->LastPlacement(), "Random_Level");
  EXPECT_TRUE(randomiser->IsSpinning());
  EXPECT_EQ(randomiser->CurrentState(), Randomisation::Animation);
  EXPECT_EQ(Plays(), 0) << "an advert spends no play";
}

// A spin in progress refuses a second play and a second advert, and closing must leave nothing of
// it behind, neither movement nor a load still to come.
TEST_F(RaceRandomiserTest, DuringASpinPlayAndAdvertDoNothingAndCloseStopsItAndGoesBack) {
  Open(12);
  Tap(kPlay);
  ASSERT_TRUE(randomiser->IsSpinning());
  // 150 frames are 2.5 s, past the two seconds for which the dials wait.
  Frames(150);  // the dials are turning
  {
    LogCapture log;
    randomiser->ButtonEvent_PlayRandomLevel();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Random level is already being selected"));
  }
  const int adverts = ads->RewardedAdsShown();
  randomiser->ButtonEvent_WatchAd();
  EXPECT_EQ(ads->RewardedAdsShown(), adverts);
  EXPECT_EQ(Plays(), 2) << "one play paid, no more";

  Tap(kClose);
  EXPECT_FALSE(randomiser->IsSpinning());
  EXPECT_FALSE(randomiser->IsEnabled());
  EXPECT_EQ(randomiser->CurrentState(), Randomisation::Idle);
  EXPECT_TRUE(raceSelect->IsEnabled()) << "back on the race tab";
  // Closing also puts the dials back to position 0, so the next spin starts from the same place as
  // the first.
  for (const auto& dial : randomiser->scrollViews) {
    EXPECT_FALSE(dial->Controller()->IsAutoScrolling());
    EXPECT_EQ(dial->CurrentPosition(), 0.0f);
  }
  // Ten seconds go by so that a timer still running from the closed spin would have the chance to
  // load its race.
  Frames(600);
  EXPECT_EQ(randomiser->CurrentState(), Randomisation::Idle) << "no race loads after closing";

  // Opened again, the spin starts afresh with the full wait.
  raceSelect->ButtonEvent_RandomiseRace();
  Frames(2);
  Tap(kPlay);
  EXPECT_EQ(Plays(), 1);
  // The count is short of two seconds from the new tap. Had the closed spin's time been carried
  // over, the dials would be turning already.
  Frames(100);
  EXPECT_EQ(randomiser->CurrentAnimationState(), Animation::Idle);
}

// The refill is watched from the open screen: the count, the timer and the choice of button must
// all follow it without the screen being opened again.
TEST_F(RaceRandomiserTest, TheMidnightRefillWhileTheScreenIsOpenFillsThePlaysAndShowsPlay) {
  CurrencyManager::SetCurrency(GameCurrencyTypes::RandomLevelEnergy, 1, false);
  Open(12);
  Tap(kPlay);
  randomiser->ButtonEvent_Close();
  // Plays and countdown are now set outright, which gives the rest of the test a known start: none
  // left and the refill on its way.
  CurrencyManager::SetCurrency(GameCurrencyTypes::RandomLevelEnergy, 0, false);
  countdowns->StartCountdown(CountdownIds::RandomLevelEnergy, true);
  raceSelect->ButtonEvent_RandomiseRace();
  Frames(2);
  EXPECT_EQ(TextAt("Card/Counter/Count"), "0/3");
  EXPECT_TRUE(Shown("Card/WatchAdButton"));
  Time::SetUtcNow(*core::ParseUtc("2024-05-01T23:59:58Z"));
  Frames(1);
  EXPECT_EQ(TextAt("Card/Counter/Timer"), "00:00:02");
  // The clock jumps just past midnight, and a few frames let the countdown, the currency and the
  // screen react in turn.
  Time::SetUtcNow(*core::ParseUtc("2024-05-02T00:00:01Z"));
  Frames(3);
  // The refill takes the plays from 0 up to the full three; it does not add a single one.
  EXPECT_EQ(Plays(), 3);
  EXPECT_EQ(TextAt("Card/Counter/Count"), "3/3");
  EXPECT_EQ(TextAt("Card/Counter/Timer"), "");
  EXPECT_TRUE(Shown("Card/PlayButton"));
  EXPECT_FALSE(Shown("Card/WatchAdButton"));
}

// Index 11 is one short of the limit and index 12 is on it, so the two halves fix the boundary.
TEST_F(RaceRandomiserTest, TheRaceTabOffersTheRandomiserFromRaceIndexTwelve) {
  OpenMenu(11);
  const Transform* button = raceSelect->GetTransform().Find("RandomiserButton");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->GetObject().ActiveInHierarchy());
  // The tab is closed and opened again around the change, so that it opens with the new index
  // stored.
  raceSelect->Disable();
  core::PrefsValueHandler::SetInt("RaceId", 12);
  raceSelect->Enable();
  EXPECT_TRUE(button->GetObject().ActiveInHierarchy());
  Tap("ScreenRaceSelect/RandomiserButton");
  EXPECT_TRUE(randomiser->IsEnabled());
  EXPECT_TRUE(raceSelect->IsEnabled()) << "the race tab stays enabled beneath";

  // Without the main menu the randomiser does not open.
  randomiser->ButtonEvent_Close();
  // The screen manager and both other screens stay in use, so the missing menu is the only thing
  // that can stop the randomiser.
  manager->UnloadScreen(ScreenType::ScreenMainMenu);
  LogCapture log;
  raceSelect->ButtonEvent_RandomiseRace();
  EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "ScreenMainMenu cannot be found"));
  EXPECT_FALSE(randomiser->IsEnabled());
}

}  // namespace
}  // namespace racerandomisertest
