// The engine's per-frame costs: component updates, value-store reads, and heap
// allocations in the frames of an idle game.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "core/prefs_value_handler.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/storage/preferences_store.h"

namespace {
using namespace platform;

class Empty : public Component {
 protected:
  void Update() override {}
};

// One frame of N components whose Update does nothing; reported per component.
void BM_ComponentUpdate(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) Object::Create("c")->AddComponent<Empty>();
  engine.Frame(1.0f / 60.0f);  // Start runs here
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentUpdate)->Arg(10000);

// A cached value-store read.
void BM_PrefsCachedRead(benchmark::State& state) {
  PreferencesStore store;
  SetCurrentPreferences(&store);
  core::PrefsValueHandler::ResetForTests();
  store.SetInt("RaceId", 4);
  // A few dozen keys, as the game has, so the lookup walks a realistic list.
  for (int i = 0; i < 40; ++i) core::PrefsValueHandler::GetInt("Key" + std::to_string(i), i);
  core::PrefsValueHandler::GetInt("RaceId", 0);
  for (auto _ : state) benchmark::DoNotOptimize(core::PrefsValueHandler::GetInt("RaceId", 0));
  core::PrefsValueHandler::ResetForTests();
  SetCurrentPreferences(nullptr);
}
BENCHMARK(BM_PrefsCachedRead);

// A manager holding its own handler, as the colour and analytics managers do.
void BM_PrefsHandlerValue(benchmark::State& state) {
  PreferencesStore store;
  SetCurrentPreferences(&store);
  core::PrefsValueHandler::ResetForTests();
  {
    core::PrefIntValueHandler handler("ColourPaletteId", 0);
    (void)handler.Value();
    for (auto _ : state) benchmark::DoNotOptimize(handler.Value());
  }
  core::PrefsValueHandler::ResetForTests();
  SetCurrentPreferences(nullptr);
}
BENCHMARK(BM_PrefsHandlerValue);

// Heap allocations per frame once the game has booted into its first race and settled.
void BM_IdleFrameAllocations(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  PreferencesStore store;
  SetCurrentPreferences(&store);
  core::PrefsValueHandler::ResetForTests();
  {
    Engine engine;
    HeadlessLoop loop(engine);
    if (!engine.LoadSceneNow("Boot").empty()) {
      state.SkipWithError("Boot scene did not load");
      return;
    }
    loop.RunFrames(300);  // start-up, the first scene load and the fades are over
    const long long before = bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
      loop.Step();
      ++frames;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(bench::Allocations() - before) /
                                              static_cast<double>(frames ? frames : 1);
  }
  core::PrefsValueHandler::ResetForTests();
  SetCurrentPreferences(nullptr);
}
BENCHMARK(BM_IdleFrameAllocations);

}  // namespace

BENCHMARK_MAIN();
