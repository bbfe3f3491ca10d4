#pragma once
// Shared by the physics tests: an engine with the physics settings at their defaults,
// helpers that build bodies and colliders in code, and a component that records the
// contact events it receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/physics/physics.h"
#include "support/engine_fixture.h"

namespace physicstest {

// Records contact callbacks as "CollisionEnter Other", "TriggerExit Other", ...
class ContactRecorder : public platform::Component {
 public:
  std::vector<std::string> events;
  std::vector<platform::Collision> collisions;  // copies, valid only for their vectors
  // Called after recording, with the event's kind ("CollisionEnter" ...).
  std::function<void(const std::string& kind)> onEvent;

  int Count(const std::string& kind) const;
  // The events with the Stays left out.
  std::vector<std::string> WithoutStays() const;

 protected:
  void OnCollisionEnter(const platform::Collision& c) override {
    Record("CollisionEnter", c.collider, &c);
  }
  void OnCollisionStay(const platform::Collision& c) override {
    Record("CollisionStay", c.collider, &c);
  }
  void OnCollisionExit(const platform::Collision& c) override {
    Record("CollisionExit", c.collider, &c);
  }
  void OnTriggerEnter(platform::Collider& other) override {
    Record("TriggerEnter", &other, nullptr);
  }
  void OnTriggerStay(platform::Collider& other) override { Record("TriggerStay", &other, nullptr); }
  void OnTriggerExit(platform::Collider& other) override { Record("TriggerExit", &other, nullptr); }

 private:
  void Record(const std::string& kind, platform::Collider* other, const platform::Collision* c);
};

class PhysicsTest : public testsupport::EngineTest {
 protected:
  PhysicsTest() { platform::Physics::ResetSettings(); }
  ~PhysicsTest() override { platform::Physics::ResetSettings(); }

  // Exactly one fixed step per call (the fixed step is 0.02 s).
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(0.02f);
  }
  void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }

  platform::Object* Make(const std::string& name, platform::Vector3 position,
                         platform::Transform* parent = nullptr);
  platform::SphereCollider* AddSphere(platform::Object* o, float radius);
  platform::BoxCollider* AddBox(platform::Object* o, platform::Vector3 size);
  platform::CapsuleCollider* AddCapsule(platform::Object* o, float radius, float height,
                                        int direction = 1);
  platform::Rigidbody* AddBody(platform::Object* o, bool kinematic = false);

  // A static floor box whose top face is at y = top.
  platform::Object* Floor(float top = 0.0f, platform::Vector3 size = {20.0f, 1.0f, 20.0f});
  // A dynamic ball of radius r at `position`.
  platform::Object* Ball(platform::Vector3 position, float radius = 0.5f);
};

}  // namespace physicstest
