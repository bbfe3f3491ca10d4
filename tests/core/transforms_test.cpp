// Tree helpers and the small transform components.
#include <gtest/gtest.h>

#include "core/helpers.h"
#include "core/perform_behaviours_with_stack_trace.h"
#include "core/transforms.h"
#include "support/game_fixture.h"

namespace coretransformstest {
namespace {
using namespace platform;
using namespace core;

class TransformsTest : public testsupport::GameTest {
 protected:
  // root ─ a ─ a1
  //      └ b ─ target
  TransformsTest() {
    root = &Object::Create("root")->GetTransform();
    a = &Object::Create("a", root)->GetTransform();
    b = &Object::Create("b", root)->GetTransform();
    // Both leaves are named "target" and lie at the same depth, so a search by name from the root
    // has to decide by order.
    a1 = &Object::Create("target", a)->GetTransform();
    deep = &Object::Create("target", b)->GetTransform();
  }
  Transform *root, *a, *b, *a1, *deep;
};

TEST_F(TransformsTest, FindChildRecursiveIsBreadthFirstFromTheParentItself) {
  auto named = [](const char* name) {
    return [name](Transform* t) { return t->GetObject().Name() == name; };
  };
  // The parent itself is tested first, then its children. From the root the order is root, a, b
  // and then the leaf under a, which is why that leaf wins over the one under b.
  EXPECT_EQ(Helpers::FindChildRecursive(root, named("root")), root);
  EXPECT_EQ(Helpers::FindChildRecursive(root, named("b")), b);
  EXPECT_EQ(Helpers::FindChildRecursive(root, named("target")), a1)
      << "the first at the shallowest depth, in order";
  EXPECT_EQ(Helpers::FindChildRecursive(b, named("target")), deep);
  EXPECT_EQ(Helpers::FindChildRecursive(root, named("none")), nullptr);
}

TEST_F(TransformsTest, GetFullNameJoinsNamesFromTheRoot) {
  EXPECT_EQ(Transforms::GetFullName(*deep), "root/b/target");
  EXPECT_EQ(Transforms::GetFullName(root->GetObject()), "root");
  auto* c = a1->GetObject().AddComponent<DisableInFinal>();
  (void)c;  // the object is now inactive, its name is unchanged
  EXPECT_EQ(Transforms::GetFullName(a1->GetObject()), "root/a/target");
}

// Adding the component to an active object switches it off at once, with no frame in between.
// Switching it on again has the same result before SetActive returns.
TEST_F(TransformsTest, DisableInFinalDeactivatesWheneverEnabled) {
  Object& o = a1->GetObject();
  o.AddComponent<DisableInFinal>();
  EXPECT_FALSE(o.ActiveSelf());
  o.SetActive(true);
  EXPECT_FALSE(o.ActiveSelf());
}

// The weight blends from the real parent a at 0 to b at 10: 0.25 gives x = 2.5 and a yaw of 0.25 *
// 90 = 22.5. Weights are held to the range 0 to 1, so 2 acts as 1 and -1 acts as 0.
TEST_F(TransformsTest, ParentConstraintBlendsBetweenParentAndTarget) {
  a->SetPosition({0, 0, 0});
  b->SetPosition({10, 0, 0});
  b->SetRotation(Quaternion::Euler(0, 90, 0));
  auto* constraint = a1->GetObject().AddComponent<TW_ParentConstraint>();
  constraint->targetParent = b;
  struct Case {
    float weight;
    float x;
    float yaw;
  };
  for (Case c : {Case{0.25f, 2.5f, 22.5f}, Case{1.0f, 10.0f, 90.0f}, Case{2.0f, 10.0f, 90.0f},
                 Case{-1.0f, 0.0f, 0.0f}}) {
    constraint->weight = c.weight;
    // The constraint acts during a frame, so one must pass before the result is read.
    Frames(1);
    EXPECT_NEAR(a1->Position().x, c.x, 1e-4f) << c.weight;
    EXPECT_NEAR(a1->EulerAngles().y, c.yaw, 1e-3f) << c.weight;
  }
  // The last weight would pull x back to 0, so the -3 set by hand survives only if the disabled
  // constraint leaves the transform alone.
  constraint->isEnabled = false;
  a1->SetPosition({-3, 0, 0});
  Frames(1);
  EXPECT_NEAR(a1->Position().x, -3.0f, 1e-5f);
}

TEST_F(TransformsTest, ChildToTransformMovesUnderItsTargetWhenCreated) {
  b->SetPosition({10, 0, 0});
  // The fields name their target by its id "t" and not by its object name. Both children start at
  // x = 3 in the world and differ only in maintainOffset.
  WriteScene("S", R"({"objects": [
    {"name": "Target", "id": "t", "position": [10, 0, 0]},
    {"name": "Keep", "position": [3, 0, 0], "components": [{"type": "ChildToTransform", "fields": {"targetParent": "t", "maintainOffset": true}}]},
    {"name": "Snap", "position": [3, 0, 0], "components": [{"type": "ChildToTransform", "fields": {"targetParent": "t"}}]}]})");
  ASSERT_EQ(engine->LoadSceneNow("S"), "");
  Object* target = engine->ActiveScene()->RootObjects().front();
  // Looking below Target and not in the scene's roots shows that both objects were moved under it.
  Transform* keep = target->GetTransform().Find("Keep");
  Transform* snap = target->GetTransform().Find("Snap");
  ASSERT_TRUE(keep && snap);
  // Keep stays at world x = 3, which is 3 - 10 = -7 relative to its new parent. Snap gives up its
  // own position and lands on the parent's 10.
  EXPECT_NEAR(keep->Position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(snap->Position().x, 10.0f, 1e-5f);
}

TEST_F(TransformsTest, AlwaysFaceCameraTurnsWithTheLevelCamera) {
  Transform* cam = &Object::Create("camera")->GetTransform();
  cam->SetRotation(Quaternion::Euler(20, 45, 0));
  GameCamera::Set(cam);
  auto* face = a1->GetObject().AddComponent<AlwaysFaceCamera>();
  Frames(1);
  EXPECT_TRUE(Quaternion::Approximately(a1->Rotation(), cam->Rotation(), 1e-4f));
  // The test never assigns this field; the component took the camera from GameCamera.
  EXPECT_EQ(face->camera.Get(), cam);
  // The camera is static state, so it is cleared here to keep later tests from starting with this
  // one.
  GameCamera::Set(nullptr);
}

TEST_F(TransformsTest, DestroyWrappersRememberWhoDestroyedWhat) {
  // The traces are static too, and entries from earlier tests could otherwise answer the lookups
  // below.
  PerformBehavioursWithStackTrace::ClearForTests();
  Object& victim = b->GetObject();
  Component* onVictim = victim.AddComponent<TW_ParentConstraint>();
  Component* onChild = deep->GetObject().AddComponent<TW_ParentConstraint>();
  Component* alive = a->GetObject().AddComponent<TW_ParentConstraint>();
  PerformBehavioursWithStackTrace::Destroy(&victim);
  // Destroy is followed by a frame so that the removal can complete, whereas DestroyImmediate
  // below is checked straight away.
  Frames(1);
  const std::string objectTrace = PerformBehavioursWithStackTrace::GetDestroyedStackTrace(&victim);
  EXPECT_FALSE(objectTrace.empty());
  // A component destroyed with its object falls back to that object's stack; one on a
  // child object has no stack of its own object to fall back to.
  EXPECT_EQ(PerformBehavioursWithStackTrace::GetDestroyedStackTrace(onVictim), objectTrace);
  EXPECT_EQ(PerformBehavioursWithStackTrace::GetDestroyedStackTrace(onChild), "");
  // An empty trace here makes the later check meaningful: the same component has one only after
  // its own DestroyImmediate.
  EXPECT_EQ(PerformBehavioursWithStackTrace::GetDestroyedStackTrace(alive), "");
  // A null argument is accepted by Destroy, and looking one up gives an empty text.
  PerformBehavioursWithStackTrace::Destroy(static_cast<Object*>(nullptr));
  EXPECT_EQ(
      PerformBehavioursWithStackTrace::GetDestroyedStackTrace(static_cast<Component*>(nullptr)),
      "");
  PerformBehavioursWithStackTrace::DestroyImmediate(alive);
  EXPECT_FALSE(PerformBehavioursWithStackTrace::GetDestroyedStackTrace(alive).empty());
}

}  // namespace
}  // namespace coretransformstest
