// What the player's racer reports while it races: the win or the loss at the finish, the
// action callouts, gems as currency, haptics, analytics, and the bean body it wears.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fx/haptics_manager.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/input/input.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/haptics.h"
#include "progression/action_callout_manager.h"
#include "progression/currency_manager.h"
#include "race/level_gameplay.h"
#include "racers/path_follower_player.h"
#include "racers/racers_test_support.h"

namespace racerstest {
namespace {
using namespace platform;
using progression::GoalTypes;
using racers::PathFollowerPlayer;

// The managers the racer reports to; the callout manager tracks every action it sends.
std::string Managers() {
  // Each name becomes a child object of its own with one tracker, so the callout manager has
  // thirteen children. "WinWithSuperPower" is among them, so when a test expects no such callout,
  // a missing tracker is not the reason.
  std::string trackers;
  for (const char* type : {"WinRace", "WinRaceNoRespawn", "WinWithSuperPower", "PassBean",
                           "CollectCoins", "AvoidCollision", "AvoidFire", "AvoidLaser",
                           "AvoidShock", "AvoidBees", "AvoidHazard", "UseCrawl", "UseClimb"}) {
    // The comma goes in front of each entry but the first, because the strict JSON array the
    // children are spliced into cannot end with one.
    if (!trackers.empty()) trackers += ",";
    trackers +=
        std::string(R"({"name": ")") + type +
        R"(", "components": [{"type": "ActionCalloutTracker_OnActionPerformed", "fields": {"lifetimeGoalTypeToTrack": ")" +
        type + R"("}}]})";
  }
  // The result is seven root objects separated by commas, with no brackets around them, so that it
  // can stand as a single entry in the list handed to LoadRace.
  return R"({"name": "Scenes", "components": [{"type": "SceneManager"}]},
            {"name": "Play Time", "components": [{"type": "PlayTimeTracker"}]},
            {"name": "Haptics", "components": [{"type": "HapticsManager"}]},
            {"name": "Analytics", "components": [{"type": "AnalyticsManager"}]},
            {"name": "Currency", "components": [{"type": "CurrencyManager"}]},
            {"name": "Goals", "components": [{"type": "GoalManager"}]},
            {"name": "Callouts", "components": [{"type": "ActionCalloutManager"}], "children": [)" +
         trackers + "]}";
}

// The player; with a body holder child when `withHolder`.
std::string PlayerJson(bool withHolder) {
  // The object's closing brace comes from the last line in both forms: after the children array
  // with a holder, or alone without one. "bodyParent" refers to the child by its id "holder", so
  // the two holder pieces must be switched together. The linger of 0.5 s is what lets the tests
  // below treat 60 frames after a death as enough for the respawn.
  return R"({"name": "Player", "components": [{"type": "PathFollowerPlayer", "fields": {)" +
         std::string(withHolder ? R"("bodyParent": "holder", )" : "") +
         R"("beanData": {"baseMovementSpeed": 9, "deathLingerDuration": 0.5}, "baseMovementAcceleration": )" +
         kFlatCurve +
         R"(, "baseMovementDeceleration": {"keys": [[0, 1, 0, 0], [0.25, 0, 0, 0]]}}}])" +
         (withHolder ? R"(, "children": [{"name": "Body", "id": "holder"}]})" : "}");
}

// Fixture for a player driven by real mouse input. Load subscribes to the callout manager and
// gathers the callouts in `requested`, while haptics, analytics and sounds are read back from the
// recorders that the platform layer keeps.
class PlayerReportsTest : public RacerTest {
 protected:
  // These recorders are static and outlive a test, so without the resets a count could include
  // what an earlier test left behind.
  PlayerReportsTest() {
    Audio::Reset();
    platform::Analytics::Reset();
    platform::Haptics::Reset();
    fx::HapticsManager::ResetState();
  }
  // Input is reset here and not in the constructor. Several tests end with the button still held,
  // and this keeps that press from reaching the next one.
  ~PlayerReportsTest() override {
    platform::Input::Reset();
    Audio::Reset();
    platform::Analytics::Reset();
    platform::Haptics::Reset();
  }

  // The managers, the player (and `extra`), one frame; the player put back on its start
  // as the level does before every race.
  PathFollowerPlayer* Load(std::vector<std::string> extra = {}, bool withHolder = false) {
    // Both inserts go to the front, so the later one ends up first: managers, then player, then
    // the test's own objects.
    extra.insert(extra.begin(), PlayerJson(withHolder));
    extra.insert(extra.begin(), Managers());
    LoadRace(extra);
    auto* player = Find<PathFollowerPlayer>("Player");
    // The subscription is made before the first frame runs, so callouts raised during that frame
    // are recorded too.
    auto* callouts = progression::ActionCalloutManager::Instance();
    if (callouts)
      callouts->OnCalloutRequested.Subscribe(
          [this](GoalTypes type, int) { requested.push_back(type); });
    Frames(1);
    // A missing player is passed on as null, so that the caller's ASSERT_NE reports it instead of
    // a crash here.
    if (player) player->ResetBean();
    return player;
  }
  // One submission is enough for a long press: RunToTheEnd sends it once and then just runs
  // frames. The press ends with Hold(false) or with the reset in the destructor.
  static void Hold(bool down) { platform::Input::SubmitMouseButton(0, down); }
  // Gives up after 600 frames, ten seconds at 60 per second, and does not fail by itself, so a
  // test that depends on the finish must assert HasFinishedRace. The button is still down on
  // return.
  void RunToTheEnd(PathFollowerPlayer* player) {
    Hold(true);
    for (int i = 0; i < 600 && !player->HasFinishedRace(); ++i) Frames(1);
  }
  // True for one request or many. A test that cares about the exact number has to count in
  // `requested` itself.
  bool Requested(GoalTypes type) const {
    return std::count(requested.begin(), requested.end(), type) > 0;
  }
  static std::vector<std::string> AnalyticsEvents() {
    std::vector<std::string> names;
    for (const auto& e : platform::Analytics::Events()) names.push_back(e.name);
    return names;
  }
  // The kind is checked before the pattern, so records of another kind are not counted whatever
  // their pattern field holds. The count runs from the last Haptics::Reset.
  static int HapticsPlayed(platform::Haptics::Pattern pattern) {
    int n = 0;
    for (const auto& r : platform::Haptics::Recorded())
      if (r.kind == platform::Haptics::Record::Kind::Pattern && r.pattern == pattern) ++n;
    return n;
  }

  // Grows in the order of the requests and is not cleared by Load, so a test that loads several
  // times must clear it before each pass.
  std::vector<GoalTypes> requested;
};

TEST_F(PlayerReportsTest, FinishingFirstRequestsTheWinCalloutsAndTheRoundEndsAfterTheWait) {
  for (const bool respawned : {false, true}) {
    requested.clear();
    auto* player = Load();
    ASSERT_NE(player, nullptr);
    if (respawned) {
      // The 0.5 s linger is about 30 frames, so the 60 that follow leave room for the respawn,
      // which the assertion then confirms.
      player->Kill(course::ObstructionDeathType::Crushed);
      Frames(60);  // lingers, then respawns at the start
      ASSERT_EQ(player->RespawnAmount(), 1);
    }
    RunToTheEnd(player);
    ASSERT_TRUE(player->HasFinishedRace());
    EXPECT_TRUE(Requested(GoalTypes::WinRace)) << respawned;
    // The two passes expect opposite results: without a death this callout comes along with
    // WinRace, and after one respawn WinRace comes alone.
    EXPECT_EQ(Requested(GoalTypes::WinRaceNoRespawn), !respawned) << respawned;
    EXPECT_FALSE(Requested(GoalTypes::WinWithSuperPower)) << "no such goal is active";

    auto* level = race::LevelGameplay::Instance();
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->PlayerHasLostRace());
    // 240 frames are 4 s, still inside the five-second wait. The 70 after them make 310 frames,
    // about 5.17 s, just past it.
    Frames(60 * 4);
    EXPECT_FALSE(level->HasRoundEnded()) << "the finish pose shows for five seconds";
    Frames(70);
    EXPECT_TRUE(level->HasRoundEnded());
    // The next pass loads a new race, and its player would otherwise start with the button already
    // down.
    Hold(false);
  }
}

TEST_F(PlayerReportsTest, FinishingBehindABotLosesTheRaceWithoutWinCallouts) {
  RacerSpec bot;
  bot.name = "Bot";
  bot.player = false;
  auto* player = Load({RacerJson(bot)});
  ASSERT_NE(player, nullptr);
  auto* botRacer = Find<TestRacer>("Bot");
  // Moving the bot straight to node 3 finishes its race without running a frame, so the player is
  // sure to come second.
  botRacer->MoveCharacterToNode(3);
  ASSERT_TRUE(botRacer->HasFinishedRace());

  RunToTheEnd(player);
  ASSERT_TRUE(player->HasFinishedRace());
  auto* level = race::LevelGameplay::Instance();
  EXPECT_EQ(level->TotalBotsFinishedRace(), 1);
  EXPECT_TRUE(level->PlayerHasLostRace());
  // RunToTheEnd stops at the first frame that finds the player finished, so no waiting time has
  // passed here, unlike after a win.
  EXPECT_TRUE(level->HasRoundEnded()) << "a lost race ends at once";
  EXPECT_FALSE(level->IsGameplayActive());
  EXPECT_EQ(level->ConsecutiveLoses(), 1);
  EXPECT_FALSE(Requested(GoalTypes::WinRace));
  EXPECT_FALSE(Requested(GoalTypes::WinRaceNoRespawn));
}

TEST_F(PlayerReportsTest, AGemPaysHardCurrencyWithACalloutAndTheSound) {
  auto* player = Load({ItemJson("Gems", "TestCollectible", 0.2f, 0.21f, R"("amount": 3, )")});
  ASSERT_NE(player, nullptr);
  // The balance is read after loading and before the run, so the check below measures what this
  // race added, whatever the balance was.
  const int before =
      progression::CurrencyManager::GetCurrency(progression::GameCurrencyTypes::Hard);
  RunToTheEnd(player);
  EXPECT_GE(progression::CurrencyManager::GetCurrency(progression::GameCurrencyTypes::Hard),
            before + 3);
  EXPECT_EQ(progression::CurrencyManager::GetCurrency(progression::GameCurrencyTypes::Soft), 0)
      << "gems are Hard";
  EXPECT_TRUE(Requested(GoalTypes::CollectCoins));
  bool sound = false;
  for (const auto& played : Audio::RecentlyPlayed())
    sound = sound || played.id == "SFX_Pickup_Coin";
  EXPECT_TRUE(sound);
}

// Each case loads a fresh race with one hazard and runs past it. A variation adds its own callout
// to the general AvoidHazard, "collisionBased" adds AvoidCollision, and a hazard whose kill zone
// was on earns none of them.
TEST_F(PlayerReportsTest, SlippingPastAHazardRequestsItsCallouts) {
  struct Case {
    const char* name;
    std::string fields;
    bool zoneOn;
    std::vector<GoalTypes> expected;  // in any order
  };
  const Case cases[] = {
      {"fire", R"("variation": "Fire", )", false, {GoalTypes::AvoidFire, GoalTypes::AvoidHazard}},
      {"laser",
       R"("variation": "Laser", )",
       false,
       {GoalTypes::AvoidLaser, GoalTypes::AvoidHazard}},
      {"shock",
       R"("variation": "Shock", )",
       false,
       {GoalTypes::AvoidShock, GoalTypes::AvoidHazard}},
      {"bees, collision-based",
       R"("variation": "Bees", "collisionBased": true, )",
       false,
       {GoalTypes::AvoidCollision, GoalTypes::AvoidBees, GoalTypes::AvoidHazard}},
      {"no variation", "", false, {GoalTypes::AvoidHazard}},
      {"its kill zone was on", R"("variation": "Fire", )", true, {}},
  };
  for (const Case& c : cases) {
    requested.clear();
    auto* player = Load({ItemJson("Hazard", "TestObstruction", 0.3f, 0.4f, c.fields)});
    ASSERT_NE(player, nullptr) << c.name;
    if (c.zoneOn) Find<TestObstruction>("Hazard")->ActivateKillZone();
    RunToTheEnd(player);
    std::vector<GoalTypes> avoid;
    // The player has no rival here, so reaching the end also requests the win callouts. They are
    // dropped to leave what the hazard caused.
    for (GoalTypes t : requested)
      if (t != GoalTypes::WinRace && t != GoalTypes::WinRaceNoRespawn) avoid.push_back(t);
    std::vector<GoalTypes> expected = c.expected;
    // Sorting both lists makes the comparison ignore order while still catching a repeated
    // callout: two AvoidHazard against one expected would fail.
    std::sort(avoid.begin(), avoid.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(avoid, expected) << c.name;
    Hold(false);
    Frames(1);
  }
}

TEST_F(PlayerReportsTest, HapticsTapWhileRunningAndMarkDeathAndRespawn) {
  auto* player = Load();
  ASSERT_NE(player, nullptr);
  // Drops anything recorded while loading, so the counts below start from zero at the press.
  platform::Haptics::Reset();
  Hold(true);
  Frames(60);  // one second of running: a tap every 0.3 s
  // In 1 s, taps at 0.3, 0.6 and 0.9 s make three, and a tap right at the start would make four.
  const int taps = HapticsPlayed(platform::Haptics::Pattern::LightImpact);
  EXPECT_GE(taps, 3);
  EXPECT_LE(taps, 4);
  Hold(false);
  Frames(5);
  // The baseline is taken again after the release, so a tap that lands in those five frames does
  // not break the comparison below.
  const int tapsStopped = HapticsPlayed(platform::Haptics::Pattern::LightImpact);
  Frames(60);
  EXPECT_EQ(HapticsPlayed(platform::Haptics::Pattern::LightImpact), tapsStopped)
      << "standing still, no taps";

  player->Kill(course::ObstructionDeathType::Fire);
  // No frame runs between the kill and this check, so the death haptic has to be played inside
  // Kill itself.
  EXPECT_EQ(fx::HapticsManager::LastHapticType(), fx::HapticTypes::HeavyImpact);
  Frames(60);
  EXPECT_EQ(player->RespawnAmount(), 1);
  // Just the latest type is kept, so reading MediumImpact here shows that the respawn haptic came
  // after the death's HeavyImpact.
  EXPECT_EQ(fx::HapticsManager::LastHapticType(), fx::HapticTypes::MediumImpact);
}

TEST_F(PlayerReportsTest, TheRaceIsLoggedFromStartThroughDeathsToTheFinish) {
  auto* player = Load();
  ASSERT_NE(player, nullptr);
  player->OnRaceStarted();  // the countdown's end, as the start-of-round screen raises it
  player->Kill(course::ObstructionDeathType::Laser);
  Frames(60);
  RunToTheEnd(player);
  const auto events = AnalyticsEvents();
  // An assertion and not an expectation, because the lines below index three entries.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], "TrackStarted:L_0");
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with".
  // The time that follows varies from run to run and is left out of the comparison.
  EXPECT_EQ(events[1].rfind("Death:L_0:Laser:1:TimeInTrack_", 0), 0u) << events[1];
  EXPECT_EQ(events[2].rfind("TrackComplete:L_0:Placement_1:TimeInTrack_", 0), 0u) << events[2];
  // "DeathsThisTrack_1" is 17 characters long, so this compares the end of the name, after the
  // varying time.
  EXPECT_EQ(events[2].substr(events[2].size() - 17), "DeathsThisTrack_1") << events[2];
}

TEST_F(PlayerReportsTest, ABeanWithABodyTemplateDressesThePlayerAndTheSameBeanKeepsTheBody) {
  // Both beans name this same template, so the new body later in the test can come only from the
  // change of bean.
  WriteTemplate("bodies/Round", R"({"name": "Round", "components": [{"type": "PlayerBody"}],
                                   "children": [{"name": "joints"}]})");
  content.Write(
      "data/beans/Round.json",
      R"({"character": "Clod", "baseMovementSpeed": 7.5, "deathLingerDuration": 1.5, "playerBody": "bodies/Round"})");
  content.Write("data/beans/Other.json",
                R"({"character": "Dunce", "baseMovementSpeed": 8, "playerBody": "bodies/Round"})");
  auto* player = Load({}, true);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetObject().GetComponentInChildren<racers::PlayerBody>(), nullptr)
      << "the inline bean has no body";

  std::vector<std::string> errors;
  const auto round = DataRef<progression::BeanData>::Load("beans/Round", errors);
  const auto other = DataRef<progression::BeanData>::Load("beans/Other", errors);
  ASSERT_TRUE(errors.empty());
  player->SetPlayerBody(round);
  auto* body = player->GetObject().GetComponentInChildren<racers::PlayerBody>();
  ASSERT_NE(body, nullptr);
  // The body must know its player, and the bean's own speed and linger must replace the inline 9
  // and 0.5.
  EXPECT_EQ(body->Owner(), player);
  EXPECT_FLOAT_EQ(player->baseMovementSpeed, 7.5f);
  EXPECT_FLOAT_EQ(player->deathLingerDuration, 1.5f);

  player->SetPlayerBody(round);
  EXPECT_EQ(player->GetObject().GetComponentInChildren<racers::PlayerBody>(), body)
      << "the same bean keeps its body";
  player->SetPlayerBody(other);
  // The old body gets a frame to go away before the bodies in the scene are counted.
  Frames(1);
  auto* replaced = player->GetObject().GetComponentInChildren<racers::PlayerBody>();
  ASSERT_NE(replaced, nullptr);
  // The old pointer may no longer point to a living object, so it is compared and not
  // dereferenced.
  EXPECT_NE(replaced, body);
  EXPECT_EQ(FindObjectsOfType<racers::PlayerBody>().size(), 1u) << "the old body is gone";
  EXPECT_FLOAT_EQ(player->baseMovementSpeed, 8.0f);
}

// The two racers pass the same two items one after the other, so a callout can be traced to
// whoever was moving at the time.
TEST_F(PlayerReportsTest, ThePlayersCrawlAndClimbRequestTheirCalloutsAndAnotherRacersDoNot) {
  RacerSpec other;
  other.name = "Other";
  other.player = false;
  other.extraFields = R"("realAnimation": true,)";
  auto* player = Load({RacerJson(other),
                       ItemJson("Crawl", "InteractableAnimationModPointOnPath", 0.2f, 0.3f,
                                R"("animationStateWhilstInteracting": "Crawling",)"),
                       ItemJson("Climb", "InteractableAnimationModPointOnPath", 0.5f, 0.6f,
                                R"("animationStateWhilstInteracting": "Climbing",)")});
  ASSERT_NE(player, nullptr);
  auto* racer = Find<TestRacer>("Other");
  ASSERT_NE(racer, nullptr);
  // Load puts just the player back on its start, so the other racer needs its own call.
  racer->ResetBean();
  // The other racer crawls and climbs first: nothing is requested for it.
  racer->SetPressed(true);
  // The mouse button is not held yet, so the player stays at the start while the other racer
  // covers the track.
  for (int i = 0; i < 600 && !racer->HasFinishedRace(); ++i) Frames(1);
  ASSERT_TRUE(racer->HasFinishedRace());
  EXPECT_FALSE(Requested(GoalTypes::UseCrawl));
  EXPECT_FALSE(Requested(GoalTypes::UseClimb));

  RunToTheEnd(player);
  ASSERT_TRUE(player->HasFinishedRace());
  // Exactly one each over the whole test, although the player finishes second: these callouts
  // depend on using the item, not on winning.
  EXPECT_EQ(std::count(requested.begin(), requested.end(), GoalTypes::UseCrawl), 1);
  EXPECT_EQ(std::count(requested.begin(), requested.end(), GoalTypes::UseClimb), 1);
  Hold(false);
}

}  // namespace
}  // namespace racerstest
