/*
 * Runs the physics of one engine. Step reads bodies and colliders from their transforms, sweeps
 * for contacts, groups touching bodies into islands, solves contacts and joints on positions in
 * substeps, writes poses back and then sends contact events. The stages must keep that order,
 * since each reads scratch state (index, com, margin, pairs) left by the ones before it.
 * Components join and leave through Add and Remove, which raise the counters membership and
 * bodyVersion so that cached choices are remade. The touches list outlives the step: comparing it
 * with the new one gives Enter, Stay and Exit.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"

namespace platform {

using physics_detail::ContactPoint;
using physics_detail::Mat3;
using physics_detail::QConjugate;
using physics_detail::QMul;
using physics_detail::QNormalize;
using physics_detail::QRotate;
using physics_detail::Shape;

namespace {

constexpr float kContactOffset = 0.01f;  // closer than this counts as touching
// One friction and one restitution value serve every contact. The friction value bounds both the
// static test in SolveContact and the dynamic one in SolveContactVelocity. A hit at 5 m/s leaves
// at 0.5 m/s.
constexpr float kFriction = 0.6f;
constexpr float kRestitution = 0.1f;
// With a substep of 2.5 ms this undoes at most 0.025 m of an old overlap per substep.
constexpr float kMaxDepenetrationSpeed = 10.0f;  // m/s: deep overlaps come apart gently
// In radians per second. At a substep of 2.5 ms it keeps one turn to 0.125 rad, small enough for
// the first-order step in Turned.
constexpr float kMaxAngularSpeed = 50.0f;
constexpr float kSleepDelay = 0.4f;  // seconds below the threshold before sleeping

// One world per engine that has physics components; each leaves this list (unhooked)
// when its last component is disabled, which an engine's destruction also does.
std::vector<std::unique_ptr<PhysicsWorld>>& Worlds() {
  // Held by pointer so that a world keeps its address when the list grows: components and the
  // frame hook both point at it.
  static std::vector<std::unique_ptr<PhysicsWorld>> worlds;
  return worlds;
}

// q turned by a small rotation vector; not renormalised (the solver does that once per
// substep).
Quaternion Turned(Quaternion q, Vector3 rotation) {
  // The first-order step q + (rotation, 0) * q / 2, with the rotation in world axes because it
  // stands on the left. Turning the identity by (0, 0.1, 0) gives (0, 0.05, 0, 1), whose length is
  // about 1.00125, hence the need to normalise later.
  const Quaternion d = QMul(Quaternion(rotation.x, rotation.y, rotation.z, 0.0f), q);
  return Quaternion(q.x + 0.5f * d.x, q.y + 0.5f * d.y, q.z + 0.5f * d.z, q.w + 0.5f * d.w);
}

Vector3 Unit(Vector3 v) {
  // Anything shorter than 1e-10 becomes zero instead of a direction made of rounding noise;
  // SolveJoint tests for that zero.
  const float l2 = v.SqrMagnitude();
  return l2 > 1e-20f ? v * (1.0f / std::sqrt(l2)) : Vector3::Zero();
}

Vector3 AngularVelocityBetween(Quaternion from, Quaternion to, float dt) {
  // Twice the vector part of the difference is close to the rotation vector for small turns: 0.2
  // rad about y in 0.02 s gives about 9.98 rad/s. A negative w means the long way round, so the
  // sign is flipped to take the short one.
  const Quaternion d = QMul(to, QConjugate(from));
  const Vector3 w = Vector3(d.x, d.y, d.z) * (2.0f / dt);
  return d.w >= 0.0f ? w : -w;
}

Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
  // q and -q are the same rotation; flipping b keeps the blend on the shorter arc.
  if (Quaternion::Dot(a, b) < 0.0f) b = Quaternion(-b.x, -b.y, -b.z, -b.w);
  return QNormalize(Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                               a.w + (b.w - a.w) * t));
}

uint64_t BodyPairKey(int a, int b) {
  // The same key for both orders: (5, 2) and (2, 5) both give 2 in the high half and 5 in the low
  // half.
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

bool HasAll(Rigidbody::Constraints set, Rigidbody::Constraints flags) {
  // Every bit of flags must be set, so FreezeAll does not match a body that freezes just some
  // axes.
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) ==
         static_cast<uint32_t>(flags);
}

}  // namespace

namespace physics_detail {
Settings& CurrentSettings() {
  static Settings settings;
  return settings;
}

// A counter shared by all worlds. ChooseStepped compares it with the value it last saw, so raising
// it makes each world choose its stepped bodies again.
uint64_t& DormancyChanges() {
  static uint64_t changes = 0;
  return changes;
}

bool& SimulateCosmetic() {
  static bool simulate = true;
  return simulate;
}

// The stream's default precision applies, six significant digits: 1234567 comes out as
// 1.23457e+06.
std::string FormatNumber(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}
}  // namespace physics_detail

// ---- lifetime ----

PhysicsWorld::PhysicsWorld(Engine& newEngine) : engine(&newEngine) {
  // The hook captures this world's address, so the destructor has to remove it before the world is
  // gone.
  hook = newEngine.AddFrameHook(FramePhase::Physics, [this] { Step(Time::FixedDeltaTime()); });
  sweep.reserve(256);
  pairs.reserve(256);
  contacts.reserve(1024);
  touches.reserve(128);
  nextTouches.reserve(128);
  events.reserve(128);
}

PhysicsWorld::~PhysicsWorld() { engine->RemoveFrameHook(FramePhase::Physics, hook); }

// Returns null when no engine is current, and also when the current engine has no world yet; Join
// is the call that makes one.
PhysicsWorld* PhysicsWorld::ForCurrentEngine() {
  if (!Engine::HasCurrent()) return nullptr;
  Engine* engine = &Engine::Current();
  for (auto& w : Worlds())
    if (w->engine == engine) return w.get();
  return nullptr;
}

// Finds the current engine's world or creates it, which also installs the frame hook. Creating one
// needs a current engine.
PhysicsWorld& PhysicsWorld::Join() {
  if (PhysicsWorld* w = ForCurrentEngine()) return *w;
  Worlds().push_back(std::unique_ptr<PhysicsWorld>(new PhysicsWorld(Engine::Current())));
  return *Worlds().back();
}

void PhysicsWorld::RetireIfEmpty() {
  // While a step runs or exits are being sent, a caller further up the stack still uses this
  // world, so it stays. Step and Remove call this again once they are done.
  if (stepping || busy > 0 || !allBodies.empty() || !allColliders.empty() || !allJoints.empty())
    return;
  auto& worlds = Worlds();
  for (auto it = worlds.begin(); it != worlds.end(); ++it) {
    if (it->get() == this) {
      // Moved out first, so the list is already whole again when the destructor runs.
      auto self = std::move(*it);
      worlds.erase(it);
      return;  // `self` deletes this world here
    }
  }
}

Rigidbody* PhysicsWorld::FindBody(const Object& object) {
  // Walks from the object up to the root and takes the first body that is switched on. A collider
  // whose own body is disabled therefore belongs to the next enabled body above it, or is static
  // if there is none.
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    for (const auto& c : t->GetObject().Components()) {
      auto* body = dynamic_cast<Rigidbody*>(c.get());
      if (body && body->world && !body->destroyed && body->IsActiveAndEnabled()) return body;
    }
  }
  return nullptr;
}

// Copies the touch into the event, because touches may be erased by callbacks before the event is
// sent. In sides, bit 1 stands for collider a and bit 2 for collider b.
PhysicsWorld::PendingEvent PhysicsWorld::EventFor(EventKind kind, const Touch& t, uint8_t sides) {
  PendingEvent e;
  e.kind = kind;
  e.trigger = t.trigger;
  e.sides = sides;
  e.key = t.key;
  e.a = t.a;
  e.b = t.b;
  e.bodyA = t.bodyA;
  e.bodyB = t.bodyB;
  e.point = t.point;
  e.normal = t.normal;
  e.relativeVelocity = t.relativeVelocity;
  return e;
}

// ---- membership ----

void PhysicsWorld::Add(Collider* c) {
  // Adding twice changes nothing, so the collider keeps its serial and its touches.
  if (std::find(allColliders.begin(), allColliders.end(), c) != allColliders.end()) return;
  c->world = this;
  // Serials grow with each enabling and order the two colliders of a pair. A collider switched off
  // and on gets a new one, so its contacts begin again with Enter.
  c->serial = nextSerial++;
  c->body = nullptr;
  // Clearing these makes the next PrepareColliders look the body up again and treat the shape as
  // new.
  c->chainKey = 0;
  c->bodyVersion = 0;
  c->placed = false;
  allColliders.push_back(c);
  ++membership;
}

void PhysicsWorld::Remove(Collider* c) {
  auto it = std::find(allColliders.begin(), allColliders.end(), c);
  // A second removal finds nothing and so sends no second set of exits.
  if (it == allColliders.end()) return;
  allColliders.erase(it);
  std::erase(colliders, c);
  ++membership;
  c->world = nullptr;
  c->body = nullptr;
  // Everything it was touching is told now, while both colliders still exist: the exits
  // of this step not yet delivered, then the contacts it is in.
  // The exits to tell. A removal made while they are told (busy) gets its own list;
  // otherwise the world's is used again, so switching colliders off allocates nothing.
  std::vector<PendingEvent> nested;
  std::vector<PendingEvent>& exits = busy ? nested : exitScratch;
  exits.clear();
  // Exits still waiting in the current delivery are taken over here and marked, so DeliverEvents
  // skips them. Waiting Enter and Stay events need no mark: DeliverEvents looks up their touch and
  // no longer finds it.
  if (delivering) {
    for (PendingEvent& e : events) {
      if (!e.consumed && e.kind == EventKind::Exit && (e.a.Get() == c || e.b.Get() == c)) {
        e.consumed = true;
        exits.push_back(e);
      }
    }
  }
  for (size_t i = 0; i < touches.size();) {
    Touch& t = touches[i];
    if (t.a != c && t.b != c) {
      ++i;
      continue;
    }
    if (!t.trigger) {
      // A body resting on it has lost its support.
      for (Rigidbody* body : {t.bodyA.Get(), t.bodyB.Get()})
        if (body) body->wake = true;
    }
    // Only the sides that were told Enter are told Exit. If the collider is removed inside side
    // a's OnCollisionEnter, entered is 1 and b, which heard nothing, hears no Exit either.
    if (t.entered) exits.push_back(EventFor(EventKind::Exit, t, t.entered));
    touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Raised around the callbacks so that a removal made inside one neither deletes this world nor
  // overwrites the list being read. All touches of the collider are already erased by now, so
  // callbacks meet a consistent list.
  ++busy;
  for (const PendingEvent& e : exits) {
    if (e.sides & 1) DeliverSide(e, 0);
    if (e.sides & 2) DeliverSide(e, 1);
  }
  --busy;
  RetireIfEmpty();  // last: it may delete this world
}

void PhysicsWorld::Add(Rigidbody* b) {
  if (std::find(allBodies.begin(), allBodies.end(), b) != allBodies.end()) return;
  b->world = this;
  // Makes the next PrepareBodies start from the transform, not from a pose remembered from before.
  b->known = false;
  allBodies.push_back(b);
  // Colliders and joints keep the body they found together with this version; raising it makes
  // them search again.
  ++bodyVersion;
  ++membership;
}

void PhysicsWorld::Remove(Rigidbody* b) {
  auto it = std::find(allBodies.begin(), allBodies.end(), b);
  if (it == allBodies.end()) return;
  allBodies.erase(it);
  std::erase(bodies, b);
  b->world = nullptr;
  b->known = false;
  b->index = -1;
  ++bodyVersion;
  ++membership;
  // These raw pointers are cleared at once, since the body may be destroyed before the next step
  // looks them up again. Touches stay as they are: a crate on a static floor whose body is
  // switched off forms no pair in the next step, and CollectTouches then sends its exit.
  for (Collider* c : allColliders)
    if (c->body == b) c->body = nullptr;
  for (Joint* j : allJoints) {
    if (j->body == b) j->body = nullptr;
    if (j->other == b) j->other = nullptr;
    if (j->ownBody == b) j->ownBody = nullptr;
  }
  RetireIfEmpty();
}

void PhysicsWorld::Add(Joint* j) {
  if (std::find(allJoints.begin(), allJoints.end(), j) != allJoints.end()) return;
  j->world = this;
  // A stale version on purpose, so the joint's own body is looked up in the next step.
  j->bodyVersion = 0;
  j->CaptureFrame();
  allJoints.push_back(j);
  WakeJoined(*j);
}

void PhysicsWorld::Remove(Joint* j) {
  auto it = std::find(allJoints.begin(), allJoints.end(), j);
  if (it == allJoints.end()) return;
  allJoints.erase(it);
  std::erase(joints, j);
  WakeJoined(*j);  // what it held may move now
  j->world = nullptr;
  j->body = j->other = nullptr;
  RetireIfEmpty();
}

void PhysicsWorld::WakeJoined(Joint& j) {
  // Asks the components themselves, because the cached pointers in the joint are not filled in yet
  // when it has just been added.
  for (Rigidbody* b : {j.GetObject().GetComponent<Rigidbody>(), j.connectedBody.Get()})
    if (b && !b->isKinematic) b->WakeUp();
}

// ---- the step ----

void PhysicsWorld::Step(float dt) {
  // PreparePoses divides by dt, so a zero step must stop here. The second test turns away a step
  // started from a contact callback.
  if (dt <= 0.0f || stepping) return;
  stepping = true;
  // Bodies come first because colliders are measured against them; masses need the collider
  // shapes, joint pairs need the body indices, and contacts need the masses, velocities and joint
  // pairs.
  PrepareBodies(dt);
  PrepareColliders(dt);
  PrepareMass(dt);
  PrepareJoints();
  FindContacts(dt);
  UpdateIslands();
  // Kinematic bodies already stand at their end pose (PrepareMass); their path through
  // the substeps matters only to awake simulated bodies they may push.
  if (std::any_of(bodies.begin(), bodies.end(), [](const Rigidbody* b) { return Active(b); }))
    Solve(dt);
  FinishBodies(dt);
  CollectTouches();
  DeliverEvents();
  stepping = false;
  RetireIfEmpty();  // last: callbacks may have removed everything
}

bool PhysicsWorld::Dormant(const Rigidbody& b) {
  // A cosmetic body counts as resting while cosmetic simulation is off, as a kinematic one does. A
  // requested move or a joint to a stepped body (stepAnyway) still brings either into the step.
  const bool resting = b.isKinematic || (b.cosmetic && !physics_detail::SimulateCosmetic());
  return b.dormantWhileKinematic && resting && !b.hasMovePosition && !b.hasMoveRotation &&
         !b.stepAnyway;
}

void PhysicsWorld::ChooseStepped() {
  // The choice rests on three counters; while none has changed, the lists of the last step stand.
  const uint64_t dormancy = physics_detail::DormancyChanges();
  if (membership == chosenMembership && bodyVersion == chosenBodyVersion &&
      dormancy == chosenDormancy)
    return;  // nothing that decides it changed
  // A joint between a dormant body and one that is stepped keeps both in the step.
  for (Rigidbody* b : allBodies) b->stepAnyway = false;
  for (Joint* j : allJoints) {
    if (j->bodyVersion != bodyVersion) {
      Rigidbody* found = j->GetObject().GetComponent<Rigidbody>();
      j->ownBody = found && found->world == this ? found : nullptr;
      j->bodyVersion = bodyVersion;
    }
    Rigidbody* own = j->ownBody;
    Rigidbody* other = j->connectedBody.Get();
    if (!own || !other || other->world != this) continue;
    const bool ownDormant = Dormant(*own), otherDormant = Dormant(*other);
    // Dormant reads stepAnyway, so a body kept in by this joint counts as stepped for the joints
    // that follow in the list.
    if (ownDormant != otherDormant) own->stepAnyway = other->stepAnyway = true;
  }
  const size_t before = bodies.size();
  bool changed = false;
  size_t n = 0;
  // Rewrites the list in place, in the order of enabling, and notes whether it differs. With [A,
  // B, C] and B now dormant, slot 1 still holds B when C is written, so changed is set.
  for (Rigidbody* b : allBodies) {
    if (Dormant(*b)) {
      b->known = false;  // back in a later step: it starts from its transform then
      continue;
    }
    if (n < before && bodies[n] != b) changed = true;
    if (n < before)
      bodies[n] = b;
    else
      bodies.push_back(b);
    ++n;
  }
  if (n != before) changed = true;
  bodies.resize(n);
  steppedJoints.clear();
  for (Joint* j : allJoints) {
    Rigidbody* own = j->ownBody;
    // A joint whose own body is dormant is left out. One without a body stays in the list and is
    // skipped by PrepareJoints.
    if (own && Dormant(*own)) continue;
    steppedJoints.push_back(j);
  }
  joints.swap(steppedJoints);
  // The centres of mass and inertias are remade when the set of stepped bodies changes.
  if (changed) ++membership;
  // Stored after the raise above, so that raise remakes the masses without making the choice run
  // again.
  chosenMembership = membership;
  chosenBodyVersion = bodyVersion;
  chosenDormancy = dormancy;
}

void PhysicsWorld::PrepareBodies(float /*dt*/) {
  ChooseStepped();
  for (size_t i = 0; i < bodies.size(); ++i) {
    Rigidbody* b = bodies[i];
    // The place of this body in the per-body arrays (volume, parent, islandTimer) and in the joint
    // pair keys, valid for this step.
    b->index = static_cast<int>(i);
    const Transform& t = b->GetTransform();
    const Vector3 tp = t.Position();
    const Quaternion tq = t.Rotation();
    b->transformPosition = tp;
    b->transformRotation = tq;
    // A body just added or back from dormancy has no last step to compare with, so ConsiderPair
    // does not carry its old contacts.
    b->fresh = !b->known;
    if (!b->known) {
      b->pose = tp;
      b->poseRotation = tq;
      b->known = true;
    }
    const auto c = b->constraints;
    // 1 lets the body move along a world axis and 0 freezes it. The solver multiplies inverse
    // masses by these, so a frozen axis behaves as if infinitely heavy.
    b->linearMask = Vector3(HasAll(c, Rigidbody::Constraints::FreezePositionX) ? 0.0f : 1.0f,
                            HasAll(c, Rigidbody::Constraints::FreezePositionY) ? 0.0f : 1.0f,
                            HasAll(c, Rigidbody::Constraints::FreezePositionZ) ? 0.0f : 1.0f);
    b->angularMask = Vector3(HasAll(c, Rigidbody::Constraints::FreezeRotationX) ? 0.0f : 1.0f,
                             HasAll(c, Rigidbody::Constraints::FreezeRotationY) ? 0.0f : 1.0f,
                             HasAll(c, Rigidbody::Constraints::FreezeRotationZ) ? 0.0f : 1.0f);
    // A body with everything frozen is treated as immovable by the solver, yet ConsiderPair still
    // counts it as non-kinematic, so it goes on raising collision events.
    b->simulated = !b->isKinematic && !HasAll(c, Rigidbody::Constraints::FreezeAll);
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    b->depth = depth;
    if (!b->simulated) {
      // Follows its transform, or the pose asked for by MovePosition/MoveRotation.
      b->xStart = b->pose;
      b->qStart = b->poseRotation;
      const Vector3 target = b->hasMovePosition ? b->movePosition : tp;
      const Quaternion targetRotation = b->hasMoveRotation ? b->moveRotation.Normalized() : tq;
      // Compared with the pose of the last step, before it is overwritten; the difference is the
      // path that PreparePoses turns into a velocity.
      b->moving = target != b->pose || targetRotation != b->poseRotation;
      b->pose = target;
      b->poseRotation = targetRotation;
      b->sleeping = b->sleeping && !b->moving;
    } else {
      b->moving = false;
      // For a simulated body a requested move is a jump at the start of the step and gives it no
      // velocity. The half that was not asked for comes from the transform.
      if (b->hasMovePosition || b->hasMoveRotation) {
        b->pose = b->hasMovePosition ? b->movePosition : tp;
        b->poseRotation = b->hasMoveRotation ? b->moveRotation.Normalized() : tq;
        b->wake = true;
      } else if (tp != b->pose || tq != b->poseRotation) {
        // Moved from code: teleported there.
        b->pose = tp;
        b->poseRotation = tq;
        b->wake = true;
      }
    }
  }
}

void PhysicsWorld::PrepareColliders(float /*dt*/) {
  // The colliders of dormant bodies sit this step out.
  const size_t before = colliders.size();
  bool changed = false;
  size_t n = 0;
  for (Collider* c : allColliders) {
    const Transform& t = c->GetTransform();
    // Mixes the addresses of the transform and all its ancestors, so re-parenting at any level
    // changes the key. The walk in FindBody then runs only after such a change or a change in the
    // set of bodies.
    uint64_t key = 1469598103934665603ull;
    for (const Transform* p = &t; p; p = p->Parent())
      key = (key ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))) * 1099511628211ull;
    if (key != c->chainKey || c->bodyVersion != bodyVersion) {
      c->body = FindBody(c->GetObject());
      c->chainKey = key;
      c->bodyVersion = bodyVersion;
    }
    if (c->body && Dormant(*c->body)) {
      c->placed = false;  // back in a later step: its shape is new then
      continue;
    }
    if (n < before && colliders[n] != c) changed = true;
    if (n < before)
      colliders[n] = c;
    else
      colliders.push_back(c);
    ++n;
    const Shape world = c->WorldShapeNow();
    Rigidbody* b = c->body;
    const Shape* compared = &c->worldShape;
    if (b) {
      // Measured against the transform and not against pose, which may already hold a requested
      // target. A body at (10, 0, 0) with a collider at (10, 1, 0) gives the centre (0, 1, 0);
      // moved to (20, 0, 0), the collider lands at (20, 1, 0).
      const Quaternion inv = QConjugate(b->transformRotation);
      c->bodyShape = world;
      c->bodyShape.center = QRotate(inv, world.center - b->transformPosition);
      c->bodyShape.rotation = QNormalize(QMul(inv, world.rotation));
      compared = &c->bodyShape;
    } else {
      c->worldShape = world;
    }
    // A static collider is compared in world space and an attached one in its body's frame, so the
    // motion of the body alone does not count as a change of shape.
    const bool sameShape = c->placed && *compared == c->lastShape;
    // Set for static colliders only; for attached ones UpdateIslands asks the body whether it
    // moves.
    c->moved = !b && !sameShape;
    const int layer = c->GetObject().Layer();
    // True when nothing about the collider changed since its last step. Both the carrying of
    // resting pairs and the reuse of mass properties depend on it.
    c->stable =
        sameShape && b == c->lastBody && layer == c->lastLayer && c->isTrigger == c->lastTrigger;
    c->lastShape = *compared;
    c->lastBody = b;
    c->lastLayer = layer;
    c->lastTrigger = c->isTrigger;
    c->placed = true;
  }
  if (n != before) changed = true;
  colliders.resize(n);
  if (changed) ++membership;
}

void PhysicsWorld::PrepareMass(float dt) {
  const size_t n = bodies.size();
  if (!MassPropertiesChanged()) {
    // Same bodies, colliders, shapes and masses as last step: the centres of mass and
    // inertias stand; only the shapes (remade each step) go about the centre again.
    for (Collider* c : colliders)
      if (c->body) c->bodyShape.center -= c->body->com;
    PreparePoses(dt);
    return;
  }
  // The mass is spread by volume and triggers add none. Shapes of volume 1 and 2 centred at x = 0
  // and x = 3 put the centre of mass at x = 2, and a mass of 3 splits into 1 and 2.
  volume.assign(n, 0.0f);
  weightedCenter.assign(n, Vector3::Zero());
  for (Collider* c : colliders) {
    if (!c->body || c->isTrigger) continue;
    const float v = c->bodyShape.Volume();
    volume[c->body->index] += v;
    weightedCenter[c->body->index] += c->bodyShape.center * v;
  }
  for (size_t i = 0; i < n; ++i) {
    Rigidbody* b = bodies[i];
    // A body without solid colliders keeps its centre of mass at its own origin.
    b->com = volume[i] > 0.0f ? weightedCenter[i] / volume[i] : Vector3::Zero();
    b->inertiaLocal = Mat3();
  }
  // The floor keeps the inverse mass finite for a mass of zero.
  const auto mass = [](const Rigidbody* b) { return std::max(b->mass, 1e-6f); };
  for (Collider* c : colliders) {
    if (!c->body || c->isTrigger) continue;
    Rigidbody* b = c->body;
    const float total = volume[b->index];
    if (total <= 0.0f) continue;
    const float m = mass(b) * c->bodyShape.Volume() / total;
    // Turns the shape's inertia from its own axes into the body's axes before the parts are
    // summed.
    const Mat3 r = Mat3::FromRotation(c->bodyShape.rotation);
    Mat3 inertia = r * Mat3::Diagonal(c->bodyShape.UnitInertia() * m) * r.Transposed();
    // Parallel axes: the shape's inertia about the body's centre of mass.
    const Vector3 d = c->bodyShape.center - b->com;
    // For m = 1 and d = (2, 0, 0) the loop below adds 4 to the y and z diagonal entries and
    // nothing to x.
    const float d2 = d.SqrMagnitude();
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        inertia.m[row][col] += m * ((row == col ? d2 : 0.0f) - d[row] * d[col]);
    b->inertiaLocal += inertia;
  }
  // Has to wait until the inertias are summed, since the offsets above need centres measured from
  // the body's origin. Triggers are shifted too, because they are placed about the centre of mass
  // like the rest.
  for (Collider* c : colliders)
    if (c->body) c->bodyShape.center -= c->body->com;
  for (size_t i = 0; i < n; ++i) {
    Rigidbody* b = bodies[i];
    // Without a solid shape a stand-alone inertia is used, 0.5 on each axis for a mass of 5, so
    // that the matrix can be inverted and the body can turn.
    if (volume[i] <= 0.0f) b->inertiaLocal = Mat3::Diagonal(Vector3::One() * (0.1f * mass(b)));
    b->invInertiaLocal = b->inertiaLocal.Inverse();
  }
  PreparePoses(dt);
}

bool PhysicsWorld::MassPropertiesChanged() {
  // Goes through everything without returning early, because the loop over the bodies also records
  // the masses for the next comparison.
  bool changed = massMembership != membership;
  massMembership = membership;
  for (Collider* c : colliders)
    if (c->body && !c->stable) changed = true;
  for (Rigidbody* b : bodies) {
    if (b->massOf != b->mass) changed = true;
    b->massOf = b->mass;
  }
  return changed;
}

void PhysicsWorld::PreparePoses(float dt) {
  const auto mass = [](const Rigidbody* b) { return std::max(b->mass, 1e-6f); };
  for (Rigidbody* b : bodies) {
    b->invMass = b->simulated ? 1.0f / mass(b) : 0.0f;
    b->q = b->poseRotation;
    // From here the solver works on x, the centre of mass in world space, while pose stays the
    // origin of the transform.
    b->x = b->pose + b->q * b->com;
    if (!b->simulated) {
      b->xEnd = b->x;
      b->qEnd = b->q;
      // PrepareBodies stored the origin here; it becomes the centre of mass, using the start
      // rotation.
      b->xStart = b->xStart + b->qStart * b->com;
      // The velocity that carries the body along its path in one step, felt by contacts: 0.1 m in
      // 0.02 s is 5 m/s.
      b->velocity = (b->xEnd - b->xStart) / dt;
      b->angularVelocity = AngularVelocityBetween(b->qStart, b->qEnd, dt);
      b->invInertiaWorld = Mat3();
    } else {
      b->invInertiaWorld = WorldInverseInertia(*b);
      // Impulses are saved up until now because they need the inverse inertia at this step's
      // rotation.
      if (b->angularImpulse != Vector3::Zero()) {
        b->angularVelocity += b->invInertiaWorld * b->angularImpulse;
        b->wake = true;
      }
    }
    b->angularImpulse = Vector3::Zero();
  }
}

void PhysicsWorld::PrepareJoints() {
  jointPairs.clear();
  for (Joint* j : joints) {
    // A null body marks a joint that takes no part; SolveJoint and DampJoint return on it. A null
    // other with a body set means the joint is fixed to the world.
    j->body = j->other = nullptr;
    // The connected body is gone: hold on to the world where it was.
    if (j->framedWithBody && !j->connectedBody) j->CaptureFrame();
    if (j->bodyVersion != bodyVersion) {
      Rigidbody* found = j->GetObject().GetComponent<Rigidbody>();
      j->ownBody = found && found->world == this ? found : nullptr;
      j->bodyVersion = bodyVersion;
    }
    Rigidbody* own = j->ownBody;
    Rigidbody* other = j->connectedBody.Get();
    if (!own || own == other) continue;
    if (other && other->world != this) continue;  // connected to a body that is switched off
    j->body = own;
    j->other = other;
    j->locksRotation = j->LocksRotation();
    const auto swing = j->SwingLimitDegrees(), twist = j->TwistLimitDegrees();
    // Angles are kept in radians within 0 to 180 degrees, along with their cosines, so that
    // SolveJoint can test a limit with a dot product. For 60 degrees the cosine is 0.5, and a
    // smaller dot product means the limit is passed.
    j->hasSwingLimit = swing.has_value();
    j->swingLimit = std::clamp(swing.value_or(0.0f), 0.0f, 180.0f) * Mathf::Deg2Rad;
    j->swingCosine = std::cos(j->swingLimit);
    j->hasTwistLimit = twist.has_value();
    j->twistLimit = std::clamp(twist.value_or(0.0f), 0.0f, 180.0f) * Mathf::Deg2Rad;
    j->twistCosine = std::cos(j->twistLimit);
    j->damping = std::max(0.0f, j->Damping());
    if (other) jointPairs.push_back(BodyPairKey(own->index, other->index));
  }
  // Joined searches this list by halves, which needs it sorted.
  std::sort(jointPairs.begin(), jointPairs.end());
}

bool PhysicsWorld::Joined(const Rigidbody* a, const Rigidbody* b) const {
  return std::binary_search(jointPairs.begin(), jointPairs.end(), BodyPairKey(a->index, b->index));
}

void PhysicsWorld::FindContacts(float dt) {
  const uint32_t version = physics_detail::CurrentSettings().version;
  // After a change of the settings every pair is tested afresh for one step, since an old result
  // may rest on the old settings.
  carryRestingPairs = version == settingsVersion;
  settingsVersion = version;
  pairs.clear();
  contacts.clear();
  sweep.clear();
  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider* c = colliders[i];
    float margin = kContactOffset;
    if (Rigidbody* b = c->body) {
      c->worldShape = c->bodyShape.Placed(b->x, b->q);
      // No point of the shape is farther than this from the centre of mass, so speed plus turning
      // rate times reach bounds how fast any of its points moves. Contacts are found once per step
      // and not per substep, so the margin has to cover the whole step: at 5 m/s without turning
      // and 0.02 s it is 0.01 + 0.1 = 0.11 m.
      const float reach =
          (c->worldShape.center - b->x).Magnitude() + c->worldShape.BoundingRadius();
      margin += (b->velocity.Magnitude() + b->angularVelocity.Magnitude() * reach) * dt;
    }
    c->margin = margin;
    Vector3 mn, mx;
    c->worldShape.Bounds(mn, mx);
    const Vector3 m(margin, margin, margin);
    c->aabbMin = mn - m;
    c->aabbMax = mx + m;
    sweep.push_back({c->aabbMin.x, static_cast<int>(i)});
  }
  // Equal starts are ordered by index, because the sort alone promises no order for them and the
  // pair order decides the result of the solver.
  std::sort(sweep.begin(), sweep.end(), [](const SweepEntry& a, const SweepEntry& b) {
    return a.minX < b.minX || (a.minX == b.minX && a.index < b.index);
  });
  for (size_t s = 0; s < sweep.size(); ++s) {
    Collider* a = colliders[sweep[s].index];
    // Boxes come by their start on x, so the first one that starts beyond the end of a ends the
    // search. Of the x ranges 0 to 2, 1 to 3 and 5 to 6, just the first two meet.
    for (size_t u = s + 1; u < sweep.size() && sweep[u].minX <= a->aabbMax.x; ++u) {
      Collider* b = colliders[sweep[u].index];
      if (a->aabbMin.y > b->aabbMax.y || b->aabbMin.y > a->aabbMax.y ||
          a->aabbMin.z > b->aabbMax.z || b->aabbMin.z > a->aabbMax.z)
        continue;
      ConsiderPair(a, b);
    }
  }
}

void PhysicsWorld::ConsiderPair(Collider* a, Collider* b) {
  // The older collider becomes a, so that the touch key and the direction of the normal stay the
  // same from step to step, whichever box came first in the sweep.
  if (a->serial > b->serial) std::swap(a, b);
  Rigidbody* ba = a->body;
  Rigidbody* bb = b->body;
  if (ba == bb) return;  // one body's own colliders, or two static ones
  const auto& settings = physics_detail::CurrentSettings();
  const int la = a->GetObject().Layer() & 31, lb = b->GetObject().Layer() & 31;
  // Only the older collider's row of the table is read, so the table must be symmetric.
  if (!(settings.layerMasks[la] & (1u << lb))) return;
  Pair p;
  p.a = a;
  p.b = b;
  p.trigger = a->isTrigger || b->isTrigger;
  p.firstContact = static_cast<int>(contacts.size());
  if (!p.trigger) {
    // Tests isKinematic and not simulated, so fully frozen bodies still touch static ones. Trigger
    // pairs skip this test; since the two bodies differ, at least one side has a body.
    const bool dynamicA = ba && !ba->isKinematic, dynamicB = bb && !bb->isKinematic;
    if (!dynamicA && !dynamicB) return;
    if (ba && bb && Joined(ba, bb)) return;
  }
  // Two sides at rest since the last step (asleep, or static or kinematic and unmoved,
  // nothing about them changed) keep the contact, or the lack of one, they had.
  const auto resting = [](const Collider* c) {
    const Rigidbody* body = c->body;
    if (!c->stable) return false;
    if (!body) return true;
    if (body->fresh) return false;
    return body->simulated ? body->sleeping && !body->wake : !body->moving;
  };
  if (carryRestingPairs && resting(a) && resting(b)) {
    // A carried pair has no contacts of its own. It still links its bodies in UpdateIslands, and
    // CollectTouches copies its old touch if there was one.
    p.carried = true;
    pairs.push_back(p);
    return;
  }
  if (!p.trigger) {
    ContactPoint points[physics_detail::kMaxContactsPerPair];
    const int n =
        physics_detail::Collide(a->worldShape, b->worldShape, a->margin + b->margin, points);
    if (n == 0) return;
    int deepest = 0;
    for (int i = 0; i < n; ++i) {
      const ContactPoint& cp = points[i];
      // The deepest point supplies the relative velocity reported to callbacks.
      if (cp.separation < points[deepest].separation) deepest = i;
      Contact k;
      k.a = ba;
      k.b = bb;
      k.normal = cp.normal;
      // Judged once, at the start of the step: a separation of -0.05 comes apart at the bounded
      // speed, while -0.005 is undone at once.
      k.overlapping = cp.separation < -kContactOffset;
      // Stored in the body's frame about its centre of mass, so the point travels with the body
      // through the substeps without a new collision test. A side without a body keeps a world
      // point.
      k.rA = ba ? Quaternion::Inverse(ba->q) * (cp.pointA - ba->x) : cp.pointA;
      k.rB = bb ? Quaternion::Inverse(bb->q) * (cp.pointB - bb->x) : cp.pointB;
      contacts.push_back(k);
    }
    p.contactCount = n;
    const ContactPoint& d = points[deepest];
    // Taken before the solver runs, so callbacks see the speed of the impact and not what is left
    // after it.
    p.relativeVelocity = PointVelocity(ba, ba ? d.pointA - ba->x : Vector3::Zero()) -
                         PointVelocity(bb, bb ? d.pointB - bb->x : Vector3::Zero());
  }
  pairs.push_back(p);
}

int PhysicsWorld::FindRoot(int i) {
  while (parent[i] != i) {
    // Points each visited entry at its grandparent, which shortens later searches.
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

void PhysicsWorld::Union(int a, int b) {
  a = FindRoot(a);
  b = FindRoot(b);
  if (a == b) return;
  // The smaller index becomes the root, so the result depends only on the order of the bodies.
  if (a < b)
    parent[b] = a;
  else
    parent[a] = b;
}

void PhysicsWorld::UpdateIslands() {
  const int n = static_cast<int>(bodies.size());
  parent.resize(static_cast<size_t>(n));
  std::iota(parent.begin(), parent.end(), 0);
  // Only simulated bodies are linked. Two crates on the same static or kinematic floor stay
  // separate islands and can sleep independently.
  for (Joint* j : joints)
    if (j->body && j->other && j->body->simulated && j->other->simulated)
      Union(j->body->index, j->other->index);
  for (const Pair& p : pairs) {
    if (p.trigger) continue;
    Rigidbody* ba = p.a->body;
    Rigidbody* bb = p.b->body;
    if (ba && bb && ba->simulated && bb->simulated) Union(ba->index, bb->index);
  }
  // One awake member, or one marked to wake, keeps its whole island awake, so no body sleeps while
  // something it rests on moves.
  islandAwake.assign(static_cast<size_t>(n), 0);
  for (Rigidbody* b : bodies)
    if (b->simulated && (!b->sleeping || b->wake)) islandAwake[FindRoot(b->index)] = 1;
  // Something moving into a sleeping body wakes it.
  for (const Pair& p : pairs) {
    if (p.trigger) continue;
    for (int side = 0; side < 2; ++side) {
      Rigidbody* self = side == 0 ? p.a->body : p.b->body;
      const Collider* other = side == 0 ? p.b : p.a;
      if (!self || !self->simulated) continue;
      const Rigidbody* ob = other->body;
      // Two simulated bodies are already linked by the island, so this asks about the other cases:
      // a body driven from outside that moves, or a static collider whose shape changed place.
      const bool otherMoves = ob ? (!ob->simulated && ob->moving) : other->moved;
      if (otherMoves) islandAwake[FindRoot(self->index)] = 1;
    }
  }
  for (Rigidbody* b : bodies) {
    if (!b->simulated) {
      b->wake = false;
      continue;
    }
    if (islandAwake[FindRoot(b->index)]) {
      // A woken body has to be still for the full kSleepDelay again.
      if (b->sleeping) b->sleepTimer = 0.0f;
      b->sleeping = false;
    }
    if (b->sleeping) {
      b->velocity = Vector3::Zero();
      b->angularVelocity = Vector3::Zero();
    }
    b->moving = !b->sleeping;  // a simulated body: solved (and written back) this step
    b->wake = false;
  }
}

// ---- the solver ----

bool PhysicsWorld::Active(const Rigidbody* b) { return b && b->simulated && !b->sleeping; }

// Without a body, r is already a point in world space; PreviousPointOf follows the same rule.
Vector3 PhysicsWorld::PointOf(const Rigidbody* b, Vector3 r) {
  return b ? b->x + QRotate(b->q, r) : r;
}

Vector3 PhysicsWorld::PreviousPointOf(const Rigidbody* b, Vector3 r) {
  return b ? b->xPrev + QRotate(b->qPrev, r) : r;
}

Vector3 PhysicsWorld::PointVelocity(const Rigidbody* b, Vector3 offset) {
  return b ? b->velocity + Vector3::Cross(b->angularVelocity, offset) : Vector3::Zero();
}

Mat3 PhysicsWorld::WorldInverseInertia(const Rigidbody& b) {
  // Turns the inverse inertia from body to world axes. The masks then clear the row and column of
  // each frozen axis, so no torque turns the body about it and the matrix stays symmetric.
  const Mat3 r = Mat3::FromRotation(b.q);
  Mat3 w = r * b.invInertiaLocal * r.Transposed();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) w.m[i][j] *= b.angularMask[i] * b.angularMask[j];
  return w;
}

float PhysicsWorld::InverseMassAlong(const Rigidbody* b, Vector3 offset, Vector3 n) {
  // How easily the point at offset yields along n, which must be a unit vector. A body of 2 kg
  // pushed through its centre gives 0.5; an immovable side gives 0, so a sum of 0 tells callers
  // that neither side can move.
  if (!Active(b)) return 0.0f;
  const Vector3 m = b->linearMask;
  const float linear = b->invMass * (m.x * n.x * n.x + m.y * n.y * n.y + m.z * n.z * n.z);
  const Vector3 rn = Vector3::Cross(offset, n);
  return linear + Vector3::Dot(rn, b->invInertiaWorld * rn);
}

void PhysicsWorld::ApplyPositionCorrection(Rigidbody* b, Vector3 p, Vector3 offset) {
  if (!Active(b)) return;
  // p is a length times a mass: the body shifts by p times its inverse mass and turns by the
  // matching lever. The rotation is left unnormalised until Solve has run all contacts and joints
  // of the substep.
  b->x += Vector3::Scale(b->linearMask, p) * b->invMass;
  b->q = Turned(b->q, b->invInertiaWorld * Vector3::Cross(offset, p));
}

void PhysicsWorld::ApplyVelocityImpulse(Rigidbody* b, Vector3 p, Vector3 offset) {
  if (!Active(b)) return;
  b->velocity += Vector3::Scale(b->linearMask, p) * b->invMass;
  b->angularVelocity += b->invInertiaWorld * Vector3::Cross(offset, p);
}

void PhysicsWorld::ApplyRotationCorrection(Rigidbody* a, Rigidbody* b, Vector3 correction) {
  const float angle = correction.Magnitude();
  if (angle < 1e-9f) return;
  // Shares the turn by how easily each body rotates about this axis: 0.2 rad between equal bodies
  // turns a by +0.1 and b by -0.1.
  const Vector3 n = correction / angle;
  const float wa = Active(a) ? Vector3::Dot(n, a->invInertiaWorld * n) : 0.0f;
  const float wb = Active(b) ? Vector3::Dot(n, b->invInertiaWorld * n) : 0.0f;
  if (wa + wb <= 1e-12f) return;
  const Vector3 p = n * (angle / (wa + wb));
  if (Active(a)) a->q = Turned(a->q, a->invInertiaWorld * p);
  if (Active(b)) b->q = Turned(b->q, b->invInertiaWorld * -p);
}

void PhysicsWorld::SolveJoint(Joint& j) {
  Rigidbody* a = j.body;
  Rigidbody* b = j.other;
  if (!a || (!Active(a) && !Active(b))) return;
  // The anchors together.
  const Vector3 pa = a->x + QRotate(a->q, j.anchorOwn - a->com);
  const Vector3 pb = b ? b->x + QRotate(b->q, j.anchorOther - b->com) : j.anchorOther;
  const Vector3 d = pa - pb;
  const float dist = d.Magnitude();
  if (dist > 1e-7f) {
    const Vector3 n = d / dist;
    const Vector3 ra = pa - a->x, rb = b ? pb - b->x : Vector3::Zero();
    const float w = InverseMassAlong(a, ra, n) + InverseMassAlong(b, rb, n);
    if (w > 0.0f) {
      // Closes the gap in proportion to the inverse masses. With 1 kg and 3 kg joined through
      // their centres and a gap of 0.4, w is 4/3 and p is 0.3, so a moves 0.3 and b moves 0.1.
      const Vector3 p = n * (-dist / w);
      ApplyPositionCorrection(a, p, ra);
      ApplyPositionCorrection(b, -p, rb);
    }
  }
  const Quaternion qb = b ? b->q : Quaternion::Identity();
  if (j.locksRotation) {
    // The world rotation that takes a to where b and the relative rotation want it, by the shorter
    // way. Twice its vector part is nearly the rotation vector for small errors.
    Quaternion e = QMul(QMul(qb, j.relativeRotation), QConjugate(a->q));
    if (e.w < 0.0f) e = Quaternion(-e.x, -e.y, -e.z, -e.w);
    ApplyRotationCorrection(a, b, Vector3(e.x, e.y, e.z) * 2.0f);
    return;
  }
  // The limits; the angles are only worked out once a cosine says a limit is passed.
  if (j.hasSwingLimit) {
    const Vector3 axisA = QRotate(a->q, j.axisOwn), axisB = QRotate(qb, j.axisOther);
    const float cosine = Vector3::Dot(axisA, axisB);
    if (cosine < j.swingCosine) {
      const Vector3 c = Vector3::Cross(axisA, axisB);
      const float s = c.Magnitude();
      const float angle = std::atan2(s, cosine);
      // Axes pointing in opposite directions have no usable cross product, so a's own cross axis
      // gives the direction to turn back.
      const Vector3 n = s > 1e-6f ? c / s : QRotate(a->q, j.crossOwn);
      // Only the excess is undone: at 50 degrees with a limit of 30, 20 degrees.
      ApplyRotationCorrection(a, b, n * (angle - j.swingLimit));
    }
  }
  if (j.hasTwistLimit) {
    // Read again, as the swing correction may just have turned b.
    const Quaternion qb2 = b ? b->q : Quaternion::Identity();
    const Vector3 axis = Unit(QRotate(a->q, j.axisOwn) + QRotate(qb2, j.axisOther));
    // Opposite axes have no mean axis and so no defined twist.
    if (axis == Vector3::Zero()) return;
    Vector3 ca = QRotate(a->q, j.crossOwn), cb = QRotate(qb2, j.crossOther);
    // Taking out the part along the axis leaves directions that differ by the twist alone.
    ca = Unit(ca - axis * Vector3::Dot(ca, axis));
    cb = Unit(cb - axis * Vector3::Dot(cb, axis));
    const float cosine = Vector3::Dot(ca, cb);
    if (cosine < j.twistCosine) {
      const float angle = std::atan2(Vector3::Dot(Vector3::Cross(ca, cb), axis), cosine);
      const float limit = j.twistLimit;
      // The angle is signed, and only what lies outside the limit is corrected: -70 degrees with a
      // limit of 45 gives -25.
      ApplyRotationCorrection(a, b, axis * (angle - Mathf::Clamp(angle, -limit, limit)));
    }
  }
}

void PhysicsWorld::DampJoint(Joint& j, float h) {
  Rigidbody* a = j.body;
  Rigidbody* b = j.other;
  if (j.damping <= 0.0f || !a || (!Active(a) && !Active(b))) return;
  // Takes away part of the turning of one body relative to the other, so a limb left
  // swinging against its limit comes to rest.
  const Vector3 relative = (b ? b->angularVelocity : Vector3::Zero()) - a->angularVelocity;
  // The fraction taken is capped at 1, so strong damping stops the relative turning but does not
  // reverse it. A damping of 40 with a substep of 2.5 ms takes a tenth.
  const Vector3 change = relative * std::min(j.damping * h, 1.0f);
  const float size = change.Magnitude();
  if (size < 1e-9f) return;
  const Vector3 n = change / size;
  const float wa = Active(a) ? Vector3::Dot(n, a->invInertiaWorld * n) : 0.0f;
  const float wb = Active(b) ? Vector3::Dot(n, b->invInertiaWorld * n) : 0.0f;
  if (wa + wb <= 1e-12f) return;
  const Vector3 p = n * (size / (wa + wb));
  if (Active(a)) a->angularVelocity += a->invInertiaWorld * p;
  if (Active(b)) b->angularVelocity -= b->invInertiaWorld * p;
}

void PhysicsWorld::SolveContact(Contact& k, float h) {
  // Cleared every substep, so SolveContactVelocity acts only on contacts that were pushed in this
  // one.
  k.active = false;
  k.lambdaN = 0.0f;
  Rigidbody* a = k.a;
  Rigidbody* b = k.b;
  if (!Active(a) && !Active(b)) return;
  const Vector3 n = k.normal;
  Vector3 pa = PointOf(a, k.rA), pb = PointOf(b, k.rB);
  const float separation = Vector3::Dot(pa - pb, n);
  // The contact was found with a margin, so the points may still be apart and need nothing yet.
  if (separation >= 0.0f) return;
  // An overlap already there when the step began comes apart at a bounded speed;
  // penetration made by this step's motion is undone at once.
  const float depth =
      k.overlapping ? std::min(-separation, kMaxDepenetrationSpeed * h) : -separation;
  Vector3 ra = a ? pa - a->x : Vector3::Zero(), rb = b ? pb - b->x : Vector3::Zero();
  float w = InverseMassAlong(a, ra, n) + InverseMassAlong(b, rb, n);
  if (w <= 0.0f) return;
  // The approach speed, for the bounce (this substep's velocity, before any correction).
  k.vnBefore = Vector3::Dot(n, PointVelocity(a, ra) - PointVelocity(b, rb));
  const float lambda = depth / w;
  ApplyPositionCorrection(a, n * lambda, ra);
  ApplyPositionCorrection(b, n * -lambda, rb);
  k.lambdaN = lambda;
  k.active = true;
  // Static friction: undo the sliding of the contact points in this substep while the
  // needed push stays within the friction cone.
  pa = PointOf(a, k.rA);
  pb = PointOf(b, k.rB);
  // How far the two points moved against each other since the substep began; the part along the
  // normal is then removed, leaving the slide.
  const Vector3 moved = (pa - PreviousPointOf(a, k.rA)) - (pb - PreviousPointOf(b, k.rB));
  const Vector3 slide = moved - n * Vector3::Dot(moved, n);
  const float length = slide.Magnitude();
  if (length < 1e-9f) return;
  const Vector3 t = slide / length;
  // The push above moved both bodies, so the levers are worked out again.
  ra = a ? pa - a->x : Vector3::Zero();
  rb = b ? pb - b->x : Vector3::Zero();
  w = InverseMassAlong(a, ra, t) + InverseMassAlong(b, rb, t);
  if (w <= 0.0f) return;
  const float lambdaT = length / w;
  // A push of 0.01 allows a friction correction below 0.006. Beyond that the contact slides, and
  // SolveContactVelocity slows it.
  if (lambdaT < kFriction * lambda) {
    ApplyPositionCorrection(a, t * -lambdaT, ra);
    ApplyPositionCorrection(b, t * lambdaT, rb);
  }
}

void PhysicsWorld::SolveContactVelocity(Contact& k, float h, float gravity) {
  if (!k.active) return;
  Rigidbody* a = k.a;
  Rigidbody* b = k.b;
  const Vector3 n = k.normal;
  const Vector3 ra = a ? PointOf(a, k.rA) - a->x : Vector3::Zero();
  const Vector3 rb = b ? PointOf(b, k.rB) - b->x : Vector3::Zero();
  const Vector3 v = PointVelocity(a, ra) - PointVelocity(b, rb);
  const float vn = Vector3::Dot(n, v);
  const Vector3 vt = v - n * vn;
  Vector3 dv;
  // Dynamic friction, bounded by the normal force of this substep.
  const float vtLength = vt.Magnitude();
  if (vtLength > 1e-9f) {
    // The position push divided by the substep squared is a force.
    const float normalForce = k.lambdaN / (h * h);
    // Capped at the sliding speed, so friction can stop the slide but not turn it back.
    dv -= vt * (std::min(h * kFriction * normalForce, vtLength) / vtLength);
  }
  // Restitution; slow contacts do not bounce, so resting bodies stay put.
  const float e = std::fabs(vn) <= 2.0f * gravity * h ? 0.0f : kRestitution;
  // Replaces the normal speed by the bounce. vnBefore is negative on approach, so -5 gives +0.5,
  // and a pair that was already parting gives 0.
  dv += n * (-vn + std::max(-e * k.vnBefore, 0.0f));
  const float dvLength = dv.Magnitude();
  if (dvLength < 1e-9f) return;
  const Vector3 dir = dv / dvLength;
  const float w = InverseMassAlong(a, ra, dir) + InverseMassAlong(b, rb, dir);
  if (w <= 0.0f) return;
  const Vector3 p = dv / w;
  ApplyVelocityImpulse(a, p, ra);
  ApplyVelocityImpulse(b, -p, rb);
}

void PhysicsWorld::Solve(float dt) {
  const auto& settings = physics_detail::CurrentSettings();
  // At least one substep, which also keeps the division below valid.
  const int substeps = std::max(1, settings.substeps);
  const float h = dt / static_cast<float>(substeps);
  const Vector3 g = settings.gravity;
  const float gravity = g.Magnitude();
  // A moving kinematic body follows its path through the substeps only where an awake
  // simulated body can feel it; the others stand at their end pose (PrepareMass), which
  // nothing reads before the step ends.
  for (Rigidbody* b : bodies) b->pushes = false;
  const auto touch = [](Rigidbody* x, Rigidbody* y) {
    if (!Active(x) && !Active(y)) return;
    if (x && !x->simulated && x->moving) x->pushes = true;
    if (y && !y->simulated && y->moving) y->pushes = true;
  };
  for (const Contact& k : contacts) touch(k.a, k.b);
  for (const Joint* j : joints) touch(j->body, j->other);
  for (Rigidbody* b : bodies) {
    if (b->pushes) {
      // Taken back to the start of the path, which the substeps then follow to its end.
      b->x = b->xStart;
      b->q = b->qStart;
    }
  }
  for (int s = 0; s < substeps; ++s) {
    // The share of the path done at the end of this substep: 1/8 after the first of eight and
    // exactly 1 after the last.
    const float along = static_cast<float>(s + 1) / static_cast<float>(substeps);
    for (Rigidbody* b : bodies) {
      b->xPrev = b->x;
      b->qPrev = b->q;
      if (Active(b)) {
        Vector3 v = b->velocity;
        if (b->useGravity) v += g * h;
        // The same force acts in every substep; FinishBodies clears it after the step.
        v += b->force * (b->invMass * h);
        // Dividing by 1 + h * drag can slow the body but not reverse it, however large the drag: a
        // drag of 2 at 2.5 ms keeps about 0.995 of the speed.
        v = Vector3::Scale(b->linearMask, v * (1.0f / (1.0f + h * std::max(0.0f, b->drag))));
        // Torque goes through the inverse inertia, while angularAcceleration is added as it is,
        // regardless of mass.
        Vector3 w =
            b->angularVelocity + (b->invInertiaWorld * b->torque + b->angularAcceleration) * h;
        w = Vector3::Scale(b->angularMask,
                           w * (1.0f / (1.0f + h * std::max(0.0f, b->angularDrag))));
        const float speed = w.Magnitude();
        if (speed > kMaxAngularSpeed) w = w * (kMaxAngularSpeed / speed);
        b->velocity = v;
        b->angularVelocity = w;
        b->x += v * h;
        b->q = QNormalize(Turned(b->q, w * h));
        // Remembered so that the velocity pass can tell what the contacts and joints added to the
        // free motion.
        b->xPredicted = b->x;
        b->qPredicted = b->q;
        // Remade after the turn, because the world inertia depends on the rotation.
        b->invInertiaWorld = WorldInverseInertia(*b);
      } else if (b->pushes) {
        b->x = Vector3::LerpUnclamped(b->xStart, b->xEnd, along);
        b->q = Nlerp(b->qStart, b->qEnd, along);
      }
    }
    // Contacts first: the joints then share each push-out between the bodies they join
    // (a light foot stopped by the floor holds up the heavy hips above it).
    for (Contact& k : contacts) SolveContact(k, h);
    for (Joint* j : joints) SolveJoint(*j);
    for (Rigidbody* b : bodies) {
      if (!Active(b)) continue;
      // The velocity the corrections added (the same as the whole move over h, with
      // less rounding: a free body keeps its integrated velocity exactly).
      if (b->x != b->xPredicted) b->velocity += (b->x - b->xPredicted) / h;
      if (b->q != b->qPredicted) {
        b->q = QNormalize(b->q);
        b->angularVelocity +=
            Vector3::Scale(b->angularMask, AngularVelocityBetween(b->qPredicted, b->q, h));
      }
    }
    // Runs after the velocities have taken in the corrections, since it replaces the normal speed
    // those corrections left.
    for (Contact& k : contacts) SolveContactVelocity(k, h, gravity);
    for (Joint* j : joints) DampJoint(*j, h);
  }
  // Puts the bodies that followed a path exactly on their end pose, free of rounding from the
  // blend.
  for (Rigidbody* b : bodies) {
    if (!b->simulated) {
      b->x = b->xEnd;
      b->q = b->qEnd;
    }
  }
}

void PhysicsWorld::FinishBodies(float dt) {
  const size_t n = bodies.size();
  islandTimer.assign(n, Mathf::Infinity);
  for (Rigidbody* b : bodies) {
    if (!Active(b)) continue;
    // The inertia is in body axes, so the turning rate is brought into them. The energy is per
    // unit of mass, so one threshold suits light and heavy bodies alike.
    const Vector3 local = Quaternion::Inverse(b->q) * b->angularVelocity;
    const float energy = 0.5f * (b->velocity.SqrMagnitude() +
                                 Vector3::Dot(local, b->inertiaLocal * local) * b->invMass);
    // A threshold of 0 keeps the timer at 0, so such a body does not fall asleep here and keeps
    // its island awake.
    if (b->sleepThreshold > 0.0f && energy < b->sleepThreshold)
      b->sleepTimer += dt;
    else
      b->sleepTimer = 0.0f;
    float& island = islandTimer[FindRoot(b->index)];
    // The island takes the shortest timer of its members, so the least settled body decides. At
    // 0.02 s per step, sleep comes after about 20 quiet steps.
    island = std::min(island, b->sleepTimer);
  }
  for (Rigidbody* b : bodies) {
    if (Active(b) && islandTimer[FindRoot(b->index)] >= kSleepDelay) {
      b->sleeping = true;
      b->velocity = Vector3::Zero();
      b->angularVelocity = Vector3::Zero();
    }
  }
  // Poses to transforms, parents before children, so a simulated child lands where it
  // was simulated even when its parent moved too.
  writeOrder.clear();
  for (size_t i = 0; i < n; ++i) {
    const Rigidbody* b = bodies[i];
    // A kinematic body that merely follows its transform is not written; one with a requested move
    // is, as its transform does not have that pose yet.
    if ((b->simulated && b->moving) ||
        (!b->simulated && (b->hasMovePosition || b->hasMoveRotation)))
      writeOrder.push_back(static_cast<int>(i));
  }
  std::sort(writeOrder.begin(), writeOrder.end(), [this](int a, int b) {
    const int da = bodies[a]->depth, db = bodies[b]->depth;
    return da < db || (da == db && a < b);
  });
  for (int i : writeOrder) {
    Rigidbody* b = bodies[i];
    Transform& t = b->GetTransform();
    if (b->simulated) {
      // Back from the centre of mass to the origin the transform uses.
      b->pose = b->x - b->q * b->com;
      b->poseRotation = b->q;
    }
    t.SetRotation(b->poseRotation);
    t.SetPosition(b->pose);
    // Reads back what the transform really holds, since going through a parent can round the
    // values. PrepareBodies compares exactly and would otherwise take the difference for a move
    // from code.
    b->pose = t.Position();
    b->poseRotation = t.Rotation();
  }
  for (Rigidbody* b : bodies) {
    b->force = b->torque = b->angularAcceleration = Vector3::Zero();
    // A dormant body stepped for a move rests again after it.
    if (b->dormantWhileKinematic && (b->hasMovePosition || b->hasMoveRotation))
      ++physics_detail::DormancyChanges();
    b->hasMovePosition = b->hasMoveRotation = false;
  }
}

// ---- events ----

Shape PhysicsWorld::FinalShape(const Collider& c) {
  return c.body ? c.bodyShape.Placed(c.body->x, c.body->q) : c.worldShape;
}

PhysicsWorld::Touch* PhysicsWorld::FindTouch(uint64_t key, bool trigger) {
  // Relies on touches being sorted by key and then by trigger. The pointer holds until the list
  // next changes.
  auto it = std::lower_bound(touches.begin(), touches.end(), std::make_pair(key, trigger),
                             [](const Touch& t, const std::pair<uint64_t, bool>& k) {
                               return t.key < k.first || (t.key == k.first && t.trigger < k.second);
                             });
  if (it == touches.end() || it->key != key || it->trigger != trigger) return nullptr;
  return &*it;
}

void PhysicsWorld::CollectTouches() {
  nextTouches.clear();
  for (const Pair& p : pairs) {
    Touch t;
    // The older serial is in the high half, as ConsiderPair ordered them. The trigger flag belongs
    // to the identity too, so switching isTrigger during contact ends one touch and begins
    // another.
    t.key = (static_cast<uint64_t>(p.a->serial) << 32) | p.b->serial;
    t.trigger = p.trigger;
    if (p.carried) {
      // Copied with its entered bits. If there was no touch before, there is none now.
      if (const Touch* before = FindTouch(t.key, t.trigger)) nextTouches.push_back(*before);
      continue;
    }
    if (!p.trigger) {
      // Looks for the closest point again at the solved poses, because the solver has moved the
      // bodies since the contacts were found.
      float best = Mathf::Infinity;
      Vector3 pa, pb, normal;
      for (int i = p.firstContact; i < p.firstContact + p.contactCount; ++i) {
        const Contact& k = contacts[static_cast<size_t>(i)];
        const Vector3 ca = PointOf(k.a, k.rA), cb = PointOf(k.b, k.rB);
        const float separation = Vector3::Dot(ca - cb, k.normal);
        if (separation < best) {
          best = separation;
          pa = ca;
          pb = cb;
          normal = k.normal;
        }
      }
      // Found only thanks to the margin and still apart at the end of the step: not a touch.
      if (best > kContactOffset) continue;
      t.point = (pa + pb) * 0.5f;
      t.normal = normal;
      t.relativeVelocity = p.relativeVelocity;
    } else {
      const Shape sa = FinalShape(*p.a), sb = FinalShape(*p.b);
      if (!physics_detail::Overlap(sa, sb)) continue;
      t.point = (sa.center + sb.center) * 0.5f;
      t.normal = (sa.center - sb.center).Normalized();
    }
    t.a = p.a;
    t.b = p.b;
    t.bodyA = p.a->body;
    t.bodyB = p.b->body;
    nextTouches.push_back(t);
  }
  const auto before = [](const Touch& x, const Touch& y) {
    return x.key < y.key || (x.key == y.key && x.trigger < y.trigger);
  };
  std::sort(nextTouches.begin(), nextTouches.end(), before);

  events.clear();
  size_t i = 0, j = 0;
  // Walks both sorted lists together. Old keys 1 and 2 against new keys 2 and 3 give Exit for 1,
  // Stay for 2 and Enter for 3.
  while (i < touches.size() || j < nextTouches.size()) {
    if (j == nextTouches.size() || (i < touches.size() && before(touches[i], nextTouches[j]))) {
      const Touch& old = touches[i++];
      if (!old.trigger) {
        for (Rigidbody* body : {old.bodyA.Get(), old.bodyB.Get()})
          if (body) body->wake = true;
      }
      if (old.entered) events.push_back(EventFor(EventKind::Exit, old, old.entered));
    } else if (i == touches.size() || before(nextTouches[j], touches[i])) {
      // Aimed at both sides, while the entered bits stay 0 until DeliverEvents really tells each
      // one.
      events.push_back(EventFor(EventKind::Enter, nextTouches[j++], 3));
    } else {
      Touch& now = nextTouches[j++];
      // The bits pass from step to step, so a side that never heard Enter hears no Stay or Exit.
      now.entered = touches[i++].entered;
      if (now.entered) events.push_back(EventFor(EventKind::Stay, now, now.entered));
    }
  }
  // Swapped before any callback runs, so that Remove and FindTouch work on the contacts of this
  // step.
  touches.swap(nextTouches);
}

void PhysicsWorld::DeliverEvents() {
  if (events.empty()) return;
  delivering = true;
  // The list does not grow while delivering; a collider removed meanwhile has already
  // been sent its exits (and marked them consumed).
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].consumed) continue;
    // Marked before sending, so a collider removed inside this very callback does not get the same
    // exit again.
    events[i].consumed = true;
    const PendingEvent e = events[i];
    for (int side = 0; side < 2; ++side) {
      const uint8_t bit = static_cast<uint8_t>(1u << side);
      if (!(e.sides & bit)) continue;
      if (e.kind != EventKind::Exit) {
        // Looked up anew for each side, since the callback of the first side may have ended the
        // touch.
        Touch* t = FindTouch(e.key, e.trigger);
        if (!t) break;  // ended by a callback, which sent the exits
        if (e.kind == EventKind::Stay && !(t->entered & bit)) continue;
        // Set before the callback, so a collider that switches itself off inside its own Enter
        // still gets its Exit.
        if (e.kind == EventKind::Enter) t->entered |= bit;
      }
      DeliverSide(e, side);
    }
  }
  events.clear();
  delivering = false;
}

void PhysicsWorld::DeliverSide(const PendingEvent& e, int side) {
  Collider* self = side == 0 ? e.a.Get() : e.b.Get();
  Collider* other = side == 0 ? e.b.Get() : e.a.Get();
  if (!self || !other) return;
  Rigidbody* selfBody = side == 0 ? e.bodyA.Get() : e.bodyB.Get();
  Collision collision;
  collision.collider = other;
  collision.rigidbody = side == 0 ? e.bodyB.Get() : e.bodyA.Get();
  collision.point = e.point;
  // The normal and the velocity are stored as seen from a, so they are turned round for b.
  collision.normal = side == 0 ? e.normal : -e.normal;
  collision.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
  Object* first = &self->GetObject();
  // Held by a reference that notices destruction, because the callbacks on the first object may
  // destroy the second.
  Ref<Object> second =
      selfBody && &selfBody->GetObject() != first ? &selfBody->GetObject() : nullptr;
  const Ref<Collider> selfRef(self), otherRef(other);
  Send(*first, e.kind, e.trigger, *other, collision);
  if (!selfRef || !otherRef) return;
  // Read again, as the callbacks just run may have destroyed the other body.
  collision.rigidbody = side == 0 ? e.bodyB.Get() : e.bodyA.Get();
  if (Object* o = second.Get()) Send(*o, e.kind, e.trigger, *other, collision);
}

void PhysicsWorld::Send(Object& object, EventKind kind, bool trigger, Collider& other,
                        const Collision& collision) {
  const Ref<Object> alive(&object);
  const Ref<Collider> otherAlive(&other);
  if (object.IsDestroyPending()) return;
  // Goes by index and fetches the list anew each time, because a callback may add or remove
  // components. The checks repeat before each one, so delivery stops as soon as the object is gone
  // or inactive or the other collider is destroyed.
  for (size_t i = 0;; ++i) {
    if (!alive || !otherAlive || !object.ActiveInHierarchy()) return;
    const auto& components = object.Components();
    if (i >= components.size()) return;
    Component* c = components[i].get();
    if (!c->enabled || c->destroyed || c->destroyPending || !c->awoken) continue;
    if (trigger) {
      switch (kind) {
        case EventKind::Enter:
          c->OnTriggerEnter(other);
          break;
        case EventKind::Stay:
          c->OnTriggerStay(other);
          break;
        case EventKind::Exit:
          c->OnTriggerExit(other);
          break;
      }
    } else {
      switch (kind) {
        case EventKind::Enter:
          c->OnCollisionEnter(collision);
          break;
        case EventKind::Stay:
          c->OnCollisionStay(collision);
          break;
        case EventKind::Exit:
          c->OnCollisionExit(collision);
          break;
      }
    }
  }
}

}  // namespace platform
