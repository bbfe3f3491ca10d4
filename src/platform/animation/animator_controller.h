#pragma once
// Animator controllers: the state machine an Animator runs, as a data asset
// (content/data/animation/NAME.json, named "animation/NAME").
//
//   {"parameters": [
//      {"name": "MoveSpeed", "type": "Float", "default": 0},
//      {"name": "DanceId", "type": "Int"},
//      {"name": "IsCrawling", "type": "Bool", "default": false},
//      {"name": "PositionChange", "type": "Trigger"}],
//    "layers": [
//      {"name": "Base", "defaultState": "Idle",
//       "states": [
//         {"name": "Idle", "clip": "animation/bean_idle"},
//         {"name": "Run", "clip": "animation/bean_run", "speed": 1.2, "speedParameter": "MoveSpeed"},
//         {"name": "Pop", "clip": {"length": 0.5, "curves": [ ... ]}}],
//       "transitions": [
//         {"from": "Idle", "to": "Run", "duration": 0.2,
//          "conditions": [{"parameter": "MoveSpeed", "mode": "Greater", "threshold": 0.1}]},
//         {"from": "Any State", "to": "Pop", "conditions": [{"parameter": "PositionChange"}]},
//         {"from": "Pop", "to": "Idle", "exitTime": 1.0, "duration": 0.1}]},
//      {"name": "Face", "weight": 0.5, "states": [ ... ], "transitions": [ ... ]}]}
//
// Parameters: `type` Float, Int, Bool or Trigger; `default` a number (Float, Int: whole)
// or true/false (Bool); triggers start unset.
// Layers: the first is the base; each later layer overrides the channels its clips
// animate, by its `weight` (0 ... 1; the base layer always counts fully). `defaultState`
// (default: the first state) is where the layer starts and where Rebind returns.
// States: `name` (unique in the layer), `clip` (a clip asset name, or a clip written in
// place; none: an empty state of length 1 s that animates nothing and shows the rest
// pose), `speed` (>= 0, default 1) and `speedParameter` (a Float parameter multiplying it).
// Transitions: `from` a state of the layer or "Any State", `to` a state; `conditions`
// (all must hold): {"parameter", "mode", "threshold"} with mode Greater or Less for
// floats; Equals, NotEquals, Greater or Less for ints (whole thresholds); If (true) or
// IfNot (false) for bools; If (the default) for triggers. `exitTime` (normalised time of
// the source state) makes the transition wait until the state has played that far; a
// transition needs an exit time or at least one condition. `duration` is the cross-fade
// in seconds (0: a cut), `offset` the normalised time the destination starts at.
// "Any State" transitions do not restart the state they lead to unless
// `canTransitionToSelf` is true.
//
// Loading checks every name (states, parameters, modes against parameter types) and
// reports problems with the file and field, like any data asset.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/engine/data_asset.h"

namespace platform {

// A parameter's default as written: a number or true/false.
struct AnimatorValue {
  bool given = false;
  bool isBool = false;
  bool flag = false;
  double number = 0.0;
};
template <>
struct FieldCodec<AnimatorValue> {
  static void Read(const nlohmann::json& j, AnimatorValue& out, ReadContext& ctx);
};

struct AnimatorParameter {
  enum class Type { Float, Int, Bool, Trigger };
  std::string name;
  Type type = Type::Float;
  AnimatorValue defaultValue;
  static void DescribeFields(FieldTable<AnimatorParameter>& t);
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEquals };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0.0f;
  int parameterIndex = -1;  // set when loaded
  static void DescribeFields(FieldTable<AnimatorCondition>& t);
};

struct AnimatorTransition {
  static constexpr std::string_view AnyState = "Any State";
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;
  float duration = 0.0f;  // seconds
  float offset = 0.0f;    // normalised start time of the destination
  bool canTransitionToSelf = false;
  // Set when loaded: the source state (-1: any state) and the destination.
  int fromState = -1;
  int toState = -1;
  static void DescribeFields(FieldTable<AnimatorTransition>& t);
};

// A state's clip: a clip asset, or a clip written in place.
struct AnimationClipRef {
  DataRef<AnimationClip> asset;
  std::shared_ptr<const AnimationClip> inlineClip;
  // The asset's name, or the state's name for a clip written in place.
  std::string name;
  const AnimationClip* Get() const { return asset ? asset.Get() : inlineClip.get(); }
};
template <>
struct FieldCodec<AnimationClipRef> {
  static void Read(const nlohmann::json& j, AnimationClipRef& out, ReadContext& ctx);
};

// What one state's clip animates, in the controller's channel numbering (below). Built
// when the controller loads, so animators never look names up while playing.
struct AnimatorStateBinding {
  struct Curve {
    int channel;
    const AnimationCurve* curve;
  };
  struct Activation {
    int slot;
    const ActivationTrack* track;
  };
  std::vector<Curve> curves;
  std::vector<int> rotatedTargets;  // targets whose rotation this clip keys
  std::vector<Activation> activations;
};

struct AnimatorState {
  std::string name;
  AnimationClipRef clip;
  float speed = 1.0f;
  std::string speedParameter;
  // Set when loaded.
  int speedParameterIndex = -1;
  std::vector<int> transitions;  // indices into the layer's transitions that start here
  AnimatorStateBinding binding;

  const AnimationClip* Clip() const { return clip.Get(); }
  // The clip's length in seconds (1 for a state without a clip).
  float Length() const { return clip.Get() ? clip.Get()->length : 1.0f; }
  bool Loops() const { return clip.Get() && clip.Get()->loop; }
  static void DescribeFields(FieldTable<AnimatorState>& t);
};

struct AnimatorLayer {
  std::string name;
  float weight = 1.0f;
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  // Set when loaded.
  int defaultStateIndex = 0;
  std::vector<int> anyStateTransitions;  // in file order
  std::vector<int> channels;             // every channel a clip of this layer animates
  std::vector<int> rotatedTargets;
  std::vector<int> activationSlots;

  // The state's index, or -1.
  int FindState(std::string_view stateName) const;
  static void DescribeFields(FieldTable<AnimatorLayer>& t);
};

struct AnimatorController {
  // Channels: each animated transform ("target") has 9 float channels — position x, y, z,
  // rotation (Euler degrees) x, y, z, scale x, y, z — at target * 9 + axis; named floats
  // follow at targetCount * 9 + index.
  static constexpr int ChannelsPerTarget = 9;
  // Bits of a target's mask: which parts some clip of the controller animates. Position
  // and scale axes have a bit each (bit = 1 << axis channel); any rotation axis sets the
  // rotation bit, as a rotation is written whole.
  static constexpr uint8_t MaskPosition = 0x07;  // x 1, y 2, z 4
  static constexpr uint8_t MaskRotation = 0x08;
  static constexpr uint8_t MaskScale = 0x70;  // x 16, y 32, z 64
  struct FloatChannel {
    int target;  // index into targetPaths
    std::string property;
  };

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  // Set when loaded: every path any clip animates ("" = the animator's object), what each
  // is animated in, the named float channels and the activation slots (target per slot).
  std::vector<std::string> targetPaths;
  std::vector<uint8_t> targetMasks;
  std::vector<int> rotatedTargets;
  std::vector<FloatChannel> floatChannels;
  std::vector<int> activationTargets;

  int ChannelCount() const {
    return static_cast<int>(targetPaths.size()) * ChannelsPerTarget +
           static_cast<int>(floatChannels.size());
  }
  // The parameter's index, or -1.
  int FindParameter(std::string_view name) const;
  // The clip of that name (an asset's name, or a state's name for a clip written in
  // place), from any state of any layer; nullptr when none.
  const AnimationClip* FindClip(std::string_view name) const;

  // Run-time problems already logged, so each is logged once per controller.
  struct Reported {
    char kind;
    std::string name;
  };
  mutable std::vector<Reported> reported;
  // True the first time (kind, name) is seen.
  bool FirstReport(char kind, std::string_view name) const;

  static void DescribeFields(FieldTable<AnimatorController>& t);
};

// Reads the fields, then checks names across the controller and builds the bindings.
template <>
struct FieldCodec<AnimatorController> {
  static void Read(const nlohmann::json& j, AnimatorController& out, ReadContext& ctx);
};

}  // namespace platform

SK_ENUM_NAMES(platform::AnimatorParameter::Type,
              SK_ENUM_VALUE(platform::AnimatorParameter::Type, Float),
              SK_ENUM_VALUE(platform::AnimatorParameter::Type, Int),
              SK_ENUM_VALUE(platform::AnimatorParameter::Type, Bool),
              SK_ENUM_VALUE(platform::AnimatorParameter::Type, Trigger));
SK_ENUM_NAMES(platform::AnimatorCondition::Mode,
              SK_ENUM_VALUE(platform::AnimatorCondition::Mode, If),
              SK_ENUM_VALUE(platform::AnimatorCondition::Mode, IfNot),
              SK_ENUM_VALUE(platform::AnimatorCondition::Mode, Greater),
              SK_ENUM_VALUE(platform::AnimatorCondition::Mode, Less),
              SK_ENUM_VALUE(platform::AnimatorCondition::Mode, Equals),
              SK_ENUM_VALUE(platform::AnimatorCondition::Mode, NotEquals));
