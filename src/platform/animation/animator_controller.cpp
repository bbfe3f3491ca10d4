/*
 * Turns an animator controller's JSON into a checked structure that can be played by index instead
 * of by name. Reading runs in stages on one controller changed in place: the field tables fill it,
 * the checks resolve state and parameter names to indexes, and the binding step numbers every
 * animated axis, float property and activation across all layers. An error in the field stage ends
 * the read, while the checks go on past an error to report further ones and only hold back the
 * binding step. Names are found by linear search, with -1 or a null pointer for a miss.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace platform {

using nlohmann::json;

// ---- field tables ----

void FieldCodec<AnimatorValue>::Read(const json& j, AnimatorValue& out, ReadContext& ctx) {
  // JSON true/false and numbers stay distinct here: 1 is stored as a number, never as a set flag,
  // which lets CheckParameters refuse it as a Bool default.
  if (j.is_boolean()) {
    out = AnimatorValue{true, true, j.get<bool>(), 0.0};
  } else if (j.is_number()) {
    out = AnimatorValue{true, false, false, j.get<double>()};
  } else {
    // On any other JSON type `out` keeps the value it had.
    ctx.ExpectedGot("a number or true/false", j);
  }
}

void AnimatorParameter::DescribeFields(FieldTable<AnimatorParameter>& t) {
  t.Add("name", &AnimatorParameter::name)
      .Add("type", &AnimatorParameter::type)
      .Add("default", &AnimatorParameter::defaultValue);
}

// The resolved parameterIndex is left out of the table, so a file can't set it; CheckTransition
// fills it from `parameter`.
void AnimatorCondition::DescribeFields(FieldTable<AnimatorCondition>& t) {
  t.Add("parameter", &AnimatorCondition::parameter)
      .Add("mode", &AnimatorCondition::mode)
      .Add("threshold", &AnimatorCondition::threshold);
}

// Only the names `from` and `to` are read; the matching fromState and toState come from
// CheckTransition once the layer's states are known.
void AnimatorTransition::DescribeFields(FieldTable<AnimatorTransition>& t) {
  t.Add("from", &AnimatorTransition::from)
      .Add("to", &AnimatorTransition::to)
      .Add("conditions", &AnimatorTransition::conditions)
      .Add("exitTime", &AnimatorTransition::exitTime)
      .Add("duration", &AnimatorTransition::duration)
      .Add("offset", &AnimatorTransition::offset)
      .Add("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

// Accepts null (no clip), a string (a clip asset) or an object (a clip written in place). Clearing
// `out` first keeps an earlier asset or inline clip from surviving beside the new one.
void FieldCodec<AnimationClipRef>::Read(const json& j, AnimationClipRef& out, ReadContext& ctx) {
  out = AnimationClipRef{};
  if (j.is_null()) return;
  if (j.is_string()) {  // a clip asset, read like any data asset field
    FieldCodec<DataRef<AnimationClip>>::Read(j, out.asset, ctx);
    out.name = j.get<std::string>();
    return;
  }
  if (j.is_object()) {
    // The reference's name stays empty for an inline clip; CheckLayers later gives it the name of
    // its state.
    auto clip = std::make_shared<AnimationClip>();
    FieldCodec<AnimationClip>::Read(j, *clip, ctx);
    out.inlineClip = std::move(clip);
    return;
  }
  ctx.ExpectedGot("a clip asset name or a clip {\"length\": ..., \"curves\": [...], ...}", j);
}

void AnimatorState::DescribeFields(FieldTable<AnimatorState>& t) {
  t.Add("name", &AnimatorState::name)
      .Add("clip", &AnimatorState::clip)
      .Add("speed", &AnimatorState::speed)
      .Add("speedParameter", &AnimatorState::speedParameter);
}

void AnimatorLayer::DescribeFields(FieldTable<AnimatorLayer>& t) {
  t.Add("name", &AnimatorLayer::name)
      .Add("weight", &AnimatorLayer::weight)
      .Add("defaultState", &AnimatorLayer::defaultState)
      .Add("states", &AnimatorLayer::states)
      .Add("transitions", &AnimatorLayer::transitions);
}

void AnimatorController::DescribeFields(FieldTable<AnimatorController>& t) {
  t.Add("parameters", &AnimatorController::parameters).Add("layers", &AnimatorController::layers);
}

// ---- lookups ----

int AnimatorLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Matches the name held by the clip reference: the full asset name for an asset, the state's name
// for an inline clip. Layers and states are searched in order, so if two layers each have an
// inline clip in a state "Wave", the earlier layer's clip is returned. States whose clip is absent
// are skipped.
const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
  for (const auto& layer : layers)
    for (const auto& state : layer.states)
      if (state.clip.Get() && state.clip.name == name) return state.clip.Get();
  return nullptr;
}

// Returns true once per pair of kind and name and remembers the pair, so a caller can log a
// problem a single time per controller. The same name under another kind still counts as new.
bool AnimatorController::FirstReport(char kind, std::string_view name) const {
  for (const auto& r : reported)
    if (r.kind == kind && r.name == name) return false;
  reported.push_back({kind, std::string(name)});
  return true;
}

// ---- checks and bindings ----

namespace {

// Pushes a field path ("layers", 0, "transitions", 2, "to") for one message.
class At {
 public:
  // A part starting with '#' becomes an array index and anything else a field name: {"layers",
  // "#0", "weight"} pushes the field layers, the index 0 and the field weight. Used as a
  // temporary, the object holds the path until the end of the statement, so Error still sees it.
  At(ReadContext& newCtx, std::initializer_list<std::string> parts) : ctx(newCtx) {
    for (const auto& part : parts) {
      if (!part.empty() && part.front() == '#')
        ctx.PushIndex(std::stoul(part.substr(1)));
      else
        ctx.PushField(part);
      ++depth;
    }
  }
  // Pops exactly what the constructor pushed, leaving the context at the caller's path for the
  // next message.
  ~At() {
    for (int i = 0; i < depth; ++i) ctx.Pop();
  }
  void Error(const std::string& what) { ctx.Error(what); }

 private:
  ReadContext& ctx;
  int depth = 0;
};

// Marks a number as an index for At: 2 becomes "#2".
std::string Index(size_t i) { return "#" + std::to_string(i); }

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string StateList(const AnimatorLayer& layer) {
  std::string out;
  for (const auto& s : layer.states) out += (out.empty() ? "" : ", ") + s.name;
  return out.empty() ? "none" : out;
}

std::string ParameterList(const AnimatorController& c) {
  std::string out;
  for (const auto& p : c.parameters) out += (out.empty() ? "" : ", ") + p.name;
  return out.empty() ? "none" : out;
}

// Which comparisons a parameter type allows. Float has no equality test, and a trigger can only be
// tested for being set.
bool ModeFits(AnimatorParameter::Type type, AnimatorCondition::Mode mode) {
  using T = AnimatorParameter::Type;
  using M = AnimatorCondition::Mode;
  switch (type) {
    case T::Float:
      return mode == M::Greater || mode == M::Less;
    case T::Int:
      return mode == M::Equals || mode == M::NotEquals || mode == M::Greater || mode == M::Less;
    case T::Bool:
      return mode == M::If || mode == M::IfNot;
    case T::Trigger:
      return mode == M::If;
  }
  return false;
}

// The advice printed when ModeFits refuses a mode, so the two switches must change together.
const char* ModesFor(AnimatorParameter::Type type) {
  using T = AnimatorParameter::Type;
  switch (type) {
    case T::Float:
      return "Greater or Less";
    case T::Int:
      return "Equals, NotEquals, Greater or Less";
    case T::Bool:
      return "If or IfNot";
    case T::Trigger:
      return "If";
  }
  return "";
}

bool IsWhole(double v) { return std::isfinite(v) && std::floor(v) == v; }

void CheckParameters(AnimatorController& c, ReadContext& ctx) {
  using T = AnimatorParameter::Type;
  for (size_t i = 0; i < c.parameters.size(); ++i) {
    const AnimatorParameter& p = c.parameters[i];
    if (p.name.empty()) At(ctx, {"parameters", Index(i), "name"}).Error("a parameter needs a name");
    // Compares with earlier entries only, so a clash is reported at the later declaration. Empty
    // names are skipped, having had their own error above.
    for (size_t k = 0; k < i; ++k)
      if (!p.name.empty() && c.parameters[k].name == p.name)
        At(ctx, {"parameters", Index(i), "name"})
            .Error("parameter " + Quoted(p.name) + " is declared twice");
    const AnimatorValue& d = p.defaultValue;
    // A parameter without a default fits any type.
    if (!d.given) continue;
    // An Int default may be written 3 or 3.0 but not 3.5. For a trigger an explicit false passes
    // and true is refused, since a trigger starts unset.
    const bool fits =
        (p.type == T::Float && !d.isBool) || (p.type == T::Int && !d.isBool && IsWhole(d.number)) ||
        (p.type == T::Bool && d.isBool) || (p.type == T::Trigger && d.isBool && !d.flag);
    if (!fits) {
      const char* expected = p.type == T::Float  ? "a number"
                             : p.type == T::Int  ? "a whole number"
                             : p.type == T::Bool ? "true or false"
                                                 : "nothing (a trigger starts unset)";
      At(ctx, {"parameters", Index(i), "default"})
          .Error(std::string("the default of a ") + EnumName(p.type) + " parameter must be " +
                 expected);
    }
  }
}

// Resolves one transition's state and parameter names to indexes and checks its numbers, going on
// after an error so that one read reports them all. The layer's states and the controller's
// parameters must already be read.
void CheckTransition(AnimatorController& c, AnimatorLayer& layer, size_t li, size_t ti,
                     ReadContext& ctx) {
  AnimatorTransition& t = layer.transitions[ti];
  const std::string L = Index(li), T = Index(ti);
  if (t.from == AnimatorTransition::AnyState) {
    // -1 stands both for "Any State" and for an unknown source, so CheckLayers also looks at
    // `from` to tell them apart.
    t.fromState = -1;
  } else {
    t.fromState = layer.FindState(t.from);
    if (t.fromState < 0)
      At(ctx, {"layers", L, "transitions", T, "from"})
          .Error("no state " + Quoted(t.from) + " in layer " + Quoted(layer.name) +
                 " (states: " + StateList(layer) + "; or \"Any State\")");
  }
  t.toState = layer.FindState(t.to);
  if (t.toState < 0)
    At(ctx, {"layers", L, "transitions", T, "to"})
        .Error("no state " + Quoted(t.to) + " in layer " + Quoted(layer.name) +
               " (states: " + StateList(layer) + ")");
  for (size_t ci = 0; ci < t.conditions.size(); ++ci) {
    AnimatorCondition& cond = t.conditions[ci];
    cond.parameterIndex = c.FindParameter(cond.parameter);
    if (cond.parameterIndex < 0) {
      At(ctx, {"layers", L, "transitions", T, "conditions", Index(ci), "parameter"})
          .Error("no parameter " + Quoted(cond.parameter) + " (parameters: " + ParameterList(c) +
                 ")");
      // Without an index there is no parameter whose type the mode and threshold could be checked
      // against.
      continue;
    }
    const AnimatorParameter& p = c.parameters[static_cast<size_t>(cond.parameterIndex)];
    if (!ModeFits(p.type, cond.mode))
      At(ctx, {"layers", L, "transitions", T, "conditions", Index(ci), "mode"})
          .Error("mode " + EnumName(cond.mode) + " does not apply to the " + EnumName(p.type) +
                 " parameter " + Quoted(p.name) + " (use " + ModesFor(p.type) + ")");
    else if (p.type == AnimatorParameter::Type::Int && !IsWhole(cond.threshold))
      At(ctx, {"layers", L, "transitions", T, "conditions", Index(ci), "threshold"})
          .Error("the Int parameter " + Quoted(p.name) + " needs a whole threshold");
  }
  // The comparison is negated so that NaN, which fails every comparison, is reported too; the
  // duration and offset checks below do the same.
  if (t.exitTime && !(*t.exitTime >= 0.0f))
    At(ctx, {"layers", L, "transitions", T, "exitTime"}).Error("an exit time must be 0 or more");
  if (!(t.duration >= 0.0f) || !std::isfinite(t.duration))
    At(ctx, {"layers", L, "transitions", T, "duration"})
        .Error("a duration must be 0 or more seconds");
  if (!(t.offset >= 0.0f && t.offset <= 1.0f))
    At(ctx, {"layers", L, "transitions", T, "offset"})
        .Error("an offset is a normalised time in 0 ... 1");
  // With neither, nothing would hold the transition back: an empty condition list always holds, so
  // it would be taken as soon as it was looked at.
  if (!t.exitTime && t.conditions.empty())
    At(ctx, {"layers", L, "transitions", T})
        .Error("a transition needs an exit time or at least one condition");
}

// Checks each layer in a fixed order: states first, then the default state, then the transitions,
// whose indexes are appended to the states they leave.
void CheckLayers(AnimatorController& c, ReadContext& ctx) {
  if (c.layers.empty()) {
    At(ctx, {"layers"}).Error("a controller needs at least one layer");
    return;
  }
  for (size_t li = 0; li < c.layers.size(); ++li) {
    AnimatorLayer& layer = c.layers[li];
    const std::string L = Index(li);
    if (!(layer.weight >= 0.0f && layer.weight <= 1.0f))
      At(ctx, {"layers", L, "weight"}).Error("a layer's weight is in 0 ... 1");
    if (layer.states.empty()) {
      At(ctx, {"layers", L, "states"}).Error("a layer needs at least one state");
      // With no states, every default or transition name would fail as well and bury the real
      // cause.
      continue;
    }
    for (size_t si = 0; si < layer.states.size(); ++si) {
      AnimatorState& s = layer.states[si];
      const std::string S = Index(si);
      if (s.name.empty() || s.name == AnimatorTransition::AnyState)
        At(ctx, {"layers", L, "states", S, "name"})
            .Error(s.name.empty() ? "a state needs a name"
                                  : "\"Any State\" is not a name a state can have");
      for (size_t k = 0; k < si; ++k)
        if (!s.name.empty() && layer.states[k].name == s.name)
          At(ctx, {"layers", L, "states", S, "name"})
              .Error("state " + Quoted(s.name) + " is declared twice in this layer");
      if (!(s.speed >= 0.0f) || !std::isfinite(s.speed))
        At(ctx, {"layers", L, "states", S, "speed"}).Error("a state's speed must be 0 or more");
      // An empty name means the state has no speed parameter, so there is nothing to look up.
      if (!s.speedParameter.empty()) {
        s.speedParameterIndex = c.FindParameter(s.speedParameter);
        if (s.speedParameterIndex < 0)
          At(ctx, {"layers", L, "states", S, "speedParameter"})
              .Error("no parameter " + Quoted(s.speedParameter) +
                     " (parameters: " + ParameterList(c) + ")");
        else if (c.parameters[static_cast<size_t>(s.speedParameterIndex)].type !=
                 AnimatorParameter::Type::Float)
          At(ctx, {"layers", L, "states", S, "speedParameter"})
              .Error("a speed parameter must be a Float; " + Quoted(s.speedParameter) + " is a " +
                     EnumName(c.parameters[static_cast<size_t>(s.speedParameterIndex)].type));
      }
      // Gives an inline clip a name that FindClip can match.
      if (s.clip.inlineClip && s.clip.name.empty()) s.clip.name = s.name;
    }
    // Without a named default the layer starts in its first state.
    layer.defaultStateIndex = layer.defaultState.empty() ? 0 : layer.FindState(layer.defaultState);
    if (layer.defaultStateIndex < 0) {
      At(ctx, {"layers", L, "defaultState"})
          .Error("no state " + Quoted(layer.defaultState) + " in layer " + Quoted(layer.name) +
                 " (states: " + StateList(layer) + ")");
      // The error is already recorded; falling back to 0 keeps the index inside `states`.
      layer.defaultStateIndex = 0;
    }
    for (size_t ti = 0; ti < layer.transitions.size(); ++ti) {
      CheckTransition(c, layer, li, ti, ctx);
      // Sorts transitions by source, keeping file order, which decides the one taken when several
      // are possible. For Idle to Run, Any State to Jump, Run to Idle, the result is Idle {0}, Any
      // State {1}, Run {2}. One with an unknown source goes in no list.
      const AnimatorTransition& t = layer.transitions[ti];
      if (t.fromState < 0 && t.from == AnimatorTransition::AnyState)
        layer.anyStateTransitions.push_back(static_cast<int>(ti));
      else if (t.fromState >= 0)
        layer.states[static_cast<size_t>(t.fromState)].transitions.push_back(static_cast<int>(ti));
    }
  }
}

// Finds the path's number or adds it, growing targetPaths and targetMasks together so that one
// index serves both.
int TargetIndex(AnimatorController& c, const std::string& path) {
  for (size_t i = 0; i < c.targetPaths.size(); ++i)
    if (c.targetPaths[i] == path) return static_cast<int>(i);
  c.targetPaths.push_back(path);
  c.targetMasks.push_back(0);
  return static_cast<int>(c.targetPaths.size() - 1);
}

void AddUnique(std::vector<int>& list, int value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// Numbers every animated thing once for the whole controller, then lists per state what
// its clip drives.
void BuildBindings(AnimatorController& c) {
  // Targets, float channels and activation slots.
  for (auto& layer : c.layers) {
    // The first pass only collects. It must finish over all layers before any channel is handed
    // out, because float channels are numbered after those of every target.
    for (auto& state : layer.states) {
      const AnimationClip* clip = state.Clip();
      if (!clip) continue;
      for (const auto& tc : clip->curves) {
        const int t = TargetIndex(c, tc.path);
        const AxisCurves* groups[] = {&tc.position, &tc.rotation, &tc.scale};
        for (int g = 0; g < 3; ++g) {
          const std::optional<AnimationCurve>* axes[] = {&groups[g]->x, &groups[g]->y,
                                                         &groups[g]->z};
          for (int a = 0; a < 3; ++a) {
            if (!axes[a]->has_value()) continue;
            const int channel = g * 3 + a;
            // Position axes take bits 0 to 2 and scale axes bits 4 to 6: scale y has g = 2, a = 1,
            // channel 7, so bit 5. Any single rotation axis sets the whole MaskRotation.
            c.targetMasks[static_cast<size_t>(t)] |=
                g == 1 ? AnimatorController::MaskRotation
                       : static_cast<uint8_t>(1u << (g == 0 ? channel : channel - 2));
          }
        }
      }
      for (const auto& f : clip->floats) {
        const int t = TargetIndex(c, f.path);
        bool known = false;
        // A float channel is identified by target and property together, so clips in different
        // states or layers that drive the same property share one channel.
        for (const auto& fc : c.floatChannels)
          known = known || (fc.target == t && fc.property == f.property);
        if (!known) c.floatChannels.push_back({t, f.property});
      }
      for (const auto& a : clip->activation) {
        const int t = TargetIndex(c, a.path);
        if (std::find(c.activationTargets.begin(), c.activationTargets.end(), t) ==
            c.activationTargets.end())
          c.activationTargets.push_back(t);
      }
    }
  }
  for (size_t t = 0; t < c.targetMasks.size(); ++t)
    if (c.targetMasks[t] & AnimatorController::MaskRotation)
      c.rotatedTargets.push_back(static_cast<int>(t));

  // Float channels start right after the block of ChannelsPerTarget channels each target owns.
  // This holds because the second pass finds every path already listed and adds no target.
  const int floatBase =
      static_cast<int>(c.targetPaths.size()) * AnimatorController::ChannelsPerTarget;
  for (auto& layer : c.layers) {
    for (auto& state : layer.states) {
      const AnimationClip* clip = state.Clip();
      if (!clip) continue;
      AnimatorStateBinding& b = state.binding;
      for (const auto& tc : clip->curves) {
        const int t = TargetIndex(c, tc.path);
        const AxisCurves* groups[] = {&tc.position, &tc.rotation, &tc.scale};
        for (int g = 0; g < 3; ++g) {
          const std::optional<AnimationCurve>* axes[] = {&groups[g]->x, &groups[g]->y,
                                                         &groups[g]->z};
          for (int a = 0; a < 3; ++a) {
            if (!axes[a]->has_value()) continue;
            // Each target's block runs position x, y, z, rotation x, y, z, scale x, y, z, so scale
            // y of target 2 is 2 * ChannelsPerTarget + 7.
            const int channel = t * AnimatorController::ChannelsPerTarget + g * 3 + a;
            // The binding points into the clip rather than copying the curve, so the clip must
            // outlive it and its curves must not move.
            b.curves.push_back({channel, &**axes[a]});
            // The layer keeps the union of what its states drive, each channel listed once however
            // many clips key it.
            AddUnique(layer.channels, channel);
            // Rotation is also tracked per target, because it is blended as one quaternion and not
            // axis by axis.
            if (g == 1) {
              AddUnique(b.rotatedTargets, t);
              AddUnique(layer.rotatedTargets, t);
            }
          }
        }
      }
      for (const auto& f : clip->floats) {
        const int t = TargetIndex(c, f.path);
        for (size_t i = 0; i < c.floatChannels.size(); ++i) {
          if (c.floatChannels[i].target != t || c.floatChannels[i].property != f.property) continue;
          const int channel = floatBase + static_cast<int>(i);
          b.curves.push_back({channel, &f.curve});
          AddUnique(layer.channels, channel);
        }
      }
      for (const auto& a : clip->activation) {
        const int t = TargetIndex(c, a.path);
        // The search always succeeds, since the first pass added every activation target; the slot
        // is its position in that list.
        const auto slot =
            static_cast<int>(std::find(c.activationTargets.begin(), c.activationTargets.end(), t) -
                             c.activationTargets.begin());
        b.activations.push_back({slot, &a});
        AddUnique(layer.activationSlots, slot);
      }
    }
  }
}

}  // namespace

void FieldCodec<AnimatorController>::Read(const json& j, AnimatorController& out,
                                          ReadContext& ctx) {
  if (!j.is_object()) {
    ctx.ExpectedGot("a controller: an object of fields (parameters, layers)", j);
    return;
  }
  // Counts the errors already there, so that those from earlier reads in the same context don't
  // make this controller look broken. With no error list, `clean` always answers true.
  const size_t before = ctx.errors ? ctx.errors->size() : 0;
  auto clean = [&] { return !ctx.errors || ctx.errors->size() == before; };
  FieldTableOf<AnimatorController>().ReadAll(&out, j, ctx);
  // Checks on half-read fields would only add errors that follow from the first ones.
  if (!clean()) return;
  CheckParameters(out, ctx);
  CheckLayers(out, ctx);
  // Bindings are built only when the checks added no error, so the numbering can rely on resolved
  // names.
  if (clean()) BuildBindings(out);
}

}  // namespace platform
