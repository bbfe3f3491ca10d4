// Bots: waiting before kill zones by the prediction or blindly by the stopping chances,
// their difficulty data, their beans, the end of the race and the 95% rule, swing-bar
// decisions, and the same decisions driving a racer on autopilot.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "course/simple_animator_obstruction.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/random.h"
#include "progression/bean_manager.h"
#include "race/level_gameplay.h"
#include "racers/bot_decisions.h"
#include "racers/path_follower_bot.h"
#include "racers/path_follower_player.h"
#include "racers/player_autopilot.h"
#include "racers/racers_test_support.h"

namespace racerstest {

// A swing bar whose safety answers a test sets. A fresh press at its edge starts the
// swing (Moving); a fresh press while swinging lets go: across when safe, else a fall.
class TestSwingBar : public course::InteractableSwingBar {
 public:
  static void DescribeFields(platform::FieldTable<TestSwingBar>& t) {
    // The inherited fields are added as well, so a test's JSON can set the bar's path range next
    // to the two safety answers.
    InteractableSwingBar::DescribeFields(t);
    t.Add("safeToUse", &TestSwingBar::safeToUse).Add("safeToExit", &TestSwingBar::safeToExit);
  }
  bool safeToUse = false;
  bool safeToExit = false;

  bool IsSafeToUse(course::ICourseCharacter&, float& earliest, float& latest) override {
    // Both window bounds are written whatever the answer, so a caller that reads them gets 0 and
    // not an unset float.
    earliest = latest = 0.0f;
    return safeToUse;
  }
  bool IsSafeToExit(course::ICourseCharacter&) const override { return safeToExit; }
  // It swings nothing, so it needs no grab point.
  void CheckConfiguration(std::vector<std::string>& problems) const override {
    // Calls the path item's check directly and so skips the one in InteractableSwingBar, while the
    // checks shared by path items still run.
    InteractablePathItemBase::CheckConfiguration(problems);
  }

 protected:
  // Left empty so that InteractableSwingBar's own set-up does not run on a bar that has no grab
  // point.
  void Initialise() override {}
  // Asks for the Triggered state, so a press merely held on from the run-up does not count. A
  // character whose component is not a PathFollower gives a null cast and the answer false.
  static bool FreshPress(course::ICourseCharacter& c) {
    auto* racer = dynamic_cast<racers::PathFollower*>(&c.CharacterComponent());
    return racer && racer->GetInputState() == Input::Triggered;
  }
  void OnStartInteractionStateEntered(course::ICourseCharacter&, InteractionHandler& h) override {
    // The value comes from BotDecisions itself, so this bar and the bot's swing decisions agree on
    // what waiting at the edge looks like.
    h.localInteractionState = racers::BotDecisions::kSwingPreparingForJump;
  }
  void UpdateStartInteractionState(course::ICourseCharacter& c, InteractionHandler& h) override {
    // Without a press the handler stays in Starting, which is what a bot that finds the bar unsafe
    // is expected to show.
    if (FreshPress(c)) ChangeInteractionState(InteractionState::Moving, c, h);
  }
  void UpdateMovementInteractionState(course::ICourseCharacter& c, InteractionHandler& h) override {
    // safeToExit is read at the moment of the press, so letting go at a bad time leads to Killing
    // and shows up in the racer's death count.
    if (FreshPress(c))
      ChangeInteractionState(safeToExit ? InteractionState::Finishing : InteractionState::Killing,
                             c, h);
  }
  void OnFinishingInteractionStateEntered(course::ICourseCharacter& c,
                                          InteractionHandler& h) override {
    // The landing point is stored before the change to Finished, so it is already in the handler
    // when that state is entered.
    h.distPointOnPath = 19.0f;  // just past the bar (its range is 15 … 18)
    ChangeInteractionState(InteractionState::Finished, c, h);
  }
};
// Registered by name because the races here are built from JSON, where ItemJson asks for the type
// "TestSwingBar".
SK_REGISTER_COMPONENT(TestSwingBar);

namespace {
using racers::PathFollowerBot;
using Difficulty = racers::Difficulty;

// A bot with a bean of speed 9 and a flat acceleration; `fields` adds "key": value pairs
// (each followed by a comma).
std::string BotJson(const std::string& name, const std::string& fields = "", bool withBean = true) {
  // `fields` is pasted in front of the bean and the curves, which is why it has to bring its own
  // trailing comma. Without a bean the beanData key is left out entirely, so that a BeanManager
  // can hand one out. The deceleration curve falls from 1 to 0 within 0.25 s.
  return R"({"name": ")" + name + R"(", "components": [{"type": "PathFollowerBot", "fields": {)" +
         fields +
         (withBean ? R"("beanData": {"baseMovementSpeed": 9, "deathLingerDuration": 0.5}, )" : "") +
         R"("baseMovementAcceleration": )" + kFlatCurve +
         R"(, "baseMovementDeceleration": {"keys": [[0, 1, 0, 0], [0.25, 0, 0, 0]]}}}]})";
}
// A player that stands at the start unless a test moves it.
std::string StandingPlayer() {
  RacerSpec spec;
  spec.manualInput = true;
  return RacerJson(spec);
}
// Chances fixed at `chance`; blind waits of `wait` seconds.
std::string Chances(float chance, float wait = 1.0f) {
  // Minimum and maximum get the same number, so a draw between them has one possible result and
  // the test knows the chance and the wait exactly. The text ends in a comma to fit BotJson's
  // `fields`.
  const std::string c = std::to_string(chance), w = std::to_string(wait);
  return R"("minChanceToStopAtObstruction": )" + c + R"(, "maxChanceToStopAtObstruction": )" + c +
         R"(, "minTimeToWaitForObstruction": )" + w + R"(, "maxTimeToWaitForObstruction": )" + w +
         ", ";
}

class BotTest : public RacerTest {
 protected:
  // The fixed seed gives each test the same starting draws. The asset caches are static and
  // outlive a fixture, so they are emptied before a test writes its own files under names that may
  // have been loaded before.
  BotTest() {
    platform::Random::InitState(1);
    platform::DataRef<platform::AnimatorController>::ClearCache();
    platform::DataRef<platform::AnimationClip>::ClearCache();
    platform::DataRef<progression::BeanData>::ClearCache();
  }
  // Emptied again on the way out, so that controllers, clips and beans loaded from this test's
  // content do not reach tests that use another fixture.
  ~BotTest() override {
    platform::DataRef<platform::AnimatorController>::ClearCache();
    platform::DataRef<platform::AnimationClip>::ClearCache();
    platform::DataRef<progression::BeanData>::ClearCache();
  }

  // A laser at 15 … 16 of the 30-unit path whose kill zone is on from 0.3 s to 1.6 s of
  // every 2 s cycle.
  std::string LaserJson(const std::string& name = "Laser") {
    // Written when the racer list is being built, so the file exists before LoadRace resolves
    // "animation/laser". Because the clip loops, the zone is off from 1.6 s to 2.3 s, a gap of 0.7
    // s in which a racer at speed 9 covers about 6.3 units.
    content.Write(
        "data/animation/laser.json",
        R"({"layers": [{"name": "Base", "states": [{"name": "Cycle", "clip": {"length": 2, "loop": true,
                      "events": [{"time": 0.3, "name": "ActivateKillZone"}, {"time": 1.6, "name": "DeactivateKillZone"}]}}]}]})");
    // The animator sits on the same object as the obstruction, whose kill zone its clip events
    // switch. The range follows from the path length: 0.5 * 30 = 15 and 0.5333 * 30 = 16.
    return R"({"name": ")" + name + R"(", "position": [0, 0, 15.5], "components": [
               {"type": "Animator", "fields": {"controller": "animation/laser"}},
               {"type": "SimpleAnimatorObstruction", "fields": {"typeOfDeath": "Laser", "obstructionType": "LaserLine",
                 "interactionPathZonesInfo": [{"path": "main", "progressPointOnPathStart": 0.5, "progressPointOnPathEnd": 0.5333}]}}]})";
  }

  // Frames in which the bot stood still short of `before`, within `frames` frames.
  int StillFramesBefore(racers::PathFollower& racer, float before, int frames) {
    int still = 0;
    for (int i = 0; i < frames; ++i) {
      const float was = racer.DistanceTravelledOnCurrentPath();
      Frames(1);
      const float now = racer.DistanceTravelledOnCurrentPath();
      // The exact float comparison is intended, as a standing racer's distance does not change at
      // all. Requiring more than 0 leaves out the frames before the bot sets off, and the upper
      // bound leaves out standing at the end of the path.
      if (now == was && now > 0.0f && now < before) ++still;
    }
    return still;
  }
};

// ---------------------------------------------------------------- smart waiting

TEST_F(BotTest, ASmartBotWaitsOutTheKillZoneAndCrossesWhenThePredictionSaysSafe) {
  // A chance of 1 makes the bot go by the prediction and not by a blind wait.
  LoadRace({BotJson("Bot", Chances(1.0f)), LaserJson()});
  auto* bot = Find<PathFollowerBot>("Bot");
  auto* laser = Find<course::SimpleAnimatorObstruction>("Laser");
  ASSERT_TRUE(bot && laser);

  bool stoppedWhileOn = false;
  // 600 frames are 10 s, or five laser cycles, so a bot that never dares to cross fails the
  // distance check below and does not hang the test.
  for (int frame = 0; frame < 600 && bot->DistanceTravelledOnCurrentPath() < 17.0f; ++frame) {
    const float before = bot->DistanceTravelledOnCurrentPath();
    Frames(1);
    const float d = bot->DistanceTravelledOnCurrentPath();
    // Standing still counts only close to the laser, whose range begins at 15, and only while the
    // zone is on. A pause elsewhere or during the off phase would prove nothing about the
    // prediction.
    if (d == before && d > 11.0f && d < 15.0f && laser->IsKillzoneActivated())
      stoppedWhileOn = true;
  }
  EXPECT_TRUE(stoppedWhileOn) << "it waits short of the laser while the zone is on";
  EXPECT_GT(bot->DistanceTravelledOnCurrentPath(), 17.0f) << "and then crosses";
  EXPECT_EQ(bot->Deaths(), 0);
  // The flag stands for the smart choice and not for standing still: it is still true here after
  // the crossing, and it is false after a blind wait.
  EXPECT_TRUE(bot->Decisions().isStoppingAtObstruction);
}

TEST_F(BotTest, WithoutADangerousPredictionASmartBotNeverStops) {
  // An obstruction without an animation never predicts a kill.
  LoadRace({BotJson("Bot", Chances(1.0f)), ItemJson("Wall", "TestObstruction", 0.5f, 0.6f)});
  auto* bot = Find<PathFollowerBot>("Bot");
  ASSERT_NE(bot, nullptr);
  // 150 frames are 2.5 s, enough for about 22 units at speed 9. A one-second stop would leave the
  // bot near 13 and fail the distance check too.
  EXPECT_EQ(StillFramesBefore(*bot, 15.0f, 150), 0);
  EXPECT_GT(bot->DistanceTravelledOnCurrentPath(), 18.0f);
}

// ---------------------------------------------------------------- blind waiting by chance

struct ChanceCase {
  float chance;
  uint32_t seed;
  // True when the bot is expected to wait blindly, false when it should run through without
  // stopping.
  bool waits;
};
class BotChanceTest : public BotTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(BotChanceTest, TheStoppingChanceDecidesBetweenASmartRunAndABlindWait) {
  const ChanceCase c = GetParam();
  // Replaces the fixture's seed before the race loads, so draws made during loading also come from
  // this case's seed.
  platform::Random::InitState(c.seed);
  // Past its safe stretch at once; the obstruction never predicts a kill, so only a
  // blind wait (1 s here) stops it.
  LoadRace({BotJson("Bot", Chances(c.chance)), ItemJson("Wall", "TestObstruction", 0.5f, 0.6f)});
  auto* bot = Find<PathFollowerBot>("Bot");
  ASSERT_NE(bot, nullptr);
  // 200 frames leave room for the wait: 3.3 s less 1 s of standing is about 21 units at speed 9,
  // past the wall's end at 18 and short of the finish at 30.
  const int still = StillFramesBefore(*bot, 15.0f, 200);
  if (c.waits) {
    // One second is 60 frames; the margin of 20 either way allows for slowing down and for the
    // frame on which the wait starts or ends.
    EXPECT_GT(still, 40) << "a blind wait of about a second";
    EXPECT_LT(still, 80);
    EXPECT_FALSE(bot->Decisions().isStoppingAtObstruction);
  } else {
    EXPECT_EQ(still, 0);
  }
  EXPECT_GT(bot->DistanceTravelledOnCurrentPath(), 18.0f) << "it runs on in the end";
}

// The certain chances run with two seeds each to show that the draw does not matter there. The
// values below 0 and above 1 must act like 0 and 1, since a bot's chances can leave that range as
// it dies or survives.
INSTANTIATE_TEST_SUITE_P(Chances, BotChanceTest,
                         ::testing::Values(ChanceCase{0.0f, 1, true}, ChanceCase{0.0f, 99, true},
                                           ChanceCase{1.0f, 1, false}, ChanceCase{1.0f, 99, false},
                                           ChanceCase{-0.5f, 5, true}, ChanceCase{1.5f, 5, false}));

TEST_F(BotTest, AnEvenChanceGivesBothOutcomesOverSeedsAndTheSameOneForASeed) {
  const auto outcome = [this](uint32_t seed) {
    // Seeding and loading both happen inside the lambda, so one call leaves nothing behind that
    // could change the next call's result.
    platform::Random::InitState(seed);
    LoadRace({BotJson("Bot", Chances(0.5f)), ItemJson("Wall", "TestObstruction", 0.5f, 0.6f)});
    auto* bot = Find<PathFollowerBot>("Bot");
    return StillFramesBefore(*bot, 15.0f, 120) > 0;
  };
  // A set of bool reaches size 2 only when both outcomes occurred among the twelve seeds.
  std::set<bool> seen;
  for (uint32_t seed = 1; seed <= 12; ++seed) seen.insert(outcome(seed));
  EXPECT_EQ(seen.size(), 2u) << "some bots wait blindly, some run";
  EXPECT_EQ(outcome(3), outcome(3)) << "a seed replays the same race";
}

TEST_F(BotTest, BeforeItsSafeStretchEndsABotAlwaysWaitsSmartly) {
  // A chance of 0 would always wait blindly; the whole path is its safe stretch.
  content.Write("data/difficulty/safe.json",
                R"({"Difficulties": [{"Difficulty": "Medium", "TrackToCompletePercent": 1.0,
                     "MinTimeToWaitForObstruction": 1, "MaxTimeToWaitForObstruction": 1}]})");
  LoadRace(
      {R"({"name": "Difficulty", "components": [{"type": "DifficultyManager", "fields": {"difficulty": "difficulty/safe"}}]})",
       BotJson("Bot", Chances(0.0f)), ItemJson("Wall", "TestObstruction", 0.5f, 0.6f)});
  auto* bot = Find<PathFollowerBot>("Bot");
  ASSERT_NE(bot, nullptr);
  // With a chance of 0, a blind wait would show up here as about 60 still frames.
  EXPECT_EQ(StillFramesBefore(*bot, 15.0f, 150), 0);
  EXPECT_TRUE(bot->Decisions().isStoppingAtObstruction);
}

TEST_F(BotTest, DeathsRaiseAndSurvivalsLowerTheStoppingChances) {
  LoadRace({BotJson("Bot", Chances(1.0f)), ItemJson("Wall", "TestObstruction", 0.5f, 0.6f)});
  auto* bot = Find<PathFollowerBot>("Bot");
  ASSERT_NE(bot, nullptr);
  Frames(150);  // past the wall alive
  // Getting past one obstruction alive takes 0.025 off the chance: 1.0 becomes 0.975.
  EXPECT_FLOAT_EQ(bot->Decisions().settings.minChanceToStopAtObstruction, 0.975f);
  bot->Kill(course::ObstructionDeathType::Laser);
  // A death adds 0.05, so 0.975 becomes 1.025. The sum is not capped at 1, and the maximum moves
  // by the same steps as the minimum.
  EXPECT_FLOAT_EQ(bot->Decisions().settings.minChanceToStopAtObstruction, 1.025f);
  EXPECT_FLOAT_EQ(bot->Decisions().settings.maxChanceToStopAtObstruction, 1.025f);
}

// ---------------------------------------------------------------- difficulty data

struct DifficultyCase {
  Difficulty difficulty;
  // Whether the table has an entry for this level; without one the bot's optional difficulty data
  // stays empty.
  bool hasEntry;
  float track, minWait, maxWait;
};
class BotDifficultyTest : public BotTest, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(BotDifficultyTest, ABotTakesItsLevelsEntryOrKeepsItsDefaults) {
  const DifficultyCase c = GetParam();
  // The leading null has to be passed over to reach the real entries. Easy gives no waiting times,
  // which shows that a missing key leaves the bot's default in place.
  content.Write("data/difficulty/table.json",
                R"({"Difficulties": [null, {"Difficulty": "Hard", "TrackToCompletePercent": 0.6,
                     "MinTimeToWaitForObstruction": 2, "MaxTimeToWaitForObstruction": 3},
                     {"Difficulty": "Easy", "TrackToCompletePercent": 0.1}]})");
  LoadRace(
      {R"({"name": "Difficulty", "components": [{"type": "DifficultyManager", "fields": {"difficulty": "difficulty/table"}}]})",
       BotJson("Bot", R"("difficulty": ")" + platform::EnumName(c.difficulty) + R"(", )")});
  auto* bot = Find<PathFollowerBot>("Bot");
  ASSERT_NE(bot, nullptr);
  EXPECT_EQ(bot->DifficultyData().has_value(), c.hasEntry);
  const auto& s = bot->Decisions().settings;
  EXPECT_FLOAT_EQ(s.trackCompletionPercent, c.track);
  EXPECT_FLOAT_EQ(s.minTimeToWaitForObstruction, c.minWait);
  EXPECT_FLOAT_EQ(s.maxTimeToWaitForObstruction, c.maxWait);
}

// Easy takes its 0.1 from the table but keeps the default waits of 4 and 7. The two levels without
// an entry also keep a safe stretch of 0.
INSTANTIATE_TEST_SUITE_P(
    Levels, BotDifficultyTest,
    ::testing::Values(DifficultyCase{Difficulty::Hard, true, 0.6f, 2.0f, 3.0f},
                      DifficultyCase{Difficulty::Easy, true, 0.1f, 4.0f, 7.0f},
                      DifficultyCase{Difficulty::Medium, false, 0.0f, 4.0f, 7.0f},
                      DifficultyCase{Difficulty::SuperEasy, false, 0.0f, 4.0f, 7.0f}));

TEST_F(BotTest, TheLossTableSetsTheStoppingChancesBeforeTheFirstUpdate) {
  // Two losses in a row select the second row, so the bot should get 0.2 to 0.4 and not the 0.6 to
  // 0.9 meant for no losses.
  const std::string manager =
      R"({"name": "Gameplay", "components": [{"type": "GameplayManager", "fields": {
      "consecutiveLoses": 2, "difficultyData": [
        {"ConsecutiveLoses": 0, "minStoppingChance": 0.6, "maxStoppingChance": 0.9},
        {"ConsecutiveLoses": 2, "minStoppingChance": 0.2, "maxStoppingChance": 0.4}]}}]})";
  LoadRace({manager, BotJson("Bot"), BotJson("Plain")});
  auto* bot = Find<PathFollowerBot>("Bot");
  ASSERT_NE(bot, nullptr);
  Frames(1);
  EXPECT_FLOAT_EQ(bot->Decisions().settings.minChanceToStopAtObstruction, 0.2f);
  EXPECT_FLOAT_EQ(bot->Decisions().settings.maxChanceToStopAtObstruction, 0.4f);

  LoadRace({BotJson("Bot")});  // no manager: the bot's own range
  // Looked up again because the second LoadRace builds a new race, and the earlier pointer belongs
  // to the old one.
  bot = Find<PathFollowerBot>("Bot");
  Frames(1);
  EXPECT_FLOAT_EQ(bot->Decisions().settings.minChanceToStopAtObstruction, 0.25f);
  EXPECT_FLOAT_EQ(bot->Decisions().settings.maxChanceToStopAtObstruction, 0.75f);
}

// ---------------------------------------------------------------- beans

TEST_F(BotTest, BotsWearBeansOtherThanThePlayersAndEachOthers) {
  std::string list;
  for (const char* name : {"Botch", "Clod", "Dunce", "Mishap", "Numpty", "Stumble"}) {
    content.Write(std::string("data/beans/") + name + ".json",
                  std::string(R"({"character": ")") + name +
                      R"(", "isOwnedByDefault": true, "baseMovementSpeed": 8})");
    // Builds the quoted, comma-separated list in the order of the names, and that order gives each
    // bean its index: Botch is 0, Clod 1 and Dunce 2.
    list += std::string(list.empty() ? "" : ", ") + "\"beans/" + name + "\"";
  }
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    platform::Random::InitState(seed);
    store.SetInt("CurrentBeanIndex", 2);  // Dunce
    // Done after the index is stored and before the race loads, so the load does not start from
    // preference state left by the previous seed.
    core::PrefsValueHandler::ResetForTests();
    LoadRace(
        {R"({"name": "Scenes", "components": [{"type": "SceneManager"}]})",
         R"({"name": "Beans", "components": [{"type": "BeanManager", "fields": {"beanData": [)" +
             list + "]}}]}",
         StandingPlayer(), BotJson("A", "", false), BotJson("B", "", false),
         BotJson("C", "", false)});
    std::set<progression::Bean> worn;
    for (const char* name : {"A", "B", "C"}) {
      auto* bot = Find<PathFollowerBot>(name);
      ASSERT_TRUE(bot && bot->beanData) << name;
      EXPECT_NE(bot->beanData->character, progression::Bean::Dunce) << name << ", seed " << seed;
      EXPECT_FLOAT_EQ(bot->baseMovementSpeed, 8.0f) << "the bean's speed";
      worn.insert(bot->beanData->character);
    }
    // The set drops duplicates, so three entries mean that no two bots share a bean. Five beans
    // remain once the player's is taken, enough for three bots.
    EXPECT_EQ(worn.size(), 3u) << "seed " << seed;
  }
}

// ---------------------------------------------------------------- end of race, 95% rule

TEST_F(BotTest, ABotOverTheLineFirstLosesTheRaceForThePlayer) {
  LoadRace({StandingPlayer(), BotJson("Bot")});
  auto* bot = Find<PathFollowerBot>("Bot");
  auto* level = race::LevelGameplay::Instance();
  ASSERT_TRUE(bot && level);
  // The run takes about 200 frames, which leaves some 40 spare for the start and for the race to
  // end.
  Frames(240);  // 30 units at 9 per second
  EXPECT_EQ(bot->GetCharacterStatus(), Status::FinishedRace);
  EXPECT_TRUE(level->PlayerHasLostRace());
  EXPECT_TRUE(level->HasRoundEnded());
  EXPECT_FALSE(bot->HasMovementInput()) << "it lets go at the line";
}

struct FinishingCase {
  float playerProgress;
  float botProgress;
  bool botMoves;
};
class BotNinetyFiveTest : public BotTest, public ::testing::WithParamInterface<FinishingCase> {};

TEST_P(BotNinetyFiveTest, BotsBehindAPlayerAboutToFinishStandStill) {
  const FinishingCase c = GetParam();
  LoadRace({StandingPlayer(), BotJson("Bot")});
  auto* player = Find<TestRacer>("Player");
  auto* bot = Find<PathFollowerBot>("Bot");
  ASSERT_TRUE(player && bot);
  // One frame passes first so that the racers have started up before they are moved along the
  // path.
  Frames(1);
  player->MoveCharacterToProgressPointOnPath(c.playerProgress);
  bot->MoveCharacterToProgressPointOnPath(c.botProgress);
  // Read after the move, so the jump to the new place is not taken for running.
  const float before = bot->DistanceTravelledOnCurrentPath();
  Frames(5);
  // Five frames at speed 9 are 0.75 units. Even the bot placed at 0.97, or 29.1 units, still has
  // 0.9 left to run and can show movement.
  EXPECT_EQ(bot->DistanceTravelledOnCurrentPath() > before, c.botMoves);
}

// The first two cases lie on either side of the 95% mark with the bot behind. In the third the bot
// is ahead of the player and may go on, and in the last nobody is near the finish.
INSTANTIATE_TEST_SUITE_P(Progress, BotNinetyFiveTest,
                         ::testing::Values(FinishingCase{0.96f, 0.5f, false},
                                           FinishingCase{0.94f, 0.5f, true},
                                           FinishingCase{0.96f, 0.97f, true},
                                           FinishingCase{0.2f, 0.1f, true}));

// ---------------------------------------------------------------- swing bars

struct SwingCase {
  bool safeToUse;
  bool safeToExit;
  // The item state the bot should have reached by the end; Finished is checked by distance,
  // because the bot has then left the bar.
  ItemState expected;
};
class BotSwingTest : public BotTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(BotSwingTest, ABotJumpsWhenTheBarIsSafeAndLetsGoWhenItCanCross) {
  const SwingCase c = GetParam();
  // The whole path is the bot's safe stretch: it means to pass the bar.
  content.Write("data/difficulty/safe.json",
                R"({"Difficulties": [{"Difficulty": "Medium", "TrackToCompletePercent": 1.0}]})");
  LoadRace(
      {R"({"name": "Difficulty", "components": [{"type": "DifficultyManager", "fields": {"difficulty": "difficulty/safe"}}]})",
       BotJson("Bot"),
       ItemJson("Bar", "TestSwingBar", 0.5f, 0.6f,
                std::string(R"("safeToUse": )") + (c.safeToUse ? "true" : "false") +
                    R"(, "safeToExit": )" + (c.safeToExit ? "true" : "false") + ", ")});
  auto* bot = Find<PathFollowerBot>("Bot");
  ASSERT_NE(bot, nullptr);
  // The bar at 15 is reached after about 100 frames, which leaves 20 for the jump and the release.
  Frames(120);
  // In TestSwingBar an unsafe release ends in Killing, so a count of 0 shows that the bot kept
  // holding on.
  EXPECT_EQ(bot->Deaths(), 0) << "a bot that means to pass never lets go unsafely";
  if (c.expected == ItemState::Finished) {
    EXPECT_GT(bot->DistanceTravelledOnCurrentPath(), 18.0f) << "across the bar";
  } else {
    EXPECT_EQ(bot->GetCharacterStatus(), Status::InteractingWithItem);
    EXPECT_EQ(bot->PathItemInteractionHandler().interactionState, c.expected);
  }
}

// Each case stops one step further along: an unsafe bar keeps the bot at the edge, an unsafe exit
// keeps it swinging, and with both safe it gets across.
INSTANTIATE_TEST_SUITE_P(Bars, BotSwingTest,
                         ::testing::Values(SwingCase{false, true, ItemState::Starting},
                                           SwingCase{true, false, ItemState::Moving},
                                           SwingCase{true, true, ItemState::Finished}));

// ---------------------------------------------------------------- autopilot

TEST_F(BotTest, TheAutopilotTakesThePlayerThroughAKillZoneAliveWhereHoldingOnDies) {
  RacerSpec runner;
  runner.name = "Runner";
  // Not marked as a player, so the PathFollowerPlayer on autopilot stays the only player in the
  // race.
  runner.player = false;
  LoadRace(
      {R"({"name": "Player", "components": [{"type": "PathFollowerPlayer", "fields": {"beanData": )"
       R"({"baseMovementSpeed": 9, "deathLingerDuration": 0.5}, "baseMovementAcceleration": )" +
           std::string(kFlatCurve) +
           R"(, "baseMovementDeceleration": {"keys": [[0, 1, 0, 0], [0.25, 0, 0, 0]]}}}]})",
       RacerJson(runner), LaserJson()});
  auto* player = Find<racers::PathFollowerPlayer>("Player");
  auto* holder = Find<TestRacer>("Runner");
  ASSERT_TRUE(player && holder);
  racers::PlayerAutopilot* autopilot = racers::PlayerAutopilot::AttachTo(*player);
  ASSERT_EQ(player->InputSource(), autopilot) << "it presses through the player's input source";
  EXPECT_EQ(racers::PlayerAutopilot::AttachTo(*player), autopilot)
      << "attaching twice keeps the one autopilot";
  // The runner sets off a second late, so that it meets the laser while its zone is on.
  Frames(60);
  holder->SetPressed(true);
  int releases = 0;
  for (int frame = 0; frame < 900 && !player->HasFinishedRace(); ++frame) {
    Frames(1);
    // The comparison adds 1 for each frame that reports a new release, so a long wait counts as
    // one release and not as many.
    releases += player->GetInputState() == Input::ReleasedTriggered;
  }
  EXPECT_TRUE(player->HasFinishedRace());
  EXPECT_EQ(player->Deaths(), 0);
  EXPECT_GE(releases, 1) << "it let go before the laser, as a finger would";
  EXPECT_GT(holder->Deaths(), 0) << "the laser's rhythm kills a racer that just runs";
}

}  // namespace
}  // namespace racerstest
