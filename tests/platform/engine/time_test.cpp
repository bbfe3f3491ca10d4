// Game time and the UTC clock as the frames see them.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/time.h"
#include "support/engine_fixture.h"

namespace timetest {
using namespace platform;

// Records what the clock answers inside each callback, because Time::DeltaTime() depends on which
// callback asks. The -1 start values are no valid delta, so a callback that did not run fails the
// comparison instead of passing by chance.
class FixedStepProbe : public Component {
 public:
  float fixedDelta = -1.0f;
  float updateDelta = -1.0f;
  bool inFixed = false;

 protected:
  void FixedUpdate() override {
    fixedDelta = Time::DeltaTime();
    inFixed = Time::InFixedStep();
  }
  void Update() override { updateDelta = Time::DeltaTime(); }
};

class TimeTest : public testsupport::EngineTest {};

TEST_F(TimeTest, ScaledAndUnscaledTimeFollowTheTimeScale) {
  Frames(60);
  EXPECT_NEAR(Time::TimeSinceStart(), 1.0, 1e-4);
  Time::SetTimeScale(0.5f);
  Frames(60);
  // 60 frames at 1/60 s gave 1.0 s; the next 60 at half scale add 0.5 s of game time but a full
  // second of unscaled time.
  EXPECT_NEAR(Time::TimeSinceStart(), 1.5, 1e-4);
  EXPECT_NEAR(Time::UnscaledTime(), 2.0, 1e-4);
  EXPECT_NEAR(Time::DeltaTime(), 0.5f / 60.0f, 1e-6f);
  EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0f / 60.0f, 1e-6f);
  Time::SetTimeScale(-3.0f);
  EXPECT_EQ(Time::TimeScale(), 0.0f) << "a negative scale is a pause";
  EXPECT_EQ(Time::FrameCount(), 120);
}

TEST_F(TimeTest, FixedStepsSeeTheFixedDeltaAndUpdatesTheFrameDelta) {
  auto* probe = Object::Create("p")->AddComponent<FixedStepProbe>();
  // Three frames span 0.05 s, longer than one 0.02 s step, so a fixed step has come due.
  Frames(3);
  EXPECT_FLOAT_EQ(probe->fixedDelta, 0.02f);
  EXPECT_TRUE(probe->inFixed);
  EXPECT_FLOAT_EQ(probe->updateDelta, 1.0f / 60.0f);
  EXPECT_FALSE(Time::InFixedStep());
}

TEST_F(TimeTest, TheHeadlessClockRunsWithGameTimeAndTestsCanFixIt) {
  const UtcTime start = Time::UtcNow();
  Frames(120);
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(Time::UtcNow() - start).count(),
            2000);
  const UtcTime fixed(std::chrono::hours(24 * 20000));
  Time::SetUtcNow(fixed);
  Frames(10);
  // Once set by hand the clock ignores frames, and AdvanceUtc moves it from there.
  EXPECT_EQ(Time::UtcNow(), fixed);
  Time::AdvanceUtc(std::chrono::minutes(5));
  EXPECT_EQ(Time::UtcNow(), fixed + std::chrono::minutes(5));
  Time::UseSystemClock();
  const auto system = std::chrono::time_point_cast<std::chrono::microseconds>(UtcClock::now());
  EXPECT_LT(std::chrono::abs(Time::UtcNow() - system), std::chrono::minutes(1));
}

}  // namespace timetest
