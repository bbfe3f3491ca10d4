/*
 * Passes activation and transform changes down the object tree. SetActive and SetParent both lead
 * to RefreshActiveInHierarchy, which works out whether an object is now active and, only if that
 * changed, tells its components and then its children. Local position, rotation and scale are the
 * stored truth; the world values are a cache that setters mark dirty for the subtree and getters
 * rebuild through UpdateWorld. While an object's `building` flag is set, its components get no
 * lifecycle steps from here.
 */
#include "platform/engine/object.h"

#include <algorithm>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace platform {

// ---- Component ----

Component::~Component() = default;

Transform& Component::GetTransform() const { return object->GetTransform(); }
const std::string& Component::Name() const { return object->Name(); }

std::string_view Component::TypeName() const {
  return type ? std::string_view(type->name) : std::string_view();
}

bool Component::IsActiveAndEnabled() const {
  return enabled && !destroyed && object->ActiveInHierarchy();
}

// On an object that is inactive or being built, only the flag is stored. Disabling does not itself
// stop routines, as the engine's routine step does not look at `enabled`.
void Component::SetEnabled(bool newEnabled) {
  if (enabled == newEnabled) return;
  enabled = newEnabled;
  if (object->building || !object->ActiveInHierarchy() || destroyed) return;
  Engine& engine = Engine::Current();
  if (newEnabled) {
    engine.ActivateComponent(this);
  } else if (enableSent) {
    // Cleared before the callback, so that code run from OnDisable already finds it unset.
    enableSent = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object->ActiveInHierarchy() || destroyed) {
    Log::Error("Routine could not be started on \"" + detail::ObjectPathOf(*object) +
               "\": the object is not active.");
    // The routine was never resumed, so none of its body has run; its frame is freed when the
    // parameter goes out of scope.
    return {};
  }
  return Engine::Current().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle newHandle) { Engine::Current().StopRoutine(newHandle); }
void Component::StopAllRoutines() { Engine::Current().StopRoutinesOf(this); }

// ---- Object ----

Object::Object(std::string newName) : name(std::move(newName)) {}

Object* Object::Create(std::string name, Transform* parent) {
  return Engine::Current().CreateObject(std::move(name), parent);
}

// Only a root's `scene` is meaningful, because SetParent sets it to null on an object that gains a
// parent.
Scene* Object::GetScene() const {
  const Transform* t = transform;
  while (t->Parent()) t = t->Parent();
  return t->GetObject().scene;
}

Component* Object::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->object = this;
  // typeid on the dereferenced pointer gives the most derived class, even though `c` is a
  // Component*. A type set beforehand is kept.
  if (!c->type) c->type = ComponentRegistry::Instance().Find(std::type_index(typeid(*c)));
  components.push_back(std::move(component));
  Engine& engine = Engine::Current();
  engine.RegisterComponent(c);
  engine.TreeChanged();
  // Comes last, as Awake may use the owner, the type and the component list set up above. `c`
  // stays valid if Awake adds more components, since the vector then moves the owning pointers and
  // not the components.
  if (!building && activeInHierarchy) engine.ActivateComponent(c);
  return c;
}

void Object::SetActive(bool active) {
  if (activeSelf == active) return;
  activeSelf = active;
  const Transform* parent = transform->Parent();
  RefreshActiveInHierarchy(parent ? parent->GetObject().ActiveInHierarchy() : true);
}

// The walk ends where the result does not change. If a parent turns on but its child has
// activeSelf false, the child computes true && false = false, equal to its old value, and
// everything below it stays off.
void Object::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf;
  if (now == activeInHierarchy) return;
  // Stored before the callbacks, so they read the new state from ActiveInHierarchy.
  activeInHierarchy = now;
  if (!building) {
    Engine& engine = Engine::Current();
    // By index: a component's Awake may add components to this object.
    for (size_t i = 0; i < components.size(); ++i) {
      Component* c = components[i].get();
      if (now)
        engine.ActivateComponent(c);
      else
        engine.DeactivateComponent(c);
    }
  }
  if (transform->Children().empty()) return;  // a leaf: no copy to make
  // A copy, as callbacks may reparent; one kept per depth of the tree, so that showing and
  // hiding objects again and again allocates nothing.
  static std::vector<std::vector<Transform*>> copies;
  static size_t depth = 0;
  if (copies.size() <= depth) copies.resize(depth + 1);
  copies[depth].assign(transform->Children().begin(), transform->Children().end());
  // Raised before the loop so that a nested call fills the next slot instead of overwriting the
  // list being walked. The loop looks up copies[depth - 1] afresh on each pass because a nested
  // resize can move the inner vectors, which would leave a held reference dangling.
  ++depth;
  for (size_t i = 0; i < copies[depth - 1].size(); ++i)
    copies[depth - 1][i]->GetObject().RefreshActiveInHierarchy(now);
  --depth;
}

// ---- Transform ----

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent) return true;
  // A loop in the parent chain would keep GetScene, Root and IsChildOf walking for ever.
  if (newParent && (newParent == this || newParent->IsChildOf(this))) {
    Log::Error("Cannot make \"" + detail::ObjectPathOf(GetObject()) +
               "\" a child of its own descendant.");
    return false;
  }
  // World values and scene must be read before detaching, as both are found through the old parent
  // chain.
  const Vector3 worldPos = Position();
  const Quaternion worldRot = Rotation();
  const Vector3 worldScale = LossyScale();
  Object& self = GetObject();
  Scene* scene = self.GetScene();

  DetachFromParent();
  Engine::Current().TreeChanged();
  parent = newParent;
  if (newParent) {
    newParent->children.push_back(this);
    self.scene = nullptr;
  } else {
    // An object taken out of its parent becomes a root and stays in the scene its old root
    // belonged to.
    self.scene = scene;
  }
  // Without this step the local values stay as they are, so the object takes up the same offset
  // relative to its new parent.
  if (worldPositionStays) {
    if (newParent) {
      localPosition = newParent->InverseTransformPoint(worldPos);
      localRotation = Quaternion::Inverse(newParent->Rotation()) * worldRot;
      const Vector3 ps = newParent->LossyScale();
      // World scale 3 under a parent scale of 2 gives a local 1.5. A parent axis of 0 has no
      // inverse, so it gives 0 and not infinity or NaN.
      auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
      localScale = Vector3(safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                           safeDiv(worldScale.z, ps.z));
    } else {
      localPosition = worldPos;
      localRotation = worldRot;
      localScale = worldScale;
    }
  }
  MarkWorldDirty();
  if (!self.building)
    self.RefreshActiveInHierarchy(newParent ? newParent->GetObject().ActiveInHierarchy() : true);
  return true;
}

// Unlinks only: local values, the dirty flag and `scene` are left for the caller to settle, as
// SetParent does.
void Transform::DetachFromParent() {
  if (!parent) return;
  Engine::Current().TreeChanged();
  auto& siblings = parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent = nullptr;
}

// Follows the first child with each name and never backtracks: with two children "a", "a/b" looks
// for "b" only under the first. An empty path returns this transform, and "a/" finds the same one
// as "a".
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children) {
      if (child->GetObject().Name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent) t = t->parent;
  return t;
}

// A transform counts as a child of itself here, which SetParent's loop check can rely on. A null
// ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent)
    if (t == ancestor) return true;
  return false;
}

size_t Transform::GetSiblingIndex() const {
  if (!parent) return 0;
  const auto& s = parent->children;
  return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  if (!parent) return;
  auto& s = parent->children;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The index is clamped after the removal. In a list of three, index 3 becomes 2, the end of the
  // remaining two, which is how SetAsLastSibling can pass the full size.
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), this);
}

void Transform::SetAsLastSibling() {
  if (parent) SetSiblingIndex(parent->children.size());
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition = p;
  MarkWorldDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
  // UpdateWorld uses a root's local rotation as its world rotation unchanged, so it is brought to
  // unit length here.
  localRotation = q.Normalized();
  MarkWorldDirty();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale = s;
  MarkWorldDirty();
}
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
  localPosition = p;
  localRotation = q.Normalized();
  MarkWorldDirty();
}

void Transform::MarkWorldDirty() {
  if (worldDirty) {
    // Children may still be clean if they were read after this one went dirty.
    for (Transform* child : children)
      if (!child->worldDirty) child->MarkWorldDirty();
    return;
  }
  worldDirty = true;
  for (Transform* child : children) child->MarkWorldDirty();
}

void Transform::UpdateWorld() const {
  if (!worldDirty) return;
  const Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
  // The parent's getters call UpdateWorld in turn, so dirty ancestors are rebuilt from the top
  // down before their values are used.
  if (parent) {
    localToWorld = parent->LocalToWorldMatrix() * local;
    worldRotation = (parent->Rotation() * localRotation).Normalized();
    // Scale is combined apart from rotation, so under a rotated parent with uneven scale it only
    // approximates what the matrix does.
    lossyScale = Vector3::Scale(parent->LossyScale(), localScale);
  } else {
    localToWorld = local;
    worldRotation = localRotation;
    lossyScale = localScale;
  }
  static uint64_t lastVersion = 0;
  // The counter is shared by all transforms, so no two rebuilds get the same version, even on
  // different transforms.
  worldVersion = ++lastVersion;
  worldDirty = false;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
  UpdateWorld();
  return localToWorld;
}

Vector3 Transform::Position() const {
  UpdateWorld();
  return localToWorld.GetPosition();
}

void Transform::SetPosition(Vector3 p) {
  localPosition = parent ? parent->InverseTransformPoint(p) : p;
  MarkWorldDirty();
}

Quaternion Transform::Rotation() const {
  UpdateWorld();
  return worldRotation;
}

void Transform::SetRotation(Quaternion q) {
  localRotation =
      parent ? (Quaternion::Inverse(parent->Rotation()) * q).Normalized() : q.Normalized();
  MarkWorldDirty();
}

// The order of the two calls does not matter: each converts using the parent alone.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::LossyScale() const {
  UpdateWorld();
  return lossyScale;
}

void Transform::SetForward(Vector3 forward) {
  SetRotation(Quaternion::LookRotation(forward, Vector3::Up()));
}

void Transform::Rotate(Vector3 eulerDegrees) {
  // Multiplying on the right turns the object about its own axes, not its parent's.
  SetLocalRotation(localRotation * Quaternion::Euler(eulerDegrees));
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  const Vector3 dir = worldTarget - Position();
  // The limit is on the squared length, so a target closer than about 1e-6 units gives no usable
  // direction and the rotation is kept.
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace platform
