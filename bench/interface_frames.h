#pragma once
// Times whole frames of an interface that is already built: the engine's frame, then the
// layout and drawing of every canvas into a window of `width` × `height`. Reports heap
// allocations per frame (include alloc_counter.h in the program first) and what the last
// frame drew.
#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/render/ui_canvas.h"
#include "platform/ui/ui_system.h"

namespace bench {

inline void MeasureInterfaceFrames(benchmark::State& state, platform::Engine& engine, int width,
                                   int height) {
  using platform::UiSystem;
  platform::UiCanvas canvas;
  for (int i = 0; i < 3; ++i) {  // the first frames lay out the text and build the texture
    engine.Frame(1.0f / 60.0f);
    canvas.Begin(width, height);
    UiSystem::Draw(canvas);
  }
  const long long before = Allocations();
  long long frames = 0;
  for (auto _ : state) {
    engine.Frame(1.0f / 60.0f);
    canvas.Begin(width, height);
    UiSystem::Draw(canvas);
    ++frames;
  }
  const UiSystem::Stats& stats = UiSystem::LastDrawStats();
  state.counters["allocations_per_frame"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(frames);
  state.counters["draw_calls"] = stats.batches;
  state.counters["canvases"] = stats.canvases;
  state.counters["graphics"] = stats.graphics;
  state.counters["triangles"] = stats.triangles;
}

}  // namespace bench
