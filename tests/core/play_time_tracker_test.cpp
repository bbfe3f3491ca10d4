// Play time: the stored total, sessions split by focus, and time in a race.
#include <gtest/gtest.h>

#include <chrono>

#include "core/play_time_tracker.h"
#include "core/prefs_value_handler.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "support/game_fixture.h"

namespace {
using namespace platform;
using core::PlayTimeTracker;
using std::chrono::seconds;

// Runs the tracker on a clock that is set by hand, so play time passes only when a test calls
// Pass. The clock is global, hence the return to the system clock in the destructor.
class PlayTimeTrackerTest : public testsupport::GameTest {
 protected:
  PlayTimeTrackerTest() {
    // Set before the tracker is created, so that a start time taken during creation lies on the
    // same clock that Pass moves.
    Time::SetUtcNow(UtcTime(std::chrono::hours(24 * 365 * 50)));
    tracker = Object::Create("tracker")->AddComponent<PlayTimeTracker>();
  }
  ~PlayTimeTrackerTest() override { Time::UseSystemClock(); }
  void Pass(int s) { Time::AdvanceUtc(seconds(s)); }

  PlayTimeTracker* tracker;
};

TEST_F(PlayTimeTrackerTest, LosingFocusAddsTheSessionToTheStoredTotal) {
  // The total is stored as text, in seconds. With the 30 seconds of the running session it reads
  // 130.
  core::PrefsValueHandler::SetString("StoredGlobalPlayTime", "100");
  Pass(30);
  EXPECT_DOUBLE_EQ(tracker->GlobalPlayTime().count(), 130.0);
  engine->SendApplicationFocus(false);
  EXPECT_DOUBLE_EQ(tracker->StoredGlobalPlayTime().count(), 130.0);
  // A second loss in a row (some platforms send two) does not count the session again.
  Pass(10);
  engine->SendApplicationFocus(false);
  EXPECT_DOUBLE_EQ(tracker->StoredGlobalPlayTime().count(), 130.0);
  // Gaining focus starts a new session, so the 10 seconds spent away are left out: 130 + 5 = 135.
  engine->SendApplicationFocus(true);
  Pass(5);
  EXPECT_DOUBLE_EQ(tracker->GlobalPlayTime().count(), 135.0);
}

TEST_F(PlayTimeTrackerTest, TimeInTrackLeavesOutTimeAwayFromTheGame) {
  tracker->StartTrack();
  Pass(60);
  engine->SendApplicationFocus(false);
  Pass(120);  // in the background
  engine->SendApplicationFocus(true);
  Pass(30);
  // The two stretches with focus add up to 60 + 30 = 90 seconds, or 1.5 minutes.
  EXPECT_NEAR(tracker->GetMinutesInTrack(), 1.5f, 1e-4f);
  // Starting a track again drops the time gathered for the one before.
  tracker->StartTrack();
  EXPECT_NEAR(tracker->GetMinutesInTrack(), 0.0f, 1e-6f);
}

TEST_F(PlayTimeTrackerTest, StoredTotalRoundTripsAndADamagedOneCountsFromZero) {
  tracker->SetStoredGlobalPlayTime(PlayTimeTracker::TimeSpan(1234.5678));
  EXPECT_DOUBLE_EQ(tracker->StoredGlobalPlayTime().count(), 1234.5678);
  EXPECT_DOUBLE_EQ(PlayTimeTracker::TimeSpan(tracker->StoredGlobalPlayTime()).count(), 1234.5678);
  // Covers text that is no number, a number with letters after it, a negative one, and "nan",
  // which many parsers accept as a number.
  for (const char* bad : {"lots", "12abc", "-5", "nan"}) {
    core::PrefsValueHandler::SetString("StoredGlobalPlayTime", bad);
    // A new capture for each case keeps the warnings of earlier cases out of the count.
    LogCapture log;
    EXPECT_EQ(tracker->StoredGlobalPlayTime().count(), 0.0) << bad;
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << bad;
  }
}

}  // namespace
