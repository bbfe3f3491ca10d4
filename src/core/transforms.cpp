/*
 * Gives object paths for logs and tools, holds the one shared game camera, and drives the
 * components that place or turn objects. The constraint blends placements on each update, while
 * the child mover acts once on waking. The camera-facing component reads the shared camera only
 * when it starts, so the camera has to be set before then to be picked up.
 */
#include "core/transforms.h"

#include "platform/engine/component_registry.h"
#include "platform/math/mathf.h"

namespace core {
using namespace platform;

SK_REGISTER_COMPONENT(TW_ParentConstraint);
SK_REGISTER_COMPONENT(ChildToTransform);
SK_REGISTER_COMPONENT(AlwaysFaceCamera);
SK_REGISTER_COMPONENT(DisableInFinal);

namespace Transforms {
std::string GetFullName(const Transform& transform) {
  return detail::ObjectPathOf(transform.GetObject());
}
std::string GetFullName(const Object& object) { return detail::ObjectPathOf(object); }
std::string GetFullName(const Component& component) {
  return detail::ObjectPathOf(component.GetObject());
}
}  // namespace Transforms

namespace GameCamera {
namespace {
// A function-local static is built on first use, so static initialisers in other files can call
// Current or Set in any order.
Ref<Transform>& Storage() {
  static Ref<Transform> camera;
  return camera;
}
}  // namespace
Transform* Current() { return Storage().Get(); }
void Set(Transform* camera) { Storage() = camera; }
}  // namespace GameCamera

void TW_ParentConstraint::Update() {
  if (!isEnabled) return;
  // The parent is looked up once, on the first enabled update. Later reparenting is not followed,
  // and an object without a parent at that moment stays where it is.
  if (!found) {
    found = true;
    t = &GetTransform();
    parent = GetTransform().Parent();
  }
  Transform* from = parent.Get();
  Transform* to = targetParent.Get();
  Transform* self = t.Get();
  if (!from || !to || !self) return;
  const float w = Mathf::Clamp01(weight);
  // The blend starts from the parent, not from the object's own placement, so it does not build up
  // over updates. With weight 0.25, x going from 0 to 8 gives 2.
  targetPos = Vector3::Lerp(from->Position(), to->Position(), w);
  const Vector3 a = from->EulerAngles(), b = to->EulerAngles();
  targetRot = Vector3(Mathf::Lerp(a.x, b.x, w), Mathf::Lerp(a.y, b.y, w), Mathf::Lerp(a.z, b.z, w));
  self->SetPositionAndRotation(targetPos, Quaternion::Euler(targetRot));
}

void ChildToTransform::Awake() {
  Transform* target = targetParent.Get();
  if (!target) return;
  GetTransform().SetParent(target, maintainOffset);
  // Local zero means the new parent's origin only once SetParent has run, so this has to come
  // second.
  if (!maintainOffset) GetTransform().SetLocalPosition(Vector3::Zero());
}

void AlwaysFaceCamera::Start() {
  // The level camera replaces the one set in content; without a level camera, the content's choice
  // stays.
  if (Transform* levelCamera = GameCamera::Current()) camera = levelCamera;
}

void AlwaysFaceCamera::Update() {
  if (Transform* c = camera.Get())
    GetTransform().SetRotation(Quaternion::LookRotation(c->Forward(), c->Up()));
}

}  // namespace core
