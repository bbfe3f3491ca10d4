// Racers: one game-logic frame of Race 1.00 with its eight racers (the player on
// autopilot and seven bots, on the spliced sections with their items, the end-of-race
// stage and a lane for every bot) and the heap allocations such a frame makes; one kill
// prediction; and whole headless races through the program's own sim.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "alloc_counter.h"
#include "app/app.h"
#include "course/simple_animator_obstruction.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "race/level_gameplay.h"
#include "race_frames.h"
#include "racers/path_follower.h"
#include "racers/path_follower_player.h"
#include "racers/player_autopilot.h"

namespace {
using namespace platform;

// Race 1.00 as shipped: the player (on autopilot) and seven bots deciding for themselves.
struct Race {
  Engine engine;
  HeadlessLoop loop{engine};
  race::LevelGameplay* level = nullptr;
  std::vector<racers::PathFollower*> racers;
  long long finishes = 0;
  bool ok = false;

  Race() {
    Log::SetConsoleLevel(LogLevel::Error);
    if (!engine.LoadSceneNow("Race 1.00").empty()) return;
    level = race::LevelGameplay::Instance();
    if (level) level->startRaceAtOnce = true;  // from the menu straight into the race
    for (int i = 0; i < 600 && level && !level->IsGameplayActive(); ++i)
      loop.Step();  // the countdown
    if (!level || !level->IsGameplayActive()) return;
    for (const auto& ref : level->AllBeans()) {
      racers::PathFollower* racer = ref.Get();
      if (!racer) continue;
      racers.push_back(racer);
      if (auto* player = dynamic_cast<racers::PathFollowerPlayer*>(racer))
        racers::PlayerAutopilot::AttachTo(*player);
    }
    // A few races, so that every tracker's list has grown to its working size.
    for (int i = 0; i < 3 * 60 * 30; ++i) Step();
    ok = racers.size() == 8;
  }

  // One frame. A racer over the line goes back to the start, and the race goes on even
  // when a bot has won it.
  void Step() {
    loop.Step();
    for (racers::PathFollower* racer : racers)
      if (racer->HasFinishedRace()) {
        racer->ResetBean();
        ++finishes;
      }
    if (!level->IsGameplayActive()) level->SetGameplayActive(true);
  }
};

void BM_RaceFrameEightRacers(benchmark::State& state) {
  Race race;
  if (!race.ok) {
    state.SkipWithError("Race 1.00 did not load");
    return;
  }
  const long long finishesBefore = race.finishes;
  // Deaths, respawns (their effects are made then) and resets allocate; frames between
  // them do not, so all frames together make a small fraction, not a steady cost.
  const long long frames = bench::MeasureRaceFrames(
      state, [&race] { race.Step(); },
      [&race] {
        long long n = race.finishes;
        for (const racers::PathFollower* r : race.racers) n += r->Deaths() + r->Respawns();
        return n;
      });
  // Laps finished per thousand frames: shows that the racers really run the course.
  state.counters["laps_per_1000_frames"] = 1000.0 *
                                           static_cast<double>(race.finishes - finishesBefore) /
                                           static_cast<double>(frames ? frames : 1);
  state.counters["racers"] = static_cast<double>(race.racers.size());
}
BENCHMARK(BM_RaceFrameEightRacers)->Unit(benchmark::kMicrosecond);

// One kill prediction, as a bot asks it before each obstacle: the first race's laser wall,
// asked for a racer at the start of its section, at a running speed.
void BM_WillKillPlayer(benchmark::State& state) {
  Race race;
  course::SimpleAnimatorObstruction* laser = nullptr;
  for (auto* o : FindObjectsOfType<course::SimpleAnimatorObstruction>())
    if (o->ObstructionVariation() == course::PathObstructionBase::ObstructionVariationType::Laser)
      laser = o;
  if (!race.ok || !laser) {
    state.SkipWithError("Race 1.00 or its laser did not load");
    return;
  }
  racers::PathFollower& racer = *race.racers[1];
  const paths::PathHandler* path = racer.CurrentPath();
  const long long allocationsBefore = bench::Allocations();
  long long kills = 0, calls = 0;
  float distance = 30.0f;
  for (auto _ : state) {
    kills += laser->WillKillPlayer(9.0f, racer, distance, path, 1.0f, true) ? 1 : 0;
    distance = distance > 40.0f ? 30.0f : distance + 0.37f;
    ++calls;
  }
  state.counters["allocs_per_call"] =
      static_cast<double>(bench::Allocations() - allocationsBefore) /
      static_cast<double>(calls ? calls : 1);
  state.counters["kill_answers"] =
      static_cast<double>(kills) / static_cast<double>(calls ? calls : 1);
}
BENCHMARK(BM_WillKillPlayer);

// A whole headless race as `skedaddle sim --race 0 --autopilot` plays it: start-up, the
// race scene's load, the countdown and the race of eight racers to its end. Reported as
// races per second and as game time per wall-clock time, and both by processor time.
void BM_WholeHeadlessRace(benchmark::State& state) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / "skedaddle-bench-race";
  app::SimOptions options;
  options.race = 0;
  options.input = app::SimOptions::RaceInput::Autopilot;
  options.json = true;
  options.dataDir = data.string();
  double gameSeconds = 0.0;
  long long races = 0;
  const auto started = std::chrono::steady_clock::now();
  const std::clock_t cpuStarted = std::clock();
  for (auto _ : state) {
    options.seed = static_cast<unsigned>(races + 1);
    std::ostringstream out, err;
    if (app::RunSim(options, out, err) != 0) {
      state.SkipWithError("the race failed");
      break;
    }
    const std::string text = out.str();
    const size_t lastLine = text.rfind('\n', text.size() - 2);
    gameSeconds += nlohmann::json::parse(text.substr(lastLine + 1)).at("seconds").get<double>();
    ++races;
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The same by processor time, which a busy machine does not skew.
  const double cpu = static_cast<double>(std::clock() - cpuStarted) / CLOCKS_PER_SEC;
  state.counters["races_per_second"] = static_cast<double>(races) / wall;
  state.counters["races_per_cpu_second"] = static_cast<double>(races) / cpu;
  state.counters["game_seconds_per_race"] = gameSeconds / static_cast<double>(races ? races : 1);
  state.counters["times_real_time"] = gameSeconds / wall;
  state.counters["times_real_time_cpu"] = gameSeconds / cpu;
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_WholeHeadlessRace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
