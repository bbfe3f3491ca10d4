/*
 * Plays an AnimatorController on an object: it keeps parameter values and a playback position per
 * layer, takes transitions, and writes the blended result to transforms, float targets and object
 * activation. Each Step advances every layer, then applies the pose, and only then fires the
 * events whose times were passed, because event handlers and activation callbacks may restart,
 * disable or destroy this animator. Ready sets up parameters and layers on demand, while targets
 * are resolved at the first step that moves time or by Rebind. The generation counter of a layer
 * lets event firing notice that playback was redirected. In headless mode a cosmetic pose stays
 * pending until FlushPose writes it.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animated_float_target.h"
#include "platform/animation/animation_system.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/math/mathf.h"

namespace platform {

namespace {
// Returned by reference from the name getters when there is no state to name, so it has to outlive
// the call.
const std::string kNoName;
// A looping state fires the events of at most this many loops in one frame.
constexpr long long kMaxLoopsPerFrame = 1000;
// The channels of target t start at t * kPerTarget: position at offsets 0 to 2, Euler angles at 3
// to 5, scale at 6 to 8. Float channels follow after the last target.
constexpr int kPerTarget = AnimatorController::ChannelsPerTarget;
}  // namespace

void Animator::DescribeFields(FieldTable<Animator>& t) {
  t.Add("controller", &Animator::controller)
      .Add("speed", &Animator::speed)
      .Add("unscaledTime", &Animator::unscaledTime);
}
SK_REGISTER_COMPONENT(Animator);

// ---- set-up ----

void Animator::SetController(DataRef<AnimatorController> newController) {
  // Initialise runs even if the controller is the one already playing, so parameters and layers go
  // back to their defaults.
  controller = std::move(newController);
  Initialise(controller.Get());
}

// Every public query and setter that needs the controller goes through here, so parameters can be
// set before the first step. A change of the controller pointer triggers a fresh set-up; the
// const_cast lets const getters cause it as well. The missing-controller warning is logged once,
// not every frame.
const AnimatorController* Animator::Ready() const {
  const AnimatorController* c = controller.Get();
  if (c != initialisedFor) const_cast<Animator*>(this)->Initialise(c);
  if (!c && !reportedNoController) {
    reportedNoController = true;
    Log::Warning("Animator on \"" + detail::ObjectPathOf(GetObject()) + "\" has no controller");
  }
  return c;
}

// Rebuilds the per-controller state, with `params` and `layers` parallel to the controller's lists
// so that an id is simply an index. The pointer is recorded first, even when null, so Ready does
// not repeat the set-up. Targets are only marked stale here, as the rest pose is to be read from
// the object later.
void Animator::Initialise(const AnimatorController* c) {
  initialisedFor = c;
  targetsResolved = false;
  params.clear();
  layers.clear();
  crossings.clear();
  if (!c) return;
  params.resize(c->parameters.size());
  for (size_t i = 0; i < c->parameters.size(); ++i) {
    const AnimatorParameter& p = c->parameters[i];
    ParamValue& v = params[i];
    switch (p.type) {
      case AnimatorParameter::Type::Float:
        v.f = static_cast<float>(p.defaultValue.number);
        break;
      case AnimatorParameter::Type::Int:
        v.i = static_cast<int>(p.defaultValue.number);
        break;
      case AnimatorParameter::Type::Bool:
        v.b = p.defaultValue.flag;
        break;
      case AnimatorParameter::Type::Trigger:
        v.b = false;
        break;
    }
  }
  layers.resize(c->layers.size());
  crossings.resize(c->layers.size());
  // One change counter per parameter and one remembered failure per transition; TryTransitions
  // compares the two to skip tests that cannot succeed.
  paramChanges.assign(c->parameters.size(), 0);
  failedConditions.resize(c->layers.size());
  for (size_t i = 0; i < c->layers.size(); ++i)
    failedConditions[i].assign(c->layers[i].transitions.size(), FailedCondition{});
  // Layer 0 is the base that the others blend onto, so its weight is fixed at 1 whatever the
  // controller says. The weights must be in place before ResetLayers, which carries them over.
  for (size_t i = 0; i < c->layers.size(); ++i)
    layers[i].weight = i == 0 ? 1.0f : c->layers[i].weight;
  ResetLayers(*c);
}

// Puts each layer back at the start of its default state. The weight survives the reset, and the
// generation goes up by one rather than back to zero, so that FireEvents, if it is on the stack,
// sees that its state was restarted. Parameters are left alone.
void Animator::ResetLayers(const AnimatorController& c) {
  for (size_t i = 0; i < c.layers.size(); ++i) {
    LayerState& ls = layers[i];
    const unsigned generation = ls.generation + 1;
    const float weight = ls.weight;
    ls = LayerState{};
    ls.state = c.layers[i].defaultStateIndex;
    ls.generation = generation;
    ls.weight = weight;
  }
}

// Finds the animated objects and records their present values as the rest pose, which is what
// channels show while the playing state does not key them. A path that is not found leaves a null
// target that later steps skip.
void Animator::ResolveTargets(const AnimatorController& c) {
  const size_t targetCount = c.targetPaths.size();
  targets.assign(targetCount, {});
  rest.channels.assign(static_cast<size_t>(c.ChannelCount()), 0.0f);
  rest.rotations.assign(targetCount, Quaternion::Identity());
  rest.active.assign(c.activationTargets.size(), 1);
  for (size_t t = 0; t < targetCount; ++t) {
    const std::string& path = c.targetPaths[t];
    Transform* tr = path.empty() ? &GetTransform() : GetTransform().Find(path);
    if (!tr) {
      Log::Warning(Describe() + ": animates \"" + path + "\", which is not below its object");
      continue;
    }
    targets[t] = tr;
    float* ch = &rest.channels[t * kPerTarget];
    const Vector3 p = tr->LocalPosition(), e = tr->LocalEulerAngles(), s = tr->LocalScale();
    const float values[kPerTarget] = {p.x, p.y, p.z, e.x, e.y, e.z, s.x, s.y, s.z};
    std::copy(values, values + kPerTarget, ch);
    rest.rotations[t] = tr->LocalRotation();
  }
  activationObjects.assign(c.activationTargets.size(), {});
  for (size_t a = 0; a < c.activationTargets.size(); ++a) {
    // An activation slot refers to a target by index, so this loop needs `targets` filled first.
    if (Transform* tr = targets[static_cast<size_t>(c.activationTargets[a])].Get()) {
      activationObjects[a] = &tr->GetObject();
      rest.active[a] = tr->GetObject().ActiveSelf();
    }
  }
  floatTargets.clear();
  const int floatBase = static_cast<int>(targetCount) * kPerTarget;
  for (size_t f = 0; f < c.floatChannels.size(); ++f) {
    const AnimatorController::FloatChannel& fc = c.floatChannels[f];
    Transform* tr = targets[static_cast<size_t>(fc.target)].Get();
    if (!tr) continue;
    bool first = true;
    for (const auto& comp : tr->GetObject().Components()) {
      auto* target = dynamic_cast<IAnimatedFloatTarget*>(comp.get());
      if (!target) continue;
      const int channel = floatBase + static_cast<int>(f);
      // The interface pointer cannot tell whether its component still exists, so the Ref is kept
      // beside it and checked before each use. The property pointer refers into the controller's
      // own data.
      floatTargets.push_back({channel, &fc.property, Ref<Component>(comp.get()), target});
      // Several components may take the same channel and all of them are driven, but there is one
      // rest value, taken from the first.
      if (first)
        rest.channels[static_cast<size_t>(channel)] = target->GetAnimatedFloat(fc.property);
      first = false;
    }
  }
  // Copying the rest pose gives the working poses their sizes; EvaluateState copies into them
  // without resizing.
  pose = rest;
  scratch = rest;
  scratch2 = rest;
  targetsResolved = true;
}

namespace {
// One switch for all animators; it takes effect on those with `cosmeticPose` set.
bool g_headless = false;
}

void Animator::SetHeadless(bool headless) { g_headless = headless; }
bool Animator::Headless() { return g_headless; }

// Writes the transforms that a headless step put off, computed from the current layer times, so
// several skipped frames cost one evaluation. Float targets and activation are not touched, as
// Step applied them already.
void Animator::FlushPose() {
  if (!posePending) return;
  posePending = false;
  const AnimatorController* c = initialisedFor;
  if (!c || !targetsResolved) return;
  EvaluatePose(*c);
  WriteTransforms(*c);
}

void Animator::Rebind() {
  const AnimatorController* c = Ready();
  if (!c) return;
  // The pending pose must be written before the layers are reset, since it is computed from their
  // old states, and before ResolveTargets, which reads the transforms as the new rest pose.
  FlushPose();
  ResetLayers(*c);
  ResolveTargets(*c);
}

void Animator::OnEnable() {
  system = &AnimationSystem::Join();
  system->Add(this);
}

void Animator::OnDisable() {
  // No step follows while disabled, so a pose still pending is written now.
  FlushPose();
  // Removing the last animator may delete the system, so the pointer must not be used after this
  // call.
  if (system) system->Remove(this);
  system = nullptr;
}

// ---- reporting ----

std::string Animator::Describe() const {
  return "Animator on \"" + detail::ObjectPathOf(GetObject()) + "\" (controller \"" +
         controller.Name() + "\")";
}

void Animator::Report(LogLevel level, const std::string& message) const {
  Log::Write(level, Describe() + ": " + message);
}

// ---- parameters ----

int Animator::ParameterId(std::string_view name) const {
  const AnimatorController* c = Ready();
  if (!c) return -1;
  const int id = c->FindParameter(name);
  if (id < 0 && c->FirstReport('p', name))
    Report(LogLevel::Error, "no parameter \"" + std::string(name) + "\"");
  return id;
}

// The common gate of the typed setters and getters: it returns null for a missing controller, an
// unknown id or the wrong type. Setters then do nothing and getters return 0 or false. The pointer
// goes stale once Initialise rebuilds `params`.
Animator::ParamValue* Animator::Param(int id, AnimatorParameter::Type newType) const {
  const AnimatorController* c = Ready();
  if (!c || id < 0) return nullptr;  // unknown names were reported by ParameterId
  if (static_cast<size_t>(id) >= c->parameters.size()) {
    if (c->FirstReport('i', ""))
      Report(LogLevel::Error, "parameter id " + std::to_string(id) + " is out of range");
    return nullptr;
  }
  const AnimatorParameter& p = c->parameters[static_cast<size_t>(id)];
  if (p.type != newType) {
    if (c->FirstReport('t', p.name))
      Report(LogLevel::Error, "parameter \"" + p.name + "\" is a " + EnumName(p.type) + ", not a " +
                                  EnumName(newType));
    return nullptr;
  }
  return &params[static_cast<size_t>(id)];
}

// `v` must point into `params`, as its distance from the start is the parameter's index. Setting
// an equal value leaves the counter alone, so a caller may set a parameter every frame without
// causing transitions to be tested again.
void Animator::NoteChange(const ParamValue* v, bool changed) {
  if (changed) ++paramChanges[static_cast<size_t>(v - params.data())];
}

void Animator::SetFloat(int id, float value) {
  ParamValue* v = Param(id, AnimatorParameter::Type::Float);
  if (!v) return;
  NoteChange(v, !(v->f == value));  // NaN counts as a change
  v->f = value;
}
float Animator::GetFloat(int id) const {
  const ParamValue* v = Param(id, AnimatorParameter::Type::Float);
  return v ? v->f : 0.0f;
}
void Animator::SetInteger(int id, int value) {
  ParamValue* v = Param(id, AnimatorParameter::Type::Int);
  if (!v) return;
  NoteChange(v, v->i != value);
  v->i = value;
}
int Animator::GetInteger(int id) const {
  const ParamValue* v = Param(id, AnimatorParameter::Type::Int);
  return v ? v->i : 0;
}
void Animator::SetBool(int id, bool value) {
  ParamValue* v = Param(id, AnimatorParameter::Type::Bool);
  if (!v) return;
  NoteChange(v, v->b != value);
  v->b = value;
}
bool Animator::GetBool(int id) const {
  const AnimatorController* c = Ready();
  // Triggers can be read as bools too: true while set and not yet used up. They are handled before
  // Param, which would report a type mismatch.
  if (c && id >= 0 && static_cast<size_t>(id) < c->parameters.size() &&
      c->parameters[static_cast<size_t>(id)].type == AnimatorParameter::Type::Trigger)
    return params[static_cast<size_t>(id)].b;
  const ParamValue* v = Param(id, AnimatorParameter::Type::Bool);
  return v && v->b;
}
// The trigger stays set until a transition with a condition on it is taken or ResetTrigger is
// called. Setting it twice before that counts once.
void Animator::SetTrigger(int id) {
  ParamValue* v = Param(id, AnimatorParameter::Type::Trigger);
  if (!v) return;
  NoteChange(v, !v->b);
  v->b = true;
}
void Animator::ResetTrigger(int id) {
  ParamValue* v = Param(id, AnimatorParameter::Type::Trigger);
  if (!v) return;
  NoteChange(v, v->b);
  v->b = false;
}

// ---- states ----

const AnimatorLayer* Animator::LayerAt(int layer) const {
  const AnimatorController* c = Ready();
  if (!c) return nullptr;
  if (layer < 0 || static_cast<size_t>(layer) >= c->layers.size()) {
    if (c->FirstReport('l', ""))
      Report(LogLevel::Error, "no layer " + std::to_string(layer) + " (it has " +
                                  std::to_string(c->layers.size()) + ")");
    return nullptr;
  }
  return &c->layers[static_cast<size_t>(layer)];
}

// Jumps to a state without a fade and drops a running transition. The start is a fraction of the
// state's length: 0.5 in a 2 second state starts at 1 second, 2.5 starts half way through the
// third loop, and negative values start at 0. An unknown state leaves playback as it was.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  const AnimatorLayer* l = LayerAt(layer);
  if (!l) return;
  const int index = l->FindState(stateName);
  if (index < 0) {
    if (initialisedFor->FirstReport('s', stateName))
      Report(LogLevel::Error, "no state \"" + std::string(stateName) + "\" in layer " +
                                  std::to_string(layer) + " (\"" + l->name + "\")");
    return;
  }
  LayerState& ls = layers[static_cast<size_t>(layer)];
  ls.state = index;
  ls.time = ls.prevTime = std::max(0.0, static_cast<double>(normalizedTime)) *
                          l->states[static_cast<size_t>(index)].Length();
  // Lets an event exactly at the start time fire on the next step.
  ls.startInclusive = true;
  ls.next = -1;
  ls.fadeElapsed = ls.fadeDuration = 0.0f;
  // Tells FireEvents, when Play is called from an event handler, to send no more events of the old
  // state.
  ++ls.generation;
}

// Unlike Play, answers false for a bad layer or name without reporting an error.
bool Animator::HasState(std::string_view stateName, int layer) const {
  const AnimatorController* c = Ready();
  return c && layer >= 0 && static_cast<size_t>(layer) < c->layers.size() &&
         c->layers[static_cast<size_t>(layer)].FindState(stateName) >= 0;
}

// During a fade this is still the state being left; the destination takes its place when the fade
// ends.
const std::string& Animator::GetCurrentStateName(int layer) const {
  const AnimatorLayer* l = LayerAt(layer);
  return l ? l->states[static_cast<size_t>(layers[static_cast<size_t>(layer)].state)].name
           : kNoName;
}

// Keeps growing past 1, in states that do not loop as well: 3 seconds into a 2 second state gives
// 1.5.
float Animator::GetCurrentStateNormalizedTime(int layer) const {
  const AnimatorLayer* l = LayerAt(layer);
  if (!l) return 0.0f;
  const LayerState& ls = layers[static_cast<size_t>(layer)];
  return static_cast<float>(ls.time / l->states[static_cast<size_t>(ls.state)].Length());
}

float Animator::GetCurrentStateLength(int layer) const {
  const AnimatorLayer* l = LayerAt(layer);
  return l ? l->states[static_cast<size_t>(layers[static_cast<size_t>(layer)].state)].Length()
           : 0.0f;
}

const AnimationClip* Animator::GetCurrentClip(int layer) const {
  const AnimatorLayer* l = LayerAt(layer);
  return l ? l->states[static_cast<size_t>(layers[static_cast<size_t>(layer)].state)].Clip()
           : nullptr;
}

bool Animator::IsInTransition(int layer) const {
  return LayerAt(layer) && layers[static_cast<size_t>(layer)].next >= 0;
}

const std::string& Animator::GetNextStateName(int layer) const {
  const AnimatorLayer* l = LayerAt(layer);
  if (!l || layers[static_cast<size_t>(layer)].next < 0) return kNoName;
  return l->states[static_cast<size_t>(layers[static_cast<size_t>(layer)].next)].name;
}

float Animator::GetNextStateNormalizedTime(int layer) const {
  const AnimatorLayer* l = LayerAt(layer);
  if (!l) return 0.0f;
  const LayerState& ls = layers[static_cast<size_t>(layer)];
  return ls.next < 0
             ? 0.0f
             : static_cast<float>(ls.nextTime / l->states[static_cast<size_t>(ls.next)].Length());
}

float Animator::GetTransitionProgress(int layer) const {
  if (!LayerAt(layer)) return 0.0f;
  const LayerState& ls = layers[static_cast<size_t>(layer)];
  return ls.next < 0 || ls.fadeDuration <= 0.0f ? 0.0f
                                                : Mathf::Clamp01(ls.fadeElapsed / ls.fadeDuration);
}

const AnimationClip* Animator::FindClip(std::string_view clipName) const {
  const AnimatorController* c = Ready();
  return c ? c->FindClip(clipName) : nullptr;
}

int Animator::LayerCount() const {
  const AnimatorController* c = Ready();
  return c ? static_cast<int>(c->layers.size()) : 0;
}

float Animator::GetLayerWeight(int layer) const {
  return LayerAt(layer) ? layers[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // A weight for layer 0 is ignored without a report.
  if (LayerAt(layer) && layer > 0)
    layers[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// ---- playing ----

double Animator::StateSpeed(const AnimatorState& s) const {
  // Negative and NaN products become 0, so a state can stand still but not run backwards. A speed
  // of 1.5 with a parameter of -2 gives 0.
  double newSpeed = s.speed;
  if (s.speedParameterIndex >= 0) newSpeed *= params[static_cast<size_t>(s.speedParameterIndex)].f;
  return newSpeed > 0.0 ? newSpeed : 0.0;
}

// Tells whether the exit time and all conditions hold; a transition with neither passes.
// `failedParameter` is set only when a condition fails. A failure on exit time leaves it alone,
// because that result changes with time and must be tested again each step.
bool Animator::CanTake(const AnimatorController& c, const AnimatorLayer& layer,
                       const LayerState& ls, const AnimatorTransition& t,
                       int* failedParameter) const {
  if (t.exitTime) {
    const AnimatorState& s = layer.states[static_cast<size_t>(ls.state)];
    const double length = s.Length();
    const double x = *t.exitTime;
    const double now = ls.time / length, before = ls.prevTime / length;
    bool reached = now >= x;
    // Below 1 in a looping state the exit time comes round every loop: from that point
    // of each loop to its end, or when the last step passed it.
    if (reached && s.Loops() && x < 1.0)
      reached = now - std::floor(now) >= x || std::floor(now - x) > std::floor(before - x);
    if (!reached) return false;
  }
  for (const AnimatorCondition& cond : t.conditions) {
    const ParamValue& v = params[static_cast<size_t>(cond.parameterIndex)];
    const bool isFloat = c.parameters[static_cast<size_t>(cond.parameterIndex)].type ==
                         AnimatorParameter::Type::Float;
    bool holds = false;
    switch (cond.mode) {
      case AnimatorCondition::Mode::If:
        holds = v.b;
        break;
      case AnimatorCondition::Mode::IfNot:
        holds = !v.b;
        break;
      case AnimatorCondition::Mode::Greater:
        // Integers are compared with the unrounded threshold, so 2 is greater than 1.5. Equals and
        // NotEquals cut the threshold to an integer first.
        holds = isFloat ? v.f > cond.threshold : v.i > cond.threshold;
        break;
      case AnimatorCondition::Mode::Less:
        holds = isFloat ? v.f < cond.threshold : v.i < cond.threshold;
        break;
      case AnimatorCondition::Mode::Equals:
        holds = v.i == static_cast<int>(cond.threshold);
        break;
      case AnimatorCondition::Mode::NotEquals:
        holds = v.i != static_cast<int>(cond.threshold);
        break;
    }
    if (!holds) {
      if (failedParameter) *failedParameter = cond.parameterIndex;
      return false;
    }
  }
  return true;
}

// Takes at most one transition per step and none while a fade is running. Any-state transitions
// come before those of the current state, and within each list the first that holds wins.
bool Animator::TryTransitions(const AnimatorController& c, const AnimatorLayer& layer,
                              LayerState& ls) {
  if (ls.next >= 0) return false;
  // The layer's index comes from its address, so `layer` must be a reference into `c.layers`, not
  // a copy.
  std::vector<FailedCondition>& failed =
      failedConditions[static_cast<size_t>(&layer - c.layers.data())];
  // Asks one transition, skipping it while the parameter that failed it last keeps its value.
  auto holds = [&](int index) {
    FailedCondition& f = failed[static_cast<size_t>(index)];
    // All conditions must hold, so a transition cannot succeed while the parameter that failed it
    // is unchanged. If parameter 2 failed it at change count 5, it is skipped until the count
    // moves to 6. A failure on exit time stores -1 and is not skipped.
    if (f.parameter >= 0 && paramChanges[static_cast<size_t>(f.parameter)] == f.changes)
      return false;
    int parameter = -1;
    if (CanTake(c, layer, ls, layer.transitions[static_cast<size_t>(index)], &parameter))
      return true;
    f.parameter = parameter;
    if (parameter >= 0) f.changes = paramChanges[static_cast<size_t>(parameter)];
    return false;
  };
  const AnimatorTransition* chosen = nullptr;
  for (int index : layer.anyStateTransitions) {
    const AnimatorTransition& t = layer.transitions[static_cast<size_t>(index)];
    if (t.toState == ls.state && !t.canTransitionToSelf) continue;
    if (holds(index)) {
      chosen = &t;
      break;
    }
  }
  if (!chosen) {
    for (int index : layer.states[static_cast<size_t>(ls.state)].transitions) {
      if (holds(index)) {
        chosen = &layer.transitions[static_cast<size_t>(index)];
        break;
      }
    }
  }
  if (!chosen) return false;
  // Only the transition actually taken uses up its triggers; those of rejected ones stay set. The
  // counter must move too, so that transitions that failed on the trigger are tested again.
  for (const AnimatorCondition& cond : chosen->conditions) {
    const auto p = static_cast<size_t>(cond.parameterIndex);
    if (c.parameters[p].type == AnimatorParameter::Type::Trigger && params[p].b) {
      params[p].b = false;
      ++paramChanges[p];
    }
  }
  // The offset is a fraction of the destination's length: 0.25 into a 2 second state starts at 0.5
  // seconds.
  const double start = chosen->offset * layer.states[static_cast<size_t>(chosen->toState)].Length();
  ++ls.generation;
  if (chosen->duration <= 0.0f) {
    ls.state = chosen->toState;
    ls.time = ls.prevTime = start;
    ls.startInclusive = true;
  } else {
    // The source remains the current state during the fade; StepLayer makes the switch at its end.
    ls.next = chosen->toState;
    ls.nextTime = start;
    ls.nextInclusive = true;
    ls.fadeElapsed = 0.0f;
    ls.fadeDuration = chosen->duration;
  }
  return true;
}

// Transitions are tried first, so the whole of `dt` is played in the state just entered. The time
// span covered goes into `crossing`, together with the generation after the transition, for
// FireEvents to use once every layer has moved.
void Animator::StepLayer(const AnimatorController& c, size_t index, double dt, Crossing& crossing) {
  const AnimatorLayer& layer = c.layers[index];
  LayerState& ls = layers[index];
  TryTransitions(c, layer, ls);
  const AnimatorState& current = layer.states[static_cast<size_t>(ls.state)];
  if (ls.next < 0) {
    const double from = ls.time, to = from + dt * StateSpeed(current);
    crossing = {ls.state, from, to, ls.startInclusive, ls.generation};
    ls.prevTime = from;
    ls.time = to;
    // The start stays included until time really advances, so an event at the start is not lost
    // while the state's speed is 0.
    if (to > from) ls.startInclusive = false;
    return;
  }
  // Fading: the source plays on silently, the destination plays and fires its events.
  ls.prevTime = ls.time;
  ls.time += dt * StateSpeed(current);
  const double from = ls.nextTime,
               to = from + dt * StateSpeed(layer.states[static_cast<size_t>(ls.next)]);
  crossing = {ls.next, from, to, ls.nextInclusive, ls.generation};
  ls.nextTime = to;
  if (to > from) ls.nextInclusive = false;
  // The fade runs on the animator's own time, unaffected by the speeds of the two states.
  ls.fadeElapsed += static_cast<float>(dt);
  if (ls.fadeElapsed >= ls.fadeDuration) {
    // The destination becomes the current state with its time and previous time intact, so an exit
    // time passed in this very step still counts. The generation is left unchanged, or the events
    // in the crossing recorded above would be dropped.
    ls.state = ls.next;
    ls.time = to;
    ls.prevTime = from;
    ls.startInclusive = ls.nextInclusive;
    ls.next = -1;
    ls.fadeElapsed = ls.fadeDuration = 0.0f;
  }
}

void Animator::EvaluateState(const AnimatorState& s, double time, Pose& out) const {
  // Starting from the rest pose keeps values of an earlier evaluation from showing through in
  // channels this state does not key.
  std::copy(rest.channels.begin(), rest.channels.end(), out.channels.begin());
  std::copy(rest.rotations.begin(), rest.rotations.end(), out.rotations.begin());
  std::copy(rest.active.begin(), rest.active.end(), out.active.begin());
  const AnimationClip* clip = s.Clip();
  if (!clip) return;
  const double length = clip->length;
  // At 5 seconds, a 2 second clip is sampled at 1 if it loops and at 2, its last pose, if not.
  const float t = static_cast<float>(clip->loop ? std::fmod(time, length) : std::min(time, length));
  for (const auto& curve : s.binding.curves)
    out.channels[static_cast<size_t>(curve.channel)] = curve.curve->Evaluate(t);
  // Needs the curves evaluated first. If only the z angle is keyed, x and y come from the rest
  // pose's Euler angles.
  for (int target : s.binding.rotatedTargets) {
    const float* e = &out.channels[static_cast<size_t>(target * kPerTarget + 3)];
    out.rotations[static_cast<size_t>(target)] = Quaternion::Euler(e[0], e[1], e[2]);
  }
  for (const auto& a : s.binding.activations)
    out.active[static_cast<size_t>(a.slot)] = a.track->Evaluate(t);
}

// Moves `into` towards `from` by `weight`; a null list means every channel or activation slot.
// Rotations are blended as quaternions, and those are what WriteTransforms uses, not the blended
// Euler channels.
void Animator::BlendInto(Pose& into, const Pose& from, float weight,
                         const std::vector<int>* channels, const std::vector<int>& rotatedTargets,
                         const std::vector<int>* activationSlots) const {
  if (channels) {
    for (int ch : *channels) {
      float& v = into.channels[static_cast<size_t>(ch)];
      v = Mathf::LerpUnclamped(v, from.channels[static_cast<size_t>(ch)], weight);
    }
  } else {
    for (size_t ch = 0; ch < into.channels.size(); ++ch)
      into.channels[ch] = Mathf::LerpUnclamped(into.channels[ch], from.channels[ch], weight);
  }
  for (int t : rotatedTargets) {
    Quaternion& q = into.rotations[static_cast<size_t>(t)];
    q = Quaternion::Slerp(q, from.rotations[static_cast<size_t>(t)], weight);
  }
  // On and off cannot be mixed, so activation switches over in one go at half weight.
  if (weight < 0.5f) return;
  if (activationSlots) {
    for (int a : *activationSlots)
      into.active[static_cast<size_t>(a)] = from.active[static_cast<size_t>(a)];
  } else {
    std::copy(from.active.begin(), from.active.end(), into.active.begin());
  }
}

// The destination of a fade is evaluated into `scratch2`, so `out` must be a different pose;
// EvaluatePose passes `pose` or `scratch`.
void Animator::EvaluateLayer(const AnimatorController& c, size_t index, Pose& out) {
  const AnimatorLayer& layer = c.layers[index];
  const LayerState& ls = layers[index];
  EvaluateState(layer.states[static_cast<size_t>(ls.state)], ls.time, out);
  if (ls.next < 0) return;
  EvaluateState(layer.states[static_cast<size_t>(ls.next)], ls.nextTime, scratch2);
  const float weight =
      ls.fadeDuration > 0.0f ? Mathf::Clamp01(ls.fadeElapsed / ls.fadeDuration) : 1.0f;
  BlendInto(out, scratch2, weight, nullptr, c.rotatedTargets, nullptr);
}

void Animator::ApplyPose(const AnimatorController& c, bool writeTransforms) {
  EvaluatePose(c);
  if (writeTransforms) WriteTransforms(c);
  for (const FloatTarget& f : floatTargets)
    if (f.owner)
      f.target->SetAnimatedFloat(*f.property, pose.channels[static_cast<size_t>(f.channel)]);

  // Last, as switching objects on or off runs their components' callbacks.
  const Handle self = GetHandle();
  // Slots that already match are skipped, so callbacks run only on a real change. Such a callback
  // may destroy this animator or swap its controller, after which neither the members nor `c` may
  // be used; hence the check after each switch, with the handle taken beforehand.
  for (size_t a = 0; a < activationObjects.size() && a < pose.active.size(); ++a) {
    Object* o = activationObjects[a].Get();
    const bool active = pose.active[a] != 0;
    if (!o || o->ActiveSelf() == active) continue;
    o->SetActive(active);
    if (!Handles::IsAlive(self) || initialisedFor != &c) return;
  }
}

// Layer 0 fills the whole pose. Each later layer with a weight above 0 then blends in only the
// channels it lists, so with weight 1 it replaces the layers before it there and leaves the rest
// as they were.
void Animator::EvaluatePose(const AnimatorController& c) {
  EvaluateLayer(c, 0, pose);
  for (size_t l = 1; l < c.layers.size(); ++l) {
    if (!(layers[l].weight > 0.0f)) continue;
    EvaluateLayer(c, l, scratch);
    const AnimatorLayer& layer = c.layers[l];
    BlendInto(pose, scratch, layers[l].weight, &layer.channels, layer.rotatedTargets,
              &layer.activationSlots);
  }
}

// Only keyed parts are written. Position and scale are read back first so that an axis without a
// curve keeps whatever other code gave it: a mask with just bit 2 changes position y alone.
// Rotation is written as a whole.
void Animator::WriteTransforms(const AnimatorController& c) {
  for (size_t t = 0; t < targets.size(); ++t) {
    const uint8_t mask = c.targetMasks[t];
    Transform* tr = targets[t].Get();
    if (!mask || !tr) continue;
    const float* ch = &pose.channels[t * kPerTarget];
    if (mask & AnimatorController::MaskPosition) {
      Vector3 p = tr->LocalPosition();
      if (mask & 1) p.x = ch[0];
      if (mask & 2) p.y = ch[1];
      if (mask & 4) p.z = ch[2];
      if (mask & AnimatorController::MaskRotation)
        tr->SetLocalPositionAndRotation(p, pose.rotations[t]);
      else
        tr->SetLocalPosition(p);
    } else if (mask & AnimatorController::MaskRotation) {
      tr->SetLocalRotation(pose.rotations[t]);
    }
    if (mask & AnimatorController::MaskScale) {
      Vector3 s = tr->LocalScale();
      if (mask & 16) s.x = ch[6];
      if (mask & 32) s.y = ch[7];
      if (mask & 64) s.z = ch[8];
      tr->SetLocalScale(s);
    }
  }
}

// Sends the events passed in this step. False means that a handler destroyed, disabled or
// redirected the animator, and the caller must stop there, without going on to other layers.
// Having nothing to send returns true.
bool Animator::FireEvents(const AnimatorController& c, size_t layerIndex,
                          const Crossing& crossing) {
  if (crossing.state < 0 || !(crossing.to > crossing.from)) return true;
  // A layer with no weight keeps playing but sends no events.
  if (layerIndex > 0 && !(layers[layerIndex].weight > 0.0f)) return true;
  const AnimatorState& state = c.layers[layerIndex].states[static_cast<size_t>(crossing.state)];
  const AnimationClip* clip = state.Clip();
  if (!clip || clip->events.empty()) return true;

  const Handle self = GetHandle();
  // Sends one event; false once the animator is gone, disabled, or playing something else.
  auto fire = [&](const AnimationEvent& e) {
    const MessageArgs args{e.name, e.argument.text, e.argument.number, this};
    const int handled = SendMessage(GetObject(), e.name, args);
    // Must come before anything that touches a member, as the handler may have destroyed this
    // animator.
    if (!Handles::IsAlive(self)) return false;
    if (handled == 0 && c.FirstReport('e', e.name))
      Report(LogLevel::Warning,
             "animation event \"" + e.name + "\" of state \"" + state.name + "\" has no receiver");
    return initialisedFor == &c && layers[layerIndex].generation == crossing.generation &&
           IsActiveAndEnabled();
  };
  auto reached = [&](double at) {
    // The span excludes its start unless `inclusive` is set, so neighbouring steps do not fire an
    // event twice: steps from 0 to 0.5 and from 0.5 to 1 send an event at 0.5 in the first one
    // only.
    return at > crossing.from || (crossing.inclusive && at >= crossing.from);
  };

  if (!clip->loop) {
    for (const AnimationEvent& e : clip->events) {
      if (e.time > crossing.to) break;
      if (reached(e.time) && !fire(e)) return false;
    }
    return true;
  }
  const double length = clip->length;
  // Event times are repeated for each loop touched. In a 2 second clip, a step from 3.5 to 4.5
  // covers loops 1 and 2: an event at 1.8 fires at 3.8 and one at 0.2 fires at 4.2.
  const long long first = static_cast<long long>(std::floor(crossing.from / length));
  const long long last = std::min(static_cast<long long>(std::floor(crossing.to / length)),
                                  first + kMaxLoopsPerFrame - 1);
  for (long long loop = first; loop <= last; ++loop) {
    const double base = static_cast<double>(loop) * length;
    for (const AnimationEvent& e : clip->events) {
      const double at = base + e.time;
      if (at > crossing.to) break;
      if (reached(at) && !fire(e)) return false;
    }
  }
  return true;
}

void Animator::Step(float deltaTime) {
  const AnimatorController* c = Ready();
  if (!c) return;
  const double dt = static_cast<double>(deltaTime) * speed;
  // With time stopped, or a zero, negative or NaN speed, nothing happens at all: no transition is
  // tried, no pose is written and no event fires.
  if (!(dt > 0.0)) return;
  if (!targetsResolved) ResolveTargets(*c);
  // Every layer moves before the pose is applied and events are sent, so a handler sees all layers
  // at the same point in time.
  for (size_t i = 0; i < c->layers.size(); ++i) StepLayer(*c, i, dt, crossings[i]);
  const Handle self = GetHandle();
  if (g_headless && cosmeticPose) {
    // Nothing draws the transforms: the pose is written when something may read it.
    posePending = true;
    // Floats and activation reach other components, so they are applied even when the transforms
    // wait.
    if (!c->floatChannels.empty() || !c->activationTargets.empty()) ApplyPose(*c, false);
  } else {
    posePending = false;
    ApplyPose(*c);
  }
  // Activation callbacks in ApplyPose may have destroyed this animator or changed its controller.
  // The handle is tested first because reading `initialisedFor` needs a live object.
  if (!Handles::IsAlive(self) || initialisedFor != c) return;
  for (size_t i = 0; i < c->layers.size(); ++i)
    if (!FireEvents(*c, i, crossings[i])) return;
}

}  // namespace platform
