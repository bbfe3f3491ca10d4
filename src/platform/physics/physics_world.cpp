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
constexpr float kFriction = 0.6f;
constexpr float kRestitution = 0.1f;
constexpr float kMaxDepenetrationSpeed = 10.0f;  // m/s: deep overlaps come apart gently
constexpr float kMaxAngularSpeed = 50.0f;
constexpr float kSleepDelay = 0.4f;  // seconds below the threshold before sleeping

// One world per engine that has physics components; each leaves this list (unhooked)
// when its last component is disabled, which an engine's destruction also does.
std::vector<std::unique_ptr<PhysicsWorld>>& Worlds() {
  static std::vector<std::unique_ptr<PhysicsWorld>> worlds;
  return worlds;
}

// q turned by a small rotation vector; not renormalised (the solver does that once per
// substep).
Quaternion Turned(Quaternion q, Vector3 rotation) {
  const Quaternion d = QMul(Quaternion(rotation.x, rotation.y, rotation.z, 0.0f), q);
  return Quaternion(q.x + 0.5f * d.x, q.y + 0.5f * d.y, q.z + 0.5f * d.z, q.w + 0.5f * d.w);
}

Vector3 Unit(Vector3 v) {
  const float l2 = v.SqrMagnitude();
  return l2 > 1e-20f ? v * (1.0f / std::sqrt(l2)) : Vector3::Zero();
}

Vector3 AngularVelocityBetween(Quaternion from, Quaternion to, float dt) {
  const Quaternion d = QMul(to, QConjugate(from));
  const Vector3 w = Vector3(d.x, d.y, d.z) * (2.0f / dt);
  return d.w >= 0.0f ? w : -w;
}

Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
  if (Quaternion::Dot(a, b) < 0.0f) b = Quaternion(-b.x, -b.y, -b.z, -b.w);
  return QNormalize(Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                               a.w + (b.w - a.w) * t));
}

uint64_t BodyPairKey(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

bool HasAll(Rigidbody::Constraints set, Rigidbody::Constraints flags) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) ==
         static_cast<uint32_t>(flags);
}

}  // namespace

namespace physics_detail {
Settings& CurrentSettings() {
  static Settings settings;
  return settings;
}

uint64_t& DormancyChanges() {
  static uint64_t changes = 0;
  return changes;
}

bool& SimulateCosmetic() {
  static bool simulate = true;
  return simulate;
}

std::string FormatNumber(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}
}  // namespace physics_detail

// ---- lifetime ----

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine) {
  hook_ = engine.AddFrameHook(FramePhase::Physics, [this] { Step(Time::FixedDeltaTime()); });
  sweep_.reserve(256);
  pairs_.reserve(256);
  contacts_.reserve(1024);
  touches_.reserve(128);
  nextTouches_.reserve(128);
  events_.reserve(128);
}

PhysicsWorld::~PhysicsWorld() { engine_->RemoveFrameHook(FramePhase::Physics, hook_); }

PhysicsWorld* PhysicsWorld::ForCurrentEngine() {
  if (!Engine::HasCurrent()) return nullptr;
  Engine* engine = &Engine::Current();
  for (auto& w : Worlds())
    if (w->engine_ == engine) return w.get();
  return nullptr;
}

PhysicsWorld& PhysicsWorld::Join() {
  if (PhysicsWorld* w = ForCurrentEngine()) return *w;
  Worlds().push_back(std::unique_ptr<PhysicsWorld>(new PhysicsWorld(Engine::Current())));
  return *Worlds().back();
}

void PhysicsWorld::RetireIfEmpty() {
  if (stepping_ || busy_ > 0 || !allBodies_.empty() || !allColliders_.empty() ||
      !allJoints_.empty())
    return;
  auto& worlds = Worlds();
  for (auto it = worlds.begin(); it != worlds.end(); ++it) {
    if (it->get() == this) {
      auto self = std::move(*it);
      worlds.erase(it);
      return;  // `self` deletes this world here
    }
  }
}

Rigidbody* PhysicsWorld::FindBody(const Object& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    for (const auto& c : t->GetObject().Components()) {
      auto* body = dynamic_cast<Rigidbody*>(c.get());
      if (body && body->world_ && !body->destroyed_ && body->IsActiveAndEnabled()) return body;
    }
  }
  return nullptr;
}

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
  if (std::find(allColliders_.begin(), allColliders_.end(), c) != allColliders_.end()) return;
  c->world_ = this;
  c->serial_ = nextSerial_++;
  c->body_ = nullptr;
  c->chainKey_ = 0;
  c->bodyVersion_ = 0;
  c->placed_ = false;
  allColliders_.push_back(c);
  ++membership_;
}

void PhysicsWorld::Remove(Collider* c) {
  auto it = std::find(allColliders_.begin(), allColliders_.end(), c);
  if (it == allColliders_.end()) return;
  allColliders_.erase(it);
  std::erase(colliders_, c);
  ++membership_;
  c->world_ = nullptr;
  c->body_ = nullptr;
  // Everything it was touching is told now, while both colliders still exist: the exits
  // of this step not yet delivered, then the contacts it is in.
  std::vector<PendingEvent> exits;
  if (delivering_) {
    for (PendingEvent& e : events_) {
      if (!e.consumed && e.kind == EventKind::Exit && (e.a.Get() == c || e.b.Get() == c)) {
        e.consumed = true;
        exits.push_back(e);
      }
    }
  }
  for (size_t i = 0; i < touches_.size();) {
    Touch& t = touches_[i];
    if (t.a != c && t.b != c) {
      ++i;
      continue;
    }
    if (!t.trigger) {
      // A body resting on it has lost its support.
      for (Rigidbody* body : {t.bodyA.Get(), t.bodyB.Get()})
        if (body) body->wake_ = true;
    }
    if (t.entered) exits.push_back(EventFor(EventKind::Exit, t, t.entered));
    touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  ++busy_;
  for (const PendingEvent& e : exits) {
    if (e.sides & 1) DeliverSide(e, 0);
    if (e.sides & 2) DeliverSide(e, 1);
  }
  --busy_;
  RetireIfEmpty();  // last: it may delete this world
}

void PhysicsWorld::Add(Rigidbody* b) {
  if (std::find(allBodies_.begin(), allBodies_.end(), b) != allBodies_.end()) return;
  b->world_ = this;
  b->known_ = false;
  allBodies_.push_back(b);
  ++bodyVersion_;
  ++membership_;
}

void PhysicsWorld::Remove(Rigidbody* b) {
  auto it = std::find(allBodies_.begin(), allBodies_.end(), b);
  if (it == allBodies_.end()) return;
  allBodies_.erase(it);
  std::erase(bodies_, b);
  b->world_ = nullptr;
  b->known_ = false;
  b->index_ = -1;
  ++bodyVersion_;
  ++membership_;
  for (Collider* c : allColliders_)
    if (c->body_ == b) c->body_ = nullptr;
  for (Joint* j : allJoints_) {
    if (j->body_ == b) j->body_ = nullptr;
    if (j->other_ == b) j->other_ = nullptr;
    if (j->ownBody_ == b) j->ownBody_ = nullptr;
  }
  RetireIfEmpty();
}

void PhysicsWorld::Add(Joint* j) {
  if (std::find(allJoints_.begin(), allJoints_.end(), j) != allJoints_.end()) return;
  j->world_ = this;
  j->bodyVersion_ = 0;
  j->CaptureFrame();
  allJoints_.push_back(j);
  WakeJoined(*j);
}

void PhysicsWorld::Remove(Joint* j) {
  auto it = std::find(allJoints_.begin(), allJoints_.end(), j);
  if (it == allJoints_.end()) return;
  allJoints_.erase(it);
  std::erase(joints_, j);
  WakeJoined(*j);  // what it held may move now
  j->world_ = nullptr;
  j->body_ = j->other_ = nullptr;
  RetireIfEmpty();
}

void PhysicsWorld::WakeJoined(Joint& j) {
  for (Rigidbody* b : {j.GetObject().GetComponent<Rigidbody>(), j.connectedBody.Get()})
    if (b && !b->isKinematic) b->WakeUp();
}

// ---- the step ----

void PhysicsWorld::Step(float dt) {
  if (dt <= 0.0f || stepping_) return;
  stepping_ = true;
  PrepareBodies(dt);
  PrepareColliders(dt);
  PrepareMass(dt);
  PrepareJoints();
  FindContacts(dt);
  UpdateIslands();
  // Kinematic bodies already stand at their end pose (PrepareMass); their path through
  // the substeps matters only to awake simulated bodies they may push.
  if (std::any_of(bodies_.begin(), bodies_.end(), [](const Rigidbody* b) { return Active(b); }))
    Solve(dt);
  FinishBodies(dt);
  CollectTouches();
  DeliverEvents();
  stepping_ = false;
  RetireIfEmpty();  // last: callbacks may have removed everything
}

bool PhysicsWorld::Dormant(const Rigidbody& b) {
  const bool resting = b.isKinematic || (b.cosmetic_ && !physics_detail::SimulateCosmetic());
  return b.dormantWhileKinematic_ && resting && !b.hasMovePosition_ && !b.hasMoveRotation_ &&
         !b.stepAnyway_;
}

void PhysicsWorld::ChooseStepped() {
  const uint64_t dormancy = physics_detail::DormancyChanges();
  if (membership_ == chosenMembership_ && bodyVersion_ == chosenBodyVersion_ &&
      dormancy == chosenDormancy_)
    return;  // nothing that decides it changed
  // A joint between a dormant body and one that is stepped keeps both in the step.
  for (Rigidbody* b : allBodies_) b->stepAnyway_ = false;
  for (Joint* j : allJoints_) {
    if (j->bodyVersion_ != bodyVersion_) {
      Rigidbody* found = j->GetObject().GetComponent<Rigidbody>();
      j->ownBody_ = found && found->world_ == this ? found : nullptr;
      j->bodyVersion_ = bodyVersion_;
    }
    Rigidbody* own = j->ownBody_;
    Rigidbody* other = j->connectedBody.Get();
    if (!own || !other || other->world_ != this) continue;
    const bool ownDormant = Dormant(*own), otherDormant = Dormant(*other);
    if (ownDormant != otherDormant) own->stepAnyway_ = other->stepAnyway_ = true;
  }
  const size_t before = bodies_.size();
  bool changed = false;
  size_t n = 0;
  for (Rigidbody* b : allBodies_) {
    if (Dormant(*b)) {
      b->known_ = false;  // back in a later step: it starts from its transform then
      continue;
    }
    if (n < before && bodies_[n] != b) changed = true;
    if (n < before)
      bodies_[n] = b;
    else
      bodies_.push_back(b);
    ++n;
  }
  if (n != before) changed = true;
  bodies_.resize(n);
  steppedJoints_.clear();
  for (Joint* j : allJoints_) {
    Rigidbody* own = j->ownBody_;
    if (own && Dormant(*own)) continue;
    steppedJoints_.push_back(j);
  }
  joints_.swap(steppedJoints_);
  // The centres of mass and inertias are remade when the set of stepped bodies changes.
  if (changed) ++membership_;
  chosenMembership_ = membership_;
  chosenBodyVersion_ = bodyVersion_;
  chosenDormancy_ = dormancy;
}

void PhysicsWorld::PrepareBodies(float /*dt*/) {
  ChooseStepped();
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* b = bodies_[i];
    b->index_ = static_cast<int>(i);
    const Transform& t = b->GetTransform();
    const Vector3 tp = t.Position();
    const Quaternion tq = t.Rotation();
    b->transformPosition_ = tp;
    b->transformRotation_ = tq;
    b->fresh_ = !b->known_;
    if (!b->known_) {
      b->pose_ = tp;
      b->poseRotation_ = tq;
      b->known_ = true;
    }
    const auto c = b->constraints;
    b->linearMask_ = Vector3(HasAll(c, Rigidbody::Constraints::FreezePositionX) ? 0.0f : 1.0f,
                             HasAll(c, Rigidbody::Constraints::FreezePositionY) ? 0.0f : 1.0f,
                             HasAll(c, Rigidbody::Constraints::FreezePositionZ) ? 0.0f : 1.0f);
    b->angularMask_ = Vector3(HasAll(c, Rigidbody::Constraints::FreezeRotationX) ? 0.0f : 1.0f,
                              HasAll(c, Rigidbody::Constraints::FreezeRotationY) ? 0.0f : 1.0f,
                              HasAll(c, Rigidbody::Constraints::FreezeRotationZ) ? 0.0f : 1.0f);
    b->simulated_ = !b->isKinematic && !HasAll(c, Rigidbody::Constraints::FreezeAll);
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    b->depth_ = depth;
    if (!b->simulated_) {
      // Follows its transform, or the pose asked for by MovePosition/MoveRotation.
      b->xStart_ = b->pose_;
      b->qStart_ = b->poseRotation_;
      const Vector3 target = b->hasMovePosition_ ? b->movePosition_ : tp;
      const Quaternion targetRotation = b->hasMoveRotation_ ? b->moveRotation_.Normalized() : tq;
      b->moving_ = target != b->pose_ || targetRotation != b->poseRotation_;
      b->pose_ = target;
      b->poseRotation_ = targetRotation;
      b->sleeping_ = b->sleeping_ && !b->moving_;
    } else {
      b->moving_ = false;
      if (b->hasMovePosition_ || b->hasMoveRotation_) {
        b->pose_ = b->hasMovePosition_ ? b->movePosition_ : tp;
        b->poseRotation_ = b->hasMoveRotation_ ? b->moveRotation_.Normalized() : tq;
        b->wake_ = true;
      } else if (tp != b->pose_ || tq != b->poseRotation_) {
        // Moved from code: teleported there.
        b->pose_ = tp;
        b->poseRotation_ = tq;
        b->wake_ = true;
      }
    }
  }
}

void PhysicsWorld::PrepareColliders(float /*dt*/) {
  // The colliders of dormant bodies sit this step out.
  const size_t before = colliders_.size();
  bool changed = false;
  size_t n = 0;
  for (Collider* c : allColliders_) {
    const Transform& t = c->GetTransform();
    uint64_t key = 1469598103934665603ull;
    for (const Transform* p = &t; p; p = p->Parent())
      key = (key ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))) * 1099511628211ull;
    if (key != c->chainKey_ || c->bodyVersion_ != bodyVersion_) {
      c->body_ = FindBody(c->GetObject());
      c->chainKey_ = key;
      c->bodyVersion_ = bodyVersion_;
    }
    if (c->body_ && Dormant(*c->body_)) {
      c->placed_ = false;  // back in a later step: its shape is new then
      continue;
    }
    if (n < before && colliders_[n] != c) changed = true;
    if (n < before)
      colliders_[n] = c;
    else
      colliders_.push_back(c);
    ++n;
    const Shape world = c->WorldShapeNow();
    Rigidbody* b = c->body_;
    const Shape* compared = &c->worldShape_;
    if (b) {
      const Quaternion inv = QConjugate(b->transformRotation_);
      c->bodyShape_ = world;
      c->bodyShape_.center = QRotate(inv, world.center - b->transformPosition_);
      c->bodyShape_.rotation = QNormalize(QMul(inv, world.rotation));
      compared = &c->bodyShape_;
    } else {
      c->worldShape_ = world;
    }
    const bool sameShape = c->placed_ && *compared == c->lastShape_;
    c->moved_ = !b && !sameShape;
    const int layer = c->GetObject().Layer();
    c->stable_ =
        sameShape && b == c->lastBody_ && layer == c->lastLayer_ && c->isTrigger == c->lastTrigger_;
    c->lastShape_ = *compared;
    c->lastBody_ = b;
    c->lastLayer_ = layer;
    c->lastTrigger_ = c->isTrigger;
    c->placed_ = true;
  }
  if (n != before) changed = true;
  colliders_.resize(n);
  if (changed) ++membership_;
}

void PhysicsWorld::PrepareMass(float dt) {
  const size_t n = bodies_.size();
  if (!MassPropertiesChanged()) {
    // Same bodies, colliders, shapes and masses as last step: the centres of mass and
    // inertias stand; only the shapes (remade each step) go about the centre again.
    for (Collider* c : colliders_)
      if (c->body_) c->bodyShape_.center -= c->body_->com_;
    PreparePoses(dt);
    return;
  }
  volume_.assign(n, 0.0f);
  weightedCenter_.assign(n, Vector3::Zero());
  for (Collider* c : colliders_) {
    if (!c->body_ || c->isTrigger) continue;
    const float v = c->bodyShape_.Volume();
    volume_[c->body_->index_] += v;
    weightedCenter_[c->body_->index_] += c->bodyShape_.center * v;
  }
  for (size_t i = 0; i < n; ++i) {
    Rigidbody* b = bodies_[i];
    b->com_ = volume_[i] > 0.0f ? weightedCenter_[i] / volume_[i] : Vector3::Zero();
    b->inertiaLocal_ = Mat3();
  }
  const auto mass = [](const Rigidbody* b) { return std::max(b->mass, 1e-6f); };
  for (Collider* c : colliders_) {
    if (!c->body_ || c->isTrigger) continue;
    Rigidbody* b = c->body_;
    const float total = volume_[b->index_];
    if (total <= 0.0f) continue;
    const float m = mass(b) * c->bodyShape_.Volume() / total;
    const Mat3 r = Mat3::FromRotation(c->bodyShape_.rotation);
    Mat3 inertia = r * Mat3::Diagonal(c->bodyShape_.UnitInertia() * m) * r.Transposed();
    // Parallel axes: the shape's inertia about the body's centre of mass.
    const Vector3 d = c->bodyShape_.center - b->com_;
    const float d2 = d.SqrMagnitude();
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        inertia.m[row][col] += m * ((row == col ? d2 : 0.0f) - d[row] * d[col]);
    b->inertiaLocal_ += inertia;
  }
  for (Collider* c : colliders_)
    if (c->body_) c->bodyShape_.center -= c->body_->com_;
  for (size_t i = 0; i < n; ++i) {
    Rigidbody* b = bodies_[i];
    if (volume_[i] <= 0.0f) b->inertiaLocal_ = Mat3::Diagonal(Vector3::One() * (0.1f * mass(b)));
    b->invInertiaLocal_ = b->inertiaLocal_.Inverse();
  }
  PreparePoses(dt);
}

bool PhysicsWorld::MassPropertiesChanged() {
  bool changed = massMembership_ != membership_;
  massMembership_ = membership_;
  for (Collider* c : colliders_)
    if (c->body_ && !c->stable_) changed = true;
  for (Rigidbody* b : bodies_) {
    if (b->massOf_ != b->mass) changed = true;
    b->massOf_ = b->mass;
  }
  return changed;
}

void PhysicsWorld::PreparePoses(float dt) {
  const auto mass = [](const Rigidbody* b) { return std::max(b->mass, 1e-6f); };
  for (Rigidbody* b : bodies_) {
    b->invMass_ = b->simulated_ ? 1.0f / mass(b) : 0.0f;
    b->q_ = b->poseRotation_;
    b->x_ = b->pose_ + b->q_ * b->com_;
    if (!b->simulated_) {
      b->xEnd_ = b->x_;
      b->qEnd_ = b->q_;
      b->xStart_ = b->xStart_ + b->qStart_ * b->com_;
      b->velocity_ = (b->xEnd_ - b->xStart_) / dt;
      b->angularVelocity_ = AngularVelocityBetween(b->qStart_, b->qEnd_, dt);
      b->invInertiaWorld_ = Mat3();
    } else {
      b->invInertiaWorld_ = WorldInverseInertia(*b);
      if (b->angularImpulse_ != Vector3::Zero()) {
        b->angularVelocity_ += b->invInertiaWorld_ * b->angularImpulse_;
        b->wake_ = true;
      }
    }
    b->angularImpulse_ = Vector3::Zero();
  }
}

void PhysicsWorld::PrepareJoints() {
  jointPairs_.clear();
  for (Joint* j : joints_) {
    j->body_ = j->other_ = nullptr;
    // The connected body is gone: hold on to the world where it was.
    if (j->framedWithBody_ && !j->connectedBody) j->CaptureFrame();
    if (j->bodyVersion_ != bodyVersion_) {
      Rigidbody* found = j->GetObject().GetComponent<Rigidbody>();
      j->ownBody_ = found && found->world_ == this ? found : nullptr;
      j->bodyVersion_ = bodyVersion_;
    }
    Rigidbody* own = j->ownBody_;
    Rigidbody* other = j->connectedBody.Get();
    if (!own || own == other) continue;
    if (other && other->world_ != this) continue;  // connected to a body that is switched off
    j->body_ = own;
    j->other_ = other;
    j->locksRotation_ = j->LocksRotation();
    const auto swing = j->SwingLimitDegrees(), twist = j->TwistLimitDegrees();
    j->hasSwingLimit_ = swing.has_value();
    j->swingLimit_ = std::clamp(swing.value_or(0.0f), 0.0f, 180.0f) * Mathf::Deg2Rad;
    j->swingCosine_ = std::cos(j->swingLimit_);
    j->hasTwistLimit_ = twist.has_value();
    j->twistLimit_ = std::clamp(twist.value_or(0.0f), 0.0f, 180.0f) * Mathf::Deg2Rad;
    j->twistCosine_ = std::cos(j->twistLimit_);
    j->damping_ = std::max(0.0f, j->Damping());
    if (other) jointPairs_.push_back(BodyPairKey(own->index_, other->index_));
  }
  std::sort(jointPairs_.begin(), jointPairs_.end());
}

bool PhysicsWorld::Joined(const Rigidbody* a, const Rigidbody* b) const {
  return std::binary_search(jointPairs_.begin(), jointPairs_.end(),
                            BodyPairKey(a->index_, b->index_));
}

void PhysicsWorld::FindContacts(float dt) {
  const uint32_t version = physics_detail::CurrentSettings().version;
  carryRestingPairs_ = version == settingsVersion_;
  settingsVersion_ = version;
  pairs_.clear();
  contacts_.clear();
  sweep_.clear();
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i];
    float margin = kContactOffset;
    if (Rigidbody* b = c->body_) {
      c->worldShape_ = c->bodyShape_.Placed(b->x_, b->q_);
      const float reach =
          (c->worldShape_.center - b->x_).Magnitude() + c->worldShape_.BoundingRadius();
      margin += (b->velocity_.Magnitude() + b->angularVelocity_.Magnitude() * reach) * dt;
    }
    c->margin_ = margin;
    Vector3 mn, mx;
    c->worldShape_.Bounds(mn, mx);
    const Vector3 m(margin, margin, margin);
    c->aabbMin_ = mn - m;
    c->aabbMax_ = mx + m;
    sweep_.push_back({c->aabbMin_.x, static_cast<int>(i)});
  }
  std::sort(sweep_.begin(), sweep_.end(), [](const SweepEntry& a, const SweepEntry& b) {
    return a.minX < b.minX || (a.minX == b.minX && a.index < b.index);
  });
  for (size_t s = 0; s < sweep_.size(); ++s) {
    Collider* a = colliders_[sweep_[s].index];
    for (size_t u = s + 1; u < sweep_.size() && sweep_[u].minX <= a->aabbMax_.x; ++u) {
      Collider* b = colliders_[sweep_[u].index];
      if (a->aabbMin_.y > b->aabbMax_.y || b->aabbMin_.y > a->aabbMax_.y ||
          a->aabbMin_.z > b->aabbMax_.z || b->aabbMin_.z > a->aabbMax_.z)
        continue;
      ConsiderPair(a, b);
    }
  }
}

void PhysicsWorld::ConsiderPair(Collider* a, Collider* b) {
  if (a->serial_ > b->serial_) std::swap(a, b);
  Rigidbody* ba = a->body_;
  Rigidbody* bb = b->body_;
  if (ba == bb) return;  // one body's own colliders, or two static ones
  const auto& settings = physics_detail::CurrentSettings();
  const int la = a->GetObject().Layer() & 31, lb = b->GetObject().Layer() & 31;
  if (!(settings.layerMasks[la] & (1u << lb))) return;
  Pair p;
  p.a = a;
  p.b = b;
  p.trigger = a->isTrigger || b->isTrigger;
  p.firstContact = static_cast<int>(contacts_.size());
  if (!p.trigger) {
    const bool dynamicA = ba && !ba->isKinematic, dynamicB = bb && !bb->isKinematic;
    if (!dynamicA && !dynamicB) return;
    if (ba && bb && Joined(ba, bb)) return;
  }
  // Two sides at rest since the last step (asleep, or static or kinematic and unmoved,
  // nothing about them changed) keep the contact, or the lack of one, they had.
  const auto resting = [](const Collider* c) {
    const Rigidbody* body = c->body_;
    if (!c->stable_) return false;
    if (!body) return true;
    if (body->fresh_) return false;
    return body->simulated_ ? body->sleeping_ && !body->wake_ : !body->moving_;
  };
  if (carryRestingPairs_ && resting(a) && resting(b)) {
    p.carried = true;
    pairs_.push_back(p);
    return;
  }
  if (!p.trigger) {
    ContactPoint points[physics_detail::kMaxContactsPerPair];
    const int n =
        physics_detail::Collide(a->worldShape_, b->worldShape_, a->margin_ + b->margin_, points);
    if (n == 0) return;
    int deepest = 0;
    for (int i = 0; i < n; ++i) {
      const ContactPoint& cp = points[i];
      if (cp.separation < points[deepest].separation) deepest = i;
      Contact k;
      k.a = ba;
      k.b = bb;
      k.normal = cp.normal;
      k.overlapping = cp.separation < -kContactOffset;
      k.rA = ba ? Quaternion::Inverse(ba->q_) * (cp.pointA - ba->x_) : cp.pointA;
      k.rB = bb ? Quaternion::Inverse(bb->q_) * (cp.pointB - bb->x_) : cp.pointB;
      contacts_.push_back(k);
    }
    p.contactCount = n;
    const ContactPoint& d = points[deepest];
    p.relativeVelocity = PointVelocity(ba, ba ? d.pointA - ba->x_ : Vector3::Zero()) -
                         PointVelocity(bb, bb ? d.pointB - bb->x_ : Vector3::Zero());
  }
  pairs_.push_back(p);
}

int PhysicsWorld::FindRoot(int i) {
  while (parent_[i] != i) {
    parent_[i] = parent_[parent_[i]];
    i = parent_[i];
  }
  return i;
}

void PhysicsWorld::Union(int a, int b) {
  a = FindRoot(a);
  b = FindRoot(b);
  if (a == b) return;
  if (a < b)
    parent_[b] = a;
  else
    parent_[a] = b;
}

void PhysicsWorld::UpdateIslands() {
  const int n = static_cast<int>(bodies_.size());
  parent_.resize(static_cast<size_t>(n));
  std::iota(parent_.begin(), parent_.end(), 0);
  for (Joint* j : joints_)
    if (j->body_ && j->other_ && j->body_->simulated_ && j->other_->simulated_)
      Union(j->body_->index_, j->other_->index_);
  for (const Pair& p : pairs_) {
    if (p.trigger) continue;
    Rigidbody* ba = p.a->body_;
    Rigidbody* bb = p.b->body_;
    if (ba && bb && ba->simulated_ && bb->simulated_) Union(ba->index_, bb->index_);
  }
  islandAwake_.assign(static_cast<size_t>(n), 0);
  for (Rigidbody* b : bodies_)
    if (b->simulated_ && (!b->sleeping_ || b->wake_)) islandAwake_[FindRoot(b->index_)] = 1;
  // Something moving into a sleeping body wakes it.
  for (const Pair& p : pairs_) {
    if (p.trigger) continue;
    for (int side = 0; side < 2; ++side) {
      Rigidbody* self = side == 0 ? p.a->body_ : p.b->body_;
      const Collider* other = side == 0 ? p.b : p.a;
      if (!self || !self->simulated_) continue;
      const Rigidbody* ob = other->body_;
      const bool otherMoves = ob ? (!ob->simulated_ && ob->moving_) : other->moved_;
      if (otherMoves) islandAwake_[FindRoot(self->index_)] = 1;
    }
  }
  for (Rigidbody* b : bodies_) {
    if (!b->simulated_) {
      b->wake_ = false;
      continue;
    }
    if (islandAwake_[FindRoot(b->index_)]) {
      if (b->sleeping_) b->sleepTimer_ = 0.0f;
      b->sleeping_ = false;
    }
    if (b->sleeping_) {
      b->velocity_ = Vector3::Zero();
      b->angularVelocity_ = Vector3::Zero();
    }
    b->moving_ = !b->sleeping_;  // a simulated body: solved (and written back) this step
    b->wake_ = false;
  }
}

// ---- the solver ----

bool PhysicsWorld::Active(const Rigidbody* b) { return b && b->simulated_ && !b->sleeping_; }

Vector3 PhysicsWorld::PointOf(const Rigidbody* b, Vector3 r) {
  return b ? b->x_ + QRotate(b->q_, r) : r;
}

Vector3 PhysicsWorld::PreviousPointOf(const Rigidbody* b, Vector3 r) {
  return b ? b->xPrev_ + QRotate(b->qPrev_, r) : r;
}

Vector3 PhysicsWorld::PointVelocity(const Rigidbody* b, Vector3 offset) {
  return b ? b->velocity_ + Vector3::Cross(b->angularVelocity_, offset) : Vector3::Zero();
}

Mat3 PhysicsWorld::WorldInverseInertia(const Rigidbody& b) {
  const Mat3 r = Mat3::FromRotation(b.q_);
  Mat3 w = r * b.invInertiaLocal_ * r.Transposed();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) w.m[i][j] *= b.angularMask_[i] * b.angularMask_[j];
  return w;
}

float PhysicsWorld::InverseMassAlong(const Rigidbody* b, Vector3 offset, Vector3 n) {
  if (!Active(b)) return 0.0f;
  const Vector3 m = b->linearMask_;
  const float linear = b->invMass_ * (m.x * n.x * n.x + m.y * n.y * n.y + m.z * n.z * n.z);
  const Vector3 rn = Vector3::Cross(offset, n);
  return linear + Vector3::Dot(rn, b->invInertiaWorld_ * rn);
}

void PhysicsWorld::ApplyPositionCorrection(Rigidbody* b, Vector3 p, Vector3 offset) {
  if (!Active(b)) return;
  b->x_ += Vector3::Scale(b->linearMask_, p) * b->invMass_;
  b->q_ = Turned(b->q_, b->invInertiaWorld_ * Vector3::Cross(offset, p));
}

void PhysicsWorld::ApplyVelocityImpulse(Rigidbody* b, Vector3 p, Vector3 offset) {
  if (!Active(b)) return;
  b->velocity_ += Vector3::Scale(b->linearMask_, p) * b->invMass_;
  b->angularVelocity_ += b->invInertiaWorld_ * Vector3::Cross(offset, p);
}

void PhysicsWorld::ApplyRotationCorrection(Rigidbody* a, Rigidbody* b, Vector3 correction) {
  const float angle = correction.Magnitude();
  if (angle < 1e-9f) return;
  const Vector3 n = correction / angle;
  const float wa = Active(a) ? Vector3::Dot(n, a->invInertiaWorld_ * n) : 0.0f;
  const float wb = Active(b) ? Vector3::Dot(n, b->invInertiaWorld_ * n) : 0.0f;
  if (wa + wb <= 1e-12f) return;
  const Vector3 p = n * (angle / (wa + wb));
  if (Active(a)) a->q_ = Turned(a->q_, a->invInertiaWorld_ * p);
  if (Active(b)) b->q_ = Turned(b->q_, b->invInertiaWorld_ * -p);
}

void PhysicsWorld::SolveJoint(Joint& j) {
  Rigidbody* a = j.body_;
  Rigidbody* b = j.other_;
  if (!a || (!Active(a) && !Active(b))) return;
  // The anchors together.
  const Vector3 pa = a->x_ + QRotate(a->q_, j.anchorOwn_ - a->com_);
  const Vector3 pb = b ? b->x_ + QRotate(b->q_, j.anchorOther_ - b->com_) : j.anchorOther_;
  const Vector3 d = pa - pb;
  const float dist = d.Magnitude();
  if (dist > 1e-7f) {
    const Vector3 n = d / dist;
    const Vector3 ra = pa - a->x_, rb = b ? pb - b->x_ : Vector3::Zero();
    const float w = InverseMassAlong(a, ra, n) + InverseMassAlong(b, rb, n);
    if (w > 0.0f) {
      const Vector3 p = n * (-dist / w);
      ApplyPositionCorrection(a, p, ra);
      ApplyPositionCorrection(b, -p, rb);
    }
  }
  const Quaternion qb = b ? b->q_ : Quaternion::Identity();
  if (j.locksRotation_) {
    Quaternion e = QMul(QMul(qb, j.relativeRotation_), QConjugate(a->q_));
    if (e.w < 0.0f) e = Quaternion(-e.x, -e.y, -e.z, -e.w);
    ApplyRotationCorrection(a, b, Vector3(e.x, e.y, e.z) * 2.0f);
    return;
  }
  // The limits; the angles are only worked out once a cosine says a limit is passed.
  if (j.hasSwingLimit_) {
    const Vector3 axisA = QRotate(a->q_, j.axisOwn_), axisB = QRotate(qb, j.axisOther_);
    const float cosine = Vector3::Dot(axisA, axisB);
    if (cosine < j.swingCosine_) {
      const Vector3 c = Vector3::Cross(axisA, axisB);
      const float s = c.Magnitude();
      const float angle = std::atan2(s, cosine);
      const Vector3 n = s > 1e-6f ? c / s : QRotate(a->q_, j.crossOwn_);
      ApplyRotationCorrection(a, b, n * (angle - j.swingLimit_));
    }
  }
  if (j.hasTwistLimit_) {
    const Quaternion qb2 = b ? b->q_ : Quaternion::Identity();
    const Vector3 axis = Unit(QRotate(a->q_, j.axisOwn_) + QRotate(qb2, j.axisOther_));
    if (axis == Vector3::Zero()) return;
    Vector3 ca = QRotate(a->q_, j.crossOwn_), cb = QRotate(qb2, j.crossOther_);
    ca = Unit(ca - axis * Vector3::Dot(ca, axis));
    cb = Unit(cb - axis * Vector3::Dot(cb, axis));
    const float cosine = Vector3::Dot(ca, cb);
    if (cosine < j.twistCosine_) {
      const float angle = std::atan2(Vector3::Dot(Vector3::Cross(ca, cb), axis), cosine);
      const float limit = j.twistLimit_;
      ApplyRotationCorrection(a, b, axis * (angle - Mathf::Clamp(angle, -limit, limit)));
    }
  }
}

void PhysicsWorld::DampJoint(Joint& j, float h) {
  Rigidbody* a = j.body_;
  Rigidbody* b = j.other_;
  if (j.damping_ <= 0.0f || !a || (!Active(a) && !Active(b))) return;
  // Takes away part of the turning of one body relative to the other, so a limb left
  // swinging against its limit comes to rest.
  const Vector3 relative = (b ? b->angularVelocity_ : Vector3::Zero()) - a->angularVelocity_;
  const Vector3 change = relative * std::min(j.damping_ * h, 1.0f);
  const float size = change.Magnitude();
  if (size < 1e-9f) return;
  const Vector3 n = change / size;
  const float wa = Active(a) ? Vector3::Dot(n, a->invInertiaWorld_ * n) : 0.0f;
  const float wb = Active(b) ? Vector3::Dot(n, b->invInertiaWorld_ * n) : 0.0f;
  if (wa + wb <= 1e-12f) return;
  const Vector3 p = n * (size / (wa + wb));
  if (Active(a)) a->angularVelocity_ += a->invInertiaWorld_ * p;
  if (Active(b)) b->angularVelocity_ -= b->invInertiaWorld_ * p;
}

void PhysicsWorld::SolveContact(Contact& k, float h) {
  k.active = false;
  k.lambdaN = 0.0f;
  Rigidbody* a = k.a;
  Rigidbody* b = k.b;
  if (!Active(a) && !Active(b)) return;
  const Vector3 n = k.normal;
  Vector3 pa = PointOf(a, k.rA), pb = PointOf(b, k.rB);
  const float separation = Vector3::Dot(pa - pb, n);
  if (separation >= 0.0f) return;
  // An overlap already there when the step began comes apart at a bounded speed;
  // penetration made by this step's motion is undone at once.
  const float depth =
      k.overlapping ? std::min(-separation, kMaxDepenetrationSpeed * h) : -separation;
  Vector3 ra = a ? pa - a->x_ : Vector3::Zero(), rb = b ? pb - b->x_ : Vector3::Zero();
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
  const Vector3 moved = (pa - PreviousPointOf(a, k.rA)) - (pb - PreviousPointOf(b, k.rB));
  const Vector3 slide = moved - n * Vector3::Dot(moved, n);
  const float length = slide.Magnitude();
  if (length < 1e-9f) return;
  const Vector3 t = slide / length;
  ra = a ? pa - a->x_ : Vector3::Zero();
  rb = b ? pb - b->x_ : Vector3::Zero();
  w = InverseMassAlong(a, ra, t) + InverseMassAlong(b, rb, t);
  if (w <= 0.0f) return;
  const float lambdaT = length / w;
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
  const Vector3 ra = a ? PointOf(a, k.rA) - a->x_ : Vector3::Zero();
  const Vector3 rb = b ? PointOf(b, k.rB) - b->x_ : Vector3::Zero();
  const Vector3 v = PointVelocity(a, ra) - PointVelocity(b, rb);
  const float vn = Vector3::Dot(n, v);
  const Vector3 vt = v - n * vn;
  Vector3 dv;
  // Dynamic friction, bounded by the normal force of this substep.
  const float vtLength = vt.Magnitude();
  if (vtLength > 1e-9f) {
    const float normalForce = k.lambdaN / (h * h);
    dv -= vt * (std::min(h * kFriction * normalForce, vtLength) / vtLength);
  }
  // Restitution; slow contacts do not bounce, so resting bodies stay put.
  const float e = std::fabs(vn) <= 2.0f * gravity * h ? 0.0f : kRestitution;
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
  const int substeps = std::max(1, settings.substeps);
  const float h = dt / static_cast<float>(substeps);
  const Vector3 g = settings.gravity;
  const float gravity = g.Magnitude();
  // A moving kinematic body follows its path through the substeps only where an awake
  // simulated body can feel it; the others stand at their end pose (PrepareMass), which
  // nothing reads before the step ends.
  for (Rigidbody* b : bodies_) b->pushes_ = false;
  const auto touch = [](Rigidbody* x, Rigidbody* y) {
    if (!Active(x) && !Active(y)) return;
    if (x && !x->simulated_ && x->moving_) x->pushes_ = true;
    if (y && !y->simulated_ && y->moving_) y->pushes_ = true;
  };
  for (const Contact& k : contacts_) touch(k.a, k.b);
  for (const Joint* j : joints_) touch(j->body_, j->other_);
  for (Rigidbody* b : bodies_) {
    if (b->pushes_) {
      b->x_ = b->xStart_;
      b->q_ = b->qStart_;
    }
  }
  for (int s = 0; s < substeps; ++s) {
    const float along = static_cast<float>(s + 1) / static_cast<float>(substeps);
    for (Rigidbody* b : bodies_) {
      b->xPrev_ = b->x_;
      b->qPrev_ = b->q_;
      if (Active(b)) {
        Vector3 v = b->velocity_;
        if (b->useGravity) v += g * h;
        v += b->force_ * (b->invMass_ * h);
        v = Vector3::Scale(b->linearMask_, v * (1.0f / (1.0f + h * std::max(0.0f, b->drag))));
        Vector3 w =
            b->angularVelocity_ + (b->invInertiaWorld_ * b->torque_ + b->angularAcceleration_) * h;
        w = Vector3::Scale(b->angularMask_,
                           w * (1.0f / (1.0f + h * std::max(0.0f, b->angularDrag))));
        const float speed = w.Magnitude();
        if (speed > kMaxAngularSpeed) w = w * (kMaxAngularSpeed / speed);
        b->velocity_ = v;
        b->angularVelocity_ = w;
        b->x_ += v * h;
        b->q_ = QNormalize(Turned(b->q_, w * h));
        b->xPredicted_ = b->x_;
        b->qPredicted_ = b->q_;
        b->invInertiaWorld_ = WorldInverseInertia(*b);
      } else if (b->pushes_) {
        b->x_ = Vector3::LerpUnclamped(b->xStart_, b->xEnd_, along);
        b->q_ = Nlerp(b->qStart_, b->qEnd_, along);
      }
    }
    // Contacts first: the joints then share each push-out between the bodies they join
    // (a light foot stopped by the floor holds up the heavy hips above it).
    for (Contact& k : contacts_) SolveContact(k, h);
    for (Joint* j : joints_) SolveJoint(*j);
    for (Rigidbody* b : bodies_) {
      if (!Active(b)) continue;
      // The velocity the corrections added (the same as the whole move over h, with
      // less rounding: a free body keeps its integrated velocity exactly).
      if (b->x_ != b->xPredicted_) b->velocity_ += (b->x_ - b->xPredicted_) / h;
      if (b->q_ != b->qPredicted_) {
        b->q_ = QNormalize(b->q_);
        b->angularVelocity_ +=
            Vector3::Scale(b->angularMask_, AngularVelocityBetween(b->qPredicted_, b->q_, h));
      }
    }
    for (Contact& k : contacts_) SolveContactVelocity(k, h, gravity);
    for (Joint* j : joints_) DampJoint(*j, h);
  }
  for (Rigidbody* b : bodies_) {
    if (!b->simulated_) {
      b->x_ = b->xEnd_;
      b->q_ = b->qEnd_;
    }
  }
}

void PhysicsWorld::FinishBodies(float dt) {
  const size_t n = bodies_.size();
  islandTimer_.assign(n, Mathf::Infinity);
  for (Rigidbody* b : bodies_) {
    if (!Active(b)) continue;
    const Vector3 local = Quaternion::Inverse(b->q_) * b->angularVelocity_;
    const float energy = 0.5f * (b->velocity_.SqrMagnitude() +
                                 Vector3::Dot(local, b->inertiaLocal_ * local) * b->invMass_);
    if (b->sleepThreshold > 0.0f && energy < b->sleepThreshold)
      b->sleepTimer_ += dt;
    else
      b->sleepTimer_ = 0.0f;
    float& island = islandTimer_[FindRoot(b->index_)];
    island = std::min(island, b->sleepTimer_);
  }
  for (Rigidbody* b : bodies_) {
    if (Active(b) && islandTimer_[FindRoot(b->index_)] >= kSleepDelay) {
      b->sleeping_ = true;
      b->velocity_ = Vector3::Zero();
      b->angularVelocity_ = Vector3::Zero();
    }
  }
  // Poses to transforms, parents before children, so a simulated child lands where it
  // was simulated even when its parent moved too.
  writeOrder_.clear();
  for (size_t i = 0; i < n; ++i) {
    const Rigidbody* b = bodies_[i];
    if ((b->simulated_ && b->moving_) ||
        (!b->simulated_ && (b->hasMovePosition_ || b->hasMoveRotation_)))
      writeOrder_.push_back(static_cast<int>(i));
  }
  std::sort(writeOrder_.begin(), writeOrder_.end(), [this](int a, int b) {
    const int da = bodies_[a]->depth_, db = bodies_[b]->depth_;
    return da < db || (da == db && a < b);
  });
  for (int i : writeOrder_) {
    Rigidbody* b = bodies_[i];
    Transform& t = b->GetTransform();
    if (b->simulated_) {
      b->pose_ = b->x_ - b->q_ * b->com_;
      b->poseRotation_ = b->q_;
    }
    t.SetRotation(b->poseRotation_);
    t.SetPosition(b->pose_);
    b->pose_ = t.Position();
    b->poseRotation_ = t.Rotation();
  }
  for (Rigidbody* b : bodies_) {
    b->force_ = b->torque_ = b->angularAcceleration_ = Vector3::Zero();
    // A dormant body stepped for a move rests again after it.
    if (b->dormantWhileKinematic_ && (b->hasMovePosition_ || b->hasMoveRotation_))
      ++physics_detail::DormancyChanges();
    b->hasMovePosition_ = b->hasMoveRotation_ = false;
  }
}

// ---- events ----

Shape PhysicsWorld::FinalShape(const Collider& c) {
  return c.body_ ? c.bodyShape_.Placed(c.body_->x_, c.body_->q_) : c.worldShape_;
}

PhysicsWorld::Touch* PhysicsWorld::FindTouch(uint64_t key, bool trigger) {
  auto it = std::lower_bound(touches_.begin(), touches_.end(), std::make_pair(key, trigger),
                             [](const Touch& t, const std::pair<uint64_t, bool>& k) {
                               return t.key < k.first || (t.key == k.first && t.trigger < k.second);
                             });
  if (it == touches_.end() || it->key != key || it->trigger != trigger) return nullptr;
  return &*it;
}

void PhysicsWorld::CollectTouches() {
  nextTouches_.clear();
  for (const Pair& p : pairs_) {
    Touch t;
    t.key = (static_cast<uint64_t>(p.a->serial_) << 32) | p.b->serial_;
    t.trigger = p.trigger;
    if (p.carried) {
      if (const Touch* before = FindTouch(t.key, t.trigger)) nextTouches_.push_back(*before);
      continue;
    }
    if (!p.trigger) {
      float best = Mathf::Infinity;
      Vector3 pa, pb, normal;
      for (int i = p.firstContact; i < p.firstContact + p.contactCount; ++i) {
        const Contact& k = contacts_[static_cast<size_t>(i)];
        const Vector3 ca = PointOf(k.a, k.rA), cb = PointOf(k.b, k.rB);
        const float separation = Vector3::Dot(ca - cb, k.normal);
        if (separation < best) {
          best = separation;
          pa = ca;
          pb = cb;
          normal = k.normal;
        }
      }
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
    t.bodyA = p.a->body_;
    t.bodyB = p.b->body_;
    nextTouches_.push_back(t);
  }
  const auto before = [](const Touch& x, const Touch& y) {
    return x.key < y.key || (x.key == y.key && x.trigger < y.trigger);
  };
  std::sort(nextTouches_.begin(), nextTouches_.end(), before);

  events_.clear();
  size_t i = 0, j = 0;
  while (i < touches_.size() || j < nextTouches_.size()) {
    if (j == nextTouches_.size() || (i < touches_.size() && before(touches_[i], nextTouches_[j]))) {
      const Touch& old = touches_[i++];
      if (!old.trigger) {
        for (Rigidbody* body : {old.bodyA.Get(), old.bodyB.Get()})
          if (body) body->wake_ = true;
      }
      if (old.entered) events_.push_back(EventFor(EventKind::Exit, old, old.entered));
    } else if (i == touches_.size() || before(nextTouches_[j], touches_[i])) {
      events_.push_back(EventFor(EventKind::Enter, nextTouches_[j++], 3));
    } else {
      Touch& now = nextTouches_[j++];
      now.entered = touches_[i++].entered;
      if (now.entered) events_.push_back(EventFor(EventKind::Stay, now, now.entered));
    }
  }
  touches_.swap(nextTouches_);
}

void PhysicsWorld::DeliverEvents() {
  if (events_.empty()) return;
  delivering_ = true;
  // The list does not grow while delivering; a collider removed meanwhile has already
  // been sent its exits (and marked them consumed).
  for (size_t i = 0; i < events_.size(); ++i) {
    if (events_[i].consumed) continue;
    events_[i].consumed = true;
    const PendingEvent e = events_[i];
    for (int side = 0; side < 2; ++side) {
      const uint8_t bit = static_cast<uint8_t>(1u << side);
      if (!(e.sides & bit)) continue;
      if (e.kind != EventKind::Exit) {
        Touch* t = FindTouch(e.key, e.trigger);
        if (!t) break;  // ended by a callback, which sent the exits
        if (e.kind == EventKind::Stay && !(t->entered & bit)) continue;
        if (e.kind == EventKind::Enter) t->entered |= bit;
      }
      DeliverSide(e, side);
    }
  }
  events_.clear();
  delivering_ = false;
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
  collision.normal = side == 0 ? e.normal : -e.normal;
  collision.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
  Object* first = &self->GetObject();
  Ref<Object> second =
      selfBody && &selfBody->GetObject() != first ? &selfBody->GetObject() : nullptr;
  const Ref<Collider> selfRef(self), otherRef(other);
  Send(*first, e.kind, e.trigger, *other, collision);
  if (!selfRef || !otherRef) return;
  collision.rigidbody = side == 0 ? e.bodyB.Get() : e.bodyA.Get();
  if (Object* o = second.Get()) Send(*o, e.kind, e.trigger, *other, collision);
}

void PhysicsWorld::Send(Object& object, EventKind kind, bool trigger, Collider& other,
                        const Collision& collision) {
  const Ref<Object> alive(&object);
  const Ref<Collider> otherAlive(&other);
  if (object.IsDestroyPending()) return;
  for (size_t i = 0;; ++i) {
    if (!alive || !otherAlive || !object.ActiveInHierarchy()) return;
    const auto& components = object.Components();
    if (i >= components.size()) return;
    Component* c = components[i].get();
    if (!c->enabled_ || c->destroyed_ || c->destroyPending_ || !c->awoken_) continue;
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
