#pragma once
// Keyed curves of a float over time (speed ramps, eases, animation channels).
#include <utility>
#include <vector>

#include "platform/engine/enum_names.h"

namespace platform {

// One key: the curve passes through `value` at `time`; the tangents are slopes (value
// per unit of time) arriving at and leaving the key.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// A curve through keys sorted by time. Between two neighbouring keys it is the cubic
// Hermite spline with the left key's outTangent and the right key's inTangent; a segment
// where either of those is infinite holds the left key's value (a step). Before the
// first key and after the last the wrap modes apply. One key: its value everywhere; no
// key: 0.
class AnimationCurve {
 public:
  // Clamp holds the end key's value forever; Loop repeats the keyed span; PingPong
  // plays it forwards and backwards alternately.
  enum class WrapMode { Clamp, Loop, PingPong };

  AnimationCurve() = default;
  // Keys in any order; they are sorted by time (keys with equal times keep their order,
  // the later one taking effect from that time).
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // The curve's value at `time`. Does not allocate; O(log keys).
  float Evaluate(float time) const;

  // Inserts the key in time order and returns its index; -1 (and nothing added) when a
  // key already has that time.
  int AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keyframes; }
  int Length() const { return static_cast<int>(keyframes.size()); }
  // Time of the first and last key; 0 without keys.
  float FirstTime() const { return keyframes.empty() ? 0.0f : keyframes.front().time; }
  float LastTime() const { return keyframes.empty() ? 0.0f : keyframes.back().time; }

  WrapMode PreWrapMode() const { return preWrapMode; }
  WrapMode PostWrapMode() const { return postWrapMode; }
  void SetPreWrapMode(WrapMode mode) { preWrapMode = mode; }
  void SetPostWrapMode(WrapMode mode) { postWrapMode = mode; }

  // Sets both tangents of key `index` to one smooth slope: with weight 0 the mean of the
  // slopes to its two neighbours, weight 1 the slope from the left neighbour only, -1
  // from the right one only. End keys take the slope to their one neighbour.
  void SmoothTangents(int index, float weight);

  // A straight line from (t0, v0) to (t1, v1); all tangents are its slope. Equal times
  // give the single key (t0, v0).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // The value v from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float v);
  // An S-shaped ease from (t0, v0) to (t1, v1): zero tangents.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // A smooth curve through (time, value) points: Catmull-Rom slopes at inner points, flat
  // at the two ends and at local peaks and dips, limited so that the curve never
  // overshoots between two points (monotone data gives a monotone curve).
  static AnimationCurve FromPoints(std::vector<std::pair<float, float>> points);

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  std::vector<Keyframe> keyframes;
  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;
};

}  // namespace platform

SK_ENUM_NAMES(platform::AnimationCurve::WrapMode,
              SK_ENUM_VALUE(platform::AnimationCurve::WrapMode, Clamp),
              SK_ENUM_VALUE(platform::AnimationCurve::WrapMode, Loop),
              SK_ENUM_VALUE(platform::AnimationCurve::WrapMode, PingPong));
