// Super powers: one game-logic frame of Race 1.00 with its eight racers while the player
// (on autopilot) runs a power the whole time, and the heap allocations such a frame makes.
// Compared with the racers' bench (no power), it shows what a running power adds: the
// speed change, the hover's lift, the psychic vision's extra gem row.
#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

#include "alloc_counter.h"
#include "app/app.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/engine.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/log.h"
#include "platform/storage/preferences_store.h"
#include "powers/super_power_manager.h"
#include "powers/super_power_type.h"
#include "race/level_gameplay.h"
#include "race_frames.h"
#include "racers/path_follower.h"
#include "racers/path_follower_player.h"
#include "racers/player_autopilot.h"

namespace {
using namespace platform;

// Race 1.00 as shipped, the player on autopilot carrying `type` for as long as it runs.
struct PoweredRace {
  PreferencesStore store;
  Engine engine;
  HeadlessLoop loop{engine};
  race::LevelGameplay* level = nullptr;
  std::vector<racers::PathFollower*> racers;
  racers::PathFollowerPlayer* player = nullptr;
  const powers::SuperPowersData* power = nullptr;
  long long finishes = 0;
  long long reactivations = 0;
  const char* problem = nullptr;

  static bool OnRaceTab() {
    const race::LevelGameplay* level = race::LevelGameplay::Instance();
    return level && level->CurrentState() == race::LevelGameplay::UsageState::RaceSelect;
  }

  explicit PoweredRace(powers::SuperPowerType type) {
    Log::SetConsoleLevel(LogLevel::Error);
    SetCurrentPreferences(&store);  // saves in memory only
    // The boot scene makes the managers (the power catalogue among them); then the race.
    problem = "the boot scene did not load";
    if (!engine.LoadSceneNow("Boot").empty()) return;
    for (int i = 0; i < 600 && !OnRaceTab(); ++i) loop.Step();
    problem = "Race 1.00 did not load";
    if (!engine.LoadSceneNow("Race 1.00").empty()) return;
    level = race::LevelGameplay::Instance();
    if (level) level->startRaceAtOnce = true;  // from the menu straight into the race
    for (int i = 0; i < 600 && level && !level->IsGameplayActive(); ++i) loop.Step();
    if (!level || !level->IsGameplayActive()) return;
    problem = "no super power manager";
    if (!powers::SuperPowerManager::HasInstance()) return;
    power = powers::SuperPowerManager::Instance()->GetSuperPower(type);
    for (const auto& ref : level->AllBeans()) {
      racers::PathFollower* racer = ref.Get();
      if (!racer) continue;
      racers.push_back(racer);
      if (auto* p = dynamic_cast<racers::PathFollowerPlayer*>(racer)) {
        player = p;
        racers::PlayerAutopilot::AttachTo(*p);
      }
    }
    problem = "no such power, or no player";
    if ((!power && type != powers::SuperPowerType::NONE) || !player) return;
    KeepPowerRunning();
    // A few races, so that every list (the gem rows' included) has grown to its size.
    for (int i = 0; i < 3 * 60 * 30; ++i) Step();
    problem = racers.size() != 8                     ? "not eight racers"
              : power && !player->ActiveSuperPower() ? "the power did not run"
                                                     : nullptr;
  }

  // The power runs for ever; a reset at the line ends it, so it starts again then.
  ~PoweredRace() { SetCurrentPreferences(nullptr); }

  void KeepPowerRunning() {
    if (!power || player->ActiveSuperPower()) return;
    player->ActivateSuperPower(power, std::numeric_limits<float>::max());
    ++reactivations;
  }

  void Step() {
    loop.Step();
    for (racers::PathFollower* racer : racers)
      if (racer->HasFinishedRace()) {
        racer->ResetBean();
        ++finishes;
      }
    if (!level->IsGameplayActive()) level->SetGameplayActive(true);
    KeepPowerRunning();
  }
};

void BM_RaceFrameWithAPowerRunning(benchmark::State& state) {
  const auto type = static_cast<powers::SuperPowerType>(state.range(0));
  PoweredRace race(type);
  if (race.problem) {
    state.SkipWithError(race.problem);
    return;
  }
  const long long reactivationsBefore = race.reactivations;
  // Besides deaths, respawns and finishes, the power starting again is an event.
  const long long frames = bench::MeasureRaceFrames(
      state, [&race] { race.Step(); },
      [&race] {
        long long n = race.finishes + race.reactivations;
        for (const racers::PathFollower* r : race.racers) n += r->Deaths() + r->Respawns();
        return n;
      });
  const double n = static_cast<double>(frames ? frames : 1);
  // How often the power started again (after a finish); shows it really ran throughout.
  state.counters["power_restarts_per_1000_frames"] =
      1000.0 * static_cast<double>(race.reactivations - reactivationsBefore) / n;
  state.SetLabel(platform::EnumName(type));
}
BENCHMARK(BM_RaceFrameWithAPowerRunning)
    ->Arg(static_cast<int>(powers::SuperPowerType::NONE))  // the same race without a power
    ->Arg(static_cast<int>(powers::SuperPowerType::Quick))
    ->Arg(static_cast<int>(powers::SuperPowerType::TelekinesisHover))
    ->Arg(static_cast<int>(powers::SuperPowerType::PsychicVision))
    ->Arg(static_cast<int>(powers::SuperPowerType::FireProof))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
