// Content loading costs: checking a scene file of many top-level objects with one problem,
// so the whole file is built and then discarded. The time per object should stay flat as
// the file grows (building and discarding are linear in the objects). And a template of
// many objects built the checking way (the validator, a file's first build) against built
// again from its build list (every later instance).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_builder.h"

namespace {
using namespace platform;
namespace fs = std::filesystem;

void BM_CheckSceneOfManyRoots(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  const int count = static_cast<int>(state.range(0));
  const fs::path root =
      fs::temp_directory_path() / ("skedaddle-bench-" + std::to_string(::getpid()));
  fs::create_directories(root / "scenes");
  {
    std::ofstream file(root / "scenes" / "Many.json");
    file << "{\"objects\": [";
    for (int i = 0; i < count; ++i) file << "{\"name\": \"o" << i << "\"},";
    file << "{\"name\": \"bad\", \"components\": [{\"type\": \"NoSuchType\"}]}]}";
  }
  Content::SetRoot(root);
  for (auto _ : state) benchmark::DoNotOptimize(SceneBuilder::CheckScene("Many"));
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  fs::remove_all(root);
}
BENCHMARK(BM_CheckSceneOfManyRoots)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);

// A content folder holding "Crowd": a root with `count` children, each placed, with a
// collider whose fields are set, and a reference from the root to its last child.
fs::path WriteCrowd(int count) {
  const fs::path root =
      fs::temp_directory_path() / ("skedaddle-bench-crowd-" + std::to_string(::getpid()));
  fs::create_directories(root / "templates");
  std::ofstream file(root / "templates" / "Crowd.json");
  file << "{\"name\": \"Crowd\", \"children\": [";
  for (int i = 0; i < count; ++i)
    file << (i ? "," : "") << "{\"name\": \"c" << i << "\", \"id\": \"c" << i
         << "\", \"position\": [" << i << ", 0, 1], \"rotation\": [0, 90, 0], "
         << "\"components\": [{\"type\": \"BoxCollider\", \"fields\": "
         << "{\"center\": [0, 1, 0], \"size\": [1, 2, 1], \"isTrigger\": true}}]}";
  file << "]}";
  return root;
}

void CountObjects(benchmark::State& state, int count) {
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CheckTemplateOfManyObjects(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  const int count = static_cast<int>(state.range(0));
  const fs::path root = WriteCrowd(count);
  Content::SetRoot(root);
  for (auto _ : state) benchmark::DoNotOptimize(SceneBuilder::CheckTemplate("Crowd"));
  CountObjects(state, count);
  fs::remove_all(root);
}
BENCHMARK(BM_CheckTemplateOfManyObjects)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_InstantiateTemplateAgain(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  const int count = static_cast<int>(state.range(0));
  const fs::path root = WriteCrowd(count);
  Content::SetRoot(root);
  Engine engine;
  engine.DestroyImmediate(engine.Instantiate(TemplateRef{"Crowd"}));  // the first, checking build
  for (auto _ : state) {
    Object* crowd = engine.Instantiate(TemplateRef{"Crowd"});
    if (!crowd) {
      state.SkipWithError("the template failed");
      break;
    }
    engine.DestroyImmediate(crowd);
  }
  CountObjects(state, count);
  fs::remove_all(root);
}
BENCHMARK(BM_InstantiateTemplateAgain)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
