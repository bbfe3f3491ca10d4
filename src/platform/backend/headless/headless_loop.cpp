#include "platform/backend/headless/headless_loop.h"

#include <cmath>

#include "platform/engine/time.h"

namespace platform {

HeadlessLoop::HeadlessLoop(Engine& engine, float frameStep)
    : engine_(engine), frameStep_(frameStep) {
  Time::UseSimulatedClock(std::chrono::time_point_cast<std::chrono::microseconds>(UtcClock::now()));
}

void HeadlessLoop::Step() { engine_.Frame(frameStep_); }

int64_t HeadlessLoop::RunFrames(int64_t frames, const std::function<bool()>& after) {
  int64_t run = 0;
  while (run < frames && !engine_.QuitRequested()) {
    Step();
    ++run;
    if (after && !after()) break;
  }
  return run;
}

int64_t HeadlessLoop::RunSeconds(double seconds, const std::function<bool()>& after) {
  const auto frames = static_cast<int64_t>(std::ceil(seconds / frameStep_ - 1e-6));
  return RunFrames(frames, after);
}

void HeadlessLoop::Shutdown() {
  engine_.SendApplicationFocus(false);
  engine_.SendApplicationPause(true);
  engine_.SendApplicationQuit();
}

}  // namespace platform
