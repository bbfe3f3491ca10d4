/*
 * Takes what game code asks of a body between physics steps and stores it as state for
 * PhysicsWorld, a friend class, to work from when it steps. Velocity changes are applied at once,
 * while forces and torques add up in accumulators until the step. Requests that should move a
 * dynamic body also wake it, and kinematic bodies ignore forces and velocity settings. Changes
 * that affect dormancy raise a shared counter, which makes the worlds choose their stepped bodies
 * again. The configured fields are also described, parsed and checked here.
 */
#include "platform/physics/rigidbody.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/physics/physics_world.h"

namespace platform {

// Names are combined bit by bit: a list of FreezePositionX (2) and FreezeRotationZ (64) gives 66.
// A bad list entry is reported and skipped while the others still count. `out` is overwritten even
// on failure, with None if no name was valid.
void FieldCodec<Rigidbody::Constraints, void>::Read(const nlohmann::json& j,
                                                    Rigidbody::Constraints& out, ReadContext& ctx) {
  const std::string expected =
      "a constraint name or a list of them (" + EnumValueList<Rigidbody::Constraints>() + ")";
  auto one = [](const nlohmann::json& v, Rigidbody::Constraints& into) {
    if (!detail::JsonIsString(v)) return false;
    const auto value = EnumFromName<Rigidbody::Constraints>(detail::JsonString(v));
    if (value) into = into | *value;
    return value.has_value();
  };
  Rigidbody::Constraints combined = Rigidbody::Constraints::None;
  if (detail::JsonIsString(j)) {
    if (!one(j, combined)) ctx.ExpectedGot(expected, j);
  } else if (detail::JsonIsArray(j)) {
    for (size_t i = 0; i < detail::JsonSize(j); ++i) {
      if (one(detail::JsonAt(j, i), combined)) continue;
      // Puts the entry's index in the error's path. Push and Pop must stay paired, or later errors
      // would name the wrong place.
      ctx.PushIndex(i);
      ctx.ExpectedGot("one of " + EnumValueList<Rigidbody::Constraints>(), detail::JsonAt(j, i));
      ctx.Pop();
    }
  } else {
    ctx.ExpectedGot(expected, j);
  }
  out = combined;
}

void Rigidbody::DescribeFields(FieldTable<Rigidbody>& t) {
  // CheckConfiguration repeats some of these names in its messages, so a rename has to be made in
  // both.
  t.Add("mass", &Rigidbody::mass)
      .Add("drag", &Rigidbody::drag)
      .Add("angularDrag", &Rigidbody::angularDrag)
      .Add("useGravity", &Rigidbody::useGravity)
      .Add("isKinematic", &Rigidbody::isKinematic)
      .Add("sleepThreshold", &Rigidbody::sleepThreshold)
      .Add("constraints", &Rigidbody::constraints);
}

void Rigidbody::CheckConfiguration(std::vector<std::string>& problems) const {
  // Written as a negation so that NaN is reported too.
  if (!(mass > 0.0f))
    problems.push_back("field \"mass\": must be more than 0, got " +
                       physics_detail::FormatNumber(mass));
  if (drag < 0.0f)
    problems.push_back("field \"drag\": must be 0 or more, got " +
                       physics_detail::FormatNumber(drag));
  if (angularDrag < 0.0f)
    problems.push_back("field \"angularDrag\": must be 0 or more, got " +
                       physics_detail::FormatNumber(angularDrag));
  if (sleepThreshold < 0.0f)
    problems.push_back("field \"sleepThreshold\": must be 0 or more, got " +
                       physics_detail::FormatNumber(sleepThreshold));
}

void Rigidbody::OnEnable() { PhysicsWorld::Join().Add(this); }

void Rigidbody::OnDisable() {
  if (world) world->Remove(this);
  world = nullptr;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the same value again must not wipe the velocity and the gathered forces below.
  if (kinematic == isKinematic) return;
  isKinematic = kinematic;
  ++physics_detail::DormancyChanges();
  velocity = angularVelocity = Vector3::Zero();
  force = torque = angularAcceleration = angularImpulse = Vector3::Zero();
  known = false;  // the next step starts from the transform
  sleepTimer = 0.0f;
  if (!kinematic) {
    sleeping = false;
    wake = true;
  }
}

void Rigidbody::WakeUp() {
  sleeping = false;
  wake = true;
  sleepTimer = 0.0f;
}

void Rigidbody::Sleep() {
  sleeping = true;
  // Drops a wake request made earlier, so the last call of the two wins.
  wake = false;
  velocity = angularVelocity = Vector3::Zero();
}

// Frozen world axes get a factor of 0: with FreezePositionY, a dv of (1, 2, 3) adds (1, 0, 3).
// Velocity already present on a frozen axis is left alone.
void Rigidbody::ApplyVelocityChange(Vector3 dv, Vector3 dw) {
  const Vector3 linear(HasAny(constraints, Constraints::FreezePositionX) ? 0.0f : 1.0f,
                       HasAny(constraints, Constraints::FreezePositionY) ? 0.0f : 1.0f,
                       HasAny(constraints, Constraints::FreezePositionZ) ? 0.0f : 1.0f);
  const Vector3 angular(HasAny(constraints, Constraints::FreezeRotationX) ? 0.0f : 1.0f,
                        HasAny(constraints, Constraints::FreezeRotationY) ? 0.0f : 1.0f,
                        HasAny(constraints, Constraints::FreezeRotationZ) ? 0.0f : 1.0f);
  velocity += Vector3::Scale(linear, dv);
  angularVelocity += Vector3::Scale(angular, dw);
  WakeUp();
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (isKinematic) return;
  velocity = v;
  WakeUp();
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (isKinematic) return;
  angularVelocity = w;
  WakeUp();
}

void Rigidbody::AddForce(Vector3 newForce, ForceMode mode) {
  // A zero force returns before WakeUp, so passing one every frame does not keep a body from
  // sleeping.
  if (isKinematic || newForce == Vector3::Zero()) return;
  // The floor keeps the impulse division below finite when the mass is 0 or negative.
  const float m = mass > 0.0f ? mass : 1e-6f;
  switch (mode) {
    case ForceMode::Force:
      force += newForce;
      break;
    case ForceMode::Acceleration:
      // Uses the mass at the time of the call: 3 m/s² on a mass of 2 is stored as a force of 6.
      force += newForce * m;
      break;
    case ForceMode::Impulse:
      ApplyVelocityChange(newForce / m, Vector3::Zero());
      return;
    case ForceMode::VelocityChange:
      ApplyVelocityChange(newForce, Vector3::Zero());
      return;
  }
  WakeUp();
}

void Rigidbody::AddTorque(Vector3 newTorque, ForceMode mode) {
  if (isKinematic || newTorque == Vector3::Zero()) return;
  switch (mode) {
    case ForceMode::Force:
      torque += newTorque;
      break;
    case ForceMode::Acceleration:
      // Kept apart from torque because turning one into the other needs the inertia.
      angularAcceleration += newTorque;
      break;
    // The inertia is known once the step has gathered the colliders.
    case ForceMode::Impulse:
      angularImpulse += newTorque;
      break;
    case ForceMode::VelocityChange:
      ApplyVelocityChange(Vector3::Zero(), newTorque);
      return;
  }
  WakeUp();
}

// The conversion comes first because AddTorque would take the cross product as a plain angular
// acceleration or velocity, bypassing the inertia. With mass 2, a VelocityChange of (0, 3, 0)
// becomes an impulse of (0, 6, 0); applied 1 unit along +x from the centre of mass, it gives an
// angular impulse of (0, 0, 6).
void Rigidbody::AddForceAtPosition(Vector3 newForce, Vector3 position, ForceMode mode) {
  // The mass-independent modes push as a force (or impulse) scaled by the mass would.
  const float m = mass > 0.0f ? mass : 1e-6f;
  if (mode == ForceMode::Acceleration) {
    newForce = newForce * m;
    mode = ForceMode::Force;
  } else if (mode == ForceMode::VelocityChange) {
    newForce = newForce * m;
    mode = ForceMode::Impulse;
  }
  AddForce(newForce, mode);
  AddTorque(Vector3::Cross(position - WorldCenterOfMass(), newForce), mode);
}

void Rigidbody::SetDormantWhileKinematic(bool dormant) {
  if (dormant == dormantWhileKinematic) return;
  dormantWhileKinematic = dormant;
  ++physics_detail::DormancyChanges();
}

void Rigidbody::SetCosmetic(bool value) {
  if (value == cosmetic) return;
  cosmetic = value;
  ++physics_detail::DormancyChanges();
}

void Rigidbody::MovePosition(Vector3 position) {
  // Only the first pending move raises the counter; later calls just replace the target.
  if (dormantWhileKinematic && !hasMovePosition) ++physics_detail::DormancyChanges();
  hasMovePosition = true;
  movePosition = position;
  if (!isKinematic) WakeUp();
}

void Rigidbody::MoveRotation(Quaternion rotation) {
  if (dormantWhileKinematic && !hasMoveRotation) ++physics_detail::DormancyChanges();
  hasMoveRotation = true;
  moveRotation = rotation;
  if (!isKinematic) WakeUp();
}

Vector3 Rigidbody::WorldCenterOfMass() const {
  const Transform& t = GetTransform();
  // The stored `com` is in the body's frame, so the result follows the transform's current pose
  // even between steps.
  return t.Position() + t.Rotation() * com;
}

SK_REGISTER_COMPONENT(Rigidbody);

}  // namespace platform
