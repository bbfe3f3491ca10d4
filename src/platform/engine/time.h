#pragma once
// Game time. Read anywhere through the static accessors; advanced by the main loop.
//
// DeltaTime is the scaled length of the current frame (the fixed step while fixed steps
// run); a time scale of 0 stops scaled time and physics. Unscaled time follows the main
// loop's frames: real time in a window, exact fixed frames headless. The UTC clock is the
// system clock unless a test or the headless loop sets it.
#include <chrono>
#include <cstdint>
#include <optional>

namespace platform {

using UtcClock = std::chrono::system_clock;
using UtcTime = std::chrono::time_point<UtcClock, std::chrono::microseconds>;

class Time {
 public:
  static float DeltaTime() { return s.deltaTime; }
  static float UnscaledDeltaTime() { return s.unscaledDeltaTime; }
  // Scaled seconds since the engine started.
  static double TimeSinceStart() { return s.time; }
  static double UnscaledTime() { return s.unscaledTime; }
  static float TimeScale() { return s.timeScale; }
  static void SetTimeScale(float scale) { s.timeScale = scale < 0.0f ? 0.0f : scale; }
  static float FixedDeltaTime() { return s.fixedDeltaTime; }
  static void SetFixedDeltaTime(float step) { s.fixedDeltaTime = step; }
  static bool InFixedStep() { return s.inFixedStep; }
  // Frames begun since the engine started (the first frame is 1).
  static int64_t FrameCount() { return s.frameCount; }

  // The current UTC time: the system clock, or the clock a test or loop has set.
  static UtcTime UtcNow();
  // Fixes the clock at this time until changed (tests).
  static void SetUtcNow(UtcTime now);
  // Moves a fixed or simulated clock forward (tests); the system clock is not moved.
  static void AdvanceUtc(std::chrono::microseconds by);
  // The clock runs from `start` with unscaled game time (the headless loop).
  static void UseSimulatedClock(UtcTime start);
  static void UseSystemClock();

  // Main-loop side. Reset puts every value back to its start (a new engine).
  static void Reset();
  static void BeginFrame(float unscaledDelta);
  static void BeginFixedStep();
  static void EndFixedStep();

 private:
  enum class ClockMode { System, Fixed, Simulated };
  struct State {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float frameDeltaTime = 0.0f;  // the frame's scaled delta, restored after fixed steps
    double time = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    bool inFixedStep = false;
    int64_t frameCount = 0;
    ClockMode clockMode = ClockMode::System;
    UtcTime clockBase{};
    double clockBaseUnscaled = 0.0;
  };
  static State s;
};

}  // namespace platform
