// Rigid bodies: gravity, forces and impulses, kinematic bodies, poses written back to
// transforms, constraints, sleeping and waking.
#include <gtest/gtest.h>

#include <string>

#include "physics_fixture.h"
#include "support/test_name.h"

namespace physicstest {
namespace {
using namespace platform;

// One row of GravityTest. With no drag in play, the velocity after one second is the acceleration
// itself, so the expected vector repeats the gravity where it applies and is zero where it does
// not.
struct GravityCase {
  const char* what;
  Vector3 gravity;
  bool useGravity;
  Vector3 velocityAfterOneSecond;
};

class GravityTest : public PhysicsTest, public ::testing::WithParamInterface<GravityCase> {};

// Velocity and position are both checked, as a body could report the right speed and still not be
// moved by it.
TEST_P(GravityTest, AcceleratesFreeBodiesOnlyAsSet) {
  const GravityCase& c = GetParam();
  Physics::SetGravity(c.gravity);
  // There is no floor, and ten metres of height leave the fall of about 4.9 m clear.
  Object* ball = Ball({0.0f, 10.0f, 0.0f});
  ball->GetComponent<Rigidbody>()->SetUseGravity(c.useGravity);
  Seconds(1.0f);
  const Vector3 v = ball->GetComponent<Rigidbody>()->Velocity();
  EXPECT_NEAR(v.x, c.velocityAfterOneSecond.x, 1e-3f);
  EXPECT_NEAR(v.y, c.velocityAfterOneSecond.y, 1e-3f);
  EXPECT_NEAR(v.z, c.velocityAfterOneSecond.z, 1e-3f);
  // Fallen about half of v·t.
  const Vector3 p = ball->GetTransform().Position();
  // For the default gravity this is 10 - 4.905 = 5.095. The tolerance is wider than for the
  // velocity because moving in steps only approximates the curve of the fall.
  EXPECT_NEAR(p.y, 10.0f + 0.5f * c.velocityAfterOneSecond.y, 0.05f);
  EXPECT_NEAR(p.x, 0.5f * c.velocityAfterOneSecond.x, 0.05f);
}

// The last two rows reach zero by different ways: one turns off gravity for the world, the other
// for the body while the world still has it. The sideways row shows that gravity is not tied to
// the y axis. Each phrase goes through TestName because gtest accepts only letters, digits and
// underscores in a test's name, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Physics, GravityTest,
    ::testing::Values(GravityCase{"default", {0.0f, -9.81f, 0.0f}, true, {0.0f, -9.81f, 0.0f}},
                      GravityCase{"sideways", {3.0f, -2.0f, 0.0f}, true, {3.0f, -2.0f, 0.0f}},
                      GravityCase{"gravity off", {0.0f, 0.0f, 0.0f}, true, {}},
                      GravityCase{"body ignores gravity", {0.0f, -9.81f, 0.0f}, false, {}}),
    [](const auto& info) { return testsupport::TestName(info.param.what); });

// One row of ForceModeTest. The two instant modes use zero steps, which demands that the velocity
// has changed by the time AddForce returns; the two that act over time use one step.
struct ForceCase {
  const char* what;
  Rigidbody::ForceMode mode;
  float mass;
  Vector3 force;
  int steps;  // before the velocity is read
  Vector3 expected;
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityByTheMode) {
  const ForceCase& c = GetParam();
  // Without gravity, what AddForce adds is the whole velocity.
  Physics::SetGravity(Vector3::Zero());
  Object* ball = Ball(Vector3::Zero());
  auto* body = ball->GetComponent<Rigidbody>();
  body->SetMass(c.mass);
  Steps(1);
  body->AddForce(c.force, c.mode);
  // With zero steps the velocity is read straight after AddForce.
  Steps(c.steps);
  EXPECT_TRUE(Vector3::Approximately(body->Velocity(), c.expected, 1e-4f))
      << body->Velocity().x << ", " << body->Velocity().y << ", " << body->Velocity().z;
  // A force lasts one step only.
  Steps(2);
  // Had the force stayed on, the 0.2 m/s of the "force over one step" row would be 0.6 by now.
  EXPECT_TRUE(Vector3::Approximately(body->Velocity(), c.expected, 1e-4f));
}

// A step is 0.02 s. Impulse: 4 / 2 kg = 2 m/s. Velocity change: 4 stays 4 whatever the mass.
// Force: 40 / 4 kg = 10 m/s², which over one step is 0.2 m/s. Acceleration: 5 x 0.02 = 0.1 m/s,
// again without the mass. The masses differ from 1 so that a mode which wrongly used or skipped
// the mass would give another number.
INSTANTIATE_TEST_SUITE_P(Physics, ForceModeTest,
                         ::testing::Values(ForceCase{"impulse divides by mass at once",
                                                     Rigidbody::ForceMode::Impulse,
                                                     2.0f,
                                                     {4, 0, 0},
                                                     0,
                                                     {2, 0, 0}},
                                           ForceCase{"velocity change ignores mass",
                                                     Rigidbody::ForceMode::VelocityChange,
                                                     2.0f,
                                                     {0, 0, 4},
                                                     0,
                                                     {0, 0, 4}},
                                           ForceCase{"force over one step",
                                                     Rigidbody::ForceMode::Force,
                                                     4.0f,
                                                     {40, 0, 0},
                                                     1,
                                                     {0.2f, 0, 0}},
                                           ForceCase{"acceleration over one step",
                                                     Rigidbody::ForceMode::Acceleration,
                                                     4.0f,
                                                     {0, 5, 0},
                                                     1,
                                                     {0, 0.1f, 0}}),
                         [](const auto& info) { return testsupport::TestName(info.param.what); });

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesAndFollowTheirTransform) {
  Physics::SetGravity(Vector3::Zero());
  Object* mover = Make("Mover", {0.0f, 0.0f, 0.0f});
  AddBox(mover, {1.0f, 1.0f, 1.0f});
  auto* body = AddBody(mover, true);
  body->AddForce({100.0f, 0.0f, 0.0f}, Rigidbody::ForceMode::Impulse);
  // Read before any step, so the impulse must be refused at once and not merely cleared later.
  EXPECT_EQ(body->Velocity(), Vector3::Zero());
  // Half the box and the ball's radius make 1 m, so they touch when the mover reaches x = 1, at
  // the tenth step. From there the ball has to stay ahead, at x = 4 or beyond when the mover ends
  // at 3, less 2 cm of allowed overlap.
  Object* ball = Ball({2.0f, 0.0f, 0.0f});
  // The game moves it 0.1 m per step towards the ball.
  for (int i = 1; i <= 30; ++i) {
    // Worked out from i and not added up, so the check below can build the very same float and
    // compare exactly.
    mover->GetTransform().SetPosition({0.1f * static_cast<float>(i), 0.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(mover->GetTransform().Position(), Vector3(0.1f * static_cast<float>(i), 0.0f, 0.0f))
        << "physics never moves a kinematic body's transform";
  }
  // 0.1 m in a step of 0.02 s is 5 m/s.
  EXPECT_NEAR(body->Velocity().x, 5.0f, 1e-3f) << "its velocity is how its transform moved";
  // The ball was pushed ahead of it, not overlapped.
  EXPECT_GE(ball->GetTransform().Position().x, 3.0f + 1.0f - 0.02f);
}

// MovePosition and MoveRotation set a target that the next step reaches, unlike SetPosition, which
// changes the transform at once.
TEST_F(PhysicsTest, MovePositionTakesAKinematicBodyThereInOneStep) {
  Physics::SetGravity(Vector3::Zero());
  Object* mover = Make("Mover", Vector3::Zero());
  AddBox(mover, Vector3::One());
  auto* body = AddBody(mover, true);
  Steps(1);
  body->MovePosition({1.0f, 2.0f, 3.0f});
  body->MoveRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  Steps(1);
  EXPECT_TRUE(Vector3::Approximately(mover->GetTransform().Position(), {1.0f, 2.0f, 3.0f}, 1e-5f));
  EXPECT_TRUE(Quaternion::Approximately(mover->GetTransform().Rotation(),
                                        Quaternion::Euler(0.0f, 90.0f, 0.0f), 1e-5f));
  // The whole way is covered in one step, so the velocity is the distance over 0.02 s: 1, 2 and 3
  // m become 50, 100 and 150 m/s.
  EXPECT_TRUE(Vector3::Approximately(body->Velocity(), {50.0f, 100.0f, 150.0f}, 1e-2f));
  // One more step with no new target. If the velocity were carried on, the body would go another
  // metre along x.
  Steps(1);
  EXPECT_TRUE(Vector3::Approximately(mover->GetTransform().Position(), {1.0f, 2.0f, 3.0f}, 1e-5f))
      << "and stays";
}

TEST_F(PhysicsTest, SimulatedChildrenOfSimulatedParentsLandWhereTheyWereSimulated) {
  // Bones of a ragdoll are children of one another: writing a parent's pose must not
  // carry its simulated children along a second time.
  Object* parent = Ball({0.0f, 10.0f, 0.0f});
  // The balls stand 3 m apart so that they never touch, and what moves one can come only from its
  // own simulation or from its parent's transform.
  Object* child = Ball({3.0f, 10.0f, 0.0f});
  // SetParent has to keep the world pose here: the child is expected level with its parent, not
  // ten metres above it.
  child->GetTransform().SetParent(&parent->GetTransform());
  Object* grandchild = Ball({6.0f, 10.0f, 0.0f});
  // A third level, since a correction made for direct children alone would still leave this one
  // wrong.
  grandchild->GetTransform().SetParent(&child->GetTransform());
  // The parent alone moves along z. A child carried along with it would end near z = 2 instead of
  // 0, and would also have fallen twice as far.
  parent->GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 2.0f});
  Seconds(1.0f);
  const float fallen = parent->GetTransform().Position().y;
  // Shows that the fall took place; the comparisons with this height would also hold if nothing
  // had moved.
  EXPECT_LT(fallen, 6.0f);
  EXPECT_TRUE(
      Vector3::Approximately(child->GetTransform().Position(), {3.0f, fallen, 0.0f}, 1e-3f));
  EXPECT_TRUE(
      Vector3::Approximately(grandchild->GetTransform().Position(), {6.0f, fallen, 0.0f}, 1e-3f));
  EXPECT_NEAR(parent->GetTransform().Position().z, 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
  Physics::SetGravity(Vector3::Zero());
  Object* ball = Ball(Vector3::Zero());
  auto* body = ball->GetComponent<Rigidbody>();
  body->SetVelocity({1.0f, 0.0f, 0.0f});
  Steps(5);
  // Puts x back to 0 as well as raising the ball, so the distance covered before and after the
  // teleport can be told apart.
  ball->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
  Steps(5);
  // Five steps at 1 m/s make 0.1 m from the new place. Going on from the old place would give x =
  // 0.2.
  EXPECT_TRUE(Vector3::Approximately(ball->GetTransform().Position(), {0.1f, 5.0f, 0.0f}, 1e-4f));
  // Had the jump been taken for motion, as it is for a kinematic body, 5 m in one step would read
  // as 250 m/s.
  EXPECT_TRUE(Vector3::Approximately(body->Velocity(), {1.0f, 0.0f, 0.0f}, 1e-4f));
}

TEST_F(PhysicsTest, ConstraintsFreezeWorldAxes) {
  Physics::SetGravity(Vector3::Zero());
  struct Case {
    const char* what;
    Rigidbody::Constraints constraints;
    // The offset from the start after one second. The push is 1 m/s along x and y, so a free axis
    // gives 1 and a frozen one 0.
    Vector3 expectedPosition;
    bool rotates;
  } cases[] = {
      {"none", Rigidbody::Constraints::None, {1.0f, 1.0f, 0.0f}, true},
      {"x frozen", Rigidbody::Constraints::FreezePositionX, {0.0f, 1.0f, 0.0f}, true},
      {"position frozen", Rigidbody::Constraints::FreezePosition, {0.0f, 0.0f, 0.0f}, true},
      {"rotation frozen", Rigidbody::Constraints::FreezeRotation, {1.0f, 1.0f, 0.0f}, false},
      {"y frozen and rotation frozen",
       Rigidbody::Constraints::FreezePositionY | Rigidbody::Constraints::FreezeRotation,
       {1.0f, 0.0f, 0.0f},
       false},
  };
  // The cases share one world. Each ball starts 10 m further along x, and the one before it is
  // destroyed and a step run, so no case can disturb the next.
  float x = 0.0f;
  for (const auto& c : cases) {
    Object* ball = Ball({x, 0.0f, 0.0f});
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetConstraints(c.constraints);
    body->AddForce({1.0f, 1.0f, 0.0f}, Rigidbody::ForceMode::VelocityChange);
    // Given to all the cases, so that freezing a position is also shown to leave rotation free.
    body->AddTorque({0.0f, 3.0f, 0.0f}, Rigidbody::ForceMode::VelocityChange);
    Seconds(1.0f);
    EXPECT_TRUE(Vector3::Approximately(ball->GetTransform().Position() - Vector3(x, 0.0f, 0.0f),
                                       c.expectedPosition, 1e-3f))
        << c.what;
    // One degree is the line between turning and not turning; how far the ball turned is not
    // checked.
    EXPECT_EQ(Quaternion::Angle(ball->GetTransform().Rotation(), Quaternion::Identity()) > 1.0f,
              c.rotates)
        << c.what;
    Destroy(ball);
    Steps(1);
    x += 10.0f;
  }
}

TEST_F(PhysicsTest, AFullyFrozenBodyIsMovedOnlyByItsTransform) {
  Floor(0.0f);
  Object* ball = Ball({0.0f, 2.0f, 0.0f});
  // Freezing all axes must also hold the body against gravity and contacts, yet the transform can
  // still place it. The positions are compared exactly because nothing may nudge it.
  ball->GetComponent<Rigidbody>()->SetConstraints(Rigidbody::Constraints::FreezeAll);
  Seconds(0.5f);
  EXPECT_EQ(ball->GetTransform().Position(), Vector3(0.0f, 2.0f, 0.0f)) << "no gravity";
  // The ball's radius is 0.5, so at this height it reaches 0.3 m into the floor, where a free body
  // would be pushed out.
  ball->GetTransform().SetPosition({0.0f, 0.2f, 0.0f});
  Seconds(0.5f);
  EXPECT_EQ(ball->GetTransform().Position(), Vector3(0.0f, 0.2f, 0.0f))
      << "not pushed out of the floor either";
}

TEST_F(PhysicsTest, BecomingDynamicStartsAtRestFromTheTransform) {
  Object* ball = Ball({0.0f, 0.0f, 0.0f});
  auto* body = ball->GetComponent<Rigidbody>();
  body->SetIsKinematic(true);
  // One metre along x a step is 50 m/s, a speed that would be plain to see if it outlived the
  // switch to dynamic.
  for (int i = 1; i <= 5; ++i) {
    ball->GetTransform().SetPosition({static_cast<float>(i), 3.0f, 0.0f});
    Steps(1);
  }
  EXPECT_GT(body->Velocity().x, 10.0f);
  body->SetIsKinematic(false);
  // Read before a step: the switch itself clears the velocity.
  EXPECT_EQ(body->Velocity(), Vector3::Zero());
  Steps(1);
  // At 50 m/s a single step would have taken it on to x = 6.
  EXPECT_NEAR(ball->GetTransform().Position().x, 5.0f, 1e-5f);
  EXPECT_LT(ball->GetTransform().Position().y, 3.0f) << "falling from where it was";
}

TEST_F(PhysicsTest, DragSlowsABodyDown) {
  Physics::SetGravity(Vector3::Zero());
  Object* still = Ball({0.0f, 0.0f, 0.0f});
  Object* dragged = Ball({0.0f, 0.0f, 5.0f});
  dragged->GetComponent<Rigidbody>()->SetDrag(2.0f);
  // Both balls start alike, 5 m apart, so the undragged one is the control: it shows that nothing
  // else slows them.
  for (Object* o : {still, dragged}) o->GetComponent<Rigidbody>()->SetVelocity({4.0f, 0.0f, 0.0f});
  Seconds(1.0f);
  EXPECT_NEAR(still->GetComponent<Rigidbody>()->Velocity().x, 4.0f, 1e-4f);
  const float v = dragged->GetComponent<Rigidbody>()->Velocity().x;
  // A drag of 2 over one second leaves about e^-2, or 0.135, of the speed: some 0.54 of 4 m/s. The
  // bounds are loose enough not to fix the exact formula, but the speed may not reach zero or turn
  // back.
  EXPECT_LT(v, 4.0f * 0.25f);
  EXPECT_GT(v, 0.0f);
}

// ---- sleep ----

TEST_F(PhysicsTest, ARestingBodyFallsAsleepAndWakesOnAnImpulse) {
  Floor(0.0f);
  Object* ball = Ball({0.0f, 1.0f, 0.0f});
  auto* body = ball->GetComponent<Rigidbody>();
  // The half metre down to the floor takes about 0.32 s, so the ball is still falling here.
  Seconds(0.2f);
  EXPECT_FALSE(body->IsSleeping());
  Seconds(3.0f);
  // Fatal, because the position stored below is the resting place only if the ball is asleep.
  ASSERT_TRUE(body->IsSleeping());
  EXPECT_EQ(body->Velocity(), Vector3::Zero());
  const Vector3 rest = ball->GetTransform().Position();
  Seconds(1.0f);
  // Exact equality: a body that was merely still might drift by tiny amounts.
  EXPECT_EQ(ball->GetTransform().Position(), rest) << "asleep, it does not move at all";

  body->AddForce({0.0f, 5.0f, 0.0f}, Rigidbody::ForceMode::Impulse);
  // The impulse wakes the body by itself, before any step and without WakeUp.
  EXPECT_FALSE(body->IsSleeping());
  Steps(5);
  EXPECT_GT(ball->GetTransform().Position().y, rest.y + 0.1f);
}

TEST_F(PhysicsTest, WhatWakesASleepingBody) {
  struct Case {
    const char* what;
    // What is done to the sleeping scene; each action gets both objects and uses what it needs.
    std::function<void(Object* ball, Object* floor)> act;
    bool falls;  // below the floor's top after a second
  } cases[] = {
      {"nothing", [](Object*, Object*) {}, false},
      {"WakeUp alone", [](Object* ball, Object*) { ball->GetComponent<Rigidbody>()->WakeUp(); },
       false},
      {"the floor switched off",
       [](Object*, Object* floor) { floor->GetComponent<BoxCollider>()->SetEnabled(false); }, true},
      {"the floor moved away",
       [](Object*, Object* floor) {
         // Far enough down that the ball, which falls about 4.9 m in the second, does not land on
         // it before the check.
         floor->GetTransform().SetPosition({0.0f, -20.0f, 0.0f});
       },
       true},
  };
  for (const auto& c : cases) {
    Object* floor = Floor(0.0f);
    Object* ball = Ball({0.0f, 0.5f, 0.0f});
    Seconds(2.0f);
    // A ball still awake would fall when the floor went in any case, and the row would prove
    // nothing about waking.
    ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping()) << c.what;
    c.act(ball, floor);
    Seconds(1.0f);
    // Resting, the ball's centre is at 0.5; after a second of falling it is near -4.4. Anything
    // between the two would serve as the line. The "WakeUp alone" row must stay above it, as
    // waking does not take away the support.
    EXPECT_EQ(ball->GetTransform().Position().y < -0.5f, c.falls) << c.what;
    Destroy(floor);
    Destroy(ball);
    // Runs a step without the pair, so the next case starts in an empty world.
    Steps(1);
  }
}

TEST_F(PhysicsTest, SleepHoldsABodyUntilWokenAndAThresholdOfZeroNeverSleeps) {
  Floor(0.0f);
  Object* held = Ball({0.0f, 5.0f, 0.0f});
  auto* body = held->GetComponent<Rigidbody>();
  // Sleep is forced in mid-air, where the ball would never have settled by itself. Having no
  // support does not wake it.
  body->Sleep();
  Seconds(0.5f);
  EXPECT_EQ(held->GetTransform().Position(), Vector3(0.0f, 5.0f, 0.0f));
  body->WakeUp();
  Seconds(0.5f);
  // Half a second of falling is about 1.2 m, which takes it from 5 to about 3.8.
  EXPECT_LT(held->GetTransform().Position().y, 4.0f);

  // Placed so that it already touches the floor, and 5 m from the other ball. It has nothing to do
  // but rest, so staying awake must come from the threshold.
  Object* restless = Ball({5.0f, 0.5f, 0.0f});
  restless->GetComponent<Rigidbody>()->SetSleepThreshold(0.0f);
  // Also gives the first ball time to land and settle, which makes it the control for the last
  // check.
  Seconds(3.0f);
  EXPECT_FALSE(restless->GetComponent<Rigidbody>()->IsSleeping());
  EXPECT_TRUE(body->IsSleeping()) << "the other ball settled and slept";
}

}  // namespace
}  // namespace physicstest
