/*
 * Keeps game time and the UTC clock in one static state. The loop calls BeginFrame once per frame,
 * then pairs BeginFixedStep with EndFixedStep around fixed steps, which swap DeltaTime and put it
 * back.
 */
#include "platform/engine/time.h"

namespace platform {

Time::State Time::s;

UtcTime Time::UtcNow() {
  switch (s.clockMode) {
    case ClockMode::System:
      return std::chrono::time_point_cast<std::chrono::microseconds>(UtcClock::now());
    case ClockMode::Fixed:
      return s.clockBase;
    case ClockMode::Simulated: {
      // With a base of 12:00:00 set at unscaled time 2.0, an unscaled time of 3.5 gives
      // 12:00:01.5.
      const double elapsed = s.unscaledTime - s.clockBaseUnscaled;
      return s.clockBase + std::chrono::microseconds(static_cast<int64_t>(elapsed * 1e6));
    }
  }
  return s.clockBase;
}

void Time::SetUtcNow(UtcTime now) {
  s.clockMode = ClockMode::Fixed;
  s.clockBase = now;
}

void Time::AdvanceUtc(std::chrono::microseconds by) {
  if (s.clockMode != ClockMode::System) s.clockBase += by;
}

void Time::UseSimulatedClock(UtcTime start) {
  s.clockMode = ClockMode::Simulated;
  s.clockBase = start;
  s.clockBaseUnscaled = s.unscaledTime;
}

void Time::UseSystemClock() { s.clockMode = ClockMode::System; }

void Time::Reset() {
  const ClockMode mode = s.clockMode;
  const UtcTime base = s.clockBase;
  s = State{};
  // The clock choice belongs to whoever set it, not to the engine's lifetime.
  s.clockMode = mode;
  // clockBaseUnscaled is 0 again, like unscaledTime, so a simulated clock restarts from its base.
  s.clockBase = base;
}

void Time::BeginFrame(float unscaledDelta) {
  s.frameCount += 1;
  s.unscaledDeltaTime = unscaledDelta;
  s.unscaledTime += unscaledDelta;
  // A delta of 0.02 at scale 0.5 gives 0.01.
  s.frameDeltaTime = unscaledDelta * s.timeScale;
  s.deltaTime = s.frameDeltaTime;
  s.time += s.frameDeltaTime;
}

void Time::BeginFixedStep() {
  s.inFixedStep = true;
  s.deltaTime = s.fixedDeltaTime;
}

void Time::EndFixedStep() {
  s.inFixedStep = false;
  s.deltaTime = s.frameDeltaTime;
}

}  // namespace platform
