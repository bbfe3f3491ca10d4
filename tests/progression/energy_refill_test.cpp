// The energies and their countdowns: a drop from full starts the refill, each interval
// adds a point up to full, the intervals that passed while the game was closed are paid
// once each at start, the randomiser's plays come back at midnight UTC, and a clock set
// back pays nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/countdown_manager.h"
#include "core/prefs_value_handler.h"
#include "core/utc_text.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "progression/currency_manager.h"
#include "support/game_fixture.h"

namespace {
using namespace platform;
using core::CountdownIds;
using core::CountdownManager;
using progression::CurrencyManager;
using progression::GameCurrencyTypes;
using std::chrono::minutes;
using std::chrono::seconds;

// The parsed value is dereferenced without a check, so the text must be a valid UTC time.
UtcTime At(const char* text) { return *core::ParseUtc(text); }
// The refill interval of these tests' energy timer.
constexpr minutes kInterval{10};

class EnergyRefillTest : public testsupport::GameTest {
 protected:
  // A fixed clock makes every interval exact; midnight UTC is nine hours away.
  EnergyRefillTest() { Time::SetUtcNow(At("2024-05-01T15:00:00Z")); }

  // A run of the game: the countdowns first, then the currencies.
  void Boot() {
    countdowns = Object::Create("Countdowns")->AddComponent<CountdownManager>();
    // Lengths are in minutes. The timers are set after the component is added, so Load is called
    // by hand once they are known, and before the currencies start, which pay the passed intervals
    // from them.
    countdowns->selfManagedTimers = {
        {CountdownIds::Energy, static_cast<float>(kInterval.count()), true, false, true, false},
        {CountdownIds::RandomLevelEnergy, 1440.0f, false, false, false, true}};
    countdowns->Load();
    currencies = Object::Create("Currencies")->AddComponent<CurrencyManager>();
  }
  // Saves, closes the game and forgets every cached value.
  void Close() {
    // Saving comes first, since the reset at the end drops cached values that were not written
    // out.
    currencies->Save();
    core::PrefsValueHandler::SaveAllDirtyPrefs();
    engine->DestroyImmediate(&currencies->GetObject());
    engine->DestroyImmediate(&countdowns->GetObject());
    core::PrefsValueHandler::ResetForTests();
  }
  // A stored energy and an energy countdown that started `ago` before now.
  void StoreEnergy(int energy, std::chrono::microseconds ago) {
    store.SetInt("PlayerCurrency_Energy", energy);
    // A negative `ago` puts the start in the future. With 35 minutes the countdown runs from 14:25
    // to 14:35 and is already over at 15:00.
    const UtcTime start = Time::UtcNow() - ago;
    store.SetString("CountdownSaveData",
                    R"({"Energy":{"startTime":")" + core::FormatUtc(start) + R"(","endTime":")" +
                        core::FormatUtc(start + kInterval) + R"(","complete":false}})");
  }
  static int Energy() { return CurrencyManager::GetCurrentEnergy(); }

  CountdownManager* countdowns = nullptr;
  CurrencyManager* currencies = nullptr;
};

TEST_F(EnergyRefillTest, ARaceFromFullStartsTheRefillWhichStopsAtFull) {
  Boot();
  Frames(1);
  // Full is 15, so this leaves 13, and the drop from full starts the countdown at the present
  // time.
  CurrencyManager::RemoveCurrency(GameCurrencyTypes::Energy, 2, true);
  ASSERT_EQ(*countdowns->GetStartTime(CountdownIds::Energy), Time::UtcNow());
  EXPECT_EQ(Energy(), 13);

  // One second more than the interval, so that the countdown has clearly ended.
  Time::AdvanceUtc(kInterval + seconds(1));
  Frames(2);
  EXPECT_EQ(Energy(), 14);
  Time::AdvanceUtc(kInterval + seconds(1));
  Frames(2);
  EXPECT_EQ(Energy(), 15);
  Time::AdvanceUtc(kInterval + seconds(1));
  Frames(2);
  EXPECT_EQ(Energy(), 15) << "no point past full";
}

TEST_F(EnergyRefillTest, RemovingBelowFullDoesNotRestartTheRefill) {
  Boot();
  CurrencyManager::RemoveCurrency(GameCurrencyTypes::Energy, 2, true);
  const UtcTime start = *countdowns->GetStartTime(CountdownIds::Energy);
  Time::AdvanceUtc(minutes(3));
  // Energy is already below full, so the running countdown keeps its start and the three minutes
  // waited are not lost.
  CurrencyManager::RemoveCurrency(GameCurrencyTypes::Energy, 2, true);
  EXPECT_EQ(*countdowns->GetStartTime(CountdownIds::Energy), start);
}

TEST_F(EnergyRefillTest, TheIntervalsPassedWhileClosedArePaidOnceEach) {
  struct Case {
    const char* what;
    int stored;
    double intervalsAgo;
    int atStart;
    int afterFirstFrame;
  };
  // Whole intervals are paid: 3.5 from 5 gives 5 + 3 = 8, and 14.5 from 10 would give 24 but stops
  // at 15.
  const Case cases[] = {
      {"3.5 intervals", 5, 3.5, 8, 8},       {"3.5 intervals from 10", 10, 3.5, 13, 13},
      {"limited to full", 10, 14.5, 15, 15}, {"half an interval", 5, 0.5, 5, 5},
      {"exactly one", 5, 1.0, 6, 6},
  };
  for (const Case& c : cases) {
    // The case before has moved the clock on, so it is set back first.
    Time::SetUtcNow(At("2024-05-01T15:00:00Z"));
    StoreEnergy(c.stored,
                std::chrono::duration_cast<std::chrono::microseconds>(kInterval * c.intervalsAgo));
    Boot();
    // Checked before any frame, so the points were paid during Boot; the frames after it must not
    // pay them again.
    EXPECT_EQ(Energy(), c.atStart) << c.what;
    Frames(2);
    EXPECT_EQ(Energy(), c.afterFirstFrame) << c.what << ": the interval under way is not paid";
    // The next point comes when the interval under way ends.
    const double intoInterval = c.intervalsAgo - static_cast<int>(c.intervalsAgo);
    // After 3.5 intervals half of one is left, so the clock moves 5 minutes and a second; after
    // exactly one, a whole interval is left.
    Time::AdvanceUtc(
        std::chrono::duration_cast<std::chrono::microseconds>(kInterval * (1.0 - intoInterval)) +
        seconds(1));
    Frames(2);
    EXPECT_EQ(Energy(), std::min(15, c.atStart + 1)) << c.what;
    Close();
  }
}

TEST_F(EnergyRefillTest, AClockSetBackBeforeTheCountdownPaysNothing) {
  StoreEnergy(5, -std::chrono::microseconds(std::chrono::hours(5)));  // starts in the future
  Boot();
  Frames(2);
  EXPECT_EQ(Energy(), 5);
  // The countdown restarts from now. Left as stored, it would have held back the next point for
  // over five hours.
  EXPECT_EQ(*countdowns->GetStartTime(CountdownIds::Energy), Time::UtcNow());
  EXPECT_EQ(*countdowns->GetTimeRemaining("Energy"), kInterval);
  Time::AdvanceUtc(kInterval + seconds(1));
  Frames(2);
  EXPECT_EQ(Energy(), 6) << "and the refill goes on";
}

TEST_F(EnergyRefillTest, TheRandomiserPlaysRefillAtMidnightOpenOrClosed) {
  Boot();
  CurrencyManager::RemoveCurrency(GameCurrencyTypes::RandomLevelEnergy, 1, true);
  // The end is the next midnight, nine hours on, although the timer's length is 1440 minutes, a
  // full day.
  EXPECT_EQ(*countdowns->GetEndTime(CountdownIds::RandomLevelEnergy), At("2024-05-02T00:00:00Z"));
  // Two of the three plays are now gone. A minute before midnight one is still left, and just
  // after it all three are back at once.
  CurrencyManager::RemoveCurrency(GameCurrencyTypes::RandomLevelEnergy, 1, true);
  Time::SetUtcNow(At("2024-05-01T23:59:00Z"));
  Frames(2);
  EXPECT_EQ(CurrencyManager::GetCurrentRandomLevelEnergy(), 1);
  Time::SetUtcNow(At("2024-05-02T00:00:01Z"));
  Frames(2);
  EXPECT_EQ(CurrencyManager::GetCurrentRandomLevelEnergy(), 3) << "open at midnight";
  EXPECT_FALSE(countdowns->IsActive(CountdownIds::RandomLevelEnergy));

  // Uses up all three plays, which starts a countdown to the midnight of 3 May. The next start is
  // at 08:00 that day, so they are paid in Boot without a frame.
  CurrencyManager::RemoveCurrency(GameCurrencyTypes::RandomLevelEnergy, 3, true);
  Close();
  Time::SetUtcNow(At("2024-05-03T08:00:00Z"));
  Boot();
  EXPECT_EQ(CurrencyManager::GetCurrentRandomLevelEnergy(), 3) << "midnight passed while closed";
  EXPECT_FALSE(countdowns->IsActive(CountdownIds::RandomLevelEnergy));
}

}  // namespace
