// The level's race flow: its state table driven by the screens' button events, the
// screens each state enables, pause and the time scale, and the outcome rules of a round
// (loss, reward, rating prompt, trial bean, powers used).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "course/interactable_collectible_on_path_base.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/ui/selectable.h"
#include "progression/rewards_data.h"
#include "race/level_gameplay.h"
#include "race/race_flow_screens.h"
#include "race/scene_manager.h"
#include "screens/header_buttons.h"
#include "services/rate_me.h"
#include "support/game_fixture.h"
#include "ui/popup_screens.h"
#include "ui/screen_manager.h"
#include "ui/screen_start_of_round.h"

namespace levelflowtest {
namespace {
using namespace platform;
using race::LevelGameplay;
using Usage = LevelGameplay::UsageState;
using ui::ScreenType;

// One stand-in for every screen of the flow: it records what the level asks of it.
class FlowScreen : public ui::ScreenBase,
                   public race::ITitleScreen,
                   public race::ISettingsScreen,
                   public race::ICreditsScreen,
                   public race::IRaceSelectScreen,
                   public race::IPreStartOfRoundScreen,
                   public race::IHUDScreen,
                   public race::IPauseScreen,
                   public race::IPreEndOfRoundScreen,
                   public race::IEndOfRoundScreen {
 public:
  // The powers this screen claims to offer. The level reads them when it counts which offered
  // powers went unused, so a test fills them in on the pre-start screen.
  std::vector<powers::SuperPowerType> offered;
  std::vector<std::string> calls;
  std::vector<powers::SuperPowerType> GetSuperPowerElementTypes() const override { return offered; }
  void DisableAllSuperPowers() override { calls.push_back("DisableAllSuperPowers"); }
  void ResetAllSuperPowers() override { calls.push_back("ResetAllSuperPowers"); }
  // Records that the map was given its racers but not which ones, since no test here looks at
  // them.
  void SetMapRacers(const std::vector<Ref<racers::PathFollower>>&) override {
    calls.push_back("SetMapRacers");
  }
  void ClearMapRacers() override { calls.push_back("ClearMapRacers"); }
  void SetHasWon(bool hasWon) override { calls.push_back(hasWon ? "won" : "lost"); }
};

// Notes each tab the level asks for instead of switching anything, so a test can check both the
// tab and the number of requests.
class FlowMainMenu : public ui::MainMenuScreenBase {
 public:
  std::vector<ScreenType> tabs;
  void SetSubScreenActive(ScreenType screenType) override { tabs.push_back(screenType); }
};

// Grants nothing and ignores the flag that asks for it, because these tests are about when the
// flow moves on and not about what is paid.
class FakeRewards : public ui::RewardsScreenFor<progression::RewardsData> {
 public:
  // The pop-up counts as open while a callback is waiting. A reward opened with an empty callback
  // would look closed.
  bool IsEnabled() const override { return static_cast<bool>(claim); }
  void Enable(const progression::RewardsData* rewardData, std::function<void()> claimCallback,
              bool) override {
    // Entries are added and never removed, so the size is the number of times the pop-up was
    // opened.
    shown.push_back(rewardData);
    claim = std::move(claimCallback);
  }
  void Claim() {
    // The callback is taken out before it runs, so the pop-up is already closed when the level
    // goes on to its next step, such as the rating prompt. The explicit null is needed because a
    // moved-from std::function has no defined content.
    auto done = std::move(claim);
    claim = nullptr;
    if (done) done();
  }
  std::vector<const progression::RewardsData*> shown;
  std::function<void()> claim;
};

// Keeps the header of each question asked, so a test can count the prompts and tell which one was
// shown.
class FakeConfirmation : public ui::ConfirmationScreenBase {
 public:
  bool IsEnabled() const override { return static_cast<bool>(answer); }
  void Enable(std::function<void(bool)> optionChosen, localisation::LocIDs header,
              const std::string&, localisation::LocIDs, const std::string&, const ui::SpriteRef*,
              bool, std::optional<Color>, std::optional<Color>) override {
    headers.push_back(header);
    answer = std::move(optionChosen);
  }
  void Answer(bool yes) {
    // Closed first and answered second, as in the rewards pop-up, so the callback may open another
    // question without having it wiped afterwards.
    auto chosen = std::move(answer);
    answer = nullptr;
    if (chosen) chosen(yes);
  }
  std::vector<localisation::LocIDs> headers;
  std::function<void(bool)> answer;
};

// A hand-placed row of gems that records what the level asks of it.
class FakeRow : public course::InteractableCollectibleOnPathBase {
 public:
  int gems = 0;
  // Borrowed from the test and shared by its rows, so that one list shows the order across rows.
  // Null means nothing is recorded.
  std::vector<std::string>* log = nullptr;
  void ClearAndRefresh(const paths::PathHandler*) override { Note("refresh"); }
  // `existing` is the number of gems in the rows before this one, which is where this row's ids
  // begin.
  void ReassignCollectableIDs(const paths::PathHandler*, int existing) override {
    Note("renumber from " + std::to_string(existing));
  }
  int CollectibleCount(const paths::PathHandler*) const override { return gems; }
  void ClearAlreadyCollectedCollectibles(const paths::PathHandler*) override { Note("keep"); }

 protected:
  // Empty because the row makes no gems of its own. The test sets the count directly.
  void Initialise() override {}

 private:
  void Note(const std::string& what) {
    // The object's name comes first, which turns a call on "Row B" into an entry such as "Row B
    // refresh".
    if (log) log->push_back(GetObject().Name() + " " + what);
  }
};

constexpr ScreenType kFlowScreens[] = {
    ScreenType::ScreenTitle,      ScreenType::ScreenSettings,        ScreenType::ScreenCredits,
    ScreenType::ScreenRaceSelect, ScreenType::ScreenPreStartOfRound, ScreenType::ScreenHUD,
    ScreenType::ScreenPause,      ScreenType::ScreenPreEndOfRound,   ScreenType::ScreenEndOfRound};

// The members are public, and Frames is raised to public, because the table rows below are lambdas
// that work on the fixture from outside it.
class LevelFlowTest : public testsupport::GameTest {
 public:
  using GameTest::Frames;
  // Some rows load reward data from files they write themselves, and the cached copies must not
  // reach later tests.
  ~LevelFlowTest() override { DataRef<progression::RewardsData>::ClearCache(); }

  // A screen manager holding a stand-in for every screen of the flow, then the level.
  LevelGameplay* MakeLevel(bool withScreens = true) {
    // Without screens the manager and pop-up pointers stay null, so Press, Screen and the pop-ups
    // cannot be used in such a test.
    if (withScreens) {
      screens = Object::Create("Screens")->AddComponent<ui::ScreenManager>();
      for (ScreenType type : kFlowScreens) {
        auto* screen = Object::Create(std::string(EnumName(type)))->AddComponent<FlowScreen>();
        screens->RegisterScreen(type, screen);
      }
      menu = Object::Create("Main Menu")->AddComponent<FlowMainMenu>();
      screens->RegisterScreen(ScreenType::ScreenMainMenu, menu);
      startOfRound = Object::Create("Start Of Round")->AddComponent<ui::ScreenStartOfRound>();
      screens->RegisterScreen(ScreenType::ScreenStartOfRound, startOfRound);
      rewards = Object::Create("Rewards")->AddComponent<FakeRewards>();
      confirmation = Object::Create("Confirmation")->AddComponent<FakeConfirmation>();
      screens->screenRewards = rewards;
      screens->screenConfirmation = confirmation;
    }
    // The level is made last because it enters the main menu during its own start-up and needs the
    // screens registered by then.
    level = Object::Create("Level")->AddComponent<LevelGameplay>();
    // One second keeps the tests short and makes the countdown 60 frames long.
    level->countdownTime = 1.0f;
    return level;
  }
  // Needs a level made with screens, as it goes through the manager without a null check.
  FlowScreen* Screen(ScreenType type) { return screens->GetScreen<FlowScreen>(type); }
  // Presses a button: the screen raises its event, as its button would.
  template <class I>
  void Press(ScreenType type, Event<> I::*event) {
    // The screen is looked up through the interface that declares the event, and that interface is
    // deduced from the member pointer. The assertion catches a screen registered under a type that
    // lacks it.
    I* screen = screens->GetScreen<I>(type);
    ASSERT_NE(screen, nullptr);
    (screen->*event).Invoke();
  }
  // From a new level through the menu, pre-start and the countdown into the race.
  void ToGameplay() {
    // The steps have to run in this order, since each button is bound only in its own state. The
    // first frame takes the flow from the main menu to the race select tab, and the later one lets
    // the load state pass on to pre-start.
    Frames(1);
    ASSERT_EQ(level->CurrentState(), Usage::RaceSelect);
    Press(ScreenType::ScreenRaceSelect, &race::IRaceSelectScreen::StartRace_OnPress);
    Frames(1);
    ASSERT_EQ(level->CurrentState(), Usage::PreStartOfRound);
    Press(ScreenType::ScreenPreStartOfRound, &race::IPreStartOfRoundScreen::Continue_OnPress);
    // The countdown needs about 60 frames. The limit of 120 turns a flow that is stuck into a
    // failed assertion instead of an endless loop.
    for (int i = 0; i < 120 && level->CurrentState() != Usage::Gameplay; ++i) Frames(1);
    // A failure here leaves this helper only, so callers running a table check HasFatalFailure
    // afterwards.
    ASSERT_EQ(level->CurrentState(), Usage::Gameplay);
  }
  // Names the active screen by comparing pointers. It gives None when there is no manager, no
  // active screen, or an active screen that is not enabled, and the last case is what a state
  // without a screen looks like.
  ScreenType Active() const {
    const ui::ScreenBase* active = screens ? screens->ActiveScreen() : nullptr;
    if (!active || !active->IsEnabled()) return ScreenType::None;
    for (const auto& [type, screen] : std::vector<std::pair<ScreenType, ui::ScreenBase*>>{
             {ScreenType::ScreenMainMenu, menu}, {ScreenType::ScreenStartOfRound, startOfRound}})
      if (active == screen) return type;
    for (ScreenType type : kFlowScreens)
      if (active && active == screens->GetScreen<ui::ScreenBase>(type)) return type;
    return ScreenType::None;
  }

  ui::ScreenManager* screens = nullptr;
  FlowMainMenu* menu = nullptr;
  ui::ScreenStartOfRound* startOfRound = nullptr;
  FakeRewards* rewards = nullptr;
  FakeConfirmation* confirmation = nullptr;
  LevelGameplay* level = nullptr;
};

// Start-up enters the main menu while the reported state is still Idle. The first update then
// makes a real change to RaceSelect, and from there the reported state can be relied on.
TEST_F(LevelFlowTest, TheMachineEntersTheMainMenuAtStartUpAndTheRaceSelectTabOnTheFirstUpdate) {
  LevelGameplay* made = MakeLevel();
  EXPECT_EQ(made->CurrentState(), Usage::Idle) << "the value moves with the first change";
  EXPECT_EQ(Active(), ScreenType::ScreenMainMenu) << "MainMenu was entered during start-up";
  Frames(1);
  EXPECT_EQ(made->CurrentState(), Usage::RaceSelect);
  EXPECT_EQ(menu->tabs, std::vector<ScreenType>{ScreenType::ScreenRaceSelect});
  EXPECT_FALSE(made->IsGameplayActive());
}

// Each row: how to reach a state, the button pressed there, and where the flow goes.
TEST_F(LevelFlowTest, ButtonsLeadFromStateToStateAndOnlyWhileTheirStateIsCurrent) {
  struct Row {
    const char* name;
    // Both steps take the fixture as an argument because the table is built once, while each row
    // gets a new level. They must read `level` when they run and not capture it.
    std::function<void(LevelFlowTest&)> reach;
    std::function<void(LevelFlowTest&)> press;
    Usage expected;
    ScreenType activeScreen;
  };
  // The generic parameters keep the exact member pointer type, which Press needs to find the
  // interface. The values are captured by copy, so the returned function stays valid.
  auto pressOn = [](auto type, auto event) {
    return [type, event](LevelFlowTest& t) { t.Press(type, event); };
  };
  auto change = [](Usage state) {
    return [state](LevelFlowTest& t) {
      // The first frame lets the start-up move to the race select tab happen before the state is
      // forced. Without it that move would still be pending when the row begins.
      t.Frames(1);
      t.level->ChangeState(state);
    };
  };
  // "start race" expects no active screen because the load state has none. "continue from pre-end"
  // expects no change of state, as the button alone does not end that state.
  const Row rows[] = {
      {"title start", change(Usage::Title),
       pressOn(ScreenType::ScreenTitle, &race::ITitleScreen::Start_OnPress), Usage::MainMenu,
       ScreenType::ScreenMainMenu},
      {"settings to credits",
       [](LevelFlowTest& t) {
         t.Frames(1);
         t.level->TransitionFromMainMenuToSettings();
       },
       pressOn(ScreenType::ScreenSettings, &race::ISettingsScreen::Credits_OnPress), Usage::Credits,
       ScreenType::ScreenCredits},
      {"settings closed", change(Usage::Settings),
       pressOn(ScreenType::ScreenSettings, &race::ISettingsScreen::Close_OnPress), Usage::MainMenu,
       ScreenType::ScreenMainMenu},
      {"credits closed", change(Usage::Credits),
       pressOn(ScreenType::ScreenCredits, &race::ICreditsScreen::Close_OnPress), Usage::Settings,
       ScreenType::ScreenSettings},
      {"start race", [](LevelFlowTest& t) { t.Frames(1); },
       pressOn(ScreenType::ScreenRaceSelect, &race::IRaceSelectScreen::StartRace_OnPress),
       Usage::LoadLevel, ScreenType::None},
      {"power chosen", change(Usage::PreStartOfRound),
       pressOn(ScreenType::ScreenPreStartOfRound,
               &race::IPreStartOfRoundScreen::SelectPowerUp_OnPress),
       Usage::StartOfRound, ScreenType::ScreenStartOfRound},
      {"pause", [](LevelFlowTest& t) { t.ToGameplay(); },
       pressOn(ScreenType::ScreenHUD, &race::IHUDScreen::Pause_OnPress), Usage::Pause,
       ScreenType::ScreenPause},
      {"resume",
       [](LevelFlowTest& t) {
         t.ToGameplay();
         t.level->TransitionFromGameplayToPause();
       },
       pressOn(ScreenType::ScreenPause, &race::IPauseScreen::Resume_OnPress), Usage::Gameplay,
       ScreenType::ScreenHUD},
      {"restart from pause",
       [](LevelFlowTest& t) {
         t.ToGameplay();
         t.level->TransitionFromGameplayToPause();
       },
       pressOn(ScreenType::ScreenPause, &race::IPauseScreen::Restart_OnPress),
       Usage::PreStartOfRound, ScreenType::ScreenPreStartOfRound},
      {"quit from pause",
       [](LevelFlowTest& t) {
         t.ToGameplay();
         t.level->TransitionFromGameplayToPause();
       },
       pressOn(ScreenType::ScreenPause, &race::IPauseScreen::Exit_OnPress), Usage::MainMenu,
       ScreenType::ScreenMainMenu},
      {"restart from pre-end",
       [](LevelFlowTest& t) {
         t.ToGameplay();
         t.level->PlayerLostRace();
       },
       pressOn(ScreenType::ScreenPreEndOfRound, &race::IPreEndOfRoundScreen::Restart_OnPress),
       Usage::PreStartOfRound, ScreenType::ScreenPreStartOfRound},
      {"continue from pre-end stays for the screen's load",
       [](LevelFlowTest& t) {
         t.ToGameplay();
         t.level->PlayerLostRace();
       },
       pressOn(ScreenType::ScreenPreEndOfRound, &race::IPreEndOfRoundScreen::Continue_OnPress),
       Usage::PreEndOfRound, ScreenType::ScreenPreEndOfRound},
      {"end of round to the menu", change(Usage::EndOfRound),
       pressOn(ScreenType::ScreenEndOfRound, &race::IEndOfRoundScreen::AdvanceToMenu_OnPress),
       Usage::MainMenu, ScreenType::ScreenMainMenu},
      {"end of round continue", change(Usage::EndOfRound),
       pressOn(ScreenType::ScreenEndOfRound, &race::IEndOfRoundScreen::Continue_OnPress),
       Usage::PreStartOfRound, ScreenType::ScreenPreStartOfRound},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MakeLevel();
    row.reach(*this);
    // An assertion that failed inside ToGameplay has only left the helper, so the test itself has
    // to stop here.
    if (HasFatalFailure()) return;
    // Kept so that rows whose button leaves the state unchanged can skip the second press below.
    const Usage before = level->CurrentState();
    row.press(*this);
    EXPECT_EQ(level->CurrentState(), row.expected);
    EXPECT_EQ(Active(), row.activeScreen);
    // Time stands still in Pause and nowhere else in the table. The rows that leave Pause check
    // that it runs again.
    EXPECT_EQ(Time::TimeScale(), row.expected == Usage::Pause ? 0.0f : 1.0f);
    // Leaving a state unbinds its buttons: pressing the same one again changes nothing
    // (unless the new state binds it too).
    if (row.expected != before && row.expected != Usage::PreEndOfRound &&
        row.expected != Usage::MainMenu && row.expected != Usage::Settings) {
      const Usage after = level->CurrentState();
      // In the "pause" row, for example, the HUD's button is pressed again while the flow is in
      // Pause, and it must not reach the level any more.
      row.press(*this);
      EXPECT_EQ(level->CurrentState(), after) << "the old state's binding is gone";
    }
    // The level goes first, while the screens whose events it is bound to still exist.
    DestroyImmediate(&level->GetObject());
    DestroyImmediate(&screens->GetObject());
    // The "pause" row ends with a time scale of 0, and the next row's frames and countdown would
    // not advance with it.
    Time::SetTimeScale(1.0f);
  }
}

// The time scale belongs to the flow and not to the pause screen, so it has to work with no screen
// manager at all.
TEST_F(LevelFlowTest, PauseStopsTimeEvenWithoutScreensAndEveryWayOutRestartsIt) {
  MakeLevel(false);
  // Set before the first frame, because there is no race select button here that could start the
  // race.
  level->startRaceAtOnce = true;
  Frames(1);
  for (int i = 0; i < 120 && level->CurrentState() != Usage::Gameplay; ++i) Frames(1);
  ASSERT_EQ(level->CurrentState(), Usage::Gameplay);
  level->TransitionFromGameplayToPause();
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_FALSE(level->IsGameplayActive());
  // Leaving by code and not by a button has to restore the time scale as well.
  level->TransitionFromPauseToMainMenu();
  EXPECT_EQ(level->CurrentState(), Usage::MainMenu) << "through ReturnToMainMenu";
  EXPECT_EQ(Time::TimeScale(), 1.0f);

  // Without a screen manager there are no settings to go to.
  LogCapture log;
  // A state that was not defined is refused: the error is logged and the current state stays, so
  // the flow does not end up nowhere.
  level->ChangeState(Usage::Settings);
  EXPECT_EQ(level->CurrentState(), Usage::MainMenu);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "LevelGameplay.ChangeState invoked. However the State Machine does not "
                           "contain a definition for Settings."));
}

// Covers the steps between the start button and the race: one load, the map cleared on pre-start,
// then the powers disabled and the map filled as the countdown begins.
TEST_F(LevelFlowTest,
       PressingStartTwiceEntersOneLoadAndPreStartClearsTheMapThenTheCountdownSetsIt) {
  MakeLevel();
  Frames(1);
  Press(ScreenType::ScreenRaceSelect, &race::IRaceSelectScreen::StartRace_OnPress);
  // The second start arrives while the load state is already current and has to be ignored.
  level->TransitionFromMainMenuToGameplay();
  EXPECT_EQ(level->CurrentState(), Usage::LoadLevel);
  Frames(1);
  EXPECT_EQ(level->CurrentState(), Usage::PreStartOfRound);
  FlowScreen* hud = Screen(ScreenType::ScreenHUD);
  // A single entry shows that pre-start was entered once, although the start was asked for twice.
  EXPECT_EQ(hud->calls, std::vector<std::string>{"ClearMapRacers"});
  Press(ScreenType::ScreenPreStartOfRound, &race::IPreStartOfRoundScreen::Continue_OnPress);
  EXPECT_EQ(hud->calls,
            (std::vector<std::string>{"ClearMapRacers", "DisableAllSuperPowers", "SetMapRacers"}));
  EXPECT_TRUE(level->IsCountingDown());
  EXPECT_FALSE(level->IsGameplayActive());
  // The countdown lasts 1 second. After 59 frames 59/60 of it has passed, and two more frames
  // reach 61/60, so rounding cannot leave the check on the edge.
  Frames(59);
  EXPECT_TRUE(level->IsCountingDown()) << "just under the second";
  Frames(2);
  EXPECT_EQ(level->CurrentState(), Usage::Gameplay);
  EXPECT_TRUE(level->IsGameplayActive());
  EXPECT_FALSE(level->IsCountingDown());
}

// The outcome of a round: each row ends a race one way and checks where the flow is.
TEST_F(LevelFlowTest, TheRoundEndsOnceEachWayARaceCanEnd) {
  // These two serve as markers in the table. A row points at one of them, and its address picks
  // the file the level's reward is loaded from.
  progression::RewardsData coins;
  coins.rewardType = progression::RewardType::Currency;
  coins.amount = 50;
  progression::RewardsData bean;
  bean.rewardType = progression::RewardType::Bean;
  struct Row {
    const char* name;
    const progression::RewardsData* reward;
    int raceIndex;     // stored before the level starts
    bool ratingPopup;  // the confirmation pop-up exists
    bool lost;
    int rewardsShown;
    int ratingsShown;
  };
  const Row rows[] = {
      {"a loss ends at once", &coins, 3, true, true, 0, 0},
      {"a win without reward", nullptr, 0, true, false, 0, 0},
      {"a win with coins waits for the claim", &coins, 0, true, false, 1, 0},
      {"a bean reward is not shown", &bean, 0, true, false, 0, 0},
      {"the rating race asks after the reward", &coins, 3, true, false, 1, 1},
      {"the rating race without reward", nullptr, 3, true, false, 0, 1},
      {"the rating prompt that cannot show", nullptr, 3, false, false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one store, so loss counts and the record of a shown prompt would otherwise
    // carry over to the next row.
    core::PrefsValueHandler::ResetForTests();
    store.SetInt("RaceId", row.raceIndex);
    // Made after the race index is stored, so that it starts from this row's race.
    auto* scenes = Object::Create("Scenes")->AddComponent<race::SceneManager>();
    auto* rating = Object::Create("Rating")->AddComponent<services::RateMe>();
    MakeLevel();
    // The level must then end the round without asking, since no answer could ever arrive.
    if (!row.ratingPopup) screens->screenConfirmation = nullptr;
    // Shown through a data reference, as content gives it.
    if (row.reward) {
      std::vector<std::string> errors;
      content.Write("data/coins.json", R"({"rewardType": "Currency", "amount": 50})");
      content.Write("data/bean.json", R"({"rewardType": "Bean"})");
      // Given before the race begins, and left empty for the rows without a reward.
      level->levelReward =
          DataRef<progression::RewardsData>::Load(row.reward == &coins ? "coins" : "bean", errors);
      ASSERT_TRUE(errors.empty());
    }
    ToGameplay();
    if (HasFatalFailure()) return;
    if (row.lost) {
      level->PlayerLostRace();
    } else {
      // The winner's racer asks every frame once it has posed long enough.
      for (int i = 0; i < 3; ++i) {
        // Asking three times must still open one pop-up. The sizes checked below would be 3 if
        // each request counted.
        level->TransitionToEndOfRound();
        Frames(1);
      }
    }
    EXPECT_EQ(static_cast<int>(rewards->shown.size()), row.rewardsShown);
    if (row.rewardsShown) {
      EXPECT_EQ(level->CurrentState(), Usage::Gameplay) << "until the claim";
      // The claim leads straight to the rating prompt or to the end of the round, so the prompts
      // are counted only after it.
      rewards->Claim();
    }
    EXPECT_EQ(static_cast<int>(confirmation->headers.size()), row.ratingsShown);
    if (row.ratingsShown) {
      EXPECT_EQ(level->CurrentState(), Usage::Gameplay) << "until the prompt closes";
      EXPECT_EQ(confirmation->headers[0], localisation::LocIDs::RateUs_Rate);
      EXPECT_TRUE(rating->HasShownPopup());
      // Declining ends the round as well, as the flow waits for an answer and not for a yes.
      confirmation->Answer(false);
    }
    EXPECT_EQ(level->CurrentState(), Usage::PreEndOfRound);
    EXPECT_EQ(level->PlayerHasLostRace(), row.lost);
    EXPECT_EQ(Screen(ScreenType::ScreenPreEndOfRound)->calls,
              std::vector<std::string>{row.lost ? "lost" : "won"});
    // A win leaves the count of losses at 0, while a loss raises it by one.
    EXPECT_EQ(level->ConsecutiveLoses(), row.lost ? 1 : 0);
    // Later calls change nothing: the round has ended.
    level->PlayerLostRace();
    // A late request, such as one from a racer still posing, must not change the result or tell
    // the end screen a second time.
    level->TransitionToEndOfRound();
    EXPECT_EQ(level->ConsecutiveLoses(), row.lost ? 1 : 0);
    EXPECT_EQ(level->PlayerHasLostRace(), row.lost);
    EXPECT_EQ(Screen(ScreenType::ScreenPreEndOfRound)->calls.size(), 1u);
    // The scene manager and the rating service are removed too, because the next row makes its own
    // with another race index.
    DestroyImmediate(&level->GetObject());
    DestroyImmediate(&screens->GetObject());
    DestroyImmediate(&scenes->GetObject());
    DestroyImmediate(&rating->GetObject());
  }
}

// The header buttons are always there, so the level decides by its current state whether a press
// means anything.
TEST_F(LevelFlowTest, TheHeadersSettingsAndPauseButtonsAskTheLevelOnlyWhereTheyApply) {
  // The tag argument is a null pointer that is never followed. Only its type is used, to choose
  // the component that goes beside the button.
  auto headerButton = [](const char* name, auto* tag) {
    Object* item = Object::Create(name);
    Button* button = item->AddComponent<Button>();
    item->AddComponent<std::remove_pointer_t<decltype(tag)>>();
    return button;
  };
  // Both buttons exist before the level does, so they have to find it later than their own
  // creation.
  Button* settings = headerButton("Settings", static_cast<screens::SettingsButton*>(nullptr));
  Button* pause = headerButton("Pause", static_cast<screens::PauseButton*>(nullptr));
  MakeLevel();
  ToGameplay();
  settings->Press();
  EXPECT_EQ(level->CurrentState(), Usage::Gameplay) << "no settings in the middle of a race";
  pause->Press();
  EXPECT_EQ(level->CurrentState(), Usage::Pause);
  Press(ScreenType::ScreenPause, &race::IPauseScreen::Exit_OnPress);
  // Leaving the race enters the main menu, and the update after it moves on to the race select
  // tab.
  Frames(2);
  ASSERT_EQ(level->CurrentState(), Usage::RaceSelect);
  pause->Press();
  EXPECT_EQ(level->CurrentState(), Usage::RaceSelect) << "nothing to pause in the menus";
  settings->Press();
  EXPECT_EQ(level->CurrentState(), Usage::Settings);
}

// Two counters are followed over four lost rounds: losses in a row, kept by the level, and rounds
// since each offered power was used, kept in the stored settings.
TEST_F(LevelFlowTest, LossesInARowCountUntilTheMenuAndUnusedOfferedPowersAreCounted) {
  MakeLevel();
  // One of the two offered powers is used each round and the other never, so their counters have
  // to move apart.
  Screen(ScreenType::ScreenPreStartOfRound)->offered = {powers::SuperPowerType::PsychicVision,
                                                        powers::SuperPowerType::TelekinesisHover};
  ToGameplay();
  for (int loss = 1; loss <= 4; ++loss) {
    // In the second round the same power is flagged twice, and the size check below shows that it
    // is listed once.
    if (loss == 2) level->FlagSuperPowerAsUsedThisRace(powers::SuperPowerType::PsychicVision);
    level->FlagSuperPowerAsUsedThisRace(powers::SuperPowerType::PsychicVision);
    level->PlayerLostRace();
    EXPECT_EQ(level->ConsecutiveLoses(), loss);
    EXPECT_EQ(level->SuperPowersUsedThisRace().size(), 1u) << "each power once";
    EXPECT_FALSE(level->IsGameplayActive());
    Press(ScreenType::ScreenPreEndOfRound, &race::IPreEndOfRoundScreen::Restart_OnPress);
    // The restart leads to pre-start and this press begins the countdown, which is the moment the
    // used powers are forgotten.
    Press(ScreenType::ScreenPreStartOfRound, &race::IPreStartOfRoundScreen::Continue_OnPress);
    EXPECT_TRUE(level->SuperPowersUsedThisRace().empty()) << "cleared with the countdown";
    // The countdown takes 60 frames, so 70 are enough to be in the race again before the next
    // loss.
    Frames(70);
    ASSERT_EQ(level->CurrentState(), Usage::Gameplay);
  }
  // Four rounds were offered and lost without this power, so its count goes from 0 to 4.
  EXPECT_EQ(core::GameConsts::Prefs::GetRacesSinceUsedSuperPower(
                powers::SuperPowerType::TelekinesisHover),
            4);
  EXPECT_EQ(
      core::GameConsts::Prefs::GetRacesSinceUsedSuperPower(powers::SuperPowerType::PsychicVision),
      0)
      << "used in every race";
  level->TransitionFromGameplayToPause();
  Press(ScreenType::ScreenPause, &race::IPauseScreen::Exit_OnPress);
  // Restarts kept the four losses. Going back to the menu is what sets the count to 0.
  EXPECT_EQ(level->ConsecutiveLoses(), 0) << "the menu starts the count again";
}

// Gem ids run through all hand-placed rows, so the rows are renumbered in order whenever they are
// refreshed.
TEST_F(LevelFlowTest, HandPlacedGemsAreShownAgainForEachAttemptAndKeptOnContinue) {
  std::vector<std::string> log;
  int count = 3;
  // The rows are made before the level, which has already collected them when MakeLevel returns.
  for (const char* name : {"Row A", "Row B", "Row C"}) {
    auto* row = Object::Create(name)->AddComponent<FakeRow>();
    // The rows get 3, 4 and 5 gems. The different sizes make the starting number of each row easy
    // to tell apart.
    row->gems = count++;
    row->log = &log;
  }
  MakeLevel();
  ASSERT_EQ(level->ManuallyPlacedGems().size(), 3u);
  Frames(1);  // the race select tab
  // Row B starts at 3 and Row C at 3 + 4 = 7. Row A has no rows before it and is not renumbered.
  const std::vector<std::string> refreshed = {"Row A refresh", "Row B refresh",
                                              "Row B renumber from 3", "Row C refresh",
                                              "Row C renumber from 7"};
  EXPECT_EQ(log, refreshed) << "each row numbers on from every gem of the rows before it";
  // Cleared so that the next check sees the calls of the restart alone. Its exact match also shows
  // that starting and losing the race touched no row.
  log.clear();
  ToGameplay();
  level->PlayerLostRace();
  Press(ScreenType::ScreenPreEndOfRound, &race::IPreEndOfRoundScreen::Restart_OnPress);
  EXPECT_EQ(log, refreshed) << "a restart shows them again";
  log.clear();
  Press(ScreenType::ScreenPreStartOfRound, &race::IPreStartOfRoundScreen::Continue_OnPress);
  Frames(70);
  level->PlayerLostRace();
  Press(ScreenType::ScreenPreEndOfRound, &race::IPreEndOfRoundScreen::Continue_OnPress);
  // The collected gems are taken out without a refresh or a renumbering, so the ids of the
  // remaining ones stay as they were.
  EXPECT_EQ(log, (std::vector<std::string>{"Row A keep", "Row B keep", "Row C keep"}))
      << "continuing keeps what was collected";
}

// Each tab is paired with a state of its own, and entering that state asks the menu to show the
// tab.
TEST_F(LevelFlowTest, TheMenuTabsLeadToTheirStatesAndShowTheirTab) {
  MakeLevel();
  Frames(1);
  struct Row {
    ScreenType tab;
    Usage expected;
  };
  const Row rows[] = {{ScreenType::ScreenGoals, Usage::Goals},
                      {ScreenType::ScreenStore, Usage::Store},
                      {ScreenType::ScreenBeanSelect, Usage::BeanSelect},
                      {ScreenType::ScreenRaceRandomiser, Usage::RaceRandomiser},
                      {ScreenType::ScreenHUD, Usage::RaceRandomiser},  // not a tab: no change
                      {ScreenType::ScreenRaceSelect, Usage::RaceSelect}};
  for (const Row& row : rows) {
    // Emptied for each row, so that the list below holds the requests of this change alone and
    // exactly one is expected.
    menu->tabs.clear();
    // The HUD row follows RaceRandomiser and expects that state again, which is how a screen that
    // is not a tab is seen to be ignored.
    level->ChangeActiveTab(row.tab);
    EXPECT_EQ(level->CurrentState(), row.expected) << EnumName(row.tab);
    if (row.tab != ScreenType::ScreenHUD) {
      EXPECT_EQ(menu->tabs, std::vector<ScreenType>{row.tab});
    }
  }
  // The shortcuts from elsewhere open the menu first.
  level->ChangeState(Usage::Settings);
  // Called from Settings, where the main menu is not the active screen, so the menu has to be
  // enabled before its store tab can show.
  level->TransitionToTheStore();
  EXPECT_EQ(level->CurrentState(), Usage::Store);
  EXPECT_EQ(Active(), ScreenType::ScreenMainMenu);
  // Here the menu is already open, and the same kind of shortcut just changes the tab.
  level->TransitionToTheRaceSelect();
  EXPECT_EQ(level->CurrentState(), Usage::RaceSelect);
}

}  // namespace
}  // namespace levelflowtest
