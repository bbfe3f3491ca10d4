/*
 * Checks curve evaluation and key handling by building small curves and comparing sampled values
 * with ones worked out by hand. The first tests stay inside segments; later ones cover steps,
 * times outside the keys, and curves with one key or none. The last tests change keys or derive
 * tangents, so they read keys() as well as sampled values. Curves are built inside the tests, so
 * no state passes from one test to another. Keyframe braces give time, value, in tangent and out
 * tangent, in that order.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/math/animation_curve.h"

namespace platform {
namespace {

using WrapMode = AnimationCurve::WrapMode;
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(AnimationCurveTest, LinearCurveInterpolatesAndClamps) {
  const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 10);
  struct Case {
    float time, value;
  };
  // The slope is (10 - 0) / (2 - 0) = 5, so time 1.5 gives 7.5. The last two cases lie outside the
  // keys and hold the nearest end value, which is the default Clamp behaviour.
  const Case cases[] = {{0, 0}, {0.5f, 2.5f}, {1, 5}, {1.5f, 7.5f}, {2, 10}, {-3, 0}, {9, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_NEAR(line.Evaluate(c.time), c.value, 1e-5f);
  }
  EXPECT_EQ(line.Length(), 2);
  EXPECT_EQ(line.FirstTime(), 0.0f);
  EXPECT_EQ(line.LastTime(), 2.0f);
  // Both facing tangents must equal the slope, since a Hermite segment is straight only when its
  // two end slopes match the line between the keys.
  EXPECT_EQ(line.keys()[0].outTangent, 5.0f);
  EXPECT_EQ(line.keys()[1].inTangent, 5.0f);

  const AnimationCurve flat = AnimationCurve::Constant(1, 4, 3);
  EXPECT_EQ(flat.Evaluate(2.5f), 3.0f);
  // Equal start and end times would make the slope 6 / 0, so Linear has to fall back to a single
  // key here.
  EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 8).Length(), 1);
}

TEST(AnimationCurveTest, HermiteSegmentScalesTangentsBySegmentLength) {
  // Left key (0, 1) leaving with slope 2, right key (2, 3) arriving with slope -1.
  const AnimationCurve curve({Keyframe{0, 1, 0, 2}, Keyframe{2, 3, -1, 0}});
  // By hand with s = time / 2, m0 = 2 * 2, m1 = -1 * 2:
  //   (2s^3 - 3s^2 + 1) * 1 + (s^3 - 2s^2 + s) * 4 + (-2s^3 + 3s^2) * 3 + (s^3 - s^2) * -2
  struct Case {
    float time, value;
  };
  // At time 0.5, s is 0.25 and the four terms are 0.84375 + 0.5625 + 0.46875 + 0.09375 = 1.96875.
  // Leaving out the factor 2 on the tangents would change the inner values but not the two ends.
  const Case cases[] = {{0, 1}, {0.5f, 1.96875f}, {1, 2.75f}, {1.5f, 3.15625f}, {2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f);
  }
  // The slopes at the ends are the tangents themselves.
  const float h = 1e-3f;
  // A one-sided difference over a small step approximates the slope at a key. The tolerance is
  // loose because both the curvature and float rounding in the subtraction add error.
  EXPECT_NEAR((curve.Evaluate(h) - curve.Evaluate(0)) / h, 2.0f, 1e-2f);
  EXPECT_NEAR((curve.Evaluate(2) - curve.Evaluate(2 - h)) / h, -1.0f, 1e-2f);

  // Zero tangents give the smooth step.
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // With flat ends the formula reduces to 3s^2 - 2s^3, so s = 0.25 gives 0.1875 - 0.03125 =
  // 0.15625.
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(ease.Evaluate(0.75f), 0.84375f, 1e-6f);
}

TEST(AnimationCurveTest, EachSegmentUsesItsOwnKeys) {
  // The segments have lengths 1, 2 and 1 and different shapes, so picking the wrong pair of keys
  // or the wrong length shows up in the sampled values.
  const AnimationCurve curve(
      {Keyframe{0, 0, 0, 1}, Keyframe{1, 1, 1, 0}, Keyframe{3, 0, 0, 0}, Keyframe{4, 2, 2, 2}});
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6f);  // slope 1 both ends: a straight line
  EXPECT_NEAR(curve.Evaluate(2.0f), 0.5f, 1e-6f);  // flat ends: the smooth step down
  EXPECT_NEAR(curve.Evaluate(3.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(curve.Evaluate(3.5f), 0.75f, 1e-6f);  // 0.5 * 2 + (0.125 - 0.25) * 2
}

TEST(AnimationCurveTest, InfiniteTangentMakesAStep) {
  // An infinite tangent cannot go through the Hermite formula: at the left key its weight is 0,
  // and 0 * infinity is NaN. The segment must hold the left value exactly, hence EXPECT_EQ, and
  // switch to 5 only on reaching the right key.
  const AnimationCurve out({Keyframe{0, 1, 0, kInf}, Keyframe{1, 5, 0, 0}});
  EXPECT_EQ(out.Evaluate(0.0f), 1.0f);
  EXPECT_EQ(out.Evaluate(0.5f), 1.0f);
  EXPECT_EQ(out.Evaluate(0.999f), 1.0f);
  EXPECT_EQ(out.Evaluate(1.0f), 5.0f);
  // Here the infinite tangent is on the arriving side and negative, so neither the side nor the
  // sign may matter for the step.
  const AnimationCurve in({Keyframe{0, 1, 0, 0}, Keyframe{1, 5, -kInf, 0}, Keyframe{2, 6, 0, 0}});
  EXPECT_EQ(in.Evaluate(0.7f), 1.0f);
  EXPECT_EQ(in.Evaluate(1.0f), 5.0f);
  EXPECT_GT(in.Evaluate(1.5f), 5.0f);  // the next segment is smooth again
}

TEST(AnimationCurveTest, WrapModesOutsideTheKeys) {
  // A line from (1, 0) to (3, 10): 5 per second over a span of 2.
  struct Case {
    WrapMode pre, post;
    float time, value;
  };
  // Loop at 3.5 is 2.5 past the first key, which wraps to 0.5 and gives 0.5 * 5 = 2.5. PingPong
  // folds the same 2.5 back to 4 - 2.5 = 1.5, giving 7.5. Before the keys, Loop at 0.5 has offset
  // -0.5, which must wrap up to 1.5, not stay negative.
  const Case cases[] = {
      {WrapMode::Clamp, WrapMode::Clamp, 0.0f, 0.0f},
      {WrapMode::Clamp, WrapMode::Clamp, 4.0f, 10.0f},
      {WrapMode::Loop, WrapMode::Loop, 3.5f, 2.5f},
      {WrapMode::Loop, WrapMode::Loop, 5.0f, 0.0f},
      {WrapMode::Loop, WrapMode::Loop, 0.5f, 7.5f},
      {WrapMode::Loop, WrapMode::Loop, -2.5f, 2.5f},
      {WrapMode::PingPong, WrapMode::PingPong, 3.5f, 7.5f},
      {WrapMode::PingPong, WrapMode::PingPong, 5.5f, 2.5f},
      {WrapMode::PingPong, WrapMode::PingPong, 0.5f, 2.5f},
      {WrapMode::PingPong, WrapMode::PingPong, -1.5f, 7.5f},
      // Pre and post modes are independent.
      {WrapMode::Loop, WrapMode::Clamp, 0.5f, 7.5f},
      {WrapMode::Loop, WrapMode::Clamp, 3.5f, 10.0f},
      {WrapMode::Clamp, WrapMode::PingPong, 0.5f, 0.0f},
      {WrapMode::Clamp, WrapMode::PingPong, 3.5f, 7.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << EnumName(c.pre) << "/" << EnumName(c.post) << " at " << c.time);
    // A new curve for each case keeps the wrap modes of one case from reaching the next.
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 10);
    curve.SetPreWrapMode(c.pre);
    curve.SetPostWrapMode(c.post);
    EXPECT_EQ(curve.PreWrapMode(), c.pre);
    EXPECT_EQ(curve.PostWrapMode(), c.post);
    EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-4f);
    // Inside the keys the modes change nothing.
    EXPECT_NEAR(curve.Evaluate(2.0f), 5.0f, 1e-5f);
  }
  EXPECT_EQ(AnimationCurve().PreWrapMode(), WrapMode::Clamp);
  EXPECT_EQ(AnimationCurve().PostWrapMode(), WrapMode::Clamp);
  // The name lookup must agree with the enumerator, so renaming PingPong would break this line.
  EXPECT_EQ(EnumFromName<WrapMode>("PingPong"), WrapMode::PingPong);
}

TEST(AnimationCurveTest, OneKeyOrNone) {
  // One key has a span of 0, so looping or folding over it would divide by zero. The key's value
  // must come back at any of these times, whatever the wrap mode or tangents say.
  AnimationCurve single({Keyframe{2, 7, 3, 3}});
  single.SetPostWrapMode(WrapMode::Loop);
  for (float time : {-10.0f, 2.0f, 2.5f, 100.0f}) EXPECT_EQ(single.Evaluate(time), 7.0f);
  AnimationCurve none;
  none.SetPreWrapMode(WrapMode::PingPong);
  for (float time : {-1.0f, 0.0f, 5.0f}) EXPECT_EQ(none.Evaluate(time), 0.0f);
  EXPECT_EQ(none.Length(), 0);
  EXPECT_EQ(none.FirstTime(), 0.0f);
  EXPECT_EQ(none.LastTime(), 0.0f);
  // All keys at one time: before it the first, from it on the last.
  const AnimationCurve jump({Keyframe{1, 2}, Keyframe{1, 4}});
  EXPECT_EQ(jump.Evaluate(0.0f), 2.0f);
  EXPECT_EQ(jump.Evaluate(1.0f), 4.0f);
  EXPECT_EQ(jump.Evaluate(2.0f), 4.0f);
}

TEST(AnimationCurveTest, KeysStaySortedByTime) {
  // The keys are passed out of order on purpose: the constructor has to sort them, because the
  // checks below rely on ascending times.
  AnimationCurve curve({Keyframe{3, 30}, Keyframe{1, 10}, Keyframe{2, 20}});
  ASSERT_EQ(curve.Length(), 3);
  EXPECT_EQ(curve.keys()[0].time, 1.0f);
  EXPECT_EQ(curve.keys()[2].time, 3.0f);
  // AddKey returns the index where the key lands. Into times 1, 2, 3 the key 2.5 goes to index 2;
  // after 0 is put in front there are five keys, so 9 lands at index 5.
  EXPECT_EQ(curve.AddKey(Keyframe{2.5f, 25}), 2);
  EXPECT_EQ(curve.AddKey(Keyframe{0, 0}), 0);
  EXPECT_EQ(curve.AddKey(Keyframe{9, 90}), 5);
  EXPECT_EQ(curve.AddKey(Keyframe{2, 99}), -1);  // a key already has that time
  ASSERT_EQ(curve.Length(), 6);
  for (int i = 1; i < curve.Length(); ++i)
    EXPECT_LT(curve.keys()[i - 1].time, curve.keys()[i].time);
  // The key at time 2 still has value 20, which shows that the refused AddKey did not overwrite it
  // with 99.
  EXPECT_EQ(curve.keys()[2].value, 20.0f);
  EXPECT_EQ(curve.FirstTime(), 0.0f);
  EXPECT_EQ(curve.LastTime(), 9.0f);
  EXPECT_EQ(curve.Evaluate(2.5f), 25.0f);
}

TEST(AnimationCurveTest, SmoothTangentsAveragesNeighbourSlopes) {
  AnimationCurve curve({Keyframe{0, 0}, Keyframe{1, 1}, Keyframe{3, 5}});
  // The slopes beside the middle key are (1 - 0) / 1 = 1 and (5 - 1) / 2 = 2. Weight 0 averages
  // them to 1.5, and weight 1 takes the incoming slope alone.
  curve.SmoothTangents(1, 0.0f);
  EXPECT_FLOAT_EQ(curve.keys()[1].inTangent, 1.5f);
  EXPECT_FLOAT_EQ(curve.keys()[1].outTangent, 1.5f);
  curve.SmoothTangents(1, 1.0f);
  EXPECT_FLOAT_EQ(curve.keys()[1].outTangent, 1.0f);
  // The last key has a neighbour on one side only, so its tangent is that single slope, 2.
  curve.SmoothTangents(2, 0.0f);
  EXPECT_FLOAT_EQ(curve.keys()[2].inTangent, 2.0f);
  curve.SmoothTangents(7, 0.0f);  // out of range: nothing
  EXPECT_EQ(curve.Length(), 3);
}

TEST(AnimationCurveTest, FromPointsIsSmoothFlatAtTheEndsAndNeverOvershoots) {
  // The points are given unsorted; FromPoints must order them before it works out slopes from
  // neighbours.
  const AnimationCurve curve = AnimationCurve::FromPoints({{2, 4}, {0, 0}, {1, 1}});
  ASSERT_EQ(curve.Length(), 3);
  EXPECT_EQ(curve.Evaluate(0), 0.0f);
  EXPECT_EQ(curve.Evaluate(1), 1.0f);
  EXPECT_EQ(curve.Evaluate(2), 4.0f);
  // Inner key: the Catmull-Rom slope (4 - 0) / (2 - 0); ends flat.
  EXPECT_FLOAT_EQ(curve.keys()[1].inTangent, 2.0f);
  EXPECT_FLOAT_EQ(curve.keys()[1].outTangent, 2.0f);
  EXPECT_EQ(curve.keys()[0].outTangent, 0.0f);
  EXPECT_EQ(curve.keys()[2].inTangent, 0.0f);

  // Monotone points give a monotone curve, also where a plain spline would dip or bulge:
  // a plateau before a rise, and a steep step between shallow parts.
  const std::vector<std::pair<float, float>> ramps[] = {
      {{0, 0}, {1, 0}, {2, 1}},
      {{0, 0}, {1, 0.1f}, {1.1f, 1}, {3, 1.1f}},
      {{0, 1}, {0.5f, 0.2f}, {2, 0.1f}, {2.2f, 0}},
  };
  for (const auto& points : ramps) {
    const AnimationCurve ramp = AnimationCurve::FromPoints(points);
    const bool rising = points.back().second > points.front().second;
    float previous = ramp.Evaluate(points.front().first);
    for (float t = points.front().first; t <= points.back().first; t += 0.01f) {
      // Neighbouring samples are compared, with 1e-6 of slack so that rounding on flat stretches
      // does not count as a change of direction.
      const float value = ramp.Evaluate(t);
      if (rising)
        EXPECT_GE(value, previous - 1e-6f) << "at " << t;
      else
        EXPECT_LE(value, previous + 1e-6f) << "at " << t;
      previous = value;
    }
  }
  // A peak stays a peak: flat there, no overshoot above it.
  const AnimationCurve hill = AnimationCurve::FromPoints({{0, 0}, {1, 2}, {2, 0}});
  EXPECT_EQ(hill.keys()[1].outTangent, 0.0f);
  for (float t = 0; t <= 2; t += 0.05f) EXPECT_LE(hill.Evaluate(t), 2.0f);

  // One point gives a constant curve and an empty list gives no keys; neither has a neighbour to
  // take a slope from.
  EXPECT_EQ(AnimationCurve::FromPoints({{1, 3}}).Evaluate(5), 3.0f);
  EXPECT_EQ(AnimationCurve::FromPoints({}).Length(), 0);
}

}  // namespace
}  // namespace platform
