#include "platform/engine/object.h"

#include <algorithm>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace platform {

// ---- Component ----

Component::~Component() = default;

Transform& Component::GetTransform() const { return object_->GetTransform(); }
const std::string& Component::Name() const { return object_->Name(); }

std::string_view Component::TypeName() const {
  return type_ ? std::string_view(type_->name) : std::string_view();
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_->building_ || !object_->ActiveInHierarchy() || destroyed_) return;
  Engine& engine = Engine::Current();
  if (enabled) {
    engine.ActivateComponent(this);
  } else if (enableSent_) {
    enableSent_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object_->ActiveInHierarchy() || destroyed_) {
    Log::Error("Routine could not be started on \"" + detail::ObjectPathOf(*object_) +
               "\": the object is not active.");
    return {};
  }
  return Engine::Current().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) { Engine::Current().StopRoutine(handle); }
void Component::StopAllRoutines() { Engine::Current().StopRoutinesOf(this); }

// ---- Object ----

Object::Object(std::string name) : name_(std::move(name)) {}

Object* Object::Create(std::string name, Transform* parent) {
  return Engine::Current().CreateObject(std::move(name), parent);
}

Scene* Object::GetScene() const {
  const Transform* t = transform_;
  while (t->Parent()) t = t->Parent();
  return t->GetObject().scene_;
}

Component* Object::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->object_ = this;
  if (!c->type_) c->type_ = ComponentRegistry::Instance().Find(std::type_index(typeid(*c)));
  components_.push_back(std::move(component));
  Engine& engine = Engine::Current();
  engine.RegisterComponent(c);
  if (!building_ && activeInHierarchy_) engine.ActivateComponent(c);
  return c;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Transform* parent = transform_->Parent();
  RefreshActiveInHierarchy(parent ? parent->GetObject().ActiveInHierarchy() : true);
}

void Object::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!building_) {
    Engine& engine = Engine::Current();
    // By index: a component's Awake may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (now)
        engine.ActivateComponent(c);
      else
        engine.DeactivateComponent(c);
    }
  }
  const auto children = transform_->Children();  // copy: callbacks may reparent
  for (Transform* child : children) child->GetObject().RefreshActiveInHierarchy(now);
}

// ---- Transform ----

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  if (parent && (parent == this || parent->IsChildOf(this))) {
    Log::Error("Cannot make \"" + detail::ObjectPathOf(GetObject()) +
               "\" a child of its own descendant.");
    return false;
  }
  const Vector3 worldPos = Position();
  const Quaternion worldRot = Rotation();
  const Vector3 worldScale = LossyScale();
  Object& self = GetObject();
  Scene* scene = self.GetScene();

  DetachFromParent();
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    self.scene_ = nullptr;
  } else {
    self.scene_ = scene;
  }
  if (worldPositionStays) {
    if (parent) {
      localPosition_ = parent->InverseTransformPoint(worldPos);
      localRotation_ = Quaternion::Inverse(parent->Rotation()) * worldRot;
      const Vector3 ps = parent->LossyScale();
      auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
      localScale_ = Vector3(safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                            safeDiv(worldScale.z, ps.z));
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  MarkWorldDirty();
  if (!self.building_)
    self.RefreshActiveInHierarchy(parent ? parent->GetObject().ActiveInHierarchy() : true);
  return true;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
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
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->children_.size());
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkWorldDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q.Normalized();
  MarkWorldDirty();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkWorldDirty();
}
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
  localPosition_ = p;
  localRotation_ = q.Normalized();
  MarkWorldDirty();
}

void Transform::MarkWorldDirty() {
  if (worldDirty_) {
    // Children may still be clean if they were read after this one went dirty.
    for (Transform* child : children_)
      if (!child->worldDirty_) child->MarkWorldDirty();
    return;
  }
  worldDirty_ = true;
  for (Transform* child : children_) child->MarkWorldDirty();
}

void Transform::UpdateWorld() const {
  if (!worldDirty_) return;
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    localToWorld_ = parent_->LocalToWorldMatrix() * local;
    worldRotation_ = (parent_->Rotation() * localRotation_).Normalized();
    lossyScale_ = Vector3::Scale(parent_->LossyScale(), localScale_);
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  static uint64_t lastVersion = 0;
  worldVersion_ = ++lastVersion;
  worldDirty_ = false;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}

Vector3 Transform::Position() const {
  UpdateWorld();
  return localToWorld_.GetPosition();
}

void Transform::SetPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkWorldDirty();
}

Quaternion Transform::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
  localRotation_ =
      parent_ ? (Quaternion::Inverse(parent_->Rotation()) * q).Normalized() : q.Normalized();
  MarkWorldDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::LossyScale() const {
  UpdateWorld();
  return lossyScale_;
}

void Transform::SetForward(Vector3 forward) {
  SetRotation(Quaternion::LookRotation(forward, Vector3::Up()));
}

void Transform::Rotate(Vector3 eulerDegrees) {
  SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees));
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  const Vector3 dir = worldTarget - Position();
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace platform
