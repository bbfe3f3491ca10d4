// Course paths: one racer's movement step along a long path with many items, and the
// time to measure such a path. Also counts heap allocations per movement step.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "alloc_counter.h"
#include "paths/path_handler.h"
#include "paths/path_item.h"
#include "paths/path_movement_output_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/math/mathf.h"

namespace {
using namespace platform;
using paths::PathHandler;
using paths::PathItemCategory;
using paths::PathNode;
using paths::PathNodeBezierType;
using paths::PathParseType;

// An item with one range on one path.
class BenchItem : public paths::PathItem {
 public:
  const PathHandler* path = nullptr;
  paths::InteractionPointData range;
  PathItemCategory category = PathItemCategory::Obstruction;

  std::vector<paths::InteractionPointData> GetDefaultProgressPointsOfInteraction(
      const PathHandler* p) const override {
    if (p != path) return {};
    return {range};
  }
  void AddNewInteractableRangeData(PathHandler*, float, float) override {}
  void RemovePath(const PathHandler*) override {}
  void SetDistPointAndOrderId(const PathHandler*, float, int orderId) override {
    lastOrderId = orderId;
  }
  bool QueryPredictionByAI() const override { return true; }
  std::optional<PathItemCategory> Category() const override { return category; }
  int lastOrderId = -1;
};

// 200 nodes: 33 runs of a linear, a quadratic and a cubic segment, then one linear
// segment; 100 items of the five categories spread along it.
struct Course {
  Engine engine;
  PathHandler* path = nullptr;

  Course() {
    Log::SetConsoleLevel(LogLevel::Error);
    std::vector<PathNode> nodes;
    float z = 0.0f;
    auto add = [&](PathNodeBezierType type, float x) {
      PathNode node;
      node.bezierType = type;
      node.localPosition = {x, 0.2f * Mathf::Sin(z * 0.1f), z};
      nodes.push_back(node);
      z += 2.5f;
    };
    for (int run = 0; run < 33; ++run) {
      add(PathNodeBezierType::LinearCurve, 0.0f);
      add(PathNodeBezierType::QuadraticCurve, 0.0f);
      add(PathNodeBezierType::LinearCurve, 3.0f);
      add(PathNodeBezierType::CubicCurve, 0.0f);
      add(PathNodeBezierType::LinearCurve, -3.0f);
      add(PathNodeBezierType::LinearCurve, 3.0f);
    }
    add(PathNodeBezierType::LinearCurve, 0.0f);
    add(PathNodeBezierType::LinearCurve, 0.0f);

    Object* object = Object::Create("Course");
    path = object->AddComponent<PathHandler>();
    path->pathNodes = std::move(nodes);
    for (int i = 0; i < 100; ++i) {
      auto* item = Object::Create("Item")->AddComponent<BenchItem>();
      item->path = path;
      const float start = 0.005f + 0.0099f * static_cast<float>(i);
      item->range = {start, start + 0.004f + 0.002f * static_cast<float>(i % 4)};
      item->category = static_cast<PathItemCategory>(i % paths::kPathItemCategoryCount);
    }
    path->Initialise();
  }
};

// One movement step of a racer running the whole path, over and over (about 0.1 units a
// step, a frame at running speed), with its rotation and all five trackers updated.
void BM_PathMovementStep(benchmark::State& state) {
  Course course;
  const PathHandler& path = *course.path;
  const float length = path.GetPathLength(PathParseType::Global);
  const float step = length / 5000.0f;
  paths::PathMovementOutputData movement;
  // A first lap so the trackers' lists have grown to their working size.
  while (path.TryUpdatePositionOnPath(movement, step, true, true, PathParseType::Global) !=
         paths::PathMoveResult::ReachedEndOfPath) {
  }
  movement.totalDistanceTravelled = 0.0f;

  const long long allocationsBefore = bench::Allocations();
  long long steps = 0;
  for (auto _ : state) {
    if (path.TryUpdatePositionOnPath(movement, step, true, true, PathParseType::Global) ==
        paths::PathMoveResult::ReachedEndOfPath)
      movement.totalDistanceTravelled = 0.0f;
    benchmark::DoNotOptimize(movement.position);
    ++steps;
  }
  const long long allocations = bench::Allocations() - allocationsBefore;
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations) / static_cast<double>(steps ? steps : 1);
  state.counters["nodes"] = static_cast<double>(path.GetPathNodes(PathParseType::Global).size());
  state.counters["records"] = static_cast<double>(
      path.GetPathItemsCollection(PathParseType::Global).AllInteractables().size());
}
BENCHMARK(BM_PathMovementStep);

// Measuring the same path from scratch: node lists, arc lengths, progress points, the node
// table and both item collections.
void BM_PathInitialise(benchmark::State& state) {
  Course course;
  for (auto _ : state) {
    course.path->ClearCachedData();
    course.path->Initialise();
    benchmark::DoNotOptimize(course.path->GetPathLength(PathParseType::Global));
  }
}
BENCHMARK(BM_PathInitialise)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
