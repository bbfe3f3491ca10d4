// Joints: a hanging chain, fixed joints, release on destroy, no collisions across a joint,
// swing and twist limits, a connected body that goes away.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "physics_fixture.h"
#include "support/test_name.h"

namespace physicstest {
namespace {
using namespace platform;

// Gravity is on unless a test turns it off. The base fixture resets the physics settings before
// and after each test, so such a change does not reach the next one.
class JointTest : public PhysicsTest {
 protected:
  // A small ball joined by a ball joint at local `anchor` to `to` (nullptr: the world).
  Object* Link(const std::string& name, Vector3 position, Rigidbody* to, Vector3 anchor) {
    Object* o = Ball(position, 0.15f);
    o->SetName(name);
    auto* joint = o->AddComponent<CharacterJoint>();
    joint->SetAnchor(anchor);
    joint->SetConnectedBody(to);
    return o;
  }
};

TEST_F(JointTest, AChainHangsFromItsAnchorWithItsLinksApart) {
  const Vector3 top(0.0f, 5.0f, 0.0f);
  std::vector<Object*> links;
  // Null for the first link, which therefore joins the world; each later link joins the body made
  // just before it.
  Rigidbody* previous = nullptr;
  // The links start at x = 0.5, 1.0, 1.5 and 2.0, all at y = 5. The local anchor of -0.5 puts each
  // joint on the centre of the link before it, and the first one on `top`.
  for (int i = 1; i <= 4; ++i) {
    // Laid out sideways, so it swings down.
    Object* link =
        Link("Link" + std::to_string(i), top + Vector3(0.5f * static_cast<float>(i), 0.0f, 0.0f),
             previous, {-0.5f, 0.0f, 0.0f});
    // Drag takes the energy out of the swing, so that after 400 steps (8 s) the chain is still
    // enough for the position checks at the end.
    link->GetComponent<Rigidbody>()->SetDrag(1.0f);
    previous = link->GetComponent<Rigidbody>();
    links.push_back(link);
  }
  float worst = 0.0f;
  for (int step = 0; step < 400; ++step) {
    Steps(1);
    Vector3 above = top;
    // Walks down the chain, measuring each link from the one before it. `worst` spans all steps,
    // so a stretch in mid-swing counts as much as one at rest.
    for (Object* link : links) {
      const Vector3 p = link->GetTransform().Position();
      worst = std::max(worst, std::fabs((p - above).Magnitude() - 0.5f));
      above = p;
    }
  }
  EXPECT_LT(worst, 0.02f) << "every link stays 0.5 m from the one above";
  for (size_t i = 0; i < links.size(); ++i) {
    const Vector3 p = links[i]->GetTransform().Position();
    EXPECT_NEAR(p.x, 0.0f, 0.15f) << links[i]->Name() << " hangs under the anchor";
    // Rest heights are 4.5, 4.0, 3.5 and 3.0.
    EXPECT_NEAR(p.y, 5.0f - 0.5f * static_cast<float>(i + 1), 0.05f) << links[i]->Name();
  }
}

TEST_F(JointTest, AFixedJointKeepsTheRelativePoseOfATumblingPair) {
  Object* a = Make("A", {0.0f, 10.0f, 0.0f});
  AddBox(a, {1.0f, 0.5f, 0.5f});
  auto* bodyA = AddBody(a);
  Object* b = Make("B", {1.0f, 10.5f, 0.0f});
  // The tilt and the raised position are set before the joint is added, since the pose at that
  // point is the one to be kept. A joint that pulled B into line with A would fail below.
  b->GetTransform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 30.0f));
  AddSphere(b, 0.3f);
  auto* bodyB = AddBody(b);
  b->AddComponent<FixedJoint>()->SetConnectedBody(bodyA);
  // Measured in A's own frame, so it stays constant however the pair moves. At the start A is
  // unrotated and this is (1, 0.5, 0).
  const Vector3 offset = a->GetTransform().InverseTransformPoint(b->GetTransform().Position());
  const Quaternion relative =
      Quaternion::Inverse(a->GetTransform().Rotation()) * b->GetTransform().Rotation();
  // The two starting velocities do not fit one rigid motion, so the joint has to reconcile them
  // from the first step.
  bodyA->SetAngularVelocity({0.0f, 2.0f, 3.0f});
  bodyB->SetVelocity({2.0f, 0.0f, 0.0f});
  for (int step = 0; step < 100; ++step) {
    Steps(1);
    const Vector3 nowOffset = a->GetTransform().InverseTransformPoint(b->GetTransform().Position());
    const Quaternion nowRelative =
        Quaternion::Inverse(a->GetTransform().Rotation()) * b->GetTransform().Rotation();
    ASSERT_LT((nowOffset - offset).Magnitude(), 0.01f) << "step " << step;
    ASSERT_LT(Quaternion::Angle(nowRelative, relative), 1.0f) << "step " << step;
  }
  // Guards against an empty pass: a pair that never moved would also keep its relative pose.
  EXPECT_GT(Quaternion::Angle(a->GetTransform().Rotation(), Quaternion::Identity()), 20.0f)
      << "the pair did turn";
  EXPECT_LT(a->GetTransform().Position().y, 7.0f) << "and fall";
}

TEST_F(JointTest, AJointToTheWorldHoldsUntilItIsDestroyed) {
  Object* held = Make("Held", {0.0f, 5.0f, 0.0f});
  AddBox(held, {1.0f, 0.2f, 1.0f});
  AddBody(held);
  // With no connected body set, the joint ties the object to the world where it stands.
  auto* joint = held->AddComponent<FixedJoint>();
  Seconds(1.0f);
  EXPECT_TRUE(Vector3::Approximately(held->GetTransform().Position(), {0.0f, 5.0f, 0.0f}, 0.01f));
  Destroy(joint);
  Seconds(1.0f);
  EXPECT_LT(held->GetTransform().Position().y, 2.0f) << "released, it falls";
}

TEST_F(JointTest, JoinedBodiesDoNotCollide) {
  // Without gravity, only the contact or the joint can change the gap between the balls.
  Physics::SetGravity(Vector3::Zero());
  struct Case {
    const char* what;
    bool joined;
  } cases[] = {{"joined", true}, {"apart", false}};
  // Each pair stays in the scene after its case, so the next is built 10 m further along z, out of
  // reach.
  float z = 0.0f;
  for (const auto& c : cases) {
    Object* a = Ball({0.0f, 0.0f, z}, 0.5f);
    auto* events = a->AddComponent<ContactRecorder>();
    // The radii add up to 1.0 and the centres are 0.6 apart, so both pairs start 0.4 deep in each
    // other.
    Object* b = Ball({0.6f, 0.0f, z}, 0.5f);
    if (c.joined) b->AddComponent<CharacterJoint>()->SetConnectedBody(a->GetComponent<Rigidbody>());
    Seconds(0.5f);
    const float gap = (b->GetTransform().Position() - a->GetTransform().Position()).Magnitude();
    if (c.joined) {
      EXPECT_TRUE(events->events.empty()) << c.what;
      EXPECT_NEAR(gap, 0.6f, 1e-3f) << c.what << ": overlapping and left so";
    } else {
      // Exactly one Enter, although the overlap may take several steps to resolve.
      EXPECT_EQ(events->Count("CollisionEnter"), 1) << c.what;
      EXPECT_GT(gap, 0.98f) << c.what << ": pushed apart";
    }
    z += 10.0f;
  }
}

struct LimitCase {
  const char* what;
  // Empty means no limit, while 0 locks the swing.
  std::optional<float> swing;
  // The minimum is checked against the last step's angle, the maximum against the largest angle of
  // any step, so overshoot counts too.
  float minDroop, maxDroop;  // degrees below horizontal after settling
};

class SwingLimitTest : public JointTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SwingLimitTest, KeepsTheAxisWithinTheCone) {
  const LimitCase& c = GetParam();
  // A 1 m bone along x, held at its end; gravity pulls it down.
  Object* bone = Make("Bone", {0.5f, 5.0f, 0.0f});
  // Direction 0 lays the capsule along x. The joint anchor at x = -0.5 is then its left end, at
  // the world's (0, 5, 0).
  AddCapsule(bone, 0.1f, 1.0f, 0);
  AddBody(bone)->SetAngularDrag(2.0f);
  auto* joint = bone->AddComponent<CharacterJoint>();
  joint->SetAnchor({-0.5f, 0.0f, 0.0f});
  joint->SetAxis({1.0f, 0.0f, 0.0f});
  joint->SetSwingLimit(c.swing);
  joint->SetConnectedBody(nullptr);
  float worst = 0.0f;
  for (int step = 0; step < 150; ++step) {
    Steps(1);
    // The bone starts with its right axis along world x, so this angle is how far it has swung
    // from its start.
    worst = std::max(worst, Vector3::Angle(bone->GetTransform().Right(), Vector3::Right()));
  }
  const float droop = Vector3::Angle(bone->GetTransform().Right(), Vector3::Right());
  EXPECT_GE(droop, c.minDroop);
  EXPECT_LE(worst, c.maxDroop);
  // The angle has no sign; this tells drooping from rising.
  EXPECT_LE(bone->GetTransform().Right().y, 1e-4f) << "drooping down, if at all";
}

// The limited cases allow 1.5 degrees of overshoot. For the free one 180 is no real bound, as an
// angle between vectors cannot exceed it; its test is the 60 degree minimum.
INSTANTIATE_TEST_SUITE_P(Physics, SwingLimitTest,
                         ::testing::Values(LimitCase{"free", std::nullopt, 60.0f, 180.0f},
                                           LimitCase{"thirty degrees", 30.0f, 25.0f, 31.5f},
                                           LimitCase{"locked", 0.0f, 0.0f, 1.5f}),
                         [](const auto& info) { return testsupport::TestName(info.param.what); });

TEST_F(JointTest, ATwistLimitStopsTurningAboutTheAxis) {
  Physics::SetGravity(Vector3::Zero());
  struct Case {
    const char* what;
    std::optional<float> twist;
    float maxAngle;
  } cases[] = {{"free", std::nullopt, 360.0f}, {"twenty degrees", 20.0f, 21.5f}};
  float z = 0.0f;
  for (const auto& c : cases) {
    Object* bone = Make("Bone", {0.0f, 0.0f, z});
    AddCapsule(bone, 0.1f, 1.0f, 0);
    auto* body = AddBody(bone);
    auto* joint = bone->AddComponent<CharacterJoint>();
    joint->SetAxis({1.0f, 0.0f, 0.0f});
    joint->SetTwistLimit(c.twist);
    // Damping would slow the twist and could keep the bone from reaching its limit.
    joint->SetDamping(0.0f);
    joint->SetConnectedBody(nullptr);
    // 4 rad/s over 25 steps of 0.02 s is 2 rad, about 115 degrees: well past both the 20 degree
    // limit and the 50 the free case must exceed.
    body->SetAngularVelocity({4.0f, 0.0f, 0.0f});
    float worst = 0.0f;
    for (int step = 0; step < 25; ++step) {
      Steps(1);
      worst = std::max(worst,
                       Quaternion::Angle(bone->GetTransform().Rotation(), Quaternion::Identity()));
    }
    EXPECT_LE(worst, c.maxAngle) << c.what;
    // The limited bone must come within a degree of its limit (19 for 20), or a joint that blocked
    // all twist would pass.
    EXPECT_GT(worst, c.twist ? *c.twist - 1.0f : 50.0f) << c.what << ": it did turn";
    z += 5.0f;
  }
}

TEST_F(JointTest, WhenTheConnectedBodyIsDestroyedTheJointHoldsOnToTheWorld) {
  Object* hook = Make("Hook", {0.0f, 5.0f, 0.0f});
  AddSphere(hook, 0.1f);
  // Kinematic, so the hook stays at y = 5 under the weight's pull.
  AddBody(hook, true);
  Object* weight = Ball({0.0f, 4.0f, 0.0f}, 0.2f);
  auto* joint = weight->AddComponent<CharacterJoint>();
  // One metre above the weight's centre at y = 4, which is the hook's centre.
  joint->SetAnchor({0.0f, 1.0f, 0.0f});
  joint->SetConnectedBody(hook->GetComponent<Rigidbody>());
  Seconds(0.5f);
  EXPECT_NEAR(weight->GetTransform().Position().y, 4.0f, 0.01f);
  Destroy(hook);
  Seconds(1.0f);
  // The joint outlives the hook and reports no body, yet the weight must stay at its height
  // instead of falling.
  EXPECT_EQ(joint->ConnectedBody(), nullptr);
  EXPECT_NEAR(weight->GetTransform().Position().y, 4.0f, 0.01f);
}

}  // namespace
}  // namespace physicstest
