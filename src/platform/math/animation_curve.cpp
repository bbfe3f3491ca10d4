/*
 * Curve evaluation and construction over a key vector kept sorted by time. Evaluate first folds a
 * time outside the keyed span back into it by wrap mode, then finds the surrounding segment by
 * binary search and blends its two keys. That search is valid only while the sort order holds, so
 * the constructor sorts and AddKey inserts in place. The factories work out tangents first and
 * pass the finished keys through the constructor.
 */
#include "platform/math/animation_curve.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace platform {

namespace {

bool KeyBefore(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Slope between two keys; 0 for keys at the same time.
float Secant(const Keyframe& a, const Keyframe& b) {
  const float dt = b.time - a.time;
  return dt != 0.0f ? (b.value - a.value) / dt : 0.0f;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keyframes(std::move(keys)) {
  std::stable_sort(keyframes.begin(), keyframes.end(), KeyBefore);
}

float AnimationCurve::Evaluate(float time) const {
  const size_t count = keyframes.size();
  if (count == 0) return 0.0f;
  const Keyframe& first = keyframes.front();
  const Keyframe& last = keyframes.back();
  if (count == 1) return first.value;

  const float span = last.time - first.time;
  if (time < first.time || time > last.time) {
    const bool before = time < first.time;
    const WrapMode mode = before ? preWrapMode : postWrapMode;
    // A zero span, as with two keys at one time, has nothing to repeat and would make Repeat
    // divide by zero, so it clamps whatever the mode.
    if (mode == WrapMode::Clamp || !(span > 0.0f)) return before ? first.value : last.value;
    const float offset = time - first.time;
    // With keys at 1 and 3, time 3.5 has offset 2.5 in a span of 2: Loop gives 0.5 and reads the
    // curve at 1.5, PingPong gives 1.5 and reads it at 2.5.
    time = first.time +
           (mode == WrapMode::Loop ? Mathf::Repeat(offset, span) : Mathf::PingPong(offset, span));
  }

  // At the last key exactly (also after a step segment before it) its own value.
  if (time >= last.time) return last.value;

  // The segment [i - 1, i] with keyframes[i] the first key after `time`.
  const auto after = std::upper_bound(keyframes.begin(), keyframes.end(), time,
                                      [](float t, const Keyframe& key) { return t < key.time; });
  size_t i = static_cast<size_t>(after - keyframes.begin());
  // A NaN time passes every comparison above and the search returns the end; the clamp keeps both
  // indices valid.
  i = std::clamp<size_t>(i, 1, count - 1);
  const Keyframe& k0 = keyframes[i - 1];
  const Keyframe& k1 = keyframes[i];

  const float dt = k1.time - k0.time;
  if (!(dt > 0.0f)) return k1.value;
  // An infinite tangent would turn the polynomial into NaN or infinity, so the step is decided
  // before it.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

  const float t = (time - k0.time) / dt;
  const float t2 = t * t;
  const float t3 = t2 * t;
  // Tangents are slopes per unit of time while t runs 0..1 over the segment, hence the scaling:
  // slope 3 over a segment 2 long becomes 6.
  const float m0 = k0.outTangent * dt;
  const float m1 = k1.inTangent * dt;
  return (2.0f * t3 - 3.0f * t2 + 1.0f) * k0.value + (t3 - 2.0f * t2 + t) * m0 + (t3 - t2) * m1 +
         (-2.0f * t3 + 3.0f * t2) * k1.value;
}

int AnimationCurve::AddKey(Keyframe key) {
  // The first key not earlier than the new one is both the only place a duplicate time can show
  // and the insertion point. The index is taken before insert, which may invalidate the iterator.
  const auto at = std::lower_bound(keyframes.begin(), keyframes.end(), key, KeyBefore);
  if (at != keyframes.end() && at->time == key.time) return -1;
  const auto index = at - keyframes.begin();
  keyframes.insert(at, key);
  return static_cast<int>(index);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
  if (index < 0 || index >= Length()) return;
  Keyframe& key = keyframes[static_cast<size_t>(index)];
  float slope = 0.0f;
  if (keyframes.size() >= 2) {
    const size_t i = static_cast<size_t>(index);
    if (i == 0) {
      slope = Secant(keyframes[0], keyframes[1]);
    } else if (i == keyframes.size() - 1) {
      slope = Secant(keyframes[i - 1], keyframes[i]);
    } else {
      // Slopes 2 (left) and 4 (right) give 3 at weight 0 and 2.5 at weight 0.5. The weight is not
      // clamped.
      slope = (1.0f + weight) * 0.5f * Secant(keyframes[i - 1], keyframes[i]) +
              (1.0f - weight) * 0.5f * Secant(keyframes[i], keyframes[i + 1]);
    }
  }
  key.inTangent = slope;
  key.outTangent = slope;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe{t0, v0}});
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return Linear(t0, v, t1, v);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe{t0, v0}});
  return AnimationCurve({Keyframe{t0, v0}, Keyframe{t1, v1}});
}

AnimationCurve AnimationCurve::FromPoints(std::vector<std::pair<float, float>> points) {
  std::vector<Keyframe> keys;
  keys.reserve(points.size());
  for (const auto& [time, value] : points) keys.push_back(Keyframe{time, value});
  std::stable_sort(keys.begin(), keys.end(), KeyBefore);
  // Needs sorted keys, as each slope comes from the neighbours in time. Writing i + 1 < size
  // avoids unsigned wraparound on an empty list; the end keys keep their zero tangents.
  for (size_t i = 1; i + 1 < keys.size(); ++i) {
    const float left = Secant(keys[i - 1], keys[i]);
    const float right = Secant(keys[i], keys[i + 1]);
    float slope = 0.0f;  // flat at peaks, dips and plateaus
    if (left * right > 0.0f) {
      // Catmull-Rom: the slope between the two neighbours, limited to three times the
      // shallower side so no segment overshoots its end values.
      slope = Secant(keys[i - 1], keys[i + 1]);
      // For points (0,0), (1,1), (2,11) the sides are 1 and 10, the neighbour slope is 5.5 and the
      // limit 3, so the middle key gets 3.
      const float limit = 3.0f * std::min(std::fabs(left), std::fabs(right));
      if (std::fabs(slope) > limit) slope = std::copysign(limit, slope);
    }
    keys[i].inTangent = slope;
    keys[i].outTangent = slope;
  }
  return AnimationCurve(std::move(keys));
}

}  // namespace platform
