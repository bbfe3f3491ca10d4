/*
 * Static entry points that edit the shared settings, query the current engine's colliders and
 * forward the step to its world. Queries test the colliders one by one with shapes built from
 * their present transforms, so they see moves made since the last step and their cost grows with
 * the collider count. Without a world, queries find nothing and Step does nothing.
 */
#include "platform/physics/physics.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics_world.h"

namespace platform {

namespace {
bool ValidLayer(int layer) {
  if (layer >= 0 && layer < 32) return true;
  Log::Error("Physics layer " + std::to_string(layer) + " is out of range 0..31.");
  return false;
}

bool OnMask(const Collider& c, uint32_t layerMask, bool hitTriggers) {
  if (c.IsTrigger() && !hitTriggers) return false;
  // Masking with 31 keeps the shift defined for any layer number; layer 35 is tested as bit 3.
  return (layerMask & (1u << (c.GetObject().Layer() & 31))) != 0;
}
}  // namespace

Vector3 Physics::Gravity() { return physics_detail::CurrentSettings().gravity; }
void Physics::SetGravity(Vector3 gravity) { physics_detail::CurrentSettings().gravity = gravity; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  auto& settings = physics_detail::CurrentSettings();
  auto& masks = settings.layerMasks;
  ++settings.version;
  if (ignore) {
    // Both rows change together to keep the table symmetric, since GetIgnoreLayerCollision reads
    // only the row of a. Ignoring 3 and 5 clears bit 5 of masks[3] and bit 3 of masks[5].
    masks[a] &= ~(1u << b);
    masks[b] &= ~(1u << a);
  } else {
    masks[a] |= 1u << b;
    masks[b] |= 1u << a;
  }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (physics_detail::CurrentSettings().layerMasks[a] & (1u << b)) == 0;
}

int Physics::Substeps() { return physics_detail::CurrentSettings().substeps; }
void Physics::SetSubsteps(int substeps) {
  physics_detail::CurrentSettings().substeps = substeps < 1 ? 1 : substeps;
}

bool Physics::SimulateCosmeticBodies() { return physics_detail::SimulateCosmetic(); }
void Physics::SetSimulateCosmeticBodies(bool simulate) {
  // Setting the same value again must not advance the change counter below.
  if (simulate == physics_detail::SimulateCosmetic()) return;
  physics_detail::SimulateCosmetic() = simulate;
  ++physics_detail::DormancyChanges();
}

void Physics::ResetSettings() {
  // The version is carried across the reset and advanced, because a fresh Settings would restart
  // it and could repeat a number already seen.
  const uint32_t version = physics_detail::CurrentSettings().version;
  physics_detail::CurrentSettings() = physics_detail::Settings();
  physics_detail::CurrentSettings().version = version + 1;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask, bool hitTriggers) {
  PhysicsWorld* world = PhysicsWorld::ForCurrentEngine();
  const Vector3 dir = direction.Normalized();
  // A zero direction cannot be normalized, and the negated test rejects a NaN distance as well as
  // a negative one. A distance of 0 is allowed.
  if (!world || dir == Vector3::Zero() || !(maxDistance >= 0.0f)) return false;
  bool found = false;
  float best = maxDistance;
  for (Collider* c : world->Colliders()) {
    if (!OnMask(*c, layerMask, hitTriggers)) continue;
    float distance;
    Vector3 normal;
    // Passing best as the limit shortens the ray with each hit, so farther shapes drop out here.
    if (!physics_detail::RayCast(c->WorldShapeNow(), origin, dir, best, distance, normal)) continue;
    // On equal distances the earlier collider stays. The check on found lets a first hit at
    // exactly maxDistance count. On a miss, hit is left untouched.
    if (found && distance >= best) continue;
    found = true;
    best = distance;
    hit.collider = c;
    hit.rigidbody = c->AttachedRigidbody();
    hit.distance = distance;
    hit.point = origin + dir * distance;
    hit.normal = normal;
  }
  return found;
}

int Physics::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results,
                           uint32_t layerMask, bool hitTriggers) {
  // Cleared before the world check, so old results never survive a call that returns 0.
  results.clear();
  PhysicsWorld* world = PhysicsWorld::ForCurrentEngine();
  if (!world) return 0;
  physics_detail::Shape probe;
  probe.kind = physics_detail::ShapeKind::Sphere;
  probe.center = center;
  probe.radius = radius;
  for (Collider* c : world->Colliders())
    if (OnMask(*c, layerMask, hitTriggers) && physics_detail::Overlap(probe, c->WorldShapeNow()))
      results.push_back(c);
  return static_cast<int>(results.size());
}

void Physics::Step(float dt) {
  if (PhysicsWorld* world = PhysicsWorld::ForCurrentEngine()) world->Step(dt);
}

}  // namespace platform
