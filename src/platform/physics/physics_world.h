#pragma once
// The physics world: one per engine, made when the engine's first collider, rigid body or
// joint is enabled and gone with the last of them. It joins the engine's Physics phase
// (Engine::AddFrameHook) and runs one step per fixed step. What a step does and the
// contact rules are described in physics.h; this is the machinery behind it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/collision.h"
#include "platform/physics/shapes.h"

namespace platform {

class Collider;
class Component;
class Engine;
class Joint;
class Object;
class Rigidbody;

namespace physics_detail {
// The settings shared by every world (physics.h sets them).
struct Settings {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  uint32_t layerMasks[32];  // bit b of layerMasks[a]: layers a and b touch
  int substeps = 8;
  uint32_t version = 0;  // changes whenever the layer matrix does
  Settings() {
    for (auto& m : layerMasks) m = 0xFFFFFFFFu;
  }
};
Settings& CurrentSettings();
// Counts changes that may wake or lay to rest a dormant body (its kinematic flag, its mark,
// a move asked of it, a joint's connected body): the worlds choose their stepped bodies
// again when it changes.
uint64_t& DormancyChanges();
// Whether cosmetic bodies are simulated once dynamic (Physics::SetSimulateCosmeticBodies).
bool& SimulateCosmetic();
// A number for messages: "0.5", "-1", "2".
std::string FormatNumber(float value);
}  // namespace physics_detail

class PhysicsWorld {
 public:
  // The running engine's world, or nullptr while it has no physics components.
  static PhysicsWorld* ForCurrentEngine();
  // The running engine's world, made and hooked into the frame if needed.
  static PhysicsWorld& Join();

  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  void Step(float dt);

  void Add(Collider* collider);
  void Remove(Collider* collider);
  void Add(Rigidbody* body);
  void Remove(Rigidbody* body);
  void Add(Joint* joint);
  void Remove(Joint* joint);

  // In the order they were enabled (dormant ones too).
  const std::vector<Collider*>& Colliders() const { return allColliders; }

  // The active, enabled rigid body on this object or its nearest parent.
  static Rigidbody* FindBody(const Object& object);

 private:
  explicit PhysicsWorld(Engine& engine);
  void RetireIfEmpty();

  // A kinematic body marked dormant while kinematic (or such a body gone dynamic that is
  // cosmetic, while cosmetic bodies are not simulated), which nothing needs stepped: it and
  // its colliders and joints are left out of the step.
  static bool Dormant(const Rigidbody& b);
  // The bodies and joints of this step.
  void ChooseStepped();

  // The step, in order.
  void PrepareBodies(float dt);
  void PrepareColliders(float dt);
  void PrepareMass(float dt);
  // Whether any body's centre of mass or inertia may differ from the last step's: a body
  // or collider came or went, a collider moved on its body or changed, a mass changed.
  bool MassPropertiesChanged();
  // The bodies' poses, masses and (kinematic) velocities for this step.
  void PreparePoses(float dt);
  void PrepareJoints();
  void FindContacts(float dt);
  void ConsiderPair(Collider* a, Collider* b);
  void UpdateIslands();
  void Solve(float dt);
  void FinishBodies(float dt);
  void CollectTouches();
  void DeliverEvents();

  bool Joined(const Rigidbody* a, const Rigidbody* b) const;
  static void WakeJoined(Joint& j);
  int FindRoot(int i);
  void Union(int a, int b);

  struct Contact {
    Rigidbody* a = nullptr;  // null: a static collider (rA is then a world point)
    Rigidbody* b = nullptr;
    Vector3 rA, rB;  // contact points in each body's centre-of-mass frame
    Vector3 normal;  // from b towards a
    float lambdaN = 0.0f;
    float vnBefore = 0.0f;
    bool overlapping = false;  // already overlapping when the step began
    bool active = false;
  };
  struct Pair {
    Collider* a = nullptr;  // the lower serial
    Collider* b = nullptr;
    bool trigger = false;
    bool carried = false;  // both sides at rest: the last step's contact stands
    int firstContact = 0;
    int contactCount = 0;
    Vector3 relativeVelocity;  // a's minus b's at the deepest contact, before solving
  };
  // A pair in contact after a step.
  struct Touch {
    uint64_t key = 0;
    bool trigger = false;
    Collider* a = nullptr;
    Collider* b = nullptr;
    Ref<Rigidbody> bodyA, bodyB;
    uint8_t entered = 0;  // bit 0: a's side has had Enter, bit 1: b's side
    Vector3 point, normal, relativeVelocity;
  };
  enum class EventKind : uint8_t { Enter, Stay, Exit };
  struct PendingEvent {
    EventKind kind = EventKind::Enter;
    bool trigger = false;
    bool consumed = false;
    uint8_t sides = 3;
    uint64_t key = 0;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    Vector3 point, normal, relativeVelocity;
  };
  // The event of `kind` about a touch, for the sides in `sides`.
  static PendingEvent EventFor(EventKind kind, const Touch& t, uint8_t sides);
  Touch* FindTouch(uint64_t key, bool trigger);
  // Sends one event to one side (bit 0: a's, bit 1: b's).
  static void DeliverSide(const PendingEvent& e, int side);
  static void Send(Object& object, EventKind kind, bool trigger, Collider& other,
                   const Collision& collision);

  // Solver pieces.
  static bool Active(const Rigidbody* b);
  static Vector3 PointOf(const Rigidbody* b, Vector3 r);
  static Vector3 PreviousPointOf(const Rigidbody* b, Vector3 r);
  static Vector3 PointVelocity(const Rigidbody* b, Vector3 offset);
  static float InverseMassAlong(const Rigidbody* b, Vector3 offset, Vector3 n);
  static void ApplyPositionCorrection(Rigidbody* b, Vector3 p, Vector3 offset);
  static void ApplyVelocityImpulse(Rigidbody* b, Vector3 p, Vector3 offset);
  static void ApplyRotationCorrection(Rigidbody* a, Rigidbody* b, Vector3 correction);
  static physics_detail::Mat3 WorldInverseInertia(const Rigidbody& b);
  static physics_detail::Shape FinalShape(const Collider& c);
  void SolveJoint(Joint& j);
  void DampJoint(Joint& j, float h);
  void SolveContact(Contact& k, float h);
  void SolveContactVelocity(Contact& k, float h, float gravity);

  Engine* engine;
  EventToken hook;
  // Every member, in the order they were enabled.
  std::vector<Rigidbody*> allBodies;
  std::vector<Collider*> allColliders;
  std::vector<Joint*> allJoints;
  // The members this step works on (dormant ones left out), in the same order.
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  std::vector<Joint*> joints, steppedJoints;
  uint32_t nextSerial = 1;
  uint32_t bodyVersion = 1;
  // Counts every body and collider added or removed; mass properties are remade when it
  // differs from the count they were made at.
  uint64_t membership = 0, massMembership = ~0ull;
  uint32_t settingsVersion = 0;
  // What the stepped bodies were last chosen for.
  uint64_t chosenMembership = ~0ull, chosenDormancy = ~0ull;
  uint32_t chosenBodyVersion = 0;
  bool carryRestingPairs = false;  // this step may keep the contacts of pairs at rest
  bool stepping = false;
  bool delivering = false;
  int busy = 0;  // callbacks running outside a step: retiring waits

  // Scratch, reused every step.
  struct SweepEntry {
    float minX;
    int index;
  };
  std::vector<SweepEntry> sweep;
  std::vector<Pair> pairs;
  std::vector<Contact> contacts;
  std::vector<uint64_t> jointPairs;
  std::vector<int> parent;
  std::vector<uint8_t> islandAwake;
  std::vector<float> islandTimer;
  std::vector<int> writeOrder;
  std::vector<float> volume;
  std::vector<Vector3> weightedCenter;

  std::vector<Touch> touches, nextTouches;
  std::vector<PendingEvent> events;
  std::vector<PendingEvent> exitScratch;  // a collider's removal: the exits it tells
};

}  // namespace platform
