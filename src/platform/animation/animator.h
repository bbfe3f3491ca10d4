#pragma once
// Animator: plays an animator controller (animator_controller.h) on its object and the
// transforms below it. Configured fields: `controller` (a controller asset name,
// "animation/bean"), `speed` (default 1) and `unscaledTime` (default false: animation
// follows scaled time, so a time scale of 0 freezes it).
//
// Each frame, in the engine's animation phase (after Update and routines, before
// LateUpdate), every enabled animator on an active object, for each layer:
//   1. takes at most one transition: while not cross-fading, the "Any State" transitions
//      in file order, then those of the current state in file order; the first whose
//      exit time has been reached (if it has one) and whose conditions all hold. The
//      triggers it tests are used up. A cut (duration 0) switches at once; otherwise the
//      destination fades in linearly over `duration` seconds while the source keeps
//      playing. No other transition starts during a fade (Play interrupts one).
//   2. advances its states by delta time × `speed` × the state's speed (× its speed
//      parameter). Negative speeds count as 0.
//   3. writes the pose: every channel any clip of the controller animates is written
//      every frame; a channel the playing clips do not key shows its rest value (what
//      the transform, object or float target had when the animator bound). Axes no clip
//      of the controller keys are left alone. Rotations blend by spherical interpolation,
//      activation switches to the incoming state halfway through a fade.
//   4. fires the events of the playing state that playback reached this frame, in time
//      order, each once per crossing: an event at time e fires when the state's time
//      passes from before e to e or beyond, and at e itself when the state starts exactly
//      there (Play at a normalised time, a transition's offset). A looping clip repeats
//      its events every loop (an event at the end of one loop fires before one at the
//      start of the next), also several loops in one long frame (at most 1000 loops a
//      frame). A non-looping clip fires each event once. During a fade only the incoming
//      state's events fire; the outgoing state's never do. Events of later layers fire
//      only while the layer's weight is above 0. Events go by name to the components of
//      the animator's object (SendMessage); one that no component handles logs a warning
//      once per controller and event name. A handler may call Play, set parameters or
//      disable the animator: the events after it in that frame are then dropped.
// No time passing (speed 0, time scale 0) means nothing happens at all that frame.
//
// Time: a state's time counts up from its start; its normalised time is that over the
// clip length, so it passes 1, 2, ... as a looping state loops (and keeps growing past 1
// in a non-looping state that holds its last pose).
//
// Names: an unknown parameter, state or layer, or a parameter used as the wrong type,
// logs one error per controller and name and is otherwise ignored (getters answer 0 /
// false / ""). Per-frame callers can resolve names once with ParameterId.
//
// Disabling the animator (or its object) pauses it; nothing is reset. Rebind resolves
// the animated transforms again (after the hierarchy changed) and restarts every layer
// in its default state; parameters keep their values.
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/message_table.h"
#include "platform/math/quaternion.h"

namespace platform {

class AnimationSystem;
class IAnimatedFloatTarget;

// What an animation event handler receives: the event's argument, and the animator as
// the sender.
using AnimationEventArgs = MessageArgs;

class Animator : public Component {
 public:
  static void DescribeFields(FieldTable<Animator>& t);

  const DataRef<AnimatorController>& Controller() const { return controller; }
  // Starts the controller afresh: parameters at their defaults, every layer in its default
  // state at time 0, transforms bound again on the next frame.
  void SetController(DataRef<AnimatorController> controller);

  // Parameters. By name (a short search) or by id from ParameterId (-1 when unknown).
  int ParameterId(std::string_view name) const;
  void SetFloat(std::string_view name, float value) { SetFloat(ParameterId(name), value); }
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const { return GetFloat(ParameterId(name)); }
  float GetFloat(int id) const;
  void SetInteger(std::string_view name, int value) { SetInteger(ParameterId(name), value); }
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const { return GetInteger(ParameterId(name)); }
  int GetInteger(int id) const;
  void SetBool(std::string_view name, bool value) { SetBool(ParameterId(name), value); }
  void SetBool(int id, bool value);
  // Bools, and whether a trigger is set.
  bool GetBool(std::string_view name) const { return GetBool(ParameterId(name)); }
  bool GetBool(int id) const;
  // A trigger stays set until a transition uses it or it is reset.
  void SetTrigger(std::string_view name) { SetTrigger(ParameterId(name)); }
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(ParameterId(name)); }
  void ResetTrigger(int id);

  // States. Play jumps to the state at once (ending any fade) at that normalised time;
  // the state's events from that time on fire as it plays.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
  bool HasState(std::string_view stateName, int layer = 0) const;
  // During a fade the current state is the one fading out; "" without a controller.
  const std::string& GetCurrentStateName(int layer = 0) const;
  float GetCurrentStateNormalizedTime(int layer = 0) const;
  // The current state's clip length in seconds (clip time: state speeds not included).
  float GetCurrentStateLength(int layer = 0) const;
  const AnimationClip* GetCurrentClip(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // The state fading in ("" / 0 when not in a transition) and how far the fade is (0 ... 1).
  const std::string& GetNextStateName(int layer = 0) const;
  float GetNextStateNormalizedTime(int layer = 0) const;
  float GetTransitionProgress(int layer = 0) const;
  // The clip of that name in the controller (see AnimatorController::FindClip).
  const AnimationClip* FindClip(std::string_view clipName) const;

  int LayerCount() const;
  float GetLayerWeight(int layer) const;
  // Later layers only; the base layer always counts fully.
  void SetLayerWeight(int layer, float weight);

  float Speed() const { return speed; }
  void SetSpeed(float newSpeed) { speed = newSpeed; }
  bool UsesUnscaledTime() const { return unscaledTime; }
  void SetUsesUnscaledTime(bool unscaled) { unscaledTime = unscaled; }

  void Rebind();

  // Headless runs draw nothing (the simulation front-end switches this on). Then an
  // animator whose pose is marked cosmetic — its transforms are only drawn, as a bean's
  // bones are — still takes its transitions, advances its states and fires its events, and
  // sets its activations and float targets, but writes its transforms' poses only when it
  // is disabled or rebound (so a ragdoll starts from the pose the animation reached).
  static void SetHeadless(bool headless);
  static bool Headless();
  bool PoseIsCosmetic() const { return cosmeticPose; }
  void SetPoseIsCosmetic(bool cosmetic) { cosmeticPose = cosmetic; }

  // Runs one animation step of `deltaTime` seconds (before this animator's speed). The
  // animation system calls it each frame; tools may call it to pose an animator.
  void Step(float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct ParamValue {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct LayerState {
    int state = -1;
    double time = 0.0;      // seconds of clip time since the state started (from its start time)
    double prevTime = 0.0;  // the time before the last step
    bool startInclusive = true;
    int next = -1;  // the state fading in, or -1
    double nextTime = 0.0;
    bool nextInclusive = true;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    float weight = 1.0f;
    unsigned generation = 0;  // bumped whenever the playing state is replaced
  };
  // The span of state time one step covered, for its events.
  struct Crossing {
    int state = -1;
    double from = 0.0;
    double to = 0.0;
    bool inclusive = false;
    unsigned generation = 0;
  };
  struct Pose {
    std::vector<float> channels;
    std::vector<Quaternion> rotations;
    std::vector<char> active;
  };
  struct FloatTarget {
    int channel;
    const std::string* property;
    Ref<Component> owner;
    IAnimatedFloatTarget* target;
  };

  // The controller in use, set up for it first if it changed; nullptr without one.
  const AnimatorController* Ready() const;
  void Initialise(const AnimatorController* c);
  void ResolveTargets(const AnimatorController& c);
  void ResetLayers(const AnimatorController& c);
  const AnimatorLayer* LayerAt(int layer) const;
  // The parameter `id` if it exists and has type `type` (a trigger for `Trigger`).
  ParamValue* Param(int id, AnimatorParameter::Type type) const;

  void StepLayer(const AnimatorController& c, size_t index, double dt, Crossing& crossing);
  bool TryTransitions(const AnimatorController& c, const AnimatorLayer& layer, LayerState& ls);
  // `failedParameter`, when given, is set to the parameter of the condition that failed
  // (left alone when an exit time was not reached).
  bool CanTake(const AnimatorController& c, const AnimatorLayer& layer, const LayerState& ls,
               const AnimatorTransition& t, int* failedParameter = nullptr) const;
  // A parameter was set: counts a change when the value differs.
  void NoteChange(const ParamValue* v, bool changed);
  double StateSpeed(const AnimatorState& s) const;
  void EvaluateState(const AnimatorState& s, double time, Pose& out) const;
  void BlendInto(Pose& into, const Pose& from, float weight, const std::vector<int>* channels,
                 const std::vector<int>& rotatedTargets,
                 const std::vector<int>* activationSlots) const;
  void EvaluateLayer(const AnimatorController& c, size_t index, Pose& out);
  // Evaluates the layers and writes the pose (the transforms' only with writeTransforms).
  void ApplyPose(const AnimatorController& c, bool writeTransforms = true);
  void EvaluatePose(const AnimatorController& c);
  void WriteTransforms(const AnimatorController& c);
  // Writes the transforms the last steps left unwritten (cosmetic poses, headless).
  void FlushPose();
  // Returns false when the animator is gone or its state changed under the handlers.
  bool FireEvents(const AnimatorController& c, size_t layerIndex, const Crossing& crossing);

  void Report(LogLevel level, const std::string& message) const;
  std::string Describe() const;

  DataRef<AnimatorController> controller;
  float speed = 1.0f;
  bool unscaledTime = false;

  // Run-time state, set up for `initialisedFor` (mutable: getters set it up on demand).
  mutable const AnimatorController* initialisedFor = nullptr;
  mutable std::vector<ParamValue> params;
  // How often each parameter's value changed, and per layer and transition the parameter
  // whose condition failed the last time it was asked, with that count then: while the
  // parameter keeps its value the transition still fails, without asking again.
  struct FailedCondition {
    int parameter = -1;
    unsigned changes = 0;
  };
  std::vector<unsigned> paramChanges;
  std::vector<std::vector<FailedCondition>> failedConditions;
  mutable std::vector<LayerState> layers;
  mutable std::vector<Crossing> crossings;
  mutable bool targetsResolved = false;
  mutable bool reportedNoController = false;
  std::vector<Ref<Transform>> targets;
  std::vector<Ref<Object>> activationObjects;
  std::vector<FloatTarget> floatTargets;
  Pose rest, pose, scratch, scratch2;

  bool cosmeticPose = false;
  bool posePending = false;  // the transforms lag behind the states

  AnimationSystem* system = nullptr;
  friend class AnimationSystem;
};

}  // namespace platform
