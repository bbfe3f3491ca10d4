#pragma once
// Animation clips: keyed curves on an object and its children, activation tracks, named
// float channels and timed events. A clip is a data asset (content/data/animation/...) or
// is written inside a controller's state (animator_controller.h).
//
//   {"length": 2.0, "loop": true,
//    "curves": [
//      {"path": "",         "position": {"y": [[0, 0], [1, 0.5], [2, 0]]}},
//      {"path": "Arm/Hand", "rotation": {"z": [[0, -30], [1, 30], [2, -30]]},
//                           "scale": {"x": [[0, 1], [2, 1.5]]}}],
//    "activation": [{"path": "Flame", "keys": [[0, false], [0.5, true], [1.5, false]]}],
//    "floats": [{"path": "Body", "property": "Glow", "curve": [[0, 0], [1, 1]]}],
//    "events": [{"time": 0.5, "name": "ActivateKillZone"},
//               {"time": 1.0, "name": "PlaySound", "argument": "Swoosh"},
//               {"time": 1.5, "name": "Shake", "argument": 0.25}]}
//
// - `length` (seconds, > 0; when left out, the time of the last key or event) and `loop`
//   (default false: the clip holds its last pose).
// - `path` names a transform below the animated object, "" being the object itself, "a/b"
//   a grandchild. Each of `position`, `rotation` (local Euler angles in degrees) and
//   `scale` keys any of its axes x, y, z with a curve ([[t, v], ...] or {"keys": ...}).
//   An axis may be keyed once per clip.
// - `activation` switches an object on and off: [time, true/false] keys, stepped (a key
//   holds until the next; before the first key the first key's value holds).
// - `floats` drive a named float of every component of the target object that implements
//   IAnimatedFloatTarget (animated_float_target.h), e.g. a material property.
// - `events` are sent by name to the components of the animated object
//   (platform/engine/message_table.h) when playback reaches their time (0 ... length);
//   `argument` is an optional text or number handed to the handler.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/fields.h"
#include "platform/math/animation_curve.h"

namespace platform {

// Up to one curve per axis; an axis without a curve is not animated by this clip.
struct AxisCurves {
  std::optional<AnimationCurve> x, y, z;
  bool Any() const { return x || y || z; }
  static void DescribeFields(FieldTable<AxisCurves>& t);
};

// The local placement curves of one transform.
struct TransformCurves {
  std::string path;
  AxisCurves position;
  AxisCurves rotation;  // Euler angles in degrees
  AxisCurves scale;
  static void DescribeFields(FieldTable<TransformCurves>& t);
};

// One stepped key of an activation track: [time, active].
struct ActivationKey {
  float time = 0.0f;
  bool active = true;
};
template <>
struct FieldCodec<ActivationKey> {
  static void Read(const nlohmann::json& j, ActivationKey& out, ReadContext& ctx);
};

struct ActivationTrack {
  std::string path;
  std::vector<ActivationKey> keys;  // sorted by time when loaded
  // The value at `time`: the last key at or before it, else the first key.
  bool Evaluate(float time) const;
  static void DescribeFields(FieldTable<ActivationTrack>& t);
};

// A named float of the components of one object.
struct FloatCurve {
  std::string path;
  std::string property;
  AnimationCurve curve;
  static void DescribeFields(FieldTable<FloatCurve>& t);
};

// An event's optional argument: a text ("Swoosh") or a number (0.25).
struct AnimationEventArgument {
  std::string text;
  float number = 0.0f;
};
template <>
struct FieldCodec<AnimationEventArgument> {
  static void Read(const nlohmann::json& j, AnimationEventArgument& out, ReadContext& ctx);
};

struct AnimationEvent {
  float time = 0.0f;
  std::string name;
  AnimationEventArgument argument;
  static void DescribeFields(FieldTable<AnimationEvent>& t);
};

struct AnimationClip {
  float length = 0.0f;  // seconds
  bool loop = false;
  std::vector<TransformCurves> curves;
  std::vector<ActivationTrack> activation;
  std::vector<FloatCurve> floats;
  std::vector<AnimationEvent> events;  // sorted by time when loaded (equal times keep file order)

  static void DescribeFields(FieldTable<AnimationClip>& t);
};

// Reads the fields, then checks the clip as a whole (length, event times, an axis keyed
// twice) and sorts its events and keys.
template <>
struct FieldCodec<AnimationClip> {
  static void Read(const nlohmann::json& j, AnimationClip& out, ReadContext& ctx);
};

}  // namespace platform
