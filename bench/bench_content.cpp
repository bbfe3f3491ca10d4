// Content loading costs: checking a scene file of many top-level objects with one problem,
// so the whole file is built and then discarded. The time per object should stay flat as
// the file grows (building and discarding are linear in the objects).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/engine/content.h"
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

}  // namespace

BENCHMARK_MAIN();
