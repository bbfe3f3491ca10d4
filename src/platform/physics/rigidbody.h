#pragma once
// Rigidbody: puts its object under physics. Its colliders are those on its object and on
// child objects that have no rigid body of their own; its mass is spread over their
// volumes (centre of mass and inertia follow from the shapes; a body without colliders
// is a 0.5-radius ball).
//
// Dynamic (isKinematic false): gravity, forces, contacts and joints move it, and every
// physics step writes its pose to its transform's world position and rotation (the
// parent is kept). Moving its transform from code teleports it there (velocity kept) and
// wakes it. With every position and rotation axis frozen it is moved only by its
// transform, yet still collides as a dynamic body (contact events with static colliders).
// Kinematic: follows its transform (the game, an animation) or MovePosition/MoveRotation;
// it pushes dynamic bodies and is not pushed. Forces and impulses on it are ignored.
//
// Sleep: a dynamic body whose mass-normalised kinetic energy stays below sleepThreshold
// for a short while (all bodies joined to it by joints or contacts together) goes to
// sleep and stops moving until a force, an impulse, a velocity, a contact with a moving
// body, a teleport or WakeUp wakes it. A threshold of 0 never sleeps.
//
// Configured fields: `mass` (1), `drag` (0), `angularDrag` (0.05), `useGravity` (true),
// `isKinematic` (false), `sleepThreshold` (0.005), `constraints` (a name or a list of
// names: "FreezePositionX" … "FreezeRotationZ", "FreezePosition", "FreezeRotation",
// "FreezeAll"; world axes).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/shapes.h"

namespace platform {

class PhysicsWorld;

class Rigidbody final : public Component {
 public:
  enum class ForceMode {
    Force = 0,          // newtons, over the next step
    Acceleration = 1,   // m/s², over the next step, whatever the mass
    Impulse = 2,        // N·s, at once: velocity changes by impulse / mass
    VelocityChange = 3  // m/s, at once, whatever the mass
  };
  enum class Constraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126
  };

  static void DescribeFields(FieldTable<Rigidbody>& t);
  void CheckConfiguration(std::vector<std::string>& problems) const override;

  float Mass() const { return mass; }
  void SetMass(float m) { mass = m; }
  float Drag() const { return drag; }
  void SetDrag(float d) { drag = d; }
  float AngularDrag() const { return angularDrag; }
  void SetAngularDrag(float d) { angularDrag = d; }
  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool g) { useGravity = g; }
  bool IsKinematic() const { return isKinematic; }
  // Becoming dynamic starts from the transform's pose, at rest, awake.
  void SetIsKinematic(bool kinematic);
  // A dormant body leaves the physics steps while it is kinematic, with its colliders and
  // joints: no contacts, no triggers, nothing pushed, and no cost. For bodies that only
  // follow their transform until they become dynamic (the bones of a ragdoll); such a body
  // rejoins at the pose of its transform. Raycasts and overlap queries still see it.
  bool IsDormantWhileKinematic() const { return dormantWhileKinematic; }
  void SetDormantWhileKinematic(bool dormant);
  // A cosmetic body's motion is only ever seen, never read by play (a ragdoll's bone).
  // While cosmetic bodies are not simulated (Physics::SetSimulateCosmeticBodies, off in
  // headless play) a cosmetic body that is dormant while kinematic stays dormant when it
  // goes dynamic too: it rests where its transform is, with its colliders and joints.
  bool IsCosmetic() const { return cosmetic; }
  void SetCosmetic(bool value);
  float SleepThreshold() const { return sleepThreshold; }
  void SetSleepThreshold(float t) { sleepThreshold = t; }
  Constraints GetConstraints() const { return constraints; }
  void SetConstraints(Constraints c) { constraints = c; }

  // World velocity of the centre of mass (a kinematic body: how its transform moved in
  // the last step). Setting it wakes the body; ignored for kinematic bodies.
  Vector3 Velocity() const { return velocity; }
  void SetVelocity(Vector3 v);
  // World angular velocity, radians per second.
  Vector3 AngularVelocity() const { return angularVelocity; }
  void SetAngularVelocity(Vector3 w);

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // A force at a world point: the force plus the torque it makes about the centre of mass.
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const { return sleeping; }

  // Kinematic bodies: moves to this world pose during the next step (pushing what is in
  // the way), then the transform is set there. On a dynamic body it teleports.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  // The centre of mass in world space.
  Vector3 WorldCenterOfMass() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void ApplyVelocityChange(Vector3 dv, Vector3 dw);

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  float sleepThreshold = 0.005f;
  Constraints constraints = Constraints::None;

  Vector3 velocity;
  Vector3 angularVelocity;
  Vector3 force;  // accumulated for the next step
  Vector3 torque;
  Vector3 angularAcceleration;
  Vector3 angularImpulse;  // applied once the step knows the inertia
  bool sleeping = false;
  bool wake = false;  // woken from outside since the last step
  float sleepTimer = 0.0f;
  bool hasMovePosition = false, hasMoveRotation = false;
  Vector3 movePosition;
  Quaternion moveRotation;

  // Kept by the physics world.
  PhysicsWorld* world = nullptr;
  bool dormantWhileKinematic = false;
  bool cosmetic = false;
  bool stepAnyway = false;  // dormant, but jointed to a stepped body
  int index = -1;           // in the world's body list this step
  bool known = false;       // pose holds the last pose the world wrote or read
  bool fresh = false;       // first step in the world (or since becoming dynamic/kinematic)
  Vector3 pose;             // transform position and rotation as physics last left it
  Quaternion poseRotation;
  Vector3 transformPosition;  // the transform as read at the start of this step
  Quaternion transformRotation;
  Vector3 com;  // centre of mass in the body's frame
  physics_detail::Mat3 inertiaLocal, invInertiaLocal;
  float invMass = 0.0f;
  float massOf = -1.0f;            // the mass its mass properties were last made for
  bool simulated = false;          // moved by the solver this step
  bool moving = false;             // a kinematic or transform-driven body that moved this step
  bool pushes = false;             // moving, and in contact or jointed with an awake simulated body
  Vector3 x, xPrev, xStart, xEnd;  // centre of mass: solver, previous substep, kinematic path
  Quaternion q, qPrev, qStart, qEnd;
  Vector3 xPredicted;  // after integrating, before the constraints
  Quaternion qPredicted;
  Vector3 linearMask = Vector3::One(), angularMask = Vector3::One();
  physics_detail::Mat3 invInertiaWorld;
  int island = -1;
  int depth = 0;
};

constexpr Rigidbody::Constraints operator|(Rigidbody::Constraints a, Rigidbody::Constraints b) {
  return static_cast<Rigidbody::Constraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasAny(Rigidbody::Constraints set, Rigidbody::Constraints flags) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

// Constraints are read from a name or a list of names, combined.
template <>
struct FieldCodec<Rigidbody::Constraints, void> {
  static void Read(const nlohmann::json& j, Rigidbody::Constraints& out, ReadContext& ctx);
};

}  // namespace platform

SK_ENUM_NAMES(platform::Rigidbody::ForceMode, SK_ENUM_VALUE(platform::Rigidbody::ForceMode, Force),
              SK_ENUM_VALUE(platform::Rigidbody::ForceMode, Acceleration),
              SK_ENUM_VALUE(platform::Rigidbody::ForceMode, Impulse),
              SK_ENUM_VALUE(platform::Rigidbody::ForceMode, VelocityChange));
SK_ENUM_NAMES(platform::Rigidbody::Constraints,
              SK_ENUM_VALUE(platform::Rigidbody::Constraints, None),
              SK_ENUM_VALUE(platform::Rigidbody::Constraints, FreezePositionX),
              SK_ENUM_VALUE(platform::Rigidbody::Constraints, FreezePositionY),
              SK_ENUM_VALUE(platform::Rigidbody::Constraints, FreezePositionZ),
              SK_ENUM_VALUE(platform::Rigidbody::Constraints, FreezeRotationX),
              SK_ENUM_VALUE(platform::Rigidbody::Constraints, FreezeRotationY),
              SK_ENUM_VALUE(platform::Rigidbody::Constraints, FreezeRotationZ),
              SK_ENUM_VALUE(platform::Rigidbody::Constraints, FreezePosition),
              SK_ENUM_VALUE(platform::Rigidbody::Constraints, FreezeRotation),
              SK_ENUM_VALUE(platform::Rigidbody::Constraints, FreezeAll));
