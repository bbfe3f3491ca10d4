#pragma once
// Times race frames and counts their heap allocations (include alloc_counter.h in the program
// first): "allocs_per_frame" over all frames, and "quiet_frames_allocating", the frames that
// allocated although `events()` (deaths, respawns, finishes...) stayed the same in them.
#include <benchmark/benchmark.h>

namespace bench {

// `step` plays one frame; returns the number of frames played.
template <class Step, class Events>
long long MeasureRaceFrames(benchmark::State& state, Step&& step, Events&& events) {
  const long long allocationsBefore = Allocations();
  long long frames = 0;
  long long quietFramesAllocating = 0;
  for (auto _ : state) {
    const long long allocs = Allocations();
    const long long before = events();
    step();
    if (Allocations() != allocs && events() == before) ++quietFramesAllocating;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(Allocations() - allocationsBefore) /
                                       static_cast<double>(frames ? frames : 1);
  state.counters["quiet_frames_allocating"] = static_cast<double>(quietFramesAllocating);
  return frames;
}

}  // namespace bench
