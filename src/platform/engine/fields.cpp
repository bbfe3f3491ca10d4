#include "platform/engine/fields.h"

#include <cmath>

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
std::string Describe(const json& j) {
  std::string text = j.dump();
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

// Reads a fixed-size array of numbers.
bool ReadNumbers(const json& j, float* out, size_t count) {
  if (!j.is_array() || j.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}
}  // namespace

// ---- ReadContext ----

std::string ReadContext::Location() const {
  // Data assets have no object: "content/data/levels.json, field "levels[0]"".
  std::string where = file;
  if (!objectPath.empty() || !componentType.empty()) where += ": object \"" + objectPath + "\"";
  if (!componentType.empty()) where += ", component " + componentType;
  if (!fieldPath_.empty()) {
    std::string path;
    for (const auto& part : fieldPath_) {
      if (!path.empty() && part.front() != '[') path += '.';
      path += part;
    }
    where += ", field \"" + path + "\"";
  }
  return where;
}

void ReadContext::Error(const std::string& what) {
  if (errors) errors->push_back(Location() + ": " + what);
}

void ReadContext::ExpectedGot(const std::string& expected, const json& got) {
  Error("expected " + expected + ", got " + Describe(got));
}

void ReadContext::AddReference(const std::string& id, Resolver assign) {
  if (references)
    references->push_back({idScope + id, Location(), std::move(assign)});
  else
    Error("a reference to \"" + id +
          "\" cannot be resolved here (data assets hold no object references)");
}

void ReadContext::PushField(std::string name) { fieldPath_.push_back(std::move(name)); }
void ReadContext::PushIndex(size_t index) {
  fieldPath_.push_back("[" + std::to_string(index) + "]");
}
void ReadContext::Pop() {
  if (!fieldPath_.empty()) fieldPath_.pop_back();
}

void FieldTableBase::ReadAll(void* owner, const json& fields, ReadContext& ctx) const {
  for (const auto& [key, value] : fields.items()) {
    ctx.PushField(key);
    if (const FieldInfo* info = Find(key)) {
      info->read(owner, value, ctx);
    } else {
      std::string known;
      for (const auto& f : fields_) known += (known.empty() ? "" : ", ") + f.name;
      ctx.Error("no such field" + (known.empty() ? std::string(" (this type has no fields)")
                                                 : " (fields: " + known + ")"));
    }
    ctx.Pop();
  }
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
  if (j.is_number_integer()) {
    const long long v = j.is_number_unsigned() ? static_cast<long long>(j.get<unsigned long long>())
                                               : j.get<long long>();
    if (v >= static_cast<long long>(std::numeric_limits<T>::min()) &&
        (v <= 0 || static_cast<unsigned long long>(v) <=
                       static_cast<unsigned long long>(std::numeric_limits<T>::max()))) {
      out = static_cast<T>(v);
      return;
    }
  }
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

void FieldCodec<float>::Read(const json& j, float& out, ReadContext& ctx) {
  if (j.is_number())
    out = j.get<float>();
  else
    ctx.ExpectedGot("a number", j);
}
void FieldCodec<double>::Read(const json& j, double& out, ReadContext& ctx) {
  if (j.is_number())
    out = j.get<double>();
  else
    ctx.ExpectedGot("a number", j);
}
void FieldCodec<std::string>::Read(const json& j, std::string& out, ReadContext& ctx) {
  if (j.is_string())
    out = j.get<std::string>();
  else
    ctx.ExpectedGot("a string", j);
}

void FieldCodec<Vector2>::Read(const json& j, Vector2& out, ReadContext& ctx) {
  float v[2];
  if (ReadNumbers(j, v, 2))
    out = Vector2(v[0], v[1]);
  else
    ctx.ExpectedGot("[x, y]", j);
}
void FieldCodec<Vector3>::Read(const json& j, Vector3& out, ReadContext& ctx) {
  float v[3];
  if (ReadNumbers(j, v, 3))
    out = Vector3(v[0], v[1], v[2]);
  else
    ctx.ExpectedGot("[x, y, z]", j);
}
void FieldCodec<Quaternion>::Read(const json& j, Quaternion& out, ReadContext& ctx) {
  float v[3];
  if (ReadNumbers(j, v, 3))
    out = Quaternion::Euler(v[0], v[1], v[2]);
  else
    ctx.ExpectedGot("Euler angles in degrees [x, y, z]", j);
}
void FieldCodec<Color>::Read(const json& j, Color& out, ReadContext& ctx) {
  if (j.is_string()) {
    if (auto c = Color::FromHex(j.get<std::string>())) {
      out = *c;
      return;
    }
  } else {
    float v[4];
    if (ReadNumbers(j, v, 4)) {
      out = Color(v[0], v[1], v[2], v[3]);
      return;
    }
    if (ReadNumbers(j, v, 3)) {
      out = Color(v[0], v[1], v[2], 1.0f);
      return;
    }
  }
  ctx.ExpectedGot("a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]", j);
}

// A curve is either a list of [time, value] points (smooth tangents) or
// {"keys": [[time, value, inTangent, outTangent], ...], "preWrap": .., "postWrap": ..}.
void FieldCodec<AnimationCurve>::Read(const json& j, AnimationCurve& out, ReadContext& ctx) {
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
      if (!ReadNumbers(j[i], v, 2)) {
        ctx.PushIndex(i);
        ctx.ExpectedGot("a point [time, value]", j[i]);
        ctx.Pop();
        return;
      }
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
      if (!ReadNumbers(ks[i], v, 4)) {
        ctx.PushField("keys");
        ctx.PushIndex(i);
        ctx.ExpectedGot("a key [time, value, inTangent, outTangent]", ks[i]);
        ctx.Pop();
        ctx.Pop();
        return;
      }
      keys.push_back(Keyframe{v[0], v[1], v[2], v[3]});
    }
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
  if (j.is_null()) {
    out = TemplateRef{};
    return;
  }
  if (!j.is_string()) {
    ctx.ExpectedGot("a template name (string) or null", j);
    return;
  }
  const std::string name = j.get<std::string>();
  if (!Content::TemplateExists(name)) {
    ctx.Error("no template named \"" + name + "\" (looked for " +
              Content::DisplayPath(Content::TemplatePath(name)) + ")");
    return;
  }
  out = TemplateRef{name};
}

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
std::string JsonString(const json& j) { return j.get<std::string>(); }
long long JsonInteger(const json& j) { return j.get<long long>(); }
size_t JsonSize(const json& j) { return j.size(); }
const json& JsonAt(const json& j, size_t i) { return j[i]; }
void JsonForEachMember(const json& j,
                       const std::function<void(const std::string&, const json&)>& f) {
  for (const auto& [key, value] : j.items()) f(key, value);
}
std::string ObjectPathOf(const Object& o) {
  std::string path = o.Name();
  for (const Transform* t = o.GetTransform().Parent(); t; t = t->Parent())
    path = t->GetObject().Name() + "/" + path;
  return path;
}
}  // namespace detail

}  // namespace platform
