// A bean-shaped ragdoll read from a template: thrown onto a floor it comes to rest in one
// piece, above the floor; the same run twice gives the same poses, bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/engine/log.h"
#include "platform/engine/template_ref.h"

namespace physicstest {
namespace {
using namespace platform;

// Hips (box), spine (capsule), head (sphere), two arms (capsules), two feet (spheres);
// every bone a child of the one it hangs from, joined to it by a limited ball joint.
constexpr const char* kBean = R"({
  "name": "Bean",
  "children": [{
    "name": "Hips", "id": "hips", "position": [0, 0.35, 0],
    "components": [
      {"type": "BoxCollider", "fields": {"size": [0.5, 0.3, 0.35]}},
      {"type": "Rigidbody", "fields": {"mass": 3}}],
    "children": [
      {"name": "Spine", "id": "spine", "position": [0, 0.25, 0],
       "components": [
         {"type": "CapsuleCollider", "fields": {"radius": 0.22, "height": 0.5, "center": [0, 0.1, 0]}},
         {"type": "Rigidbody", "fields": {"mass": 3}},
         {"type": "CharacterJoint", "fields": {"connectedBody": "hips", "axis": [0, 1, 0], "swingAxis": [1, 0, 0],
                                               "swingLimit": 30, "twistLimit": 20}}],
       "children": [
         {"name": "Head", "position": [0, 0.45, 0],
          "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.2}},
            {"type": "Rigidbody", "fields": {"mass": 1.5}},
            {"type": "CharacterJoint", "fields": {"connectedBody": "spine", "anchor": [0, -0.15, 0], "axis": [0, 1, 0],
                                                  "swingLimit": 25, "twistLimit": 30}}]},
         {"name": "LeftArm", "position": [-0.3, 0.15, 0],
          "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.07, "height": 0.35, "direction": 0, "center": [-0.12, 0, 0]}},
            {"type": "Rigidbody", "fields": {"mass": 0.5}},
            {"type": "CharacterJoint", "fields": {"connectedBody": "spine", "axis": [-1, 0, 0], "swingLimit": 70, "twistLimit": 30}}]},
         {"name": "RightArm", "position": [0.3, 0.15, 0],
          "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.07, "height": 0.35, "direction": 0, "center": [0.12, 0, 0]}},
            {"type": "Rigidbody", "fields": {"mass": 0.5}},
            {"type": "CharacterJoint", "fields": {"connectedBody": "spine", "axis": [1, 0, 0], "swingLimit": 70, "twistLimit": 30}}]}]},
      {"name": "LeftFoot", "position": [-0.13, -0.25, 0.05],
       "components": [
         {"type": "SphereCollider", "fields": {"radius": 0.1}},
         {"type": "Rigidbody", "fields": {"mass": 0.5}},
         {"type": "CharacterJoint", "fields": {"connectedBody": "hips", "anchor": [0, 0.1, 0], "axis": [0, -1, 0],
                                               "swingLimit": 30, "twistLimit": 15}}]},
      {"name": "RightFoot", "position": [0.13, -0.25, 0.05],
       "components": [
         {"type": "SphereCollider", "fields": {"radius": 0.1}},
         {"type": "Rigidbody", "fields": {"mass": 0.5}},
         {"type": "CharacterJoint", "fields": {"connectedBody": "hips", "anchor": [0, 0.1, 0], "axis": [0, -1, 0],
                                               "swingLimit": 30, "twistLimit": 15}}]}]
  }]
})";

// Both tests run through the same two steps: ThrowBean builds and launches the scene, and Joints
// records where the bones meet. The template is written once in the constructor and read again on
// each throw, so Restart can replace the engine without writing it again.
class PhysicsRagdollTest : public PhysicsTest {
 protected:
  // ThrowBean instantiates by this same path, so the two strings must stay equal.
  PhysicsRagdollTest() { WriteTemplate("test/Bean", kBean); }

  // A fresh engine (the determinism test runs twice).
  void Restart() {
    // The loop was built from a reference to the engine, so it goes first. Resetting the engine
    // before making the next one also matters: assigning the new one straight away would construct
    // it while the old one still lived.
    loop.reset();
    engine.reset();
    engine = std::make_unique<Engine>();
    loop = std::make_unique<HeadlessLoop>(*engine);
  }

  // A floor and a bean standing 1 m above it, thrown as a killed racer is: its lower
  // body down and forward hard, its upper body a little.
  Object* ThrowBean() {
    // The box is 1 m high and centred at -0.5, so its top lies at y = 0, the height that the depth
    // checks measure from.
    Object* floor = Make("Floor", {0.0f, -0.5f, 0.0f});
    AddBox(floor, {30.0f, 1.0f, 30.0f});
    Object* bean = Instantiate(TemplateRef{"test/Bean"});
    // A fatal gtest assertion needs a function that returns void, so failure goes back as null and
    // the callers assert on it.
    if (!bean) return nullptr;
    bean->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    bean->GetTransform().SetRotation(Quaternion::Euler(0.0f, 30.0f, 0.0f));
    Steps(1);
    const auto bodies = bean->GetComponentsInChildren<Rigidbody>();
    // With the root at y = 1 the hips start near 1.35, the feet near 1.10, and the spine, arms and
    // head higher. The turn about y leaves these heights alone.
    const float hipsY = bean->GetTransform().Find("Hips")->Position().y;
    for (Rigidbody* b : bodies) {
      // The hips compare equal to themselves, so "<=" puts them with the feet in the lower group;
      // "<" would throw the feet alone.
      const bool lower = b->GetTransform().Position().y <= hipsY;
      // An impulse is divided by the mass, so the same push gives very different speeds: 50 down
      // is about 17 m/s for the 3 kg hips but 100 m/s for a 0.5 kg foot. Changing a mass in the
      // template changes how hard the landing is.
      b->AddForce(lower ? Vector3(8.0f, -50.0f, 4.0f) : Vector3(1.0f, 1.0f, 1.0f),
                  Rigidbody::ForceMode::Impulse);
    }
    return bean;
  }

  // Where a joint's anchor lay in its parent bone's space when the joint was whole. A later
  // reading in the same space shows the gap, however far the bean has flown or turned.
  struct JointRest {
    CharacterJoint* joint;
    Transform* parent;
    Vector3 anchorInParent;
  };
  // Call this before the throw has been simulated, as what it reads is taken as the unbroken
  // state. ThrowBean has already added the impulses by then, but they move nothing until the next
  // step.
  static std::vector<JointRest> Joints(Object* bean) {
    std::vector<JointRest> out;
    for (CharacterJoint* j : bean->GetComponentsInChildren<CharacterJoint>()) {
      Transform& own = j->GetTransform();
      // The connected body is dereferenced unchecked, so each joint in the template must name one.
      Transform* parent = &j->ConnectedBody()->GetTransform();
      // The anchor goes from the bone's space to the world and then into the parent's. For the
      // head as written in the template, 0.45 up the spine with its anchor 0.15 below its centre,
      // that gives (0, 0.3, 0).
      out.push_back({j, parent, parent->InverseTransformPoint(own.TransformPoint(j->Anchor()))});
    }
    return out;
  }
};

TEST_F(PhysicsRagdollTest, AThrownBeanComesToRestOnTheFloorInOnePiece) {
  // Made before the bean, so that errors logged while the template is read are counted too.
  LogCapture log;
  Object* bean = ThrowBean();
  ASSERT_NE(bean, nullptr);
  const auto joints = Joints(bean);
  // Seven bones make six joints, as the hips hang from nothing. A bone or joint lost in loading is
  // caught here, before the loops below could pass by checking fewer parts.
  ASSERT_EQ(joints.size(), 6u);
  const auto bodies = bean->GetComponentsInChildren<Rigidbody>();
  const auto colliders = bean->GetComponentsInChildren<Collider>();
  ASSERT_EQ(bodies.size(), 7u);

  // How deep any part went into the floor and how far any joint came apart: during the
  // whole run (the throw lands at up to 100 m/s) and once at rest.
  const auto lowest = [&] {
    // Starts above anything in the scene, so the first collider replaces it.
    float y = 10.0f;
    for (Collider* c : colliders) {
      Vector3 mn, mx;
      c->WorldBounds(mn, mx);
      y = std::min(y, mn.y);
    }
    return y;
  };
  const auto worstJoint = [&] {
    float d = 0.0f;
    for (const auto& j : joints) {
      // The same conversion as in Joints, with the present poses. The template sets no scale, so
      // the difference is in metres.
      const Vector3 now = j.parent->InverseTransformPoint(
          j.joint->GetTransform().TransformPoint(j.joint->Anchor()));
      d = std::max(d, (now - j.anchorInParent).Magnitude());
    }
    return d;
  };
  float deepest = 10.0f, widest = 0.0f, fastest = 0.0f;
  // 250 steps of 0.02 s are five seconds: flight, landing and settling. The extremes are taken
  // after each step, because a part that sank and was pushed out again would not show in the final
  // pose.
  for (int step = 0; step < 250; ++step) {
    Steps(1);
    deepest = std::min(deepest, lowest());
    widest = std::max(widest, worstJoint());
    // Speed is sampled early, after the sixth step, since by the end the bodies should be almost
    // still.
    if (step == 5)
      for (Rigidbody* b : bodies) fastest = std::max(fastest, b->Velocity().Magnitude());
  }
  EXPECT_GT(fastest, 1.0f) << "the throw moved it";
  EXPECT_GT(deepest, -0.1f) << "no part sank far into the floor, even on landing";
  EXPECT_LT(widest, 0.1f) << "the joints held, even on landing";
  EXPECT_GT(lowest(), -0.01f) << "at rest it lies on the floor";
  EXPECT_LT(worstJoint(), 0.01f) << "at rest the joints are together";
  for (Rigidbody* b : bodies) {
    // Sleep is not demanded: a body that still creeps below 5 cm/s counts as settled.
    EXPECT_TRUE(b->IsSleeping() || b->Velocity().Magnitude() < 0.05f)
        << b->GetObject().Name() << " settled";
    EXPECT_GT(b->GetTransform().Position().y, 0.0f) << b->GetObject().Name() << " above the floor";
  }
  const Vector3 hips = bean->GetTransform().Find("Hips")->Position();
  EXPECT_LT(hips.y, 0.45f) << "lying down, not standing";
  // The hips start at x = z = 0, so their distance from the origin with the height left out is how
  // far they were thrown.
  EXPECT_GT(Vector3(hips.x, 0.0f, hips.z).Magnitude(), 0.2f) << "thrown along the floor";
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PhysicsRagdollTest, TwoRunsGiveTheSamePosesBitForBit) {
  std::vector<float> runs[2];
  for (auto& poses : runs) {
    // Done for the first run as well, so that both start from an engine made in the same way.
    Restart();
    Object* bean = ThrowBean();
    ASSERT_NE(bean, nullptr);
    Steps(120);
    for (Rigidbody* b : bean->GetComponentsInChildren<Rigidbody>()) {
      const Vector3 p = b->GetTransform().Position();
      const Quaternion q = b->GetTransform().Rotation();
      // Seven floats a body, position first. The order of the bodies is part of what is compared,
      // so the component search must list them alike in both runs.
      poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
  }
  ASSERT_EQ(runs[0].size(), 7u * 7u);
  // Equal sizes are asserted first, because memcmp reads the first run's length from both buffers.
  ASSERT_EQ(runs[1].size(), runs[0].size());
  // Stricter than comparing floats: 0.0 and -0.0 are equal as numbers but differ here.
  EXPECT_EQ(std::memcmp(runs[0].data(), runs[1].data(), runs[0].size() * sizeof(float)), 0);
  // Index 1 is the y of the first body listed, set against the hips' starting height. Without
  // this, two runs in which nothing moved would pass.
  EXPECT_NE(runs[0][1], 1.0f + 0.35f) << "it moved";
}

}  // namespace
}  // namespace physicstest
