// The physics step with eight beans ragdolled on a course floor: time per step, and heap
// allocations per step once the tumble is under way.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/physics/physics.h"

namespace {
using namespace platform;

struct Bone {
  const char* name;
  int parent;  // index into the list, -1 for the hips
  Vector3 local;
  Collider::Shape shape;
  Vector3 size;  // sphere: radius in x; capsule: radius, height, direction; box: size
  Vector3 center;
  float mass;
  Vector3 anchor, axis;
  float swing, twist;
};

// The same bean as the ragdoll tests: hips, spine, head, two arms, two feet.
// clang-format off
const Bone kBones[] = {
    {"Hips", -1, {0, 0.35f, 0}, Collider::Shape::Box, {0.5f, 0.3f, 0.35f}, {}, 3.0f, {}, {}, 0, 0},
    {"Spine", 0, {0, 0.25f, 0}, Collider::Shape::Capsule, {0.22f, 0.5f, 1}, {0, 0.1f, 0}, 3.0f, {}, {0, 1, 0}, 30, 20},
    {"Head", 1, {0, 0.45f, 0}, Collider::Shape::Sphere, {0.2f, 0, 0}, {}, 1.5f, {0, -0.15f, 0}, {0, 1, 0}, 25, 30},
    {"LeftArm", 1, {-0.3f, 0.15f, 0}, Collider::Shape::Capsule, {0.07f, 0.35f, 0}, {-0.12f, 0, 0}, 0.5f, {}, {-1, 0, 0}, 70, 30},
    {"RightArm", 1, {0.3f, 0.15f, 0}, Collider::Shape::Capsule, {0.07f, 0.35f, 0}, {0.12f, 0, 0}, 0.5f, {}, {1, 0, 0}, 70, 30},
    {"LeftFoot", 0, {-0.13f, -0.25f, 0.05f}, Collider::Shape::Sphere, {0.1f, 0, 0}, {}, 0.5f, {0, 0.1f, 0}, {0, -1, 0}, 30, 15},
    {"RightFoot", 0, {0.13f, -0.25f, 0.05f}, Collider::Shape::Sphere, {0.1f, 0, 0}, {}, 0.5f, {0, 0.1f, 0}, {0, -1, 0}, 30, 15},
};
// clang-format on

std::vector<Rigidbody*> g_bodies;

void MakeBean(Vector3 at, float turn) {
  Object* root = Object::Create("Bean");
  root->GetTransform().SetPosition(at);
  root->GetTransform().SetRotation(Quaternion::Euler(0.0f, turn, 0.0f));
  Object* bones[std::size(kBones)] = {};
  for (size_t i = 0; i < std::size(kBones); ++i) {
    const Bone& s = kBones[i];
    Object* o = Object::Create(
        s.name, s.parent < 0 ? &root->GetTransform() : &bones[s.parent]->GetTransform());
    o->GetTransform().SetLocalPosition(s.local);
    Collider* c = nullptr;
    switch (s.shape) {
      case Collider::Shape::Sphere: {
        auto* sphere = o->AddComponent<SphereCollider>();
        sphere->SetRadius(s.size.x);
        c = sphere;
        break;
      }
      case Collider::Shape::Capsule: {
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->SetRadius(s.size.x);
        capsule->SetHeight(s.size.y);
        capsule->SetDirection(static_cast<int>(s.size.z));
        c = capsule;
        break;
      }
      case Collider::Shape::Box: {
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(s.size);
        c = box;
        break;
      }
    }
    c->SetCenter(s.center);
    o->AddComponent<Rigidbody>()->SetMass(s.mass);
    g_bodies.push_back(o->GetComponent<Rigidbody>());
    if (s.parent >= 0) {
      auto* joint = o->AddComponent<CharacterJoint>();
      joint->SetAnchor(s.anchor);
      joint->SetAxis(s.axis);
      joint->SetSwingLimit(s.swing);
      joint->SetTwistLimit(s.twist);
      joint->SetConnectedBody(bones[s.parent]->GetComponent<Rigidbody>());
    }
    bones[i] = o;
  }
  // Thrown as a killed racer is.
  const float hipsY = bones[0]->GetTransform().Position().y;
  for (Object* o : bones) {
    const bool lower = o->GetTransform().Position().y <= hipsY;
    o->GetComponent<Rigidbody>()->AddForce(
        lower ? Vector3(6.0f, -50.0f, 3.0f) : Vector3(1.0f, 1.0f, 1.0f),
        Rigidbody::ForceMode::Impulse);
  }
}

void BuildCourse() {
  // A course floor in three boxes (wide: thrown beans fly far), eight lanes of beans
  // 0.7 m apart, across the seam between the first two boxes.
  for (int i = 0; i < 3; ++i) {
    Object* floor = Object::Create("Floor");
    floor->GetTransform().SetPosition({0.0f, -0.5f, static_cast<float>(i) * 40.0f - 15.0f});
    floor->AddComponent<BoxCollider>()->SetSize({120.0f, 1.0f, 40.0f});
  }
  for (int i = 0; i < 8; ++i)
    MakeBean({-2.8f + 0.7f * static_cast<float>(i), 0.6f, 5.0f + 0.4f * static_cast<float>(i)},
             25.0f * i);
}

// One physics step while the beans tumble and settle (they are thrown again every
// couple of seconds so the measured steps stay busy).
void BM_PhysicsStepEightRagdolls(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  Physics::ResetSettings();
  g_bodies.clear();
  Engine engine;
  BuildCourse();
  const float dt = Time::FixedDeltaTime();
  for (int i = 0; i < 10; ++i) Physics::Step(dt);  // under way: every array has grown
  long long steps = 0;
  const long long before = bench::Allocations();
  for (auto _ : state) {
    if (++steps % 100 == 0) {
      for (size_t i = 0; i < g_bodies.size(); ++i) {
        const float side = (i / std::size(kBones)) % 2 ? 1.0f : -1.0f;
        g_bodies[i]->AddForce({side, 5.0f, 0.5f}, Rigidbody::ForceMode::VelocityChange);
        g_bodies[i]->AddTorque({3.0f * side, 0.0f, 2.0f}, Rigidbody::ForceMode::VelocityChange);
      }
    }
    Physics::Step(dt);
  }
  state.counters["allocations_per_step"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(steps ? steps : 1);
  state.counters["bodies"] = 8.0 * static_cast<double>(std::size(kBones));
}
BENCHMARK(BM_PhysicsStepEightRagdolls);

// The same beans once they have come to rest and fallen asleep: what lying ragdolls cost.
void BM_PhysicsStepEightRagdollsAtRest(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  Physics::ResetSettings();
  g_bodies.clear();
  Engine engine;
  BuildCourse();
  const float dt = Time::FixedDeltaTime();
  for (int i = 0; i < 1000; ++i) Physics::Step(dt);
  int sleeping = 0;
  for (Rigidbody* b : g_bodies) sleeping += b->IsSleeping() ? 1 : 0;
  long long steps = 0;
  const long long before = bench::Allocations();
  for (auto _ : state) {
    Physics::Step(dt);
    ++steps;
  }
  state.counters["allocations_per_step"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(steps ? steps : 1);
  state.counters["sleeping_bodies"] = sleeping;
}
BENCHMARK(BM_PhysicsStepEightRagdollsAtRest);

}  // namespace

BENCHMARK_MAIN();
