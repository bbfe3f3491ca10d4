// Analytics: the race events, their exact strings, and the two stored counters.
#include "services/analytics_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/play_time_tracker.h"
#include "core/prefs_value_handler.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/sdk/analytics.h"
#include "progression/fake_race_level.h"
#include "race/scene_manager.h"
#include "support/game_fixture.h"

namespace {
using namespace platform;
using course::ObstructionDeathType;
using services::AnalyticsManager;

// Puts the analytics component on known ground: a fixed clock, race id 4 (the "L_4" in the event
// names), a scene manager and a play time tracker. The base fixture has already emptied the value
// store and installed the in-memory preferences.
class AnalyticsManagerTest : public testsupport::GameTest {
 protected:
  AnalyticsManagerTest() {
    // The event list is static, so events of an earlier test would otherwise show up in the exact
    // lists compared here.
    Analytics::Reset();
    Time::SetUtcNow(UtcTime(std::chrono::hours(24 * 365 * 52)));
    core::PrefsValueHandler::SetInt("RaceId", 4);
    Object::Create("Scenes")->AddComponent<race::SceneManager>();
    tracker = Object::Create("PlayTime")->AddComponent<core::PlayTimeTracker>();
    analytics = Object::Create("Analytics")->AddComponent<AnalyticsManager>();
  }
  ~AnalyticsManagerTest() override {
    // This body runs before the base destructor, so the engine, the components and the store all
    // still exist for the save.
    analytics->Save();  // as the game does before it ends
    // The clock is static too; without this the fixed time would carry over into later tests.
    Time::UseSystemClock();
    Analytics::Reset();
  }
  static void PassSeconds(double s) {
    // The cast to whole microseconds drops any finer fraction.
    Time::AdvanceUtc(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(s)));
  }
  static std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const auto& e : Analytics::Events()) names.push_back(e.name);
    return names;
  }

  // Set in the constructor and not deleted here; the base destructor takes the engine down after
  // this class has made its last call through them.
  core::PlayTimeTracker* tracker = nullptr;
  AnalyticsManager* analytics = nullptr;
};

// Death events carry a running number and the minutes since the track began: 90 s gives 1.5000,
// 97.5 s gives 1.6250. The extra 1.2 ms adds 0.00002 minutes, which four decimals hide, so the
// third death shows the same time as the second. Another 60 s makes 2.6250. With two bots finished
// the placement is 3.
TEST_F(AnalyticsManagerTest, ARaceWithThreeDeathsEndsWithTheirCount) {
  auto* level = progressiontest::FakeRaceLevel::Make(3, true);
  tracker->StartTrack();
  analytics->LogTrackStarted();
  PassSeconds(90);
  analytics->LogDeath(ObstructionDeathType::Fire);
  PassSeconds(7.5);
  analytics->LogDeath(ObstructionDeathType::Bees);
  PassSeconds(0.0012);
  analytics->LogDeath(ObstructionDeathType::FallOffMap);
  level->botsFinished = 2;
  PassSeconds(60);
  analytics->LogTrackComplete();

  EXPECT_EQ(EventNames(), (std::vector<std::string>{
                              "TrackStarted:L_4",
                              "Death:L_4:Fire:1:TimeInTrack_1.5000",
                              "Death:L_4:Bees:2:TimeInTrack_1.6250",
                              "Death:L_4:FallOffMap:3:TimeInTrack_1.6250",
                              "TrackComplete:L_4:Placement_3:TimeInTrack_2.6250:DeathsThisTrack_3",
                          }));
}

// The values cover zero, exact fractions, rounding up in the last place (0.66667 to 0.6667,
// 12.34567 to 12.3457) and more than one digit before the point.
TEST_F(AnalyticsManagerTest, MinutesAreWrittenWithFourDecimals) {
  const std::pair<float, const char*> cases[] = {{0.0f, "0.0000"},
                                                 {1.5f, "1.5000"},
                                                 {2.0f / 3.0f, "0.6667"},
                                                 {12.34567f, "12.3457"},
                                                 {125.0f, "125.0000"}};
  for (const auto& [minutes, text] : cases)
    EXPECT_EQ(AnalyticsManager::FormatMinutes(minutes), text) << minutes;
}

// Two counters are told apart here. The second start sets the per-track count back to 0, so the
// completion reports 1 death, while the number in the death event goes on from 2 to 3.
TEST_F(AnalyticsManagerTest, ARestartSendsANewStartAndCountsDeathsAfresh) {
  progressiontest::FakeRaceLevel::Make(1, true);
  tracker->StartTrack();
  analytics->LogTrackStarted();
  analytics->LogDeath(ObstructionDeathType::Laser);
  analytics->LogDeath(ObstructionDeathType::Shock);
  analytics->LogTrackStarted();
  EXPECT_EQ(analytics->DeathsThisTrack(), 0);
  analytics->LogDeath(ObstructionDeathType::Crushed);
  analytics->LogTrackComplete();

  const auto names = EventNames();
  // Two starts, three deaths and one completion make six. The assert ends the test before the
  // indexing below could run past the end.
  ASSERT_EQ(names.size(), 6u);
  EXPECT_EQ(names[3], "TrackStarted:L_4");
  // rfind with position 0 can match only at the very start, so this is a prefix test that leaves
  // the time at the end unchecked.
  EXPECT_EQ(names[4].rfind("Death:L_4:Crushed:3:", 0), 0u)
      << names[4] << ": the lifetime count goes on";
  EXPECT_EQ(names[5], "TrackComplete:L_4:Placement_1:TimeInTrack_0.0000:DeathsThisTrack_1");
}

TEST_F(AnalyticsManagerTest, LifetimeDeathsContinueFromTheStoreAndAreSaved) {
  // Written after the component was created, so the test passes only if the stored count is read
  // later than that. The next death is then 10 + 1 = 11.
  store.SetInt("TotalDeathsOverLifetime", 10);  // from earlier runs; not read yet
  analytics->LogTrackStarted();
  analytics->LogDeath(ObstructionDeathType::Resistance);
  EXPECT_EQ(Analytics::Events().back().name.rfind("Death:L_4:Resistance:11:", 0), 0u)
      << Analytics::Events().back().name;
  // The new total lives in memory until Save, so the store still holds the old 10 here.
  EXPECT_EQ(store.GetInt("TotalDeathsOverLifetime"), 10) << "not written before a save";
  analytics->Save();
  EXPECT_EQ(store.GetInt("TotalDeathsOverLifetime"), 11);
}

TEST_F(AnalyticsManagerTest, QuittingEndsTheFirstBootAndPausingSendsTheSessionLength) {
  EXPECT_TRUE(analytics->IsFirstBoot());
  // The stored play time is a string of seconds. 30 + 90 = 120 s, which the event reports as 2
  // minutes.
  core::PrefsValueHandler::SetString("StoredGlobalPlayTime", "30");
  PassSeconds(90);
  engine->SendApplicationPause(true);
  ASSERT_FALSE(Analytics::Events().empty());
  const auto& session = Analytics::Events().back();
  EXPECT_EQ(session.name, "SessionLength");
  // Stops the test before an empty optional is dereferenced.
  ASSERT_TRUE(session.value.has_value());
  EXPECT_FLOAT_EQ(*session.value, 2.0f) << "30 s stored and 90 s of this session, in minutes";

  // The pause has sent the session length but has not written the first boot flag; that comes with
  // the quit.
  EXPECT_FALSE(store.HasKey("IsFirstBoot"));
  engine->SendApplicationQuit();
  EXPECT_FALSE(analytics->IsFirstBoot());
  // The default of -1 keeps a missing key from passing for a stored 0.
  EXPECT_EQ(store.GetInt("IsFirstBoot", -1), 0) << "stored as a bool: 0";
}

// Screen numbers 0, 18 and 20 come out as names, while 21 comes out as the number itself. The
// advert event carries the given placement text unchanged.
TEST_F(AnalyticsManagerTest, ScreenVisitsAndAdvertsNameWhatWasSeen) {
  analytics->LogScreenVisitEvent(0);
  analytics->LogScreenVisitEvent(18);
  analytics->LogScreenVisitEvent(20);
  analytics->LogScreenVisitEvent(21);
  analytics->OnRewardedAdWatch("Level_Complete");
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"Screen_Visit:Popups", "Screen_Visit:Goals",
                                                    "Screen_Visit:EndEventPanel", "Screen_Visit:21",
                                                    "RewardedAdWatched:Level_Complete"}));
}

}  // namespace
