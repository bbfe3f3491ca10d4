/*
 * Turns JSON values into typed field values and reports what does not fit. ReadAll walks the
 * members of a JSON object, finds each one's field, and sets up the path and the declared range in
 * the ReadContext before calling the field's read function. The codecs check the kind of the
 * value, then its range, and assign last, so a refused value leaves the target as it was. Problems
 * go to the context's error list with a location built from the current path, and reading carries
 * on with the next field. Each push on the path therefore needs its pop, on failing branches too.
 */
#include "platform/engine/fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/engine/content.h"
#include "platform/math/animation_curve.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

using nlohmann::json;

namespace {
std::string Describe(const json& j) { return Content::Summary(j); }

// For messages, not for storing: %g keeps six significant digits, so 1234567 shows as 1.23457e+06.
std::string ShortNumber(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// A number of the field being read: within the field's declared range if it has one, else
// within ±limit (the range of the type, or the bound on coordinates). Reports and returns
// false when it is not.
bool NumberFits(double v, double limit, const json& got, ReadContext& ctx) {
  // A declared range replaces `limit` altogether, and both of its ends are allowed. For a list
  // this runs once per number, so one range covers every element.
  if (ctx.range) {
    if (v >= ctx.range->min && v <= ctx.range->max) return true;
    ctx.Error("expected a number from " + ShortNumber(ctx.range->min) + " to " +
              ShortNumber(ctx.range->max) + ", got " + Describe(got));
    return false;
  }
  if (std::fabs(v) <= limit) return true;
  ctx.Error("expected a number from -" + ShortNumber(limit) + " to " + ShortNumber(limit) +
            ", got " + Describe(got));
  return false;
}

// Held as a double so that a value is compared before it is narrowed to float.
constexpr double kMaxFloat = std::numeric_limits<float>::max();

// The length must match exactly; whole numbers and fractions both count as numbers.
bool IsNumberList(const json& j, size_t count) {
  if (!j.is_array() || j.size() != count) return false;
  for (size_t i = 0; i < count; ++i)
    if (!j[i].is_number()) return false;
  return true;
}

// Reads a list of `count` numbers already known to be one (IsNumberList); false when a
// number is out of range (reported, `out` left as it was).
bool ReadNumbers(const json& j, float* out, size_t count, double limit, ReadContext& ctx) {
  // Holds at most four numbers, the longest list read here. Collecting them first keeps `out`
  // whole when a later one fails: with the float limit, [0, 1e39] passes 0, refuses 1e39 and
  // copies nothing.
  float read[4];
  for (size_t i = 0; i < count; ++i) {
    const double v = j[i].get<double>();
    // The whole list is passed as the value to show, so the message prints all of it and not just
    // the bad number.
    if (!NumberFits(v, limit, j, ctx)) return false;
    read[i] = static_cast<float>(v);
  }
  std::copy(read, read + count, out);
  return true;
}
}  // namespace

// ---- ReadContext ----

std::string ReadContext::Location() const {
  // Data assets have no object: "content/data/levels.json, field "levels[0]"".
  std::string where = file;
  // A known component type is enough to print the object part, even when the object path is empty.
  if (!objectPath.empty() || !componentType.empty()) where += ": object \"" + objectPath + "\"";
  if (!componentType.empty()) where += ", component " + componentType;
  if (depth > 0) {
    std::string path;
    for (size_t i = 0; i < depth; ++i) {
      const std::string& part = fieldPath[i];
      // Names are joined with a dot and indexes are not: "levels", "[0]", "name" gives
      // levels[0].name. The empty test comes first because front() needs at least one character.
      if (!path.empty() && (part.empty() || part.front() != '[')) path += '.';
      path += part;
    }
    where += ", field \"" + path + "\"";
  }
  return where;
}

void ReadContext::Error(const std::string& what) {
  // Without an error list the message is dropped.
  if (errors) errors->push_back(Location() + ": " + what);
}

void ReadContext::ExpectedGot(const std::string& expected, const json& got) {
  Error("expected " + expected + ", got " + Describe(got));
}

// In a replay the id and the location stay empty and just the resolver is kept, which spares
// building both strings. Otherwise the id gets the current scope in front, and the location is
// taken now, because the path will have changed by the time the reference is resolved.
void ReadContext::AddReference(const std::string& id, Resolver assign) {
  if (references && replaying)
    references->push_back({std::string(), std::string(), std::move(assign)});
  else if (references)
    references->push_back({idScope + id, Location(), std::move(assign)});
  else
    Error("a reference to \"" + id +
          "\" cannot be resolved here (data assets hold no object references)");
}

// Popped entries stay in fieldPath so their strings can be used again. `depth`, not the size,
// tells how many belong to the current path; what lies beyond it is stale.
std::string& ReadContext::NextSlot() {
  if (depth == fieldPath.size()) fieldPath.emplace_back();
  return fieldPath[depth++];
}
// A replay keeps no field path: its problems are reported by building again the checking way.
void ReadContext::PushField(std::string_view name) {
  if (!replaying) NextSlot().assign(name);
}
void ReadContext::PushIndex(size_t index) {
  if (replaying) return;
  // Room for the longest 64-bit index: 20 digits, two brackets and the terminating zero make 23.
  char digits[24];
  const int n = std::snprintf(digits, sizeof digits, "[%zu]", index);
  NextSlot().assign(digits, static_cast<size_t>(n));
}
// Skips replays just as the pushes do; otherwise the two would get out of step.
void ReadContext::Pop() {
  if (!replaying && depth > 0) --depth;
}

// Members come in the JSON library's key order, which is sorted by name, not in the order of the
// text. An unknown name is reported and the rest are still read.
void FieldTableBase::ReadAll(void* owner, const json& newFields, ReadContext& ctx,
                             std::vector<FieldRead>* reads) const {
  for (const auto& [key, value] : newFields.items()) {
    ctx.PushField(key);
    if (const FieldInfo* info = Find(key)) {
      // Recorded before the read, so a field whose value is refused is listed too. The entry
      // points into `newFields` and at the field's info, so both must outlive `reads`.
      if (reads) reads->push_back(FieldRead{info, &value});
      // Reading a field may lead to fields nested in it. The range is set to null for a field
      // without one, so it does not inherit that of the field around it, and the outer range is
      // put back afterwards.
      const FieldRange* outer = ctx.range;
      ctx.range = info->range ? &*info->range : nullptr;
      info->read(owner, value, ctx);
      ctx.range = outer;
    } else {
      std::string known;
      for (const auto& f : fields) known += (known.empty() ? "" : ", ") + f.name;
      ctx.Error("no such field" + (known.empty() ? std::string(" (this type has no fields)")
                                                 : " (fields: " + known + ")"));
    }
    ctx.Pop();
  }
}

// Repeats one read recorded by ReadAll without looking the name up again; the range is set and
// restored in the same way.
void FieldTableBase::ReadField(void* owner, const FieldRead& read, ReadContext& ctx) {
  ctx.PushField(read.field->name);
  const FieldRange* outer = ctx.range;
  ctx.range = read.field->range ? &*read.field->range : nullptr;
  read.field->read(owner, *read.value, ctx);
  ctx.range = outer;
  ctx.Pop();
}

// ---- codecs ----

void FieldCodec<bool>::Read(const json& j, bool& out, ReadContext& ctx) {
  if (j.is_boolean())
    out = j.get<bool>();
  else
    ctx.ExpectedGot("true or false", j);
}

namespace {
template <class T>
void ReadInteger(const json& j, T& out, ReadContext& ctx, const char* expected) {
  // Goes by how the number is written: 3 is accepted, 3.0 is not.
  if (j.is_number_integer()) {
    const long long v = j.is_number_unsigned() ? static_cast<long long>(j.get<unsigned long long>())
                                               : j.get<long long>();
    // The upper bound is compared as unsigned, once v is known to be positive. 3000000000 is over
    // 2147483647 and so refused for an int, but fits an unsigned; -1 fails the lower bound of an
    // unsigned.
    if (v >= static_cast<long long>(std::numeric_limits<T>::min()) &&
        (v <= 0 || static_cast<unsigned long long>(v) <=
                       static_cast<unsigned long long>(std::numeric_limits<T>::max()))) {
      // The limit passed lets any integer through, so only a declared range can refuse here.
      // NumberFits has then reported it, and returning avoids a second message.
      if (NumberFits(static_cast<double>(v), std::numeric_limits<double>::max(), j, ctx))
        out = static_cast<T>(v);
      return;
    }
  }
  // Reached by values of another kind and by whole numbers that the type cannot hold.
  ctx.ExpectedGot(expected, j);
}
}  // namespace

void FieldCodec<int>::Read(const json& j, int& out, ReadContext& ctx) {
  ReadInteger(j, out, ctx, "a whole number");
}
void FieldCodec<unsigned>::Read(const json& j, unsigned& out, ReadContext& ctx) {
  ReadInteger(j, out, ctx, "a whole number of 0 or more");
}
void FieldCodec<long long>::Read(const json& j, long long& out, ReadContext& ctx) {
  ReadInteger(j, out, ctx, "a whole number");
}

// A number beyond a float's range would become infinite: refused like any out-of-range one.
void FieldCodec<float>::Read(const json& j, float& out, ReadContext& ctx) {
  if (!j.is_number()) return ctx.ExpectedGot("a number", j);
  const double v = j.get<double>();
  if (NumberFits(v, kMaxFloat, j, ctx)) out = static_cast<float>(v);
}
void FieldCodec<double>::Read(const json& j, double& out, ReadContext& ctx) {
  if (!j.is_number()) return ctx.ExpectedGot("a number", j);
  const double v = j.get<double>();
  if (NumberFits(v, std::numeric_limits<double>::max(), j, ctx)) out = v;
}
void FieldCodec<std::string>::Read(const json& j, std::string& out, ReadContext& ctx) {
  if (j.is_string())
    out = j.get<std::string>();
  else
    ctx.ExpectedGot("a string", j);
}

void FieldCodec<Vector2>::Read(const json& j, Vector2& out, ReadContext& ctx) {
  float v[2];
  if (!IsNumberList(j, 2)) return ctx.ExpectedGot("[x, y]", j);
  if (ReadNumbers(j, v, 2, kMaxCoordinate, ctx)) out = Vector2(v[0], v[1]);
}
void FieldCodec<Vector3>::Read(const json& j, Vector3& out, ReadContext& ctx) {
  float v[3];
  if (!IsNumberList(j, 3)) return ctx.ExpectedGot("[x, y, z]", j);
  if (ReadNumbers(j, v, 3, kMaxCoordinate, ctx)) out = Vector3(v[0], v[1], v[2]);
}
void FieldCodec<Quaternion>::Read(const json& j, Quaternion& out, ReadContext& ctx) {
  float v[3];
  if (!IsNumberList(j, 3)) return ctx.ExpectedGot("Euler angles in degrees [x, y, z]", j);
  // The limit, or a declared range, applies to each angle in degrees before the conversion.
  if (ReadNumbers(j, v, 3, kMaxCoordinate, ctx)) out = Quaternion::Euler(v[0], v[1], v[2]);
}
void FieldCodec<Color>::Read(const json& j, Color& out, ReadContext& ctx) {
  if (j.is_string()) {
    // A string that is not a valid colour falls through to the message at the end, as does a list
    // of the wrong length.
    if (auto c = Color::FromHex(j.get<std::string>())) {
      out = *c;
      return;
    }
  } else {
    // Alpha starts at 1, so a list of three numbers gives an opaque colour.
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const size_t count = IsNumberList(j, 4) ? 4 : IsNumberList(j, 3) ? 3 : 0;
    if (count > 0) {
      if (ReadNumbers(j, v, count, kMaxCoordinate, ctx)) out = Color(v[0], v[1], v[2], v[3]);
      return;
    }
  }
  ctx.ExpectedGot("a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]", j);
}

// A curve is either a list of [time, value] points (smooth tangents) or
// {"keys": [[time, value, inTangent, outTangent], ...], "preWrap": .., "postWrap": ..}.
void FieldCodec<AnimationCurve>::Read(const json& j, AnimationCurve& out, ReadContext& ctx) {
  // Sets `mode` only when it returns true; names must match in case.
  auto wrapFrom = [&](const json& w, AnimationCurve::WrapMode& mode) {
    if (!w.is_string()) return false;
    const std::string name = w.get<std::string>();
    if (name == "Clamp")
      mode = AnimationCurve::WrapMode::Clamp;
    else if (name == "Loop")
      mode = AnimationCurve::WrapMode::Loop;
    else if (name == "PingPong")
      mode = AnimationCurve::WrapMode::PingPong;
    else
      return false;
    return true;
  };
  if (j.is_array()) {
    std::vector<std::pair<float, float>> points;
    for (size_t i = 0; i < j.size(); ++i) {
      float v[2];
      ctx.PushIndex(i);
      const bool read = IsNumberList(j[i], 2)
                            ? ReadNumbers(j[i], v, 2, kMaxFloat, ctx)
                            : (ctx.ExpectedGot("a point [time, value]", j[i]), false);
      // Popped before the result is tested, so the early return leaves the path balanced. The
      // first bad point ends the read and the old curve stays.
      ctx.Pop();
      if (!read) return;
      points.emplace_back(v[0], v[1]);
    }
    out = AnimationCurve::FromPoints(points);
    return;
  }
  if (j.is_object() && j.contains("keys") && j["keys"].is_array()) {
    std::vector<Keyframe> keys;
    const json& ks = j["keys"];
    for (size_t i = 0; i < ks.size(); ++i) {
      float v[4];
      // Two pushes make a path such as keys[1], hence the two pops below.
      ctx.PushField("keys");
      ctx.PushIndex(i);
      const bool read =
          IsNumberList(ks[i], 4)
              ? ReadNumbers(ks[i], v, 4, kMaxFloat, ctx)
              : (ctx.ExpectedGot("a key [time, value, inTangent, outTangent]", ks[i]), false);
      ctx.Pop();
      ctx.Pop();
      if (!read) return;
      keys.push_back(Keyframe{v[0], v[1], v[2], v[3]});
    }
    // Built aside and copied to `out` after every setting has been accepted; one bad setting
    // discards the keys as well.
    AnimationCurve curve(keys);
    for (const auto& [key, value] : j.items()) {
      AnimationCurve::WrapMode mode;
      if (key == "keys") continue;
      if ((key == "preWrap" || key == "postWrap") && wrapFrom(value, mode)) {
        if (key == "preWrap")
          curve.SetPreWrapMode(mode);
        else
          curve.SetPostWrapMode(mode);
        continue;
      }
      ctx.PushField(key);
      ctx.ExpectedGot(key == "preWrap" || key == "postWrap"
                          ? "Clamp, Loop or PingPong"
                          : "no such curve setting (keys, preWrap, postWrap)",
                      value);
      ctx.Pop();
      return;
    }
    out = curve;
    return;
  }
  ctx.ExpectedGot("a curve: [[time, value], ...] or {\"keys\": [[time, value, in, out], ...]}", j);
}

void FieldCodec<TemplateRef>::Read(const json& j, TemplateRef& out, ReadContext& ctx) {
  // Null is a valid value and clears the reference.
  if (j.is_null()) {
    out = TemplateRef{};
    return;
  }
  if (!j.is_string()) {
    ctx.ExpectedGot("a template name (string) or null", j);
    return;
  }
  const std::string name = j.get<std::string>();
  // Checked while reading, so a wrong name is reported with the field that holds it.
  if (!Content::TemplateExists(name)) {
    ctx.Error("no template named \"" + name + "\" (looked for " +
              Content::DisplayPath(Content::TemplatePath(name)) + ")");
    return;
  }
  out = TemplateRef{name};
}

// "ui/menu/Button" gives "Button"; a name without a slash is returned whole.
std::string TemplateRef::ShortName() const {
  const auto slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// ---- JSON helpers for the templates in the header ----

namespace detail {
bool JsonIsString(const json& j) { return j.is_string(); }
bool JsonIsNull(const json& j) { return j.is_null(); }
bool JsonIsArray(const json& j) { return j.is_array(); }
bool JsonIsObject(const json& j) { return j.is_object(); }
bool JsonIsInteger(const json& j) { return j.is_number_integer(); }
// The library throws when the value is not a string, so JsonIsString has to come first.
std::string JsonString(const json& j) { return j.get<std::string>(); }
long long JsonInteger(const json& j) { return j.get<long long>(); }
// Also gives 1 for a single string or number and 0 for null, so it does not show that the value is
// a list.
size_t JsonSize(const json& j) { return j.size(); }
// No bounds check: `i` must be below JsonSize of a list.
const json& JsonAt(const json& j, size_t i) { return j[i]; }
void JsonForEachMember(const json& j,
                       const std::function<void(const std::string&, const json&)>& f) {
  for (const auto& [key, value] : j.items()) f(key, value);
}
// Walks up to the root, putting each parent's name in front: Button under Panel under Menu gives
// Menu/Panel/Button.
std::string ObjectPathOf(const Object& o) {
  std::string path = o.Name();
  for (const Transform* t = o.GetTransform().Parent(); t; t = t->Parent())
    path = t->GetObject().Name() + "/" + path;
  return path;
}
}  // namespace detail

}  // namespace platform
