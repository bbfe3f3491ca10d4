/*
 * Turns JSON scene and template files into live objects with components. A checking build walks
 * the JSON recursively, makes objects, reads fields and gathers problems in a shared BuildState;
 * then references are resolved by id, components check themselves, and activation comes last, so
 * no component comes alive in a half-built file. A checking build started by the engine also notes
 * its steps, and on success keeps them as a build list. Later builds of that file try the list
 * first, without walking the JSON; if the replay fails, its objects are discarded and the checking
 * build runs to report why.
 */
#include "platform/engine/scene_builder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/engine/build_list.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace platform {

using nlohmann::json;

namespace {

// What an id stands for. `component` is null when the id belongs to an object; for a component's
// id, `object` is the one that holds it, so a reference is offered both.
struct Target {
  Object* object = nullptr;
  Component* component = nullptr;
};

// Notes what a checking build does, so that later builds of the same file replay it.
struct BuildRecorder {
  BuildList list;
  // Numbers in order of creation. Replay appends to its own vectors in that same order, so the
  // numbers noted here are its subscripts.
  std::unordered_map<const Object*, int> objects;
  std::unordered_map<const Component*, int> components;

  // The object must have gone through MadeObject first: at() throws for one without a number.
  // Callers fill in the returned step before they add another.
  BuildStep& Add(BuildStep::Kind kind, const Object& o) {
    BuildStep& step = list.steps.emplace_back();
    step.kind = kind;
    step.object = objects.at(&o);
    return step;
  }
  // A parent outside this build, such as the transform handed to Instantiate, has no number and is
  // noted as -1, the same as no parent; Replay puts such an object under the parent it is given. A
  // template root with two children gives objects 0, 1 and 2 with parents -1, 0 and 0.
  void MadeObject(const Object& o, const Transform* parent) {
    const int index = static_cast<int>(objects.size());
    // Entered before Add, which looks the number up.
    objects.emplace(&o, index);
    BuildStep& step = Add(BuildStep::Kind::MakeObject, o);
    const auto parentIndex = parent ? objects.find(&parent->GetObject()) : objects.end();
    step.parent = parentIndex != objects.end() ? parentIndex->second : -1;
    step.text = o.Name();
  }
  // Components are numbered across the whole build, not per object: two on the first object and
  // one on the second get 0, 1 and 2.
  void MadeComponent(const Object& o, const Component& c) {
    components.emplace(&c, static_cast<int>(components.size()));
    Add(BuildStep::Kind::AddComponent, o).type = c.Type();
  }
  // One step per field read. A field that an override reads again gets a further step, so a replay
  // in the same order ends with the same last value.
  void ReadFields(const Object& o, const Component& c, const std::vector<FieldRead>& reads) {
    for (const FieldRead& read : reads) {
      BuildStep& step = Add(BuildStep::Kind::Field, o);
      step.component = components.at(&c);
      step.field = read;
    }
  }
  // Moves the list out, so the recorder is spent afterwards. The two counts let Replay reserve its
  // vectors.
  std::shared_ptr<const BuildList> Finish() {
    list.objects = static_cast<int>(objects.size());
    list.components = static_cast<int>(components.size());
    return std::make_shared<const BuildList>(std::move(list));
  }
};

// What one build gathers, passed by reference through the recursion. Each build starts with a new
// one, so ids, errors and instance numbers do not carry over.
struct BuildState {
  std::vector<std::string> errors;
  // Collected while fields are read and assigned only in ResolveReferences, because an id may
  // belong to an object further down the file.
  std::vector<ReadContext::PendingReference> references;
  // Keyed by scope plus id: "hinge" inside the instance "door" is kept as "door/hinge".
  std::unordered_map<std::string, Target> ids;
  std::vector<Object*> roots;  // top-level objects made by this build
  // Keeps an object from being listed in `roots` twice during a checking build; Replay fills
  // `roots` alone.
  std::unordered_set<const Object*> rootSet;
  std::unordered_map<const Object*, std::string> fileOf;  // the file each object came from
  // The file whose override set a component's fields last (an instance's, not its template's).
  std::unordered_map<const Component*, std::string> overriddenIn;
  // The templates being built at this moment, outermost first. A name met again while it is still
  // here is a cycle.
  std::vector<std::string> templateStack;
  // The context components' fields are read in, used again for each (its strings keep their
  // room); a read that starts while one is under way gets a fresh one.
  ReadContext componentContext;
  bool componentContextInUse = false;
  // The scene handed to new objects; null for a build under a parent and for the checks.
  Scene* scene = nullptr;
  // Runs on through nested templates, so two instances without an id get different scopes.
  int anonymousInstances = 0;
  BuildRecorder* recorder = nullptr;  // set when the build is noted for replay
};

std::string Shown(const json& j) { return Content::Summary(j); }

// Where a problem lies, for its message: worked out only when there is a problem.
using Where = std::function<std::string()>;

// Reads a component's fields; a build noted for replay notes each one read.
void ReadFields(const FieldTableBase& table, const Object& o, Component& c, const json& fields,
                ReadContext& ctx, BuildRecorder* recorder) {
  if (!recorder) {
    // dynamic_cast to void* gives the address of the complete object, which can differ from that
    // of its Component base. Replay passes ReadField the same kind of address.
    table.ReadAll(dynamic_cast<void*>(&c), fields, ctx);
    return;
  }
  std::vector<FieldRead> reads;
  table.ReadAll(dynamic_cast<void*>(&c), fields, ctx, &reads);
  recorder->ReadFields(o, c, reads);
}

}  // namespace

// Holds nothing but the engine; a build's data lives in the BuildState passed along. The order is
// build, ResolveReferences, then either Activate or Discard. Replay stands in for the first two
// when a list is kept.
class SceneBuilderImpl {
 public:
  explicit SceneBuilderImpl(Engine& newEngine) : engine(newEngine) {}

  Object* BuildObject(const json& j, Transform* parent, const std::string& scope,
                      const std::string& file, const std::string& parentPath, BuildState& state);
  void ApplyPlacement(const json& j, Object& o, const Where& where, BuildState& state);
  void ResolveReferences(BuildState& state);
  void Discard(BuildState& state);
  void Activate(BuildState& state);
  std::string BuildSceneFile(const std::string& name, BuildState& state);
  bool BuildFromTemplate(const std::string& name, Transform* parent, const std::string& scope,
                         const Where& where, const std::string& parentPath, BuildState& state,
                         Object** out);
  bool Replay(const BuildList& list, Transform* parent, BuildState& state, Object** root);
  // Builds and activates the file at `path` from its kept build list, if it has one and the
  // replay holds (`beforeActivate` runs just before activation); false otherwise, with
  // nothing left of the attempt and the list forgotten.
  bool ReplayKept(const std::filesystem::path& path, Transform* parent, Scene* scene,
                  const std::function<void()>& beforeActivate, Object** root);

 private:
  // `id` comes with its scope already in front. On a duplicate, try_emplace leaves the first
  // target in place and the second use becomes an error, which makes the whole build fail.
  void RegisterId(const std::string& id, Target target, const Where& where, BuildState& state) {
    if (!state.ids.try_emplace(id, target).second)
      state.errors.push_back(where() + ": id \"" + id + "\" is used twice");
  }
  Engine& engine;
};

// Views, so that most keys are told apart by their length alone.
constexpr std::string_view kObjectKeys[] = {
    "name", "id", "active", "layer", "position", "rotation", "scale", "components", "children"};
// An instance has no "components" key: its components come from the template and are changed
// through "overrides".
constexpr std::string_view kInstanceKeys[] = {"template",  "id",       "name",     "active",
                                              "layer",     "position", "rotation", "scale",
                                              "overrides", "children"};

template <size_t N>
static bool KnownKey(std::string_view key, const std::string_view (&keys)[N]) {
  for (std::string_view k : keys)
    if (key == k) return true;
  return false;
}

// Sets only the keys that are present. For a template instance this runs a second time on the same
// object, after the template's own values, so an instance that gives just "position" keeps the
// template's rotation and scale. A bad value adds an error and leaves the object's value as it
// was; the other keys are still read, so one build can report several problems.
void SceneBuilderImpl::ApplyPlacement(const json& j, Object& o, const Where& where,
                                      BuildState& state) {
  // Each key is looked up once: find, not contains and then [].
  auto vec3 = [&](const char* key, auto apply) {
    const auto found = j.find(key);
    if (found == j.end()) return;
    const json& v = *found;
    // The size is tested before any element is touched, as indexing a const json array past its
    // end is undefined.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number()) {
      state.errors.push_back(where() + ", field \"" + key + "\": expected [x, y, z], got " +
                             Shown(v));
      return;
    }
    for (const json& number : v) {
      // Compared as double, before the narrowing to float below. Written as a negated <= so that a
      // NaN would be refused as well, since any comparison with NaN is false.
      if (!(std::fabs(number.get<double>()) <= kMaxCoordinate)) {
        state.errors.push_back(where() + ", field \"" + key +
                               "\": expected numbers from -1e+06 to " + "1e+06, got " + Shown(v));
        return;
      }
    }
    apply(Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()));
  };
  Transform& t = o.GetTransform();
  BuildRecorder* recorder = state.recorder;
  vec3("position", [&](Vector3 v) {
    t.SetLocalPosition(v);
    if (recorder) recorder->Add(BuildStep::Kind::Position, o).vector = v;
  });
  vec3("rotation", [&](Vector3 v) {
    // The quaternion is noted rather than the angles, so a replay skips the conversion and sets
    // the identical rotation.
    const Quaternion rotation = Quaternion::Euler(v);
    t.SetLocalRotation(rotation);
    if (recorder) recorder->Add(BuildStep::Kind::Rotation, o).rotation = rotation;
  });
  vec3("scale", [&](Vector3 v) {
    t.SetLocalScale(v);
    if (recorder) recorder->Add(BuildStep::Kind::Scale, o).vector = v;
  });
  if (const auto active = j.find("active"); active != j.end()) {
    if (active->is_boolean()) {
      // Only the object's own flag. Whether it is active in the hierarchy depends on its parents
      // and is worked out in Activate.
      o.activeSelf = active->get<bool>();
      if (recorder) recorder->Add(BuildStep::Kind::Active, o).flag = o.activeSelf;
    } else
      state.errors.push_back(where() + ", field \"active\": expected true or false, got " +
                             Shown(*active));
  }
  if (const auto layer = j.find("layer"); layer != j.end()) {
    // The range is tested as long long before the value is read as int; otherwise 4294967296 could
    // wrap to 0 and pass. 31 is accepted, 32 and -1 are refused, and so is 2.0, which JSON reads
    // as a float.
    if (layer->is_number_integer() && layer->get<long long>() >= 0 &&
        layer->get<long long>() < 32) {
      o.SetLayer(layer->get<int>());
      if (recorder) recorder->Add(BuildStep::Kind::Layer, o).number = layer->get<int>();
    } else
      state.errors.push_back(where() + ", field \"layer\": expected a layer number 0..31, got " +
                             Shown(*layer));
  }
  if (const auto named = j.find("name"); named != j.end()) {
    if (named->is_string()) {
      o.SetName(named->get<std::string>());
      if (recorder) recorder->Add(BuildStep::Kind::Name, o).text = o.Name();
    } else
      state.errors.push_back(where() + ", field \"name\": expected a string, got " + Shown(*named));
  }
}

// Builds the template's root under `parent` and hands it out through `out`, which is null whenever
// this returns false. `where` describes the place that asked for the template; problems inside the
// template are reported under the template's own file. True does not mean free of problems: those
// are in state.errors.
bool SceneBuilderImpl::BuildFromTemplate(const std::string& name, Transform* parent,
                                         const std::string& scope, const Where& where,
                                         const std::string& parentPath, BuildState& state,
                                         Object** out) {
  *out = nullptr;
  if (!Content::TemplateExists(name)) {
    state.errors.push_back(where() + ": no template named \"" + name + "\" (looked for " +
                           Content::DisplayPath(Content::TemplatePath(name)) + ")");
    return false;
  }
  // Checked before the file is loaded, as a cycle would recurse without end. If A holds B and B
  // holds A, the stack is [A, B] when A is asked for again, and that is the error. Two instances
  // of B side by side are fine, because the first is popped before the second starts.
  for (const auto& open : state.templateStack) {
    if (open == name) {
      state.errors.push_back(where() + ": template \"" + name + "\" contains itself");
      return false;
    }
  }
  std::string error;
  const std::filesystem::path file = Content::TemplatePath(name);
  auto doc = Content::LoadJson(file, error);
  if (!doc) {
    state.errors.push_back(error);
    return false;
  }
  if (!doc->is_object()) {
    state.errors.push_back(Content::DisplayPath(file) + ": a template is one object, got " +
                           Shown(*doc));
    return false;
  }
  // Nested templates pass through here too, so the list names each file the build drew on, not
  // just the outermost.
  if (state.recorder) state.recorder->list.files.emplace_back(file, doc);
  state.templateStack.push_back(name);
  *out = BuildObject(*doc, parent, scope, Content::DisplayPath(file), parentPath, state);
  state.templateStack.pop_back();
  return *out != nullptr;
}

// Makes one object, or one template instance, and everything below it. Null means that nothing was
// made, and the reason is already in state.errors. Most other problems are noted and the build
// goes on, so that one attempt reports as many as it can. The order matters: the template first,
// then placement, components or overrides on top of it, and children last.
Object* SceneBuilderImpl::BuildObject(const json& j, Transform* parent, const std::string& scope,
                                      const std::string& file, const std::string& parentPath,
                                      BuildState& state) {
  if (!j.is_object()) {
    state.errors.push_back(file + ": under \"" + parentPath + "\": expected an object, got " +
                           Shown(j));
    return nullptr;
  }
  const auto templateName = j.find("template");
  const bool isInstance = templateName != j.end();
  const auto named = j.find("name");
  std::string name = named != j.end() && named->is_string() ? named->get<std::string>() : "";
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  // Reads `path` when called: an instance named after its template's root sees that name.
  const Where where = [&] { return file + ": object \"" + path + "\""; };
  // An unknown key is an error, not ignored, so a misspelt "positon" fails the build.
  for (const auto& [key, value] : j.items()) {
    if (!(isInstance ? KnownKey(key, kInstanceKeys) : KnownKey(key, kObjectKeys)))
      state.errors.push_back(where() + ": unknown key \"" + key + "\"");
  }
  std::string id;
  if (const auto given = j.find("id"); given != j.end()) {
    if (given->is_string() && !given->get_ref<const std::string&>().empty())
      id = given->get<std::string>();
    else
      state.errors.push_back(where() + ", field \"id\": expected a non-empty string, got " +
                             Shown(*given));
  }

  Object* o = nullptr;
  if (isInstance) {
    if (!templateName->is_string()) {
      state.errors.push_back(where() + ", field \"template\": expected a template name, got " +
                             Shown(*templateName));
      return nullptr;
    }
    // Gives the template's ids a prefix of their own, so two instances of one template do not
    // clash. With scope "" and id "door" the prefix is "door/". Without an id it is "#1/", and a
    // further unnamed instance nested in that one gets "#1/#2/".
    const std::string instanceScope =
        scope + (id.empty() ? "#" + std::to_string(++state.anonymousInstances) : id) + "/";
    if (!BuildFromTemplate(templateName->get_ref<const std::string&>(), parent, instanceScope,
                           where, parentPath, state, &o))
      return nullptr;
    // Without a name of its own the instance goes by its template root's name. `path` follows, for
    // later messages and as the parent path of the children.
    if (name.empty()) {
      name = o->Name();
      path = parentPath.empty() ? name : parentPath + "/" + name;
    }
  } else {
    o = engine.NewObject(name, parent, state.scene, true);
    // Must come before any other note about the object, since the recorder finds its number
    // through this entry.
    if (state.recorder) state.recorder->MadeObject(*o, parent);
  }
  // A top-level template instance was listed already when its template's root was built.
  if (!parent && state.rootSet.insert(o).second) state.roots.push_back(o);
  // An instance returns the object its template made, which is entered already under the
  // template's file. That entry stays, so problems in the template's components point to the
  // template.
  if (!state.fileOf.count(o)) state.fileOf[o] = file;
  // Uses the outer scope, not the instance's. A template root can thus have two keys: "door" from
  // the instance and "door/body" from its own id "body".
  if (!id.empty()) RegisterId(scope + id, Target{o, nullptr}, where, state);
  ApplyPlacement(j, *o, where, state);

  if (const auto components = j.find("components"); !isInstance && components != j.end()) {
    const json& list = *components;
    if (!list.is_array()) {
      state.errors.push_back(where() + ", field \"components\": expected a list, got " +
                             Shown(list));
    } else {
      for (const json& cj : list) {
        const auto typed = cj.find("type");
        if (!cj.is_object() || typed == cj.end() || !typed->is_string()) {
          state.errors.push_back(where() + ": a component needs a \"type\" name, got " + Shown(cj));
          continue;
        }
        const std::string& typeName = typed->get_ref<const std::string&>();
        const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
        if (!type || typeName == "Transform") {
          state.errors.push_back(where() + ": unknown component type \"" + typeName + "\"" +
                                 (typeName == "Transform"
                                      ? " (every object has one: set position, rotation, scale)"
                                      : ""));
          continue;
        }
        std::unique_ptr<Component> made = type->create();
        // Set before MadeComponent, which notes c.Type() as the type that a replay creates from.
        made->type = type;
        Component* c = o->AddComponent(std::move(made));
        if (state.recorder) state.recorder->MadeComponent(*o, *c);
        std::optional<ReadContext> nested;
        ReadContext& ctx = state.componentContextInUse ? nested.emplace() : state.componentContext;
        const bool shared = &ctx == &state.componentContext;
        state.componentContextInUse = true;
        // The shared context still holds the previous component's values, so each one used here is
        // set anew; `range` and the field path are cleared for the same reason.
        ctx.file = file;
        ctx.objectPath = path;
        ctx.componentType = typeName;
        ctx.idScope = scope;
        ctx.errors = &state.errors;
        ctx.references = &state.references;
        ctx.range = nullptr;
        ctx.ClearPath();
        for (const auto& [key, value] : cj.items()) {
          if (key == "type") continue;
          // Registers the component together with its object, so a reference by this id is offered
          // both. The location is worked out only if the id turns out to be a duplicate.
          if (key == "id") {
            if (value.is_string() && !value.get<std::string>().empty())
              RegisterId(
                  scope + value.get<std::string>(), Target{o, c}, [&ctx] { return ctx.Location(); },
                  state);
            else
              ctx.Error("\"id\" must be a non-empty string, got " + Shown(value));
          } else if (key == "enabled") {
            if (value.is_boolean()) {
              c->enabled = value.get<bool>();
              if (state.recorder) {
                BuildStep& step = state.recorder->Add(BuildStep::Kind::Enabled, *o);
                // The number given by MadeComponent above, so that Replay sets the flag on the
                // same component.
                step.component = state.recorder->components.at(c);
                step.flag = c->enabled;
              }
            } else {
              ctx.Error("\"enabled\" must be true or false, got " + Shown(value));
            }
          } else if (key == "fields") {
            if (!value.is_object())
              ctx.Error("\"fields\" must be an object, got " + Shown(value));
            else if (type->fields)
              ReadFields(*type->fields, *o, *c, value, ctx, state.recorder);
            else if (!value.empty())
              ctx.Error("this component type has no configured fields");
          } else {
            ctx.Error("unknown key \"" + key + "\" (a component has type, id, enabled, fields)");
          }
        }
        // Only the read that took the shared context gives it back; one with a context of its own
        // leaves the flag to the outer read.
        if (shared) state.componentContextInUse = false;
      }
    }
  }

  // Comes before the instance's own children are built, so a path here can reach the objects of
  // the template, nested instances included, but not the children added below.
  if (isInstance && j.contains("overrides")) {
    const json& list = j["overrides"];
    if (!list.is_array()) {
      state.errors.push_back(where() + ", field \"overrides\": expected a list, got " +
                             Shown(list));
    } else {
      for (const json& ov : list) {
        if (!ov.is_object() || !ov.contains("component") || !ov["component"].is_string() ||
            (ov.contains("object") && !ov["object"].is_string()) || !ov.contains("fields") ||
            !ov["fields"].is_object()) {
          state.errors.push_back(
              where() +
              ": an override is {\"object\": path, \"component\": type, \"fields\": {...}}, got " +
              Shown(ov));
          continue;
        }
        const std::string targetPath = ov.value("object", std::string());
        // An empty or absent "object" means the template's root; otherwise the path starts below
        // the root and does not include its name.
        Transform* target =
            targetPath.empty() ? &o->GetTransform() : o->GetTransform().Find(targetPath);
        if (!target) {
          state.errors.push_back(where() + ": override names no object \"" + targetPath +
                                 "\" in the template");
          continue;
        }
        const std::string typeName = ov["component"].get<std::string>();
        Component* c = nullptr;
        // Takes the first component whose type name matches exactly. With two of the same type on
        // one object, the second cannot be reached by an override.
        for (const auto& comp : target->GetObject().Components())
          if (comp->TypeName() == typeName) {
            c = comp.get();
            break;
          }
        ReadContext ctx;
        ctx.file = file;
        ctx.objectPath = path + (targetPath.empty() ? "" : "/" + targetPath);
        ctx.componentType = typeName;
        // The scope of the file that holds the override, without the instance's prefix.
        ctx.idScope = scope;
        ctx.errors = &state.errors;
        ctx.references = &state.references;
        if (!c) {
          ctx.Error("the template's object has no such component to override");
          continue;
        }
        // Nested instances are finished before the outer one gets here, so the outermost override
        // is the last to write and is the file named if the component's check fails.
        state.overriddenIn[c] = file;
        if (c->Type() && c->Type()->fields)
          ReadFields(*c->Type()->fields, target->GetObject(), *c, ov["fields"], ctx,
                     state.recorder);
        else if (!ov["fields"].empty())
          ctx.Error("this component type has no configured fields");
      }
    }
  }

  // Children share this object's scope, so ids must be unique within the whole file and not just
  // among siblings. On an instance they are added to those the template made. A child that fails
  // has already noted its error, so the result is not needed.
  if (const auto children = j.find("children"); children != j.end()) {
    const json& list = *children;
    if (!list.is_array()) {
      state.errors.push_back(where() + ", field \"children\": expected a list, got " + Shown(list));
    } else {
      for (const json& child : list)
        BuildObject(child, &o->GetTransform(), scope, file, path, state);
    }
  }
  return o;
}

// Each component's own content checks, once its fields and references are set.
static void CheckConfigurations(BuildState& state) {
  // Walks all objects under the roots level by level. The list grows while it is read, hence the
  // index instead of an iterator.
  std::vector<Object*> all(state.roots.begin(), state.roots.end());
  for (size_t i = 0; i < all.size(); ++i)
    for (Transform* child : all[i]->GetTransform().Children()) all.push_back(&child->GetObject());
  for (Object* o : all) {
    for (const auto& c : o->Components()) {
      std::vector<std::string> problems;
      c->CheckConfiguration(problems);
      if (problems.empty()) continue;
      const auto overridden = state.overriddenIn.find(c.get());
      // Blames the file that wrote the fields last: the override's if there was one, else the one
      // the object came from. In a replay both maps start empty and the name is blank, which does
      // no harm because there only the presence of an error counts.
      const std::string& from =
          overridden != state.overriddenIn.end() ? overridden->second : state.fileOf[o];
      for (const auto& p : problems)
        state.errors.push_back(from + ": object \"" + detail::ObjectPathOf(*o) + "\", component " +
                               std::string(c->TypeName()) + ": " + p);
    }
  }
}

// Runs once all objects of the build exist, so a reference may point forward or backward in the
// file. Each assign sets the waiting field and returns "" or the reason why the target does not
// fit.
void SceneBuilderImpl::ResolveReferences(BuildState& state) {
  for (auto& ref : state.references) {
    auto it = state.ids.find(ref.id);
    if (it == state.ids.end()) {
      state.errors.push_back(ref.where + ": no object or component has the id \"" + ref.id + "\"");
      continue;
    }
    const std::string problem = ref.assign(it->second.object, it->second.component);
    if (!problem.empty())
      state.errors.push_back(ref.where + ": reference \"" + ref.id + "\" " + problem);
    if (BuildRecorder* recorder = state.recorder) {
      const Component* component = it->second.component;
      // One entry per reference, in the order they were read; Replay pairs them by position. A
      // reference that was not found has no entry, but it has also left an error, and a build with
      // errors keeps no list.
      recorder->list.references.push_back({recorder->objects.at(it->second.object),
                                           component ? recorder->components.at(component) : -1});
    }
  }
  // Skipped after any error: a field left unset by an earlier problem would only draw further
  // complaints.
  if (state.errors.empty()) CheckConfigurations(state);
}

// Takes back what the build made, reached through the roots. That is why an object built under a
// parent must be listed there too.
void SceneBuilderImpl::Discard(BuildState& state) {
  engine.DestroyObjectsNow(state.roots, false);
  state.roots.clear();
  state.rootSet.clear();
}

void SceneBuilderImpl::Activate(BuildState& state) {
  // Every object of the file exists and is configured. First every object takes its
  // place in the active hierarchy (so lookups during Awake see the whole file, as in a
  // loaded scene), then the components come alive, parents first, in file order.
  std::vector<Object*> all;
  for (Object* root : state.roots) {
    all.push_back(root);
    // Starts at the root just added, so earlier trees are not walked again, and runs on as
    // children are appended. A root R with children A and B, where A holds C, gives R, A, B, C:
    // parents stand before their children.
    for (size_t i = all.size() - 1; i < all.size(); ++i)
      for (Transform* child : all[i]->GetTransform().Children()) all.push_back(&child->GetObject());
  }
  for (Object* o : all) {
    o->building = false;
    const Transform* parent = o->GetTransform().Parent();
    // The parent's flag is already up to date: it stands earlier in `all`, or it lies outside this
    // build and was in place before.
    o->activeInHierarchy =
        o->activeSelf && (parent ? parent->GetObject().ActiveInHierarchy() : true);
  }
  // Components coming alive may destroy or deactivate objects of this same build. Refs are held
  // instead of plain pointers, and both states are looked at again before each component.
  std::vector<Ref<Object>> alive(all.begin(), all.end());
  for (auto& ref : alive) {
    Object* o = ref.Get();
    if (!o || !o->ActiveInHierarchy()) continue;
    // By index, with the size read on each turn, since the list may grow while a component comes
    // alive.
    for (size_t i = 0; i < o->components.size(); ++i) {
      if (!o->ActiveInHierarchy()) break;
      engine.ActivateComponent(o->components[i].get());
      if (!ref.Get()) break;
    }
  }
}

// Builds the file a list was recorded from by replaying the list. False when anything
// turns out differently from the recorded build (a problem, a reference that does not fit):
// the caller then discards what was made and builds the checking way, which reports it.
bool SceneBuilderImpl::Replay(const BuildList& list, Transform* parent, BuildState& state,
                              Object** root) {
  *root = nullptr;
  std::vector<Object*> objects;
  std::vector<Component*> components;
  // Worked out once per component and not for each field.
  std::vector<void*> owners;  // each component as the object its field table reads into
  objects.reserve(static_cast<size_t>(list.objects));
  components.reserve(static_cast<size_t>(list.components));
  owners.reserve(static_cast<size_t>(list.components));
  ReadContext ctx;
  ctx.replaying = true;
  ctx.errors = &state.errors;
  ctx.references = &state.references;
  for (const BuildStep& step : list.steps) {
    if (step.kind == BuildStep::Kind::MakeObject) {
      // -1 stands for the caller's parent, which may be null. Any other number is an object made
      // earlier in this loop, since parents are noted before their children.
      Transform* under = step.parent < 0 ? parent : &objects[step.parent]->GetTransform();
      Object* o = engine.NewObject(step.text, under, state.scene, true);
      objects.push_back(o);
      // Listed even when it hangs under the caller's parent, because checks, Discard and Activate
      // all start from `roots`.
      if (step.parent < 0) state.roots.push_back(o);
      // Handled ahead of the switch because the step's own object has only now been made: the step
      // for object 2 arrives while `objects` holds two entries, so objects[2] would be out of
      // range.
      continue;
    }
    Object& o = *objects[step.object];
    switch (step.kind) {
      case BuildStep::Kind::Position:
        o.GetTransform().SetLocalPosition(step.vector);
        break;
      case BuildStep::Kind::Rotation:
        o.GetTransform().SetLocalRotation(step.rotation);
        break;
      case BuildStep::Kind::Scale:
        o.GetTransform().SetLocalScale(step.vector);
        break;
      case BuildStep::Kind::Active:
        o.activeSelf = step.flag;
        break;
      case BuildStep::Kind::Layer:
        o.SetLayer(step.number);
        break;
      case BuildStep::Kind::Name:
        o.SetName(step.text);
        break;
      case BuildStep::Kind::AddComponent: {
        std::unique_ptr<Component> made = step.type->create();
        made->type = step.type;
        components.push_back(o.AddComponent(std::move(made)));
        owners.push_back(dynamic_cast<void*>(components.back()));
        break;
      }
      case BuildStep::Kind::Enabled:
        components[step.component]->enabled = step.flag;
        break;
      case BuildStep::Kind::Field:
        FieldTableBase::ReadField(owners[step.component], step.field, ctx);
        break;
      case BuildStep::Kind::MakeObject:
        break;
    }
  }
  if (!state.errors.empty()) return false;
  // The field reads above must have produced as many references as the recorded build did, or
  // pairing them by position would give fields the wrong targets.
  if (state.references.size() != list.references.size()) return false;
  for (size_t i = 0; i < list.references.size(); ++i) {
    const BuiltTarget& target = list.references[i];
    Component* component = target.component < 0 ? nullptr : components[target.component];
    if (!state.references[i].assign(objects[target.object], component).empty()) return false;
  }
  // Run again on each replay, after the references are set, as in a checking build.
  CheckConfigurations(state);
  if (!state.errors.empty()) return false;
  // Parents come first, so this is a template's root. A scene without objects leaves it null and
  // still succeeds.
  if (!objects.empty()) *root = objects.front();
  return true;
}

bool SceneBuilderImpl::ReplayKept(const std::filesystem::path& path, Transform* parent,
                                  Scene* scene, const std::function<void()>& beforeActivate,
                                  Object** root) {
  const auto list = BuildLists::Find(path);
  if (!list) return false;
  BuildState replayed;
  replayed.scene = scene;
  if (Replay(*list, parent, replayed, root)) {
    if (beforeActivate) beforeActivate();
    Activate(replayed);
    return true;
  }
  // Everything made so far goes before the caller builds the same file again, or its objects would
  // exist twice. Forgetting the list keeps later builds from repeating the failed replay.
  Discard(replayed);
  BuildLists::Forget(path);
  *root = nullptr;
  return false;
}

// ---- engine entry points ----

// Reads a scene file into `state` (objects made and configured, references resolved).
// Returns "" when the file could be read as a scene, else the one problem that stopped it;
// problems inside a readable file are in state.errors.
std::string SceneBuilderImpl::BuildSceneFile(const std::string& name, BuildState& state) {
  // These early returns come before any object is made, so a caller that gets a text back has
  // nothing to discard.
  if (!Content::SceneExists(name))
    return "Scene \"" + name + "\" does not exist (looked for " +
           Content::DisplayPath(Content::ScenePath(name)) + ")";
  std::string error;
  auto doc = Content::LoadJson(Content::ScenePath(name), error);
  if (!doc) return error;
  const std::string file = Content::DisplayPath(Content::ScenePath(name));
  if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array())
    return file + ": a scene is {\"objects\": [...]}";
  if (state.recorder) state.recorder->list.files.emplace_back(Content::ScenePath(name), doc);
  for (const auto& [key, value] : doc->items())
    if (key != "objects") state.errors.push_back(file + ": unknown key \"" + key + "\"");
  for (const json& o : (*doc)["objects"]) BuildObject(o, nullptr, "", file, "", state);
  ResolveReferences(state);
  return "";
}

// Returns "" on success, else the full message. `beforeActivate` runs once, and only when the
// build succeeded, on the replay path or on the checking path.
std::string Engine::BuildScene(const std::string& name, Scene* scene,
                               const std::function<void()>& beforeActivate) {
  SceneBuilderImpl builder(*this);
  const std::filesystem::path path = Content::ScenePath(name);
  Object* replayedRoot = nullptr;
  if (builder.ReplayKept(path, nullptr, scene, beforeActivate, &replayedRoot)) return "";
  BuildState state;
  state.scene = scene;
  BuildRecorder recorder;
  state.recorder = &recorder;
  if (std::string unreadable = builder.BuildSceneFile(name, state); !unreadable.empty())
    return unreadable;
  if (!state.errors.empty()) {
    builder.Discard(state);
    std::string all = "Scene \"" + name + "\" failed to load:";
    for (const auto& e : state.errors) all += "\n  " + e;
    return all;
  }
  // Kept only for a build without errors, and before activation, so a build of the same file
  // started by a component coming alive can already look for the list.
  BuildLists::Keep(path, recorder.Finish());
  if (beforeActivate) beforeActivate();
  builder.Activate(state);
  return "";
}

// Returns the new root, or null after logging the failure and raising InstantiateFailed with the
// same text. With a parent no scene is passed on; without one the object goes to the active scene.
Object* Engine::Instantiate(const TemplateRef& ref, Transform* parent) {
  if (ref.Empty()) {
    Log::Error("Instantiate was given an empty template.");
    InstantiateFailed.Invoke("Instantiate was given an empty template.");
    return nullptr;
  }
  SceneBuilderImpl builder(*this);
  const std::filesystem::path path = Content::TemplatePath(ref.name);
  if (Object* replayedRoot = nullptr;
      builder.ReplayKept(path, parent, parent ? nullptr : activeScene, {}, &replayedRoot))
    return replayedRoot;
  BuildState state;
  state.scene = parent ? nullptr : activeScene;
  BuildRecorder recorder;
  state.recorder = &recorder;
  Object* root = nullptr;
  builder.BuildFromTemplate(
      ref.name, parent, "", [&] { return "Instantiate(\"" + ref.name + "\")"; },
      parent ? detail::ObjectPathOf(parent->GetObject()) : "", state, &root);
  // BuildObject lists only objects without a parent. Under a parent the root must be added here,
  // before ResolveReferences, or its components would be neither checked nor activated, and a
  // failed build would leave it behind.
  if (root && parent && state.rootSet.insert(root).second) state.roots.push_back(root);
  builder.ResolveReferences(state);
  if (!state.errors.empty()) {
    builder.Discard(state);
    std::string all = "Template \"" + ref.name + "\" failed to instantiate:";
    for (const auto& e : state.errors) all += "\n  " + e;
    Log::Error(all);
    InstantiateFailed.Invoke(all);
    return nullptr;
  }
  BuildLists::Keep(path, recorder.Finish());
  builder.Activate(state);
  return root;
}

namespace {
// Builds into a scratch engine so nothing of the caller's world is touched.
std::vector<std::string> CheckInScratch(
    const std::function<std::vector<std::string>(Engine&)>& build) {
  // Lives until the build returns; the list of problems is returned by value and outlasts it.
  Engine scratch;
  return build(scratch);
}
}  // namespace

// Builds without a recorder and without looking for a kept list, so the files are always walked in
// full, and nothing is activated.
std::vector<std::string> SceneBuilder::CheckScene(
    const std::string& sceneName,
    const std::function<void(std::vector<std::string>&)>& sceneChecks) {
  return CheckInScratch([&](Engine& engine) {
    BuildState state;
    SceneBuilderImpl builder(engine);
    if (std::string unreadable = builder.BuildSceneFile(sceneName, state); !unreadable.empty())
      return std::vector<std::string>{unreadable};
    // Runs only on a scene without errors, while its objects still exist in the scratch engine;
    // what it adds is returned with the rest.
    if (sceneChecks && state.errors.empty()) sceneChecks(state.errors);
    builder.Discard(state);
    return state.errors;
  });
}

// As for scenes, nothing is replayed, kept or activated. The template is built without a parent,
// so BuildObject lists the root by itself.
std::vector<std::string> SceneBuilder::CheckTemplate(const std::string& templateName) {
  return CheckInScratch([&](Engine& engine) {
    BuildState state;
    SceneBuilderImpl builder(engine);
    Object* root = nullptr;
    builder.BuildFromTemplate(
        templateName, nullptr, "", [&] { return "template \"" + templateName + "\""; }, "", state,
        &root);
    builder.ResolveReferences(state);
    builder.Discard(state);
    return state.errors;
  });
}

}  // namespace platform
