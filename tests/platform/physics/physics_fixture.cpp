/*
 * Builds small physics scenes in code and logs the contacts that happen in them. Make places an
 * object, the Add helpers each attach one component, and Ball and Floor combine these, Floor
 * without a rigid body. Record writes each contact as the kind, a space and the other object's
 * name; Count and WithoutStays search that text, so all three must agree on its form.
 */
#include "physics_fixture.h"

namespace physicstest {
using namespace platform;

// rfind from position 0 matches only at the start, and the added space makes the kind match whole.
int ContactRecorder::Count(const std::string& kind) const {
  int n = 0;
  for (const auto& e : events)
    if (e.rfind(kind + " ", 0) == 0) ++n;
  return n;
}

std::vector<std::string> ContactRecorder::WithoutStays() const {
  std::vector<std::string> out;
  for (const auto& e : events)
    if (e.find("Stay ") == std::string::npos) out.push_back(e);
  return out;
}

// Triggers pass a null `c`, so `collisions` can be shorter than `events`. The callback runs last
// and sees both up to date.
void ContactRecorder::Record(const std::string& kind, Collider* other, const Collision* c) {
  events.push_back(kind + " " + other->GetObject().Name());
  if (c) collisions.push_back(*c);
  if (onEvent) onEvent(kind);
}

Object* PhysicsTest::Make(const std::string& name, Vector3 position, Transform* parent) {
  Object* o = Object::Create(name, parent);
  o->GetTransform().SetPosition(position);
  return o;
}

SphereCollider* PhysicsTest::AddSphere(Object* o, float radius) {
  auto* c = o->AddComponent<SphereCollider>();
  c->SetRadius(radius);
  return c;
}

BoxCollider* PhysicsTest::AddBox(Object* o, Vector3 size) {
  auto* c = o->AddComponent<BoxCollider>();
  c->SetSize(size);
  return c;
}

CapsuleCollider* PhysicsTest::AddCapsule(Object* o, float radius, float height, int direction) {
  auto* c = o->AddComponent<CapsuleCollider>();
  c->SetRadius(radius);
  c->SetHeight(height);
  c->SetDirection(direction);
  return c;
}

Rigidbody* PhysicsTest::AddBody(Object* o, bool kinematic) {
  auto* b = o->AddComponent<Rigidbody>();
  b->SetIsKinematic(kinematic);
  return b;
}

Object* PhysicsTest::Floor(float top, Vector3 size) {
  // A box is centred on its object: top 0 with height 1 puts the centre at -0.5.
  Object* o = Make("Floor", Vector3(0.0f, top - size.y * 0.5f, 0.0f));
  AddBox(o, size);
  return o;
}

Object* PhysicsTest::Ball(Vector3 position, float radius) {
  Object* o = Make("Ball", position);
  AddSphere(o, radius);
  AddBody(o);
  return o;
}

}  // namespace physicstest
