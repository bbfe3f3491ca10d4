// Racers: one game-logic frame of a race of eight racers on Race 1.00 (three spliced
// sections with their items, the end-of-race stage and a lane for every bot), and the
// heap allocations such a frame makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "alloc_counter.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/math/animation_curve.h"
#include "course/simple_animator_obstruction.h"
#include "race/level_gameplay.h"
#include "racers/path_follower.h"

namespace {
using namespace platform;

class BenchPlayer : public racers::PathFollower {
 public:
  bool IsPlayer() const override { return true; }
};

struct Race {
  Engine engine;
  HeadlessLoop loop{engine};
  std::vector<racers::PathFollower*> racers;
  long long finishes = 0;
  bool ok = false;

  Race() {
    Log::SetConsoleLevel(LogLevel::Error);
    if (!engine.LoadSceneNow("Race 1.00").empty()) return;
    Object::Create("Level")->AddComponent<race::LevelGameplay>()->countdownTime = 0.0f;
    for (int i = 0; i < 8; ++i) {
      Object* object = Object::Create("Racer");
      object->SetActive(false);
      racers::PathFollower* racer = i == 0 ? object->AddComponent<BenchPlayer>()
                                           : object->AddComponent<racers::PathFollower>();
      // Speeds a little apart, so the racers keep overtaking one another.
      racer->baseMovementSpeed = 8.6f + 0.1f * static_cast<float>(i);
      racer->baseMovementAcceleration = AnimationCurve::Linear(0.0f, 0.3f, 0.4f, 1.0f);
      racer->baseMovementDeceleration = AnimationCurve::Linear(0.0f, 1.0f, 0.2f, 0.0f);
      object->SetActive(true);
      racers.push_back(racer);
    }
    loop.Step();  // every Start, the countdown ends
    for (racers::PathFollower* racer : racers) racer->SetPressed(true);
    // A few laps, so that every tracker's list has grown to its working size.
    for (int i = 0; i < 3 * 60 * 20; ++i) Step();
    ok = true;
  }

  // One frame. A racer over the line goes back to the start and lets go; the next frame
  // it presses again (a press held through a reset does not start a racer).
  void Step() {
    loop.Step();
    for (racers::PathFollower* racer : racers) {
      if (racer->HasFinishedRace()) {
        racer->ResetBean();
        racer->SetPressed(false);
        ++finishes;
      } else if (racer->GetInputState() == racers::PathFollower::InputState::NotPressed) {
        racer->SetPressed(true);
      }
    }
  }
};

void BM_RaceFrameEightRacers(benchmark::State& state) {
  Race race;
  if (!race.ok) {
    state.SkipWithError("Race 1.00 did not load");
    return;
  }
  const long long allocationsBefore = bench::Allocations();
  const long long finishesBefore = race.finishes;
  long long frames = 0;
  for (auto _ : state) {
    race.Step();
    ++frames;
  }
  const long long allocations = bench::Allocations() - allocationsBefore;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
  // Laps finished per thousand frames: shows that the racers really run the course.
  state.counters["laps_per_1000_frames"] =
      1000.0 * static_cast<double>(race.finishes - finishesBefore) / static_cast<double>(frames ? frames : 1);
  state.counters["racers"] = static_cast<double>(race.racers.size());
}
BENCHMARK(BM_RaceFrameEightRacers)->Unit(benchmark::kMicrosecond);

// One kill prediction, as a bot asks it before each obstacle: the first race's laser wall,
// asked for a racer at the start of its section, at a running speed.
void BM_WillKillPlayer(benchmark::State& state) {
  Race race;
  course::SimpleAnimatorObstruction* laser = nullptr;
  for (auto* o : FindObjectsOfType<course::SimpleAnimatorObstruction>())
    if (o->ObstructionVariation() == course::PathObstructionBase::ObstructionVariationType::Laser) laser = o;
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
  state.counters["allocs_per_call"] = static_cast<double>(bench::Allocations() - allocationsBefore) /
                                      static_cast<double>(calls ? calls : 1);
  state.counters["kill_answers"] = static_cast<double>(kills) / static_cast<double>(calls ? calls : 1);
}
BENCHMARK(BM_WillKillPlayer);

}  // namespace

BENCHMARK_MAIN();
