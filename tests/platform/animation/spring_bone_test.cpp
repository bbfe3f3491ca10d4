// The spring bone: a loose part that trails its parent's motion and settles back, pushed
// by its constant force; headless it is left alone.
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/animation/spring_bone.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "support/engine_fixture.h"

namespace animtest {
namespace {
using namespace platform;

class SpringBoneTest : public testsupport::EngineTest {
 protected:
  // A body at the origin with a bone 1 up whose tip hangs 0.5 below it.
  void MakeRig(Vector3 force = Vector3(0.0f, 0.0f, 0.0f)) {
    body = engine->CreateObject("Body");
    Object* boneObject = engine->CreateObject("Cape", &body->GetTransform());
    boneObject->GetTransform().SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f));
    bone = boneObject->AddComponent<SpringBone>();
    bone->springLength = 0.5f;
    bone->stiffnessForce = 0.1f;
    bone->dragForce = 0.3f;
    bone->springForce = force;
    Frames(1);
  }
  // Where the bone points, in world space.
  Vector3 Aim() const {
    return bone->GetTransform().TransformDirection(Vector3(0.0f, -1.0f, 0.0f));
  }

  Object* body = nullptr;
  SpringBone* bone = nullptr;
};

TEST_F(SpringBoneTest, TheTipTrailsBehindAMovingBodyAndSettlesBackWhenItStops) {
  MakeRig();
  EXPECT_NEAR(Aim().y, -1.0f, 1e-4f) << "at rest it hangs straight down";

  // The body runs along +z: the tip lags behind, the bone tilts back.
  for (int i = 0; i < 20; ++i) {
    body->GetTransform().SetPosition(body->GetTransform().Position() + Vector3(0, 0, 0.1f));
    Frames(1);
  }
  EXPECT_LT(Aim().z, -0.2f) << "swept back";
  const Vector3 tip = bone->TipPosition();
  EXPECT_NEAR((tip - bone->GetTransform().Position()).Magnitude(), 0.5f, 1e-3f)
      << "the tip stays at the bone's length";
  EXPECT_NEAR((bone->GetTransform().Position() + Aim() * 0.5f - tip).Magnitude(), 0.0f, 1e-3f)
      << "the bone points at its tip";

  // Standing again, it swings back to hanging.
  Frames(240);
  EXPECT_NEAR(Aim().y, -1.0f, 0.01f);
}

TEST_F(SpringBoneTest, TheConstantForceHoldsItOffTheRestAndHeadlessLeavesItAlone) {
  MakeRig(Vector3(0.0f, 0.0f, -0.03f));
  Frames(240);
  const Vector3 pushed = Aim();
  EXPECT_LT(pushed.z, -0.1f) << "the push holds it back";

  bone->springForce = Vector3(0.0f, 0.0f, 0.0f);
  Animator::SetHeadless(true);
  Frames(120);
  Animator::SetHeadless(false);
  EXPECT_NEAR(Aim().z, pushed.z, 1e-5f) << "headless runs skip the drawn-only bone";
  Frames(240);
  EXPECT_NEAR(Aim().y, -1.0f, 0.01f) << "drawn again, it settles without the push";
}

}  // namespace
}  // namespace animtest
