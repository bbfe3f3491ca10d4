/*
 * Loads animation clips from JSON and looks up the on/off value of activation tracks. The clip
 * codec reads the fields through the field table, and if that added no errors, hands the clip to
 * CheckClip. CheckClip fills in a missing length, reports clip-wide mistakes at their place in the
 * JSON through the ReadContext, and sorts keys and events. That order is a precondition elsewhere:
 * ActivationTrack::Evaluate searches the keys by time, and the animator stops at the first event
 * past its range.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace platform {

using nlohmann::json;

void AxisCurves::DescribeFields(FieldTable<AxisCurves>& t) {
  t.Add("x", &AxisCurves::x).Add("y", &AxisCurves::y).Add("z", &AxisCurves::z);
}

void TransformCurves::DescribeFields(FieldTable<TransformCurves>& t) {
  t.Add("path", &TransformCurves::path)
      .Add("position", &TransformCurves::position)
      .Add("rotation", &TransformCurves::rotation)
      .Add("scale", &TransformCurves::scale);
}

void FieldCodec<ActivationKey>::Read(const json& j, ActivationKey& out, ReadContext& ctx) {
  // The second element must be a JSON boolean, so [0.5, 1] is reported as an error and `out` keeps
  // its old value.
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_boolean()) {
    out.time = j[0].get<float>();
    out.active = j[1].get<bool>();
    return;
  }
  ctx.ExpectedGot("a key [time, true or false]", j);
}

bool ActivationTrack::Evaluate(float time) const {
  // A track without keys leaves its object on; in a loaded clip CheckClip reports such a track as
  // an error.
  if (keys.empty()) return true;
  // The last key at or before `time`.
  const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                      [](float t, const ActivationKey& k) { return t < k.time; });
  // `after` is the first key strictly later than `time`. With keys [0, false], [0.5, true], [1.5,
  // false], time 0.5 finds the key at 1.5 and steps back to true, while time -0.1 finds the first
  // key and uses its false. Of several keys at one time, the last one wins.
  return after == keys.begin() ? keys.front().active : std::prev(after)->active;
}

void ActivationTrack::DescribeFields(FieldTable<ActivationTrack>& t) {
  t.Add("path", &ActivationTrack::path).Add("keys", &ActivationTrack::keys);
}

void FloatCurve::DescribeFields(FieldTable<FloatCurve>& t) {
  t.Add("path", &FloatCurve::path)
      .Add("property", &FloatCurve::property)
      .Add("curve", &FloatCurve::curve);
}

void FieldCodec<AnimationEventArgument>::Read(const json& j, AnimationEventArgument& out,
                                              ReadContext& ctx) {
  // Only the member matching the JSON type is written; the other keeps its value, and an event
  // handler is given both.
  if (j.is_string()) {
    out.text = j.get<std::string>();
    return;
  }
  if (j.is_number()) {
    out.number = j.get<float>();
    return;
  }
  ctx.ExpectedGot("a text or a number", j);
}

void AnimationEvent::DescribeFields(FieldTable<AnimationEvent>& t) {
  t.Add("time", &AnimationEvent::time)
      .Add("name", &AnimationEvent::name)
      .Add("argument", &AnimationEvent::argument);
}

void AnimationClip::DescribeFields(FieldTable<AnimationClip>& t) {
  t.Add("length", &AnimationClip::length)
      .Add("loop", &AnimationClip::loop)
      .Add("curves", &AnimationClip::curves)
      .Add("activation", &AnimationClip::activation)
      .Add("floats", &AnimationClip::floats)
      .Add("events", &AnimationClip::events);
}

namespace {

// Reports `what` at clip field `list[index].field` ("events[2].time").
void ErrorAt(ReadContext& ctx, const char* list, size_t index, const char* field,
             const std::string& what) {
  // Each push needs its pop, or later errors would be reported under the wrong place. A null
  // `field` puts the error on the list entry itself, as in "curves[2]".
  ctx.PushField(list);
  ctx.PushIndex(index);
  if (field) ctx.PushField(field);
  ctx.Error(what);
  if (field) ctx.Pop();
  ctx.Pop();
  ctx.Pop();
}

// 1.5 rather than 1.500000.
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// Both indexes must be 0 to 2, in the order CheckClip lists its groups and axes.
std::string AxisName(int group, int axis) {
  static const char* groups[] = {"position", "rotation", "scale"};
  static const char* axes[] = {"x", "y", "z"};
  return std::string(groups[group]) + "." + axes[axis];
}

// The time of the last key or event: the length of a clip that does not give one.
float LastKeyTime(const AnimationClip& clip) {
  // Scans every activation key because the tracks are not sorted yet at this point. A clip with
  // nothing after time 0 yields 0, which CheckClip rejects.
  float last = 0.0f;
  auto curve = [&](const AnimationCurve& c) { last = std::max(last, c.LastTime()); };
  for (const auto& c : clip.curves)
    for (const AxisCurves* g : {&c.position, &c.rotation, &c.scale})
      for (const auto* axis : {&g->x, &g->y, &g->z})
        if (*axis) curve(**axis);
  for (const auto& f : clip.floats) curve(f.curve);
  for (const auto& a : clip.activation)
    for (const auto& k : a.keys) last = std::max(last, k.time);
  for (const auto& e : clip.events) last = std::max(last, e.time);
  return last;
}

void CheckClip(AnimationClip& clip, ReadContext& ctx, bool lengthGiven) {
  // Comes before the event checks, which compare against the length. Events at 0.5 and 1.5 and a
  // last curve key at 2 give a length of 2.
  if (!lengthGiven) clip.length = LastKeyTime(clip);
  // Written as a negated comparison so that NaN is rejected too.
  if (!lengthGiven && !(clip.length > 0.0f)) {
    ctx.Error("a clip needs a \"length\" in seconds (it has no key after time 0 to take it from)");
  } else if (!(clip.length > 0.0f) || !std::isfinite(clip.length)) {
    ctx.PushField("length");
    ctx.Error("a clip's length must be more than 0 seconds, got " + Number(clip.length));
    ctx.Pop();
  }
  for (size_t i = 0; i < clip.events.size(); ++i) {
    const AnimationEvent& e = clip.events[i];
    if (e.name.empty()) ErrorAt(ctx, "events", i, "name", "an event needs a name");
    // The negation also catches a NaN time. An event exactly at the clip's length is allowed.
    if (!(e.time >= 0.0f && e.time <= clip.length))
      ErrorAt(ctx, "events", i, "time",
              "an event's time must be within the clip (0 ... " + Number(clip.length) + "), got " +
                  Number(e.time));
  }
  // One curve per axis of each transform.
  for (size_t i = 0; i < clip.curves.size(); ++i) {
    const TransformCurves& c = clip.curves[i];
    const AxisCurves* groups[] = {&c.position, &c.rotation, &c.scale};
    if (!groups[0]->Any() && !groups[1]->Any() && !groups[2]->Any())
      ErrorAt(ctx, "curves", i, nullptr,
              "\"" + c.path + "\" has no curve (position, rotation or scale)");
    // Looks only at earlier entries, so a clash is reported once, at the later one. Two entries
    // may share a path as long as they key different axes: position.x in one and position.y in the
    // other is accepted.
    for (size_t j = 0; j < i; ++j) {
      const TransformCurves& d = clip.curves[j];
      if (d.path != c.path) continue;
      const AxisCurves* others[] = {&d.position, &d.rotation, &d.scale};
      for (int g = 0; g < 3; ++g) {
        const std::optional<AnimationCurve>* mine[] = {&groups[g]->x, &groups[g]->y, &groups[g]->z};
        const std::optional<AnimationCurve>* theirs[] = {&others[g]->x, &others[g]->y,
                                                         &others[g]->z};
        for (int a = 0; a < 3; ++a)
          if (mine[a]->has_value() && theirs[a]->has_value())
            ErrorAt(ctx, "curves", i, nullptr,
                    "\"" + c.path + "\" " + AxisName(g, a) + " is keyed twice (also in curves[" +
                        std::to_string(j) + "])");
      }
    }
  }
  for (size_t i = 0; i < clip.activation.size(); ++i) {
    ActivationTrack& track = clip.activation[i];
    if (track.keys.empty())
      ErrorAt(ctx, "activation", i, "keys", "an activation track needs at least one key");
    // A stable sort keeps keys of equal time in file order, which decides which of them Evaluate
    // picks.
    std::stable_sort(
        track.keys.begin(), track.keys.end(),
        [](const ActivationKey& a, const ActivationKey& b) { return a.time < b.time; });
    for (size_t j = 0; j < i; ++j)
      if (clip.activation[j].path == track.path)
        ErrorAt(ctx, "activation", i, "path", "\"" + track.path + "\" has two activation tracks");
  }
  for (size_t i = 0; i < clip.floats.size(); ++i) {
    const FloatCurve& f = clip.floats[i];
    if (f.property.empty())
      ErrorAt(ctx, "floats", i, "property", "a float curve needs a property name");
    for (size_t j = 0; j < i; ++j)
      if (clip.floats[j].path == f.path && clip.floats[j].property == f.property)
        ErrorAt(ctx, "floats", i, "property",
                "\"" + f.property + "\" of \"" + f.path + "\" is keyed twice");
  }
  // Sorted after the checks so that the indexes in the error messages above still match the order
  // in the file.
  std::stable_sort(
      clip.events.begin(), clip.events.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace

void FieldCodec<AnimationClip>::Read(const json& j, AnimationClip& out, ReadContext& ctx) {
  if (!j.is_object()) {
    ctx.ExpectedGot(
        "a clip: an object of fields (length, loop, curves, activation, floats, events)", j);
    return;
  }
  // The error list may already hold entries from the surrounding read, so only growth counts as a
  // failure of this clip. Without an error list the checks run regardless.
  const size_t before = ctx.errors ? ctx.errors->size() : 0;
  FieldTableOf<AnimationClip>().ReadAll(&out, j, ctx);
  // The whole-clip checks only make sense once every field read.
  if (!ctx.errors || ctx.errors->size() == before) CheckClip(out, ctx, j.contains("length"));
}

}  // namespace platform
