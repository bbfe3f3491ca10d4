#pragma once
// The headless front-end's main loop: no window, fixed frames (1/60 s unless set),
// deterministic. Its UTC clock runs with game time from the moment the loop is made,
// so timed state (play time, countdowns) advances as the simulated frames do.
#include <cstdint>
#include <functional>

#include "platform/engine/engine.h"

namespace platform {

class HeadlessLoop {
 public:
  explicit HeadlessLoop(Engine& engine, float frameStep = 1.0f / 60.0f);

  float FrameStep() const { return frameStep; }
  void SetFrameStep(float step) { frameStep = step; }

  // Runs one frame.
  void Step();
  // Runs `frames` frames, or fewer when `after` returns false after a frame or the game
  // asks to quit. Returns the number of frames run.
  int64_t RunFrames(int64_t frames, const std::function<bool()>& after = {});
  // Runs whole frames until `seconds` of unscaled time have passed.
  int64_t RunSeconds(double seconds, const std::function<bool()>& after = {});

  // The application going to the background and closing, as a phone does: focus lost,
  // paused, then quit.
  void Shutdown();

 private:
  Engine& engine;
  float frameStep;
};

}  // namespace platform
