// The level object's simple race start: the countdown, its two screen events, the flags
// racers read, the racer list and the level instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/template_ref.h"
#include "platform/engine/time.h"
#include "race/level_gameplay.h"
#include "racers/path_follower_obstruction.h"
#include "racers/race_level.h"
#include "racers/racers_test_support.h"
#include "support/game_fixture.h"
#include "ui/screen_manager.h"
#include "ui/screen_start_of_round.h"
#include "ui/screen_type.h"

namespace leveltest {
namespace {
using namespace platform;
using race::LevelGameplay;

// Each test compares what the level reports about itself with what the start screen's events told
// these counters. A test that never calls RegisterStartOfRound leaves them at zero, because
// nothing else raises them.
class LevelGameplayTest : public testsupport::GameTest {
 protected:
  // Builds the start screen from a template written on the spot, so the test needs no shipped
  // content. The result is null when the screen did not load, which callers must check before
  // using it.
  ui::ScreenStartOfRound* RegisterStartOfRound() {
    WriteTemplate("screens/StartOfRound",
                  R"({"name": "StartOfRound", "components": [{"type": "ScreenStartOfRound"}]})");
    auto* manager = Object::Create("Screens")->AddComponent<ui::ScreenManager>();
    manager->LoadScreen(ui::ScreenType::ScreenStartOfRound, TemplateRef{"screens/StartOfRound"});
    auto* screen = manager->GetScreen<ui::ScreenStartOfRound>(ui::ScreenType::ScreenStartOfRound);
    if (screen) {
      // The handlers capture the fixture, so its counters must stay alive for as long as the
      // screen can raise these events.
      screen->OnCountdownStarted.Subscribe([this] { ++started; });
      screen->OnCountdownFinished.Subscribe([this] {
        ++finished;
        // Reading the flag inside the handler fixes the order of the two steps: the event has to
        // come before the level drops its counting state. Reading it after the frame would show
        // false either way.
        countingAtFinish = LevelGameplay::Instance()->IsCountingDown();
      });
    }
    return screen;
  }
  // The fields are set after the component is added but before any frame runs. That is early
  // enough, since the countdown begins with the first update.
  LevelGameplay* MakeLevel(float countdownTime) {
    auto* level = Object::Create("Level")->AddComponent<LevelGameplay>();
    level->countdownTime = countdownTime;
    level->startRaceAtOnce = true;
    return level;
  }

  int started = 0;
  int finished = 0;
  bool countingAtFinish = false;
};

TEST_F(LevelGameplayTest, TheCountdownRunsItsTimeThenStartsGameplay) {
  ui::ScreenStartOfRound* screen = RegisterStartOfRound();
  ASSERT_NE(screen, nullptr);
  LevelGameplay* level = MakeLevel(3.0f);

  // One checkpoint of the countdown. framesSoFar counts from the start of the test, not from the
  // row before, so the rows must stay in rising order.
  struct Row {
    int framesSoFar;
    bool counting, active;
    int started, finished;
    bool screenEnabled;
  };
  // At 60 frames a second, 178 frames are about 2.97 s and 185 about 3.08 s, so these two rows
  // close in on the 3 s end from both sides without relying on the exact frame.
  const Row rows[] = {
      {0, false, false, 0, 0, false},   // before the first update
      {1, true, false, 1, 0, true},     // the first update begins it
      {120, true, false, 1, 0, true},   // 2 s
      {178, true, false, 1, 0, true},   // just under 3 s
      {185, false, true, 1, 1, false},  // past 3 s
      {400, false, true, 1, 1, false},  // once only
  };
  int frames = 0;
  for (const Row& row : rows) {
    // Only the difference is run: going from 120 to 178 takes 58 more frames, and the first row
    // takes none.
    Frames(row.framesSoFar - frames);
    frames = row.framesSoFar;
    EXPECT_EQ(level->IsCountingDown(), row.counting) << "after " << frames << " frames";
    EXPECT_EQ(level->IsGameplayActive(), row.active) << "after " << frames << " frames";
    EXPECT_EQ(started, row.started) << "after " << frames << " frames";
    EXPECT_EQ(finished, row.finished) << "after " << frames << " frames";
    EXPECT_EQ(screen->IsEnabled(), row.screenEnabled) << "after " << frames << " frames";
  }
  EXPECT_TRUE(countingAtFinish) << "the finish is heard while the countdown still shows";
}

TEST_F(LevelGameplayTest, TheCountdownRunsOnScaledTimeAndWithoutAScreen) {
  struct Case {
    const char* name;
    bool screenManager;
    float timeScale;
    int stillCountingAt;
    int activeAt;
  };
  // The countdown is 1 s here. At normal speed 50 frames are 0.83 s and 65 are 1.08 s; at half
  // speed 110 frames give 0.92 s of scaled time and 125 give 1.04 s.
  const Case cases[] = {
      {"no screen manager", false, 1.0f, 50, 65},
      {"a screen manager without the screen", true, 1.0f, 50, 65},
      {"half speed", false, 0.5f, 110, 125},
  };
  for (const Case& c : cases) {
    if (c.screenManager) Object::Create("Screens")->AddComponent<ui::ScreenManager>();
    Time::SetTimeScale(c.timeScale);
    // Declared inside the loop and ahead of the level, so each case has its own log, covering the
    // level's creation as well.
    LogCapture log;
    LevelGameplay* level = MakeLevel(1.0f);
    Frames(c.stillCountingAt);
    EXPECT_TRUE(level->IsCountingDown()) << c.name;
    EXPECT_FALSE(level->IsGameplayActive()) << c.name;
    Frames(c.activeAt - c.stillCountingAt);
    EXPECT_FALSE(level->IsCountingDown()) << c.name;
    EXPECT_TRUE(level->IsGameplayActive()) << c.name;
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.name;
    // The checks above do not abort the test, so a failing case still gets here and the next one
    // starts at normal speed with its own level.
    Time::SetTimeScale(1.0f);
    DestroyImmediate(&level->GetObject());
  }
}

// Both ways of reaching the level, the concrete class and the racers' interface, have to agree at
// each stage of its life.
TEST_F(LevelGameplayTest, TheInstanceIsTheLivingLevelAndEmptyWithoutOne) {
  LogCapture log;
  EXPECT_EQ(LevelGameplay::Instance(), nullptr);
  EXPECT_EQ(racers::IRaceLevel::Current(), nullptr);
  EXPECT_TRUE(log.Entries().empty()) << "asking for a missing level is not an error";

  LevelGameplay* first = MakeLevel(3.0f);
  EXPECT_EQ(LevelGameplay::Instance(), first);
  EXPECT_EQ(racers::IRaceLevel::Current(), first);
  LevelGameplay* second = MakeLevel(3.0f);
  EXPECT_EQ(LevelGameplay::Instance(), second) << "the later level replaces it";
  // The older level goes first on purpose. A level that cleared the instance without checking that
  // it was the one held would leave null here while the second still lives.
  DestroyImmediate(&first->GetObject());
  EXPECT_EQ(LevelGameplay::Instance(), second)
      << "an earlier level going does not clear the later one";
  EXPECT_EQ(racers::IRaceLevel::Current(), second);
  DestroyImmediate(&second->GetObject());
  EXPECT_EQ(LevelGameplay::Instance(), nullptr);
  EXPECT_EQ(racers::IRaceLevel::Current(), nullptr);
}

// The player is created between the two bots, so a list in plain creation order would fail. The
// bots keep their creation order behind the player.
TEST_F(LevelGameplayTest, TheRacersAreListedPlayerFirst) {
  auto racer = [](const std::string& name, bool player) {
    auto* r = Object::Create(name)->AddComponent<racerstest::TestRacer>();
    r->player = player;
    return r;
  };
  auto* botA = racer("Bot A", false);
  auto* player = racer("Player", true);
  // An obstruction is put among the racers to show that it is left out of both the list and the
  // bot count.
  Object::Create("Chasing Fire")->AddComponent<racers::PathFollowerObstruction>();
  auto* botB = racer("Bot B", false);
  LevelGameplay* level = MakeLevel(0.0f);
  Frames(1);
  std::vector<const racers::PathFollower*> listed;
  for (const auto& ref : level->AllBeans()) listed.push_back(ref.Get());
  EXPECT_EQ(listed, (std::vector<const racers::PathFollower*>{player, botA, botB}))
      << "course objects do not race";
  EXPECT_EQ(level->NumberOfBots(), 2);
  EXPECT_EQ(level->TotalBotsFinishedRace(), 0);

  // The player's racer, for the bots that watch it; none once it is gone.
  EXPECT_EQ(level->PlayerRacer(), player);
  // The level is not given a frame after this, so PlayerRacer must notice at once that the racer
  // is gone.
  DestroyImmediate(&player->GetObject());
  EXPECT_EQ(level->PlayerRacer(), nullptr);
}

// With two players alive the one created first is returned, and the other takes over without a new
// frame or a rebuilt list.
TEST_F(LevelGameplayTest, WithTwoPlayersTheSecondIsThePlayerOnceTheFirstHasGone) {
  auto racer = [](const std::string& name, bool player) {
    auto* r = Object::Create(name)->AddComponent<racerstest::TestRacer>();
    r->player = player;
    return r;
  };
  racer("Bot", false);
  auto* first = racer("Player", true);
  auto* second = racer("Player Two", true);
  LevelGameplay* level = MakeLevel(0.0f);
  Frames(1);
  EXPECT_EQ(level->PlayerRacer(), first);
  DestroyImmediate(&first->GetObject());
  EXPECT_EQ(level->PlayerRacer(), second);
}

TEST_F(LevelGameplayTest, TheCountdownBeepsItsLastThreeSecondsThenGoesWithTheMusicAndALossStopsIt) {
  // Empties the record of played sounds, since the whole list is compared below and an earlier
  // sound would break the match.
  Audio::Reset();
  LevelGameplay* level = MakeLevel(3.0f);
  // Four seconds, one more than the countdown, so the go sound and the music have both had time to
  // start.
  Frames(60 * 4);
  ASSERT_TRUE(level->IsGameplayActive());
  std::vector<std::string> played;
  for (const auto& record : Audio::RecentlyPlayed()) played.push_back(record.id);
  EXPECT_EQ(played,
            (std::vector<std::string>{"UI_RaceCountdown3", "UI_RaceCountdown2", "UI_RaceCountdown1",
                                      "UI_RaceCountDownGo", "Mus_Gameplay"}));
  EXPECT_TRUE(Audio::IsPlaying("Mus_Gameplay"));

  level->PlayerLostRace();
  EXPECT_FALSE(Audio::IsPlaying("Mus_Gameplay"));
  EXPECT_EQ(Audio::RecentlyPlayed().back().id, "Music_Gameplay_Lose");
  Audio::Reset();
}

// No frame is run, so the countdown plays no part and each value comes from the call alone. The
// rows go off, on and off again to cover both directions.
TEST_F(LevelGameplayTest, SetGameplayActiveAlsoSetsTheTimeScale) {
  LevelGameplay* level = MakeLevel(3.0f);
  const std::pair<bool, float> cases[] = {{false, 0.0f}, {true, 1.0f}, {false, 0.0f}};
  for (const auto& [active, scale] : cases) {
    level->SetGameplayActive(active);
    EXPECT_EQ(level->IsGameplayActive(), active);
    EXPECT_EQ(Time::TimeScale(), scale);
  }
  // The last row leaves time stopped at 0, so normal speed is put back.
  Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace leveltest

namespace placingtest {
namespace {
using racerstest::RacerJson;
using racerstest::RacerSpec;
using racerstest::TestRacer;

class LivePlacingTest : public racerstest::RacerTest {};

TEST_F(LivePlacingTest, RacersAreRankedByTheirShareOfThePathAndAFinisherKeepsItsPlace) {
  // Three racers at different speeds on the same 30-unit path, all pressed from the start.
  auto spec = [](const std::string& name, bool player, float speed) {
    RacerSpec r;
    r.name = name;
    r.player = player;
    r.speed = speed;
    return RacerJson(r);
  };
  // The player is listed first but has the middle speed, so places that followed the list order
  // would be wrong.
  LoadRace({spec("Player", true, 6.0f), spec("Fast", false, 12.0f), spec("Slow", false, 3.0f)});
  auto* player = Find<TestRacer>("Player");
  auto* fast = Find<TestRacer>("Fast");
  auto* slow = Find<TestRacer>("Slow");
  ASSERT_TRUE(player && fast && slow);
  for (TestRacer* r : {player, fast, slow}) r->SetPressed(true);
  // Half a second at full speed is 6, 3 and 1.5 units of the 30, or shares of 0.2, 0.1 and 0.05.
  Frames(30);
  EXPECT_EQ(fast->PodiumPosition(), 1);
  EXPECT_EQ(player->PodiumPosition(), 2);
  EXPECT_EQ(slow->PodiumPosition(), 3);

  // The fast racer finishes first and stays first; the slow one is stopped and passed.
  slow->SetPressed(false);
  // At 12 units a second the path takes about 2.5 s, well inside the 600 frame limit. The limit
  // only keeps a racer that never arrives from hanging the test.
  for (int i = 0; i < 600 && !fast->HasFinishedRace(); ++i) Frames(1);
  ASSERT_TRUE(fast->HasFinishedRace());
  // One more second, in which the player at 6 units a second is still on the path, so places go on
  // being worked out after the first finish.
  Frames(60);
  EXPECT_EQ(fast->PodiumPosition(), 1);
  EXPECT_EQ(player->PodiumPosition(), 2);
  EXPECT_EQ(slow->PodiumPosition(), 3);
}

TEST_F(LivePlacingTest, APlayerWithoutBotsGetsNoPlace) {
  RacerSpec r;
  LoadRace({RacerJson(r)});
  auto* player = Find<TestRacer>("Player");
  ASSERT_TRUE(player);
  player->SetPressed(true);
  Frames(30);
  // Places start at 1, so 0 means that none was given.
  EXPECT_EQ(player->PodiumPosition(), 0) << "placings are kept only in a race with bots";
}

}  // namespace
}  // namespace placingtest
