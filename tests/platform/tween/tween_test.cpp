// Tweens: ease end points, timing, delays, loops, ping-pong, callbacks, cancelling and
// unscaled time.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace tweentest {
using namespace platform;

// Checks what a running tween does to its target and when its callbacks fire. The ease test calls
// the curve function directly. The others start tweens on the fixture's object and advance the
// engine with Frames, where 60 frames make one second. Expected values come from frame counts
// divided by 60, and checks just before and after a boundary pin down when something happens.
// Running tweens are held centrally by Tweens, so the fixture cancels them after each test.
TEST(EaseTest, EveryCurveStartsAtTheStartAndEndsWhereItSays) {
  for (const auto& entry : EnumNames<EaseType>::entries) {
    const EaseType e = entry.value;
    EXPECT_NEAR(Ease(e, 0.0f), 0.0f, 1e-4f) << entry.name;
    EXPECT_NEAR(Ease(e, 1.0f), EaseReturnsToStart(e) ? 0.0f : 1.0f, 1e-4f) << entry.name;
    EXPECT_NEAR(Ease(e, -3.0f), Ease(e, 0.0f), 1e-6f) << entry.name;  // clamped
    EXPECT_NEAR(Ease(e, 7.0f), Ease(e, 1.0f), 1e-6f) << entry.name;
  }
  // A few shapes: in-curves start slow, out-curves fast, back overshoots, linear is linear.
  EXPECT_LT(Ease(EaseType::EaseInQuad, 0.5f), 0.5f);
  EXPECT_GT(Ease(EaseType::EaseOutQuad, 0.5f), 0.5f);
  EXPECT_NEAR(Ease(EaseType::EaseInOutCubic, 0.5f), 0.5f, 1e-5f);
  EXPECT_LT(Ease(EaseType::EaseInBack, 0.2f), 0.0f);
  EXPECT_GT(Ease(EaseType::EaseOutBack, 0.8f), 1.0f);
  // An unused ease type acts as linear, so 0.3 comes back as 0.3.
  EXPECT_FLOAT_EQ(Ease(EaseType::NotUsed, 0.3f), 0.3f);
  // Punch has to move in between, since a curve that was zero throughout would pass the end point
  // checks above.
  EXPECT_NE(Ease(EaseType::Punch, 0.1f), 0.0f);
}

class TweenTest : public testsupport::EngineTest {
 protected:
  TweenTest() {
    object = Object::Create("Target");
    rect = object->AddComponent<RectTransform>();
  }
  // Runs before the base fixture's teardown and drops any tween still going, such as the endless
  // rotation below, whose target belongs to this test.
  ~TweenTest() override { Tweens::CancelAll(); }
  Object* object;
  RectTransform* rect;
};

TEST_F(TweenTest, AMoveRunsItsDurationAfterItsDelayAndCompletesOnce) {
  int completed = 0, started = 0;
  Tweens::MoveAnchored(*rect, {100, 0}, 1.0f)
      .SetDelay(0.5f)
      .SetOnStart([&] { ++started; })
      .SetOnComplete([&] { ++completed; });
  // 29 frames are 0.483 s, one frame short of the delay, so neither the value nor the start
  // callback may have moved.
  Frames(29);  // still within the 0.5 s delay
  EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 0.0f);
  EXPECT_EQ(started, 0);
  // 60 frames in all make 1.0 s: 0.5 s of delay and half of the one-second move, so x is 50. One
  // frame moves x by about 1.67, so the 0.5 tolerance catches a tween that is a frame out.
  Frames(31);  // halfway, linear
  EXPECT_NEAR(rect->AnchoredPosition().x, 50.0f, 0.5f);
  EXPECT_EQ(started, 1);
  // Frame 89 is at 1.483 s, just before the end at 0.5 + 1.0 s; the two frames after it cross that
  // end.
  Frames(29);
  EXPECT_EQ(completed, 0);
  Frames(2);
  EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 100.0f);
  EXPECT_EQ(completed, 1);
  Frames(10);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tweens::RunningCount(), 0);
}

TEST_F(TweenTest, LoopsRestartPingPongComesBackAndTheEarlyStartFiresOnce) {
  Transform& t = object->GetTransform();
  int early = 0, done = 0;
  Tweens::Scale(t, {2, 2, 2}, 0.5f).SetLoopCount(2).SetOnComplete([&] { ++done; });
  Frames(45);  // 0.75 s: a quarter into... the second pass restarted from the start
  EXPECT_NEAR(t.LocalScale().x, 1.5f, 0.05f);
  // Two passes of 0.5 s end at frame 60; this reaches frame 61, and completion is reported once
  // for the whole tween, not per pass.
  Frames(16);
  EXPECT_EQ(done, 1);

  // The first tween left the scale at 2, and the next one starts from the current scale, so it is
  // put back to 1 first.
  t.SetLocalScale({1, 1, 1});
  Tweens::Scale(t, {3, 3, 3}, 0.5f).SetLoopPingPong(2).SetOnFraction(0.5f, true, [&] { ++early; });
  // 16 frames are 0.267 s, just past half of the first 0.5 s pass, so the fraction counts within a
  // pass and not over both.
  Frames(16);
  EXPECT_EQ(early, 1);
  Frames(29);  // 0.75 s: halfway back
  EXPECT_NEAR(t.LocalScale().x, 2.0f, 0.1f);
  Frames(20);
  EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);  // an even count of passes ends at the start
  EXPECT_EQ(early, 1);

  // A loop count of 0 means no end: 120 frames cover eight passes of 0.25 s and it still runs.
  TweenHandle endless = Tweens::RotateZ(t, 90, 0.25f).SetLoopCount(0);
  Frames(120);
  EXPECT_TRUE(endless.IsRunning());
}

TEST_F(TweenTest, CancellingByTargetOrAllStopsWithoutCompletion) {
  auto* other = Object::Create("Other");
  auto* group = other->AddComponent<CanvasGroup>();
  int completed = 0;
  TweenHandle a =
      Tweens::MoveLocal(object->GetTransform(), {5, 0, 0}, 1).SetOnComplete([&] { ++completed; });
  Tweens::Scale(object->GetTransform(), {2, 2, 2}, 1).SetOnComplete([&] { ++completed; });
  TweenHandle fade = Tweens::Alpha(*group, 0, 1).SetOnComplete([&] { ++completed; });
  EXPECT_TRUE(Tweens::IsTweening(*object));
  // The move and the scale share this object and make the count of 2; the fade belongs to another
  // object and must survive.
  EXPECT_EQ(Tweens::Cancel(*object), 2);
  EXPECT_FALSE(a.IsRunning());
  a.SetDelay(3);  // a dead handle's setters do nothing
  EXPECT_TRUE(fade.IsRunning());
  Frames(10);
  EXPECT_LT(group->Alpha(), 1.0f);
  Tweens::CancelAll();
  Frames(100);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(Tweens::RunningCount(), 0);
  // A destroyed target ends its tween quietly.
  Tweens::Alpha(*group, 1, 0.5f).SetOnComplete([&] { ++completed; });
  // Destroyed before any frame has run, then given 60 frames, twice the tween's duration.
  Destroy(other);
  Frames(60);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(Tweens::RunningCount(), 0);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
  std::vector<float> values;
  Tweens::Value(*object, 0, 1, 0.5f, [&](float v) {
    values.push_back(v);
  }).SetUseUnscaledTime(true);
  Tweens::MoveAnchored(*rect, {10, 0}, 0.5f);
  Time::SetTimeScale(0);
  // 40 frames are 0.667 s of unscaled time, enough to finish a 0.5 s tween, while the scaled move
  // gets no time at all.
  Frames(40);
  // Stops the test here if nothing was recorded, because back() on an empty vector is undefined.
  ASSERT_FALSE(values.empty());
  EXPECT_FLOAT_EQ(values.back(), 1.0f);
  EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 0.0f);
  Time::SetTimeScale(1);
  Frames(40);
  EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 10.0f);
}

TEST_F(TweenTest, ACallbackMayStartTheNextTween) {
  int second = 0;
  // With no value callback the tween serves as a plain timer. Its completion adds a tween while
  // the running ones are being updated, so that update must cope with the addition. Each takes
  // about 6 frames, which leaves slack within 20.
  Tweens::Value(*object, 0, 1, 0.1f, nullptr).SetOnComplete([&] {
    Tweens::Value(*object, 0, 1, 0.1f, nullptr).SetOnComplete([&] { ++second; });
  });
  Frames(20);
  EXPECT_EQ(second, 1);
}

}  // namespace tweentest
