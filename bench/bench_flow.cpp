// The game loop as `sim --flow` plays it: a whole headless round (boot excluded) from the
// race tab's start through the pre-start, the countdown, the race with the autopilot, the
// result and the next race's load back to the race tab; and the heap allocations of the
// frames of steady gameplay and of a static screen (the race tab waiting for a press).
#include <benchmark/benchmark.h>

#include <sstream>

#include "alloc_counter.h"
#include "app/flow_driver.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/storage/preferences_store.h"
#include "progression/action_callout_tracker.h"
#include "progression/currency_manager.h"
#include "race/level_gameplay.h"
#include "racers/path_follower.h"
#include "screens/interface_taps.h"

namespace {
using namespace platform;
using Usage = race::LevelGameplay::UsageState;

struct Game {
  PreferencesStore store;  // in memory
  Engine engine;
  HeadlessLoop loop{engine};
  bool ok = false;

  Game() {
    Log::SetConsoleLevel(LogLevel::Error);
    SetCurrentPreferences(&store);
    screens::UseInterfaceTaps();
    if (!engine.LoadSceneNow("Boot").empty()) return;
    for (int i = 0; i < 600 && !OnRaceTab(); ++i) loop.Step();
    ok = OnRaceTab();
  }
  ~Game() { SetCurrentPreferences(nullptr); }

  static bool OnRaceTab() {
    const race::LevelGameplay* level = race::LevelGameplay::Instance();
    return level && level->CurrentState() == Usage::RaceSelect;
  }
};

// What happens now and then in a race and may allocate: deaths and respawns (their
// effects), a racer over the line, a new place on the HUD (its text), an action the
// goals count (an obstacle passed, a bean overtaken), the round's end.
long long Events(const race::LevelGameplay& level) {
  long long n = static_cast<long long>(level.CurrentState()) * 1000000;
  for (const progression::ActionCalloutTracker_Base* tracker :
       FindObjectsOfType<progression::ActionCalloutTracker_Base>())
    n += tracker->sessionSuccessesCount();
  for (const auto& ref : level.AllBeans())
    if (const racers::PathFollower* racer = ref.Get())
      n += racer->Deaths() + racer->Respawns() + (racer->HasFinishedRace() ? 1 : 0) +
           (racer->IsPlayer() ? 1000 * racer->PodiumPosition() : 0);
  return n;
}

void BM_WholeFlowRound(benchmark::State& state) {
  Game game;
  if (!game.ok) {
    state.SkipWithError("the game did not reach the race tab");
    return;
  }
  std::ostringstream lines;
  long long rounds = 0, frames = 0, raceFrames = 0, quietRaceFramesAllocating = 0;
  double gameSeconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    // A full energy bar for every round, so the rounds never run out.
    progression::CurrencyManager::SetCurrency(progression::GameCurrencyTypes::Energy, 15, false);
    app::FlowDriver driver(1, InputScript::Idle(), true, lines);
    const double started = Time::TimeSinceStart();
    state.ResumeTiming();
    bool going = true;
    for (int i = 0; i < 60 * 240 && going; ++i) {
      const race::LevelGameplay* level = race::LevelGameplay::Instance();
      const bool racing = level && level->IsGameplayActive();
      const long long eventsBefore = racing ? Events(*level) : 0;
      const long long allocations = bench::Allocations();
      game.loop.Step();
      ++frames;
      if (racing && race::LevelGameplay::Instance() == level && level->IsGameplayActive()) {
        ++raceFrames;
        if (bench::Allocations() != allocations && Events(*level) == eventsBefore)
          ++quietRaceFramesAllocating;
      }
      going = driver.AfterFrame(game.engine);
    }
    if (driver.Rounds().size() != 1 || driver.Stopped()) {
      state.SkipWithError("the round did not end back on the race tab");
      break;
    }
    gameSeconds += Time::TimeSinceStart() - started;
    ++rounds;
  }
  state.counters["game_seconds_per_round"] = gameSeconds / static_cast<double>(rounds ? rounds : 1);
  state.counters["frames_per_round"] =
      static_cast<double>(frames) / static_cast<double>(rounds ? rounds : 1);
  // Race frames that allocated although nothing of the above happened in them.
  state.counters["quiet_race_frames_allocating"] = static_cast<double>(quietRaceFramesAllocating);
  state.counters["race_frames"] = static_cast<double>(raceFrames);
}
BENCHMARK(BM_WholeFlowRound)->Unit(benchmark::kMillisecond);

// A frame of the race tab with the menu frame under it, nobody pressing.
void BM_StaticRaceTabFrame(benchmark::State& state) {
  Game game;
  if (!game.ok) {
    state.SkipWithError("the game did not reach the race tab");
    return;
  }
  for (int i = 0; i < 600; ++i) game.loop.Step();  // settled: the bots have their beans
  const long long before = bench::Allocations();
  long long frames = 0;
  for (auto _ : state) {
    game.loop.Step();
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames ? frames : 1);
  state.counters["still_on_the_race_tab"] = Game::OnRaceTab() ? 1 : 0;
}
BENCHMARK(BM_StaticRaceTabFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
