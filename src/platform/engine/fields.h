#pragma once
// Configured fields: each component type (and each plain record a component holds)
// declares the fields content may set, once, in a static function:
//
//   class Spinner : public platform::Component {
//    public:
//     static void DescribeFields(platform::FieldTable<Spinner>& t) {
//       t.Add("speed", &Spinner::speed);
//       t.Add("target", &Spinner::target);   // a Ref<Transform>: an id in the file
//     }
//     float speed = 90.0f;
//     platform::Ref<platform::Transform> target;
//   };
//   SK_REGISTER_COMPONENT(Spinner);   // in the .cpp, inside the type's namespace
//
// A base class shares its fields with its subclasses by making its DescribeFields a
// template over the table, which each subclass's DescribeFields calls first:
//   template <class T> static void DescribeFields(platform::FieldTable<T>& t) { t.Add("a", &Base::a); }
//   static void DescribeFields(platform::FieldTable<Derived>& t) { Base::DescribeFields(t); t.Add(...); }
// (The table of a component type reads into objects of exactly that type.)
//
// The scene loader, the validator and the error messages all use this table. Numbers
// must be finite and fit their type; a field may declare the range it accepts:
//   t.Add("speed", &Spinner::speed).InRange(0, 1000);
// Supported field types: bool, integers, float, double, std::string, named enumerations (by value
// name), Vector2, Vector3, Quaternion (Euler degrees), Color ("#RRGGBB[AA]" or [r,g,b,a]),
// AnimationCurve, TemplateRef, Ref<T>, std::vector and std::optional of these, and
// records that have their own DescribeFields.
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/enum_names.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/engine/template_ref.h"

namespace platform {

struct Color;
class AnimationCurve;

// The numbers a field accepts (inclusive), declared with FieldTable::InRange.
struct FieldRange {
  double min;
  double max;
};

// Every coordinate of a vector field (positions, offsets, sizes, angles) lies within this
// bound unless the field declares its own range: far beyond any course, and small enough
// that lengths and squared distances stay finite in floats.
inline constexpr double kMaxCoordinate = 1e6;

// Where a value is being read, for error messages, and the references waiting for the
// second phase of a load.
class ReadContext {
 public:
  // "content/scenes/Boot.json: object "GameManager/Managers", component GameManager,
  //  field "managerTemplates[1]": expected a template name, got 5"
  void Error(const std::string& what);
  void ExpectedGot(const std::string& expected, const nlohmann::json& got);

  // A reference field: `assign` receives the object or component the id names, and
  // returns "" or what is wrong with it ("has no component Foo").
  using Resolver = std::function<std::string(Object* object, Component* component)>;
  void AddReference(const std::string& id, Resolver assign);

  // Field path handling for nested values. The path's slots keep their text when popped,
  // so a context read again and again (scene building) stops allocating for it.
  void PushField(std::string_view name);
  void PushIndex(size_t index);
  void Pop();
  void ClearPath() { depth = 0; }

  std::string file;
  std::string objectPath;
  std::string componentType;
  std::string idScope;  // prefix for ids read here ("inst/" inside a template instance)
  std::vector<std::string>* errors = nullptr;
  struct PendingReference {
    std::string id;
    std::string where;  // the formatted location for errors
    Resolver assign;
  };
  std::vector<PendingReference>* references = nullptr;
  // The range of the field being read, if it declares one (set by FieldTableBase::ReadAll).
  const FieldRange* range = nullptr;
  // Set when values already read once without a problem are read again: no field path is
  // kept and references carry no id or location text (their targets are known), which saves
  // building strings.
  bool replaying = false;

  std::string Location() const;

 private:
  std::string& NextSlot();
  std::vector<std::string> fieldPath;  // the first `depth` are the current path
  size_t depth = 0;
};

// Reads one value type; specialised below and in the .cpp.
template <class T, class Enable = void>
struct FieldCodec;

#define SK_DECLARE_CODEC(T)                                              \
  template <>                                                            \
  struct FieldCodec<T> {                                                 \
    static void Read(const nlohmann::json& j, T& out, ReadContext& ctx); \
  }
SK_DECLARE_CODEC(bool);
SK_DECLARE_CODEC(int);
SK_DECLARE_CODEC(unsigned);
SK_DECLARE_CODEC(long long);
SK_DECLARE_CODEC(float);
SK_DECLARE_CODEC(double);
SK_DECLARE_CODEC(std::string);
SK_DECLARE_CODEC(Vector2);
SK_DECLARE_CODEC(Vector3);
SK_DECLARE_CODEC(Quaternion);
SK_DECLARE_CODEC(Color);
SK_DECLARE_CODEC(AnimationCurve);
SK_DECLARE_CODEC(TemplateRef);
#undef SK_DECLARE_CODEC

namespace detail {
// Helpers the templates below use, so they need not see the JSON library.
bool JsonIsString(const nlohmann::json& j);
bool JsonIsNull(const nlohmann::json& j);
bool JsonIsArray(const nlohmann::json& j);
bool JsonIsObject(const nlohmann::json& j);
bool JsonIsInteger(const nlohmann::json& j);
std::string JsonString(const nlohmann::json& j);
long long JsonInteger(const nlohmann::json& j);
size_t JsonSize(const nlohmann::json& j);
const nlohmann::json& JsonAt(const nlohmann::json& j, size_t i);
// Calls f(key, value) for each member of an object.
void JsonForEachMember(const nlohmann::json& j,
                       const std::function<void(const std::string&, const nlohmann::json&)>& f);
std::string ObjectPathOf(const Object& o);
// The registered name of a component type, else a readable C++ name.
std::string TypeNameOf(const std::type_info& type);
}  // namespace detail

// Named enumerations are stored by value name.
template <class E>
struct FieldCodec<E, std::enable_if_t<NamedEnum<E>>> {
  static void Read(const nlohmann::json& j, E& out, ReadContext& ctx) {
    if (detail::JsonIsString(j)) {
      if (auto v = EnumFromName<E>(detail::JsonString(j))) {
        out = *v;
        return;
      }
    }
    ctx.ExpectedGot("one of " + EnumValueList<E>(), j);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const nlohmann::json& j, std::vector<T>& out, ReadContext& ctx) {
    if (!detail::JsonIsArray(j)) {
      ctx.ExpectedGot("a list", j);
      return;
    }
    // Sized first: references into the elements must not move afterwards.
    out.clear();
    out.resize(detail::JsonSize(j));
    for (size_t i = 0; i < out.size(); ++i) {
      ctx.PushIndex(i);
      FieldCodec<T>::Read(detail::JsonAt(j, i), out[i], ctx);
      ctx.Pop();
    }
  }
};

template <class T>
struct FieldCodec<std::optional<T>> {
  static void Read(const nlohmann::json& j, std::optional<T>& out, ReadContext& ctx) {
    if (detail::JsonIsNull(j)) {
      out.reset();
      return;
    }
    out.emplace();
    FieldCodec<T>::Read(j, *out, ctx);
  }
};

// References are ids within the file, resolved once every object of the file exists.
// null leaves the reference empty.
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const nlohmann::json& j, Ref<T>& out, ReadContext& ctx);
};

// The type-erased field table shared by components and records.
struct FieldInfo {
  std::string name;
  std::function<void(void* owner, const nlohmann::json& value, ReadContext& ctx)> read;
  std::optional<FieldRange> range;
};

// One field read from content: the field and the value it was read from.
struct FieldRead {
  const FieldInfo* field = nullptr;
  const nlohmann::json* value = nullptr;
};

class FieldTableBase {
 public:
  const std::vector<FieldInfo>& Fields() const { return fields; }
  const FieldInfo* Find(const std::string& name) const {
    for (const auto& f : fields)
      if (f.name == name) return &f;
    return nullptr;
  }
  // Reads a JSON object of fields into `owner`; unknown names are errors. With `reads`, each
  // field read is listed there, to be read again later with ReadField.
  void ReadAll(void* owner, const nlohmann::json& fields, ReadContext& ctx,
               std::vector<FieldRead>* reads = nullptr) const;
  // Reads one field listed by ReadAll again, into an owner of the same type: no name lookup.
  static void ReadField(void* owner, const FieldRead& read, ReadContext& ctx);

 protected:
  std::vector<FieldInfo> fields;
};

template <class Owner>
class FieldTable : public FieldTableBase {
 public:
  template <class M, class Base>
  FieldTable& Add(std::string name, M Base::*member) {
    static_assert(std::is_base_of_v<Base, Owner>);
    FieldInfo info;
    info.name = std::move(name);
    info.read = [member](void* owner, const nlohmann::json& value, ReadContext& ctx) {
      FieldCodec<M>::Read(value, static_cast<Owner*>(owner)->*member, ctx);
    };
    fields.push_back(std::move(info));
    return *this;
  }
  // The field added last accepts only numbers in [min, max]: the number itself, each number
  // of a list of them, each coordinate of a vector. A value outside is an error naming the
  // field, and the field keeps its default.
  FieldTable& InRange(double min, double max) {
    if (!fields.empty()) fields.back().range = FieldRange{min, max};
    return *this;
  }
};

template <class T>
concept HasDescribeFields = requires(FieldTable<T>& t) {
  T::DescribeFields(t);
};

template <HasDescribeFields T>
const FieldTableBase& FieldTableOf() {
  static const FieldTable<T> table = [] {
    FieldTable<T> t;
    T::DescribeFields(t);
    return t;
  }();
  return table;
}

// Records with their own DescribeFields are JSON objects of fields.
template <class T>
struct FieldCodec<T, std::enable_if_t<HasDescribeFields<T> && !std::is_base_of_v<Component, T>>> {
  static void Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
    if (!detail::JsonIsObject(j)) {
      ctx.ExpectedGot("an object of fields", j);
      return;
    }
    FieldTableOf<T>().ReadAll(&out, j, ctx);
  }
};

template <class T>
void FieldCodec<Ref<T>>::Read(const nlohmann::json& j, Ref<T>& out, ReadContext& ctx) {
  out.Reset();
  if (detail::JsonIsNull(j)) return;
  if (!detail::JsonIsString(j)) {
    ctx.ExpectedGot("a reference id (string) or null", j);
    return;
  }
  Ref<T>* target = &out;
  ctx.AddReference(detail::JsonString(j),
                   [target](Object* object, Component* component) -> std::string {
                     if constexpr (std::is_same_v<T, Object>) {
                       *target = object;
                       return "";
                     } else if constexpr (std::is_same_v<T, Transform>) {
                       *target = &object->GetTransform();
                       return "";
                     } else {
                       if (component) {
                         if (T* t = dynamic_cast<T*>(component)) {
                           *target = t;
                           return "";
                         }
                         return "names a " + detail::TypeNameOf(typeid(*component)) + ", not a " +
                                detail::TypeNameOf(typeid(T));
                       }
                       if (T* t = object->template GetComponent<T>()) {
                         *target = t;
                         return "";
                       }
                       return "names object \"" + detail::ObjectPathOf(*object) +
                              "\", which has no " + detail::TypeNameOf(typeid(T));
                     }
                   });
}

}  // namespace platform
