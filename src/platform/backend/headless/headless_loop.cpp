/*
 * Drives the engine in fixed steps under a simulated clock, until a frame count is reached, a
 * callback returns false or the game asks to quit.
 */
#include "platform/backend/headless/headless_loop.h"

#include <cmath>

#include "platform/engine/time.h"

namespace platform {

HeadlessLoop::HeadlessLoop(Engine& newEngine, float newFrameStep)
    : engine(newEngine), frameStep(newFrameStep) {
  Time::UseSimulatedClock(std::chrono::time_point_cast<std::chrono::microseconds>(UtcClock::now()));
}

void HeadlessLoop::Step() { engine.Frame(frameStep); }

int64_t HeadlessLoop::RunFrames(int64_t frames, const std::function<bool()>& after) {
  int64_t run = 0;
  while (run < frames && !engine.QuitRequested()) {
    Step();
    ++run;
    if (after && !after()) break;
  }
  return run;
}

int64_t HeadlessLoop::RunSeconds(double seconds, const std::function<bool()>& after) {
  // Rounds up to whole frames: 1.1 s at a step of 0.25 s is 4.4, so 5 run. The 1e-6 absorbs
  // division noise, so 60.0000005 gives 60, not 61.
  const auto frames = static_cast<int64_t>(std::ceil(seconds / frameStep - 1e-6));
  return RunFrames(frames, after);
}

void HeadlessLoop::Shutdown() {
  engine.SendApplicationFocus(false);
  engine.SendApplicationPause(true);
  engine.SendApplicationQuit();
}

}  // namespace platform
