// Countdowns: starting and ending in UTC, the timers the manager runs itself, owners that
// hear a countdown which ended while nobody listened, storage under "CountdownSaveData",
// damaged stored text, and a clock set back.
#include "core/countdown_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/prefs_value_handler.h"
#include "core/utc_text.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "support/game_fixture.h"

namespace {
using namespace platform;
using core::CountdownIds;
using core::CountdownManager;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// The literal has to parse: the optional is dereferenced unchecked, which is undefined behaviour
// for an empty one.
UtcTime At(const char* text) { return *core::ParseUtc(text); }

class CountdownManagerTest : public testsupport::GameTest {
 protected:
  // gtest builds a new fixture for each test, so every test body starts at 15:00 UTC on 1 May
  // 2024, nine hours before midnight.
  CountdownManagerTest() { Time::SetUtcNow(At("2024-05-01T15:00:00Z")); }

  CountdownManager* MakeManager(bool withTimers = true) {
    auto* manager = Object::Create("Countdowns")->AddComponent<CountdownManager>();
    if (withTimers) {
      // Durations are minutes, so 1440 is a whole day. The tests rely on Energy being started
      // whenever it is missing and cleared when it ends, and on RandomLevelEnergy staying absent
      // until a test starts it.
      manager->selfManagedTimers = {
          {CountdownIds::Energy, 10.0f, true, false, true, false},
          {CountdownIds::RandomLevelEnergy, 1440.0f, false, false, false, true}};
    }
    manager->OnCountdownComplete.Subscribe([this](const std::string& id) { ended.push_back(id); });
    return manager;
  }
  // Reads the stored text again, as a new run would.
  void Restart() {
    // The save has to come first: the reset drops the cached values, and a change not yet written
    // to the store would go with them.
    core::PrefsValueHandler::SaveAllDirtyPrefs();
    core::PrefsValueHandler::ResetForTests();
  }

  std::vector<std::string> ended;
};

TEST_F(CountdownManagerTest, ACountdownEndsOnceAndStaysUntilCleared) {
  CountdownManager* manager = MakeManager(false);
  manager->StartCountdown("Teleport", 5.0f, false);
  // Frames leave the UTC clock where it is, which is why the full five minutes remain after two of
  // them.
  Frames(2);
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(*manager->GetTimeRemaining("Teleport"), minutes(5));

  Time::AdvanceUtc(minutes(5) + seconds(1));
  Frames(3);
  EXPECT_EQ(ended, std::vector<std::string>{"Teleport"});
  // Active means present, not running: with no self-managed timer, a finished countdown keeps its
  // entry until ClearCountdown removes it.
  EXPECT_TRUE(manager->IsActive("Teleport"));
  EXPECT_TRUE(manager->IsTimeExpired("Teleport"));
  EXPECT_EQ(*manager->GetTimeRemaining("Teleport"), seconds(0)) << "never a negative wait";

  manager->ClearCountdown("Teleport");
  EXPECT_FALSE(manager->IsActive("Teleport"));
  EXPECT_FALSE(manager->GetStartTime("Teleport"));
}

TEST_F(CountdownManagerTest, StartingFollowsItsDurationAndRefreshRules) {
  CountdownManager* manager = MakeManager();
  struct Case {
    const char* what;
    float duration;
    bool refresh;
    bool started;
    int errors;
  };
  // Zero or less starts nothing and logs nothing, while a duration that is not finite or too long
  // is refused with an error. 600000 minutes is about 416 days, past a year's 525600.
  const Case cases[] = {
      {"zero", 0.0f, true, false, 0},
      {"negative", -3.0f, true, false, 0},
      {"not a number", std::nanf(""), true, false, 1},
      {"infinite", std::numeric_limits<float>::infinity(), true, false, 1},
      {"over a year", 600000.0f, true, false, 1},
      {"two minutes", 2.0f, true, true, 0},
  };
  for (const Case& c : cases) {
    // Without this, a countdown left by an earlier row could make IsActive true for a refused one.
    // The last row's countdown keeps running and is used after the loop.
    manager->ClearCountdown("Cooldown");
    LogCapture log;
    manager->StartCountdown("Cooldown", c.duration, c.refresh);
    EXPECT_EQ(manager->IsActive("Cooldown"), c.started) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << c.what;
  }
  const UtcTime firstStart = *manager->GetStartTime("Cooldown");
  Time::AdvanceUtc(minutes(1));
  manager->StartCountdown("Cooldown", 2.0f, false);
  EXPECT_EQ(*manager->GetStartTime("Cooldown"), firstStart) << "kept without refresh";
  manager->StartCountdown("Cooldown", 2.0f, true);
  EXPECT_EQ(*manager->GetStartTime("Cooldown"), firstStart + minutes(1)) << "replaced";

  // With no duration given, the one from the self-managed timers is used. FreeCoinPack has no
  // entry there and reads as zero.
  manager->StartCountdown(CountdownIds::Energy, false);
  EXPECT_EQ(manager->GetDuration(CountdownIds::Energy), minutes(10)) << "the timer's duration";
  EXPECT_EQ(manager->GetDuration(CountdownIds::FreeCoinPack), seconds(0)) << "no timer";
}

TEST_F(CountdownManagerTest, TheRandomiserCountdownEndsAtTheNextMidnight) {
  CountdownManager* manager = MakeManager();
  manager->StartCountdown(CountdownIds::RandomLevelEnergy, true);
  // Counting 1440 minutes from 15:00 would give 15:00 the next day; this id ends at the next
  // midnight instead, nine hours on.
  EXPECT_EQ(*manager->GetEndTime(CountdownIds::RandomLevelEnergy), At("2024-05-02T00:00:00Z"));
  Time::SetUtcNow(At("2024-05-01T23:59:59Z"));
  Frames(1);
  EXPECT_TRUE(ended.empty());
  Time::SetUtcNow(At("2024-05-02T00:00:01Z"));
  Frames(1);
  EXPECT_EQ(ended, std::vector<std::string>{"RandomLevelEnergy"});
}

TEST_F(CountdownManagerTest, ASelfManagedTimerIsClearedWhenItEndsAndStartedAgainNextFrame) {
  CountdownManager* manager = MakeManager();
  Frames(1);
  ASSERT_TRUE(manager->IsActive(CountdownIds::Energy)) << "always active: started when missing";
  EXPECT_FALSE(manager->IsActive(CountdownIds::RandomLevelEnergy));

  Time::AdvanceUtc(minutes(10) + seconds(1));
  Frames(1);
  EXPECT_EQ(ended, std::vector<std::string>{"Energy"});
  // One frame reports the end and clears the entry, and the following frame finds it missing and
  // starts it. In between, a reader must cope with no entry.
  EXPECT_FALSE(manager->IsActive(CountdownIds::Energy)) << "absent for the rest of that frame";
  Frames(1);
  ASSERT_TRUE(manager->IsActive(CountdownIds::Energy));
  EXPECT_EQ(*manager->GetStartTime(CountdownIds::Energy), Time::UtcNow());
}

TEST_F(CountdownManagerTest, AnOwnerHearsACountdownThatEndedBeforeItSubscribed) {
  CountdownManager* manager = MakeManager();
  manager->StartCountdown("FreeCoinPack", 30.0f, true);
  Time::AdvanceUtc(hours(1));
  Frames(1);
  // The fixture's subscription has heard this end, but a listener on OnCountdownComplete does not
  // count as the owner, so the end still waits for one.
  ASSERT_EQ(ended.size(), 1u);

  std::vector<std::string> owner;
  // The missed end is delivered inside this call, before another frame runs, so whatever the
  // callback uses must be ready by now.
  manager->SubscribeOwner("FreeCoinPack", [&](const std::string& id) { owner.push_back(id); });
  EXPECT_EQ(owner, std::vector<std::string>{"FreeCoinPack"}) << "handed over on subscribing";

  manager->StartCountdown("FreeCoinPack", 30.0f, true);
  manager->StartCountdown("Other", 30.0f, true);
  Time::AdvanceUtc(hours(1));
  Frames(2);
  EXPECT_EQ(owner, (std::vector<std::string>{"FreeCoinPack", "FreeCoinPack"}))
      << "then each end once, and only its own id";
}

TEST_F(CountdownManagerTest, CountdownsRoundTripThroughTheStoreAndACompleteOneIsNotReportedAgain) {
  CountdownManager* manager = MakeManager();
  manager->StartCountdown("Hover", 1.0f, true);
  manager->StartCountdown(CountdownIds::RandomLevelEnergy, true);
  Time::AdvanceUtc(minutes(2));
  Frames(1);
  ASSERT_EQ(ended, std::vector<std::string>{"Hover"});
  Restart();

  const auto stored = nlohmann::json::parse(store.GetString("CountdownSaveData", ""));
  ASSERT_TRUE(stored.contains("Hover"));
  EXPECT_EQ(stored["Hover"]["startTime"], "2024-05-01T15:00:00Z");
  // The stored end is the start plus one minute, not 15:02, the clock's time when the frame
  // noticed it.
  EXPECT_EQ(stored["Hover"]["endTime"], "2024-05-01T15:01:00Z");
  EXPECT_EQ(stored["Hover"]["complete"], true);
  EXPECT_EQ(stored["RandomLevelEnergy"]["endTime"], "2024-05-02T00:00:00Z");

  manager->Load();
  ended.clear();
  Frames(2);
  EXPECT_TRUE(ended.empty()) << "saved as complete: not reported again";
  EXPECT_EQ(*manager->GetEndTime("Hover"), At("2024-05-01T15:01:00Z"));
  EXPECT_EQ(*manager->GetEndTime(CountdownIds::RandomLevelEnergy), At("2024-05-02T00:00:00Z"));
}

TEST_F(CountdownManagerTest, DamagedStoredCountdownsAreReportedAndReplacedByDefaults) {
  // Runs from 14:00 to 16:00, around the fixture's 15:00, so it is valid and unfinished when
  // loaded.
  const std::string good =
      R"("Hover":{"startTime":"2024-05-01T14:00:00Z","endTime":"2024-05-01T16:00:00Z","complete":false})";
  struct Case {
    const char* what;
    std::string text;
    bool keepsHover;
  };
  // Text that is not a JSON object loses everything; damage inside one entry costs that entry
  // alone.
  const Case cases[] = {
      {"not JSON", "{\"Energy\": [", false},
      {"not an object", "[1, 2]", false},
      {"a bad date",
       "{" + good +
           R"(,"Energy":{"startTime":"2024-13-01T00:00:00Z","endTime":"2024-05-01T16:00:00Z","complete":false}})",
       true},
      {"ends before it starts",
       "{" + good +
           R"(,"Energy":{"startTime":"2024-05-01T16:00:00Z","endTime":"2024-05-01T15:00:00Z","complete":false}})",
       true},
      {"no complete flag",
       "{" + good +
           R"(,"Energy":{"startTime":"2024-05-01T14:00:00Z","endTime":"2024-05-01T16:00:00Z"}})",
       true},
      {"a number for a time",
       "{" + good +
           R"(,"Energy":{"startTime":5,"endTime":"2024-05-01T16:00:00Z","complete":false}})",
       true},
  };
  for (const Case& c : cases) {
    // Drops the text cached for the previous row. The log capture below must also open before the
    // manager is made, since making it loads the text and logs the error.
    core::PrefsValueHandler::ResetForTests();
    store.SetString("CountdownSaveData", c.text);
    LogCapture log;
    CountdownManager* manager = MakeManager();
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what;
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "\"CountdownSaveData\"")) << c.what;
    EXPECT_EQ(manager->IsActive("Hover"), c.keepsHover) << c.what;
    EXPECT_FALSE(manager->IsActive(CountdownIds::Energy)) << c.what;
    Frames(1);
    EXPECT_TRUE(manager->IsActive(CountdownIds::Energy)) << c.what << ": the default timer again";
    EXPECT_EQ(*manager->GetStartTime(CountdownIds::Energy), Time::UtcNow()) << c.what;
    engine->DestroyImmediate(&manager->GetObject());
  }
}

TEST_F(CountdownManagerTest, AClockSetBackRestartsACountdownFromNowWithItsOwnLength) {
  CountdownManager* manager = MakeManager(false);
  manager->StartCountdown("Shield", 10.0f, true);
  // No timers are configured in this test, so the midnight end expected below comes with the id
  // and not from a timer entry.
  manager->StartCountdown("RandomLevelEnergy", 1440.0f, true);
  Time::SetUtcNow(At("2024-04-30T09:00:00Z"));
  LogCapture log;
  Frames(1);
  EXPECT_TRUE(ended.empty()) << "nothing ends for time that did not pass";
  EXPECT_EQ(*manager->GetStartTime("Shield"), At("2024-04-30T09:00:00Z"));
  // The clock went back 30 hours, so keeping the old end would leave 30 hours and 10 minutes to
  // wait.
  EXPECT_EQ(*manager->GetTimeRemaining("Shield"), minutes(10)) << "never longer than its length";
  EXPECT_EQ(*manager->GetEndTime("RandomLevelEnergy"), At("2024-05-01T00:00:00Z"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);

  Time::AdvanceUtc(minutes(10) + seconds(1));
  Frames(1);
  // RandomLevelEnergy was restarted too, but its midnight is still almost 15 hours away, so Shield
  // ends alone.
  EXPECT_EQ(ended, std::vector<std::string>{"Shield"}) << "and it is not stuck";
}

TEST(UtcTextTest, ParsesAndFormatsIsoDateTimes) {
  struct Case {
    const char* text;
    const char* formatted;  // nullptr: refused
  };
  // A time without a zone is read as UTC, and an offset is taken off: 14:30 at +02:30 is 12:00Z. A
  // fraction comes back as six digits. Refused are a day the month lacks, a space for the T, hour
  // 24, a time before 1970 and trailing text.
  const Case cases[] = {
      {"2024-05-01T12:00:00Z", "2024-05-01T12:00:00Z"},
      {"2024-05-01T12:00:00", "2024-05-01T12:00:00Z"},
      {"2024-05-01T12:00:00.25Z", "2024-05-01T12:00:00.250000Z"},
      {"2024-05-01T14:30:00+02:30", "2024-05-01T12:00:00Z"},
      {"2024-02-29T00:00:00Z", "2024-02-29T00:00:00Z"},
      {"2023-02-29T00:00:00Z", nullptr},
      {"2024-05-01 12:00:00Z", nullptr},
      {"2024-05-01T24:00:00Z", nullptr},
      {"1969-12-31T23:59:59Z", nullptr},
      {"2024-05-01T12:00:00Zjunk", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const auto parsed = core::ParseUtc(c.text);
    if (!c.formatted) {
      EXPECT_FALSE(parsed) << c.text;
      continue;
    }
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(core::FormatUtc(*parsed), c.formatted) << c.text;
  }
  // The next midnight is strictly later: 00:00 itself moves on by a whole day and never returns
  // its own input.
  EXPECT_EQ(core::FormatUtc(core::NextUtcMidnight(At("2024-12-31T23:00:00Z"))),
            "2025-01-01T00:00:00Z");
  EXPECT_EQ(core::FormatUtc(core::NextUtcMidnight(At("2024-12-31T00:00:00Z"))),
            "2025-01-01T00:00:00Z");
}

}  // namespace
