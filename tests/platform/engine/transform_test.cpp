// The object tree and placement in it.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "support/engine_fixture.h"

namespace transformtest {
using namespace platform;

class TransformTest : public testsupport::EngineTest {};

// Compares each component with an absolute tolerance, since rotating through quaternions leaves
// small rounding errors that exact equality would reject.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, ChildWorldPlacementComposesParentTranslationRotationAndScale) {
  Transform& parent = Object::Create("parent")->GetTransform();
  Transform& child = Object::Create("child", &parent)->GetTransform();
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));  // +Z turns to +X
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 1, 1});
  // Scale applies first, then rotation, then translation: (0, 1, 1) doubles to (0, 2, 2), turns to
  // (2, 2, 0) and shifts to (12, 2, 0).
  ExpectNear(child.Position(), {12, 2, 0});
  ExpectNear(child.Forward(), {1, 0, 0});
  ExpectNear(child.LossyScale(), {2, 2, 2});
  // Moving the parent later moves the cached child too.
  parent.SetLocalPosition({0, 0, 0});
  ExpectNear(child.Position(), {2, 2, 0});
  ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 1, 1});
}

TEST_F(TransformTest, SetWorldPositionUnderARotatedParent) {
  Transform& parent = Object::Create("parent")->GetTransform();
  parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  parent.SetLocalPosition({5, 0, 0});
  Transform& child = Object::Create("child", &parent)->GetTransform();
  child.SetPosition({5, 0, 3});
  ExpectNear(child.Position(), {5, 0, 3});
  // The world offset from the parent is (0, 0, 3). Undoing the 90 degree turn takes +Z to -X,
  // which gives (-3, 0, 0).
  ExpectNear(child.LocalPosition(), {-3, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPlacementAsAsked) {
  Transform& a = Object::Create("a")->GetTransform();
  a.SetLocalPosition({1, 2, 3});
  Transform& b = Object::Create("b")->GetTransform();
  b.SetLocalPosition({10, 0, 0});
  // With true the world position stays, so the local one is recomputed: (1, 2, 3) - (10, 0, 0) =
  // (-9, 2, 3).
  a.SetParent(&b, true);
  ExpectNear(a.Position(), {1, 2, 3});
  ExpectNear(a.LocalPosition(), {-9, 2, 3});
  // With false the local numbers stay as they are, and without a parent they become the world
  // position.
  a.SetParent(nullptr, false);
  ExpectNear(a.Position(), {-9, 2, 3});
}

TEST_F(TransformTest, CannotBecomeItsOwnAncestor) {
  Transform& a = Object::Create("a")->GetTransform();
  Transform& b = Object::Create("b", &a)->GetTransform();
  LogCapture log;
  // b is already below a, so accepting this would close a loop in the tree. The call returns
  // false, logs one error and leaves a at the top.
  EXPECT_FALSE(a.SetParent(&b));
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(TransformTest, FindWalksNamePaths) {
  Transform& root = Object::Create("root")->GetTransform();
  Transform& arm = Object::Create("arm", &root)->GetTransform();
  Transform& hand = Object::Create("hand", &arm)->GetTransform();
  EXPECT_EQ(root.Find("arm/hand"), &hand);
  EXPECT_EQ(root.Find("arm"), &arm);
  // Each part of a path matches direct children only, so a grandchild is not found by its bare
  // name.
  EXPECT_EQ(root.Find("hand"), nullptr);
  EXPECT_EQ(root.Find("arm/nothing"), nullptr);
  EXPECT_EQ(hand.Root(), &root);
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
  Transform& root = Object::Create("root")->GetTransform();
  Transform& a = Object::Create("a", &root)->GetTransform();
  Transform& b = Object::Create("b", &root)->GetTransform();
  Transform& c = Object::Create("c", &root)->GetTransform();
  // The order goes from a, b, c to c, a, b, and then to c, b, a once a moves last.
  c.SetAsFirstSibling();
  EXPECT_EQ(root.GetChild(0), &c);
  EXPECT_EQ(a.GetSiblingIndex(), 1u);
  a.SetAsLastSibling();
  EXPECT_EQ(root.GetChild(1), &b);
  EXPECT_EQ(root.GetChild(2), &a);
}

}  // namespace transformtest
