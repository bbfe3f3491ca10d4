// Energy over real time, as a player meets it: a race start is paid from the shipped
// game's energy, the game is closed, and a boot one refill interval later (through
// `sim --utc`) finds exactly one point more; the randomiser's plays come back after
// midnight UTC.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/current_preferences_scope.h"
#include "core/game_manager.h"
#include "core/prefs_value_handler.h"
#include "core/utc_text.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/storage/preferences_store.h"
#include "progression/currency_manager.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/test_name.h"

namespace {
using namespace platform;
using progression::CurrencyManager;
using progression::GameCurrencyTypes;
using testsupport::LastLine;
using testsupport::Quote;
using testsupport::RunSkedaddle;
using testsupport::TempDir;

// The energy refill interval in minutes, as the shipped countdown manager names it.
double ShippedEnergyIntervalMinutes() {
  // The interval is read from the shipped content, so the moments tested below move with it when
  // the timer's duration changes. Only the first component's timers are searched, and the first
  // one with the id "Energy" wins. With no match the result is 0.0, which the energy test's
  // ASSERT_GT turns into a failure before any time is worked out from it.
  std::ifstream file(std::string(SKEDADDLE_TEST_CONTENT_DIR) +
                     "/templates/managers/CountdownManager.json");
  const auto manager = nlohmann::json::parse(file);
  for (const auto& timer : manager["components"][0]["fields"]["selfManagedTimers"])
    if (timer["id"] == "Energy") return timer["duration"].get<double>();
  return 0.0;
}

// Boots the shipped game with its clock at `utc`, lets `play` spend, and quits (saving).
template <class Play>
void PlayShippedGame(const TempDir& data, const std::string& utc, Play play) {
  core::PrefsValueHandler::ResetForTests();
  PreferencesStore store(data / "prefs.json");
  app::CurrentPreferencesScope scope(store);
  {
    // The inner block ends the loop and then the engine before the second reset below, while the
    // store and its scope, declared outside, are still alive.
    Engine engine;
    HeadlessLoop loop(engine);
    // The clock is set before Boot loads, so whatever the managers work out from the time while
    // loading already sees `utc`. The parse result is dereferenced unchecked: `utc` must be well
    // formed.
    Time::UseSimulatedClock(*core::ParseUtc(utc));
    ASSERT_EQ(engine.LoadSceneNow("Boot"), "");
    // The callback returns true while there is still something to wait for, so `play` comes after
    // the managers have loaded; 600 frames bound the wait.
    loop.RunFrames(600, [] {
      const auto* game = FindObjectOfType<core::GameManager>();
      return !(game && game->HasLoadedManagers());
    });
    play();
    loop.RunFrames(10);
    loop.Shutdown();
    ASSERT_TRUE(store.Flush());
  }
  core::PrefsValueHandler::ResetForTests();
}

// Each call is a separate process that shares only the data folder with the test, so what it
// reports was read back from the save.
nlohmann::json SimAt(const TempDir& data, const std::string& utc) {
  const auto run = RunSkedaddle("sim --json --seconds 1 --utc " + Quote(utc) + " --data-dir " +
                                Quote(data.Path().string()));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return nlohmann::json::parse(LastLine(run.out));
}

// The runs share one save and build on each other, so their order matters. Two starts at 2 each
// take 15 to 11; the boots then find 11, 12, 12, 14 and 14.
TEST(EnergyScenario, ABootOneIntervalAfterARaceStartFindsExactlyOnePointMore) {
  const double interval = ShippedEnergyIntervalMinutes();
  ASSERT_GT(interval, 0.0) << "the shipped energy timer";
  TempDir data;
  const std::string start = "2024-05-01T15:00:00Z";
  PlayShippedGame(data, start, [] {
    EXPECT_EQ(CurrencyManager::GetCurrentEnergy(), 15) << "a fresh save starts full";
    EXPECT_TRUE(CurrencyManager::PayRaceStart());
    EXPECT_TRUE(CurrencyManager::PayRaceStart());
    EXPECT_EQ(CurrencyManager::GetCurrentEnergy(), 11);
  });

  // Minutes become whole seconds, the fraction cut off: 0.5 adds 30 s, and -60 gives 14:00:00, an
  // hour before the start.
  const auto later = [&](double minutes) {
    return core::FormatUtc(*core::ParseUtc(start) +
                           std::chrono::seconds(static_cast<long long>(minutes * 60.0)));
  };
  EXPECT_EQ(SimAt(data, later(interval - 1.0))["currencies"]["Energy"], 11)
      << "a minute short of the interval";
  EXPECT_EQ(SimAt(data, later(interval + 0.5))["currencies"]["Energy"], 12)
      << "one interval later: one point";
  EXPECT_EQ(SimAt(data, later(interval + 0.5))["currencies"]["Energy"], 12)
      << "booting again at the same time pays nothing more";
  // Three intervals after the start make 11 + 3 = 14, still under the full 15, so the cap cannot
  // hide a point too many.
  EXPECT_EQ(SimAt(data, later(3 * interval + 0.5))["currencies"]["Energy"], 14)
      << "two intervals on, two more";
  const auto set_back = SimAt(data, later(-60.0));
  EXPECT_EQ(set_back["currencies"]["Energy"], 14) << "a clock set back takes and gives nothing";
}

TEST(EnergyScenario, TheRandomiserPlaysAreBackAfterMidnight) {
  TempDir data;
  PlayShippedGame(data, "2024-05-01T15:00:00Z", [] {
    CurrencyManager::RemoveCurrency(GameCurrencyTypes::RandomLevelEnergy, 2, true);
  });
  // Nearly nine hours after the plays were spent there is still 3 - 2 = 1. Ninety seconds later
  // the UTC date has changed and all 3 are back: the date decides, not the time elapsed.
  const auto before = SimAt(data, "2024-05-01T23:59:00Z");
  EXPECT_EQ(before["currencies"]["RandomLevelEnergy"], 1);
  const auto after = SimAt(data, "2024-05-02T00:00:30Z");
  EXPECT_EQ(after["currencies"]["RandomLevelEnergy"], 3);
  EXPECT_EQ(after["currencies"]["Soft"], 0);
  EXPECT_TRUE(after["beans"]["unlocked"].is_array());
  EXPECT_EQ(after["beans"]["selected"], "Botch");
}

TEST(EnergyScenario, ABadUtcIsRefused) {
  const auto run = RunSkedaddle("sim --seconds 1 --utc 2024-05-01");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("--utc"), std::string::npos) << run.err;
}

}  // namespace
