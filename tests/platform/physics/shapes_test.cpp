// Shapes: contacts between each pair of shapes, ray casts, how colliders place and scale
// their shapes, and each shape coming to rest on a floor.
#include <gtest/gtest.h>

#include <vector>

#include "physics_fixture.h"
#include "platform/physics/shapes.h"
#include "support/test_name.h"

namespace physicstest {
namespace {
using namespace platform;
using physics_detail::ContactPoint;
using physics_detail::Shape;
using physics_detail::ShapeKind;

// These three helpers fill in the fields their kind needs and leave the others at the defaults of
// Shape. They build bare shapes, so the contact and ray tests need no engine or objects.
Shape Sphere(Vector3 c, float r) {
  Shape s;
  s.kind = ShapeKind::Sphere;
  s.center = c;
  s.radius = r;
  return s;
}
// halfSegment is half the distance between the centres of the two caps, so the radius comes on
// top: radius 0.2 and half segment 0.4 make a capsule 1.2 long. This differs from CapsuleCollider,
// whose height includes the caps. The axis counts 0, 1, 2 for x, y, z, before the rotation is
// applied.
Shape Capsule(Vector3 c, float r, float halfSegment, int axis,
              Quaternion q = Quaternion::Identity()) {
  Shape s;
  s.kind = ShapeKind::Capsule;
  s.center = c;
  s.radius = r;
  s.halfSegment = halfSegment;
  s.axis = axis;
  s.rotation = q;
  return s;
}
// Takes half sizes, where BoxCollider::SetSize takes full ones.
Shape Box(Vector3 c, Vector3 half, Quaternion q = Quaternion::Identity()) {
  Shape s;
  s.kind = ShapeKind::Box;
  s.center = c;
  s.halfExtents = half;
  s.rotation = q;
  return s;
}

// One row of ContactGenerationTest, written for the order a, b. The test derives what the swapped
// order should give.
struct ContactCase {
  const char* what;
  Shape a, b;
  // A lower bound and not an exact count. Shapes that rest along a line need two points and those
  // on a face four, or they would rock.
  int minContacts;   // 0: none expected within the margin
  // Negative when the shapes overlap, positive when there is a gap between them.
  float separation;  // of the deepest contact
  Vector3 normal;    // from b towards a
};

class ContactGenerationTest : public ::testing::TestWithParam<ContactCase> {};

TEST_P(ContactGenerationTest, FindsTheDeepestPointAndNormal) {
  const ContactCase& c = GetParam();
  // Which shape comes first is up to the caller, so both orders must agree: the same depth, with
  // the normal reversed.
  for (bool swapped : {false, true}) {
    // Sized for the most contacts that one pair can give, as Collide is handed no length along
    // with the array.
    ContactPoint points[physics_detail::kMaxContactsPerPair];
    // The margin of 0.5 makes Collide report shapes that are near but not touching. Spheres 0.2
    // apart give a contact; those of the "beyond the margin" row, 1.0 apart, give none.
    const int n = swapped ? physics_detail::Collide(c.b, c.a, 0.5f, points)
                          : physics_detail::Collide(c.a, c.b, 0.5f, points);
    if (c.minContacts == 0) {
      EXPECT_EQ(n, 0) << "swapped " << swapped;
      // Goes on to the swapped order; a return would leave it untested.
      continue;
    }
    // Fatal, since with no contacts the code below would read a point that was never filled in.
    ASSERT_GE(n, c.minContacts) << "swapped " << swapped;
    int deepest = 0;
    for (int i = 0; i < n; ++i) {
      // The deepest contact has the smallest separation. Contacts may come in any order, so the
      // one to compare with the row has to be searched for.
      if (points[i].separation < points[deepest].separation) deepest = i;
      // Every contact is consistent: the points are the separation apart along the normal.
      EXPECT_NEAR(Vector3::Dot(points[i].pointA - points[i].pointB, points[i].normal),
                  points[i].separation, 1e-4f);
    }
    // The normal points from the second argument towards the first, so swapping the arguments
    // turns it round.
    const Vector3 expectedNormal = swapped ? -c.normal : c.normal;
    // Looser than the 1e-4 used for the consistency check above, because the rows give rounded
    // square roots and the collision code may reach its answer by approximation.
    EXPECT_NEAR(points[deepest].separation, c.separation, 2e-3f) << "swapped " << swapped;
    EXPECT_TRUE(Vector3::Approximately(points[deepest].normal, expectedNormal, 2e-3f))
        << "swapped " << swapped << ": " << points[deepest].normal.x << ", "
        << points[deepest].normal.y << ", " << points[deepest].normal.z;
  }
}

// A cube with half size 0.5, turned by 45 degrees, reaches 0.7071 up to its edge. The turn about z
// leaves that edge running along z and the turn about x leaves it along x, so the two cross when
// one cube stands over the other. Their centres are then 1.4142 apart when they just touch, and
// 1.4 gives an overlap of 0.0142.
const Quaternion kTurnZ45 = Quaternion::Euler(0.0f, 0.0f, 45.0f);
const Quaternion kTurnX45 = Quaternion::Euler(45.0f, 0.0f, 0.0f);

INSTANTIATE_TEST_SUITE_P(Physics, ContactGenerationTest,
                         ::testing::Values(ContactCase{"spheres apart",
                                                       Sphere({1.2f, 0, 0}, 0.5f),
                                                       Sphere({0, 0, 0}, 0.5f),
                                                       1,
                                                       0.2f,
                                                       {1, 0, 0}},
                                           ContactCase{"spheres overlapping",
                                                       Sphere({0, 0.9f, 0}, 0.5f),
                                                       Sphere({0, 0, 0}, 0.5f),
                                                       1,
                                                       -0.1f,
                                                       {0, 1, 0}},
                                           ContactCase{"spheres beyond the margin",
                                                       Sphere({2.0f, 0, 0}, 0.5f),
                                                       Sphere({0, 0, 0}, 0.5f),
                                                       0,
                                                       0,
                                                       {}},
                                           ContactCase{"sphere above a box face",
                                                       Sphere({0.3f, 1.4f, 0}, 0.5f),
                                                       Box({0, 0, 0}, {1, 0.5f, 1}),
                                                       1,
                                                       0.4f,
                                                       {0, 1, 0}},
                                           ContactCase{"sphere on a box edge",
                                                       Sphere({1.3f, 0.8f, 0}, 0.5f),
                                                       Box({0, 0, 0}, {1, 0.5f, 1}),
                                                       1,
                                                       0.42426f - 0.5f,
                                                       {0.70711f, 0.70711f, 0}},
                                           ContactCase{"sphere centre inside a box",
                                                       Sphere({0, 0.4f, 0}, 0.2f),
                                                       Box({0, 0, 0}, {1, 0.5f, 1}),
                                                       1,
                                                       -0.3f,
                                                       {0, 1, 0}},
                                           ContactCase{"sphere against a turned box",
                                                       Sphere({0, 0.707107f + 0.4f, 0}, 0.5f),
                                                       Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, kTurnZ45),
                                                       1,
                                                       -0.1f,
                                                       {0, 1, 0}},
                                           ContactCase{"sphere against a capsule side",
                                                       Sphere({0.6f, 0.2f, 0}, 0.3f),
                                                       Capsule({0, 0, 0}, 0.4f, 0.5f, 1),
                                                       1,
                                                       -0.1f,
                                                       {1, 0, 0}},
                                           ContactCase{"capsules crossed",
                                                       Capsule({0, 0.35f, 0}, 0.2f, 0.5f, 0),
                                                       Capsule({0, 0, 0}, 0.2f, 0.5f, 2),
                                                       1,
                                                       -0.05f,
                                                       {0, 1, 0}},
                                           ContactCase{"capsules side by side",
                                                       Capsule({0, 0.39f, 0}, 0.2f, 0.5f, 0),
                                                       Capsule({0, 0, 0}, 0.2f, 0.5f, 0),
                                                       2,
                                                       -0.01f,
                                                       {0, 1, 0}},
                                           ContactCase{"capsule lying on a box",
                                                       Capsule({0, 0.69f, 0}, 0.2f, 0.3f, 0),
                                                       Box({0, 0, 0}, {2, 0.5f, 2}),
                                                       2,
                                                       -0.01f,
                                                       {0, 1, 0}},
                                           ContactCase{"capsule standing on a box",
                                                       Capsule({0, 1.1f, 0}, 0.2f, 0.4f, 1),
                                                       Box({0, 0, 0}, {2, 0.5f, 2}),
                                                       1,
                                                       0.0f,
                                                       {0, 1, 0}},
                                           ContactCase{"capsule across a box edge",
                                                       Capsule({1.2f, 0.7f, 0}, 0.25f, 1.0f, 2),
                                                       Box({0, 0, 0}, {1, 0.5f, 1}),
                                                       1,
                                                       0.28284f - 0.25f,
                                                       {0.70711f, 0.70711f, 0}},
                                           ContactCase{"box on a box",
                                                       Box({0.2f, 0.99f, 0.1f}, {0.5f, 0.5f, 0.5f}),
                                                       Box({0, 0, 0}, {2, 0.5f, 2}),
                                                       4,
                                                       -0.01f,
                                                       {0, 1, 0}},
                                           ContactCase{"box on its edge",
                                                       Box({0, 0.5f + 0.707107f - 0.01f, 0},
                                                           {0.5f, 0.5f, 0.5f}, kTurnZ45),
                                                       Box({0, 0, 0}, {2, 0.5f, 2}),
                                                       2,
                                                       -0.01f,
                                                       {0, 1, 0}},
                                           ContactCase{
                                               "boxes edge on edge",
                                               Box({0, 1.4f, 0}, {0.5f, 0.5f, 0.5f}, kTurnZ45),
                                               Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, kTurnX45),
                                               1,
                                               1.4f - 1.414214f,
                                               {0, 1, 0}},
                                           ContactCase{"boxes apart",
                                                       Box({0, 3.0f, 0}, {0.5f, 0.5f, 0.5f}),
                                                       Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}),
                                                       0,
                                                       0,
                                                       {}}),
                         [](const auto& info) { return testsupport::TestName(info.param.what); });

// One row of RayTest. The distance and normal are compared only when a hit is expected, so rows
// that miss leave them zero.
struct RayCase {
  const char* what;
  Shape shape;
  // The directions in the table have length 1, so a distance along the ray is in metres.
  Vector3 origin, direction;
  float maxDistance;
  bool hits;
  float distance;
  Vector3 normal;
};

class RayTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayTest, HitsAtTheFirstSurface) {
  const RayCase& c = GetParam();
  // A negative start cannot be mistaken for a hit, not even for the distance of 0 that a ray
  // starting inside gives.
  float distance = -1.0f;
  Vector3 normal;
  // Fatal, so that a ray which should have hit is not followed by checks on values that were never
  // set.
  ASSERT_EQ(
      physics_detail::RayCast(c.shape, c.origin, c.direction, c.maxDistance, distance, normal),
      c.hits);
  // Reached by the rows that rightly miss; they have nothing further to check.
  if (!c.hits) return;
  EXPECT_NEAR(distance, c.distance, 1e-4f);
  EXPECT_TRUE(Vector3::Approximately(normal, c.normal, 1e-4f))
      << normal.x << ", " << normal.y << ", " << normal.z;
}

// From inside a sphere the hit is at distance 0 and the normal is the ray's direction reversed, as
// there is no surface in front to take it from. Turned box: the face is 1 from the centre but
// leans by 30 degrees, so the ray meets it at x = -1 / cos 30 = -1.1547, which is 3.8453 from the
// start at -5. Capsule cap: the top is at 0.5 + 0.5 = 1, so 4 from y = 5. The box beyond reach is
// 9 away with a limit of 5.
INSTANTIATE_TEST_SUITE_P(
    Physics, RayTest,
    ::testing::Values(
        RayCase{"sphere", Sphere({0, 0, 0}, 1), {0, 0, -5}, {0, 0, 1}, 10, true, 4, {0, 0, -1}},
        RayCase{"sphere missed", Sphere({0, 0, 0}, 1), {0, 2, -5}, {0, 0, 1}, 10, false, 0, {}},
        RayCase{"sphere behind", Sphere({0, 0, 0}, 1), {0, 0, 5}, {0, 0, 1}, 10, false, 0, {}},
        RayCase{"from inside a sphere",
                Sphere({0, 0, 0}, 1),
                {0, 0.5f, 0},
                {1, 0, 0},
                10,
                true,
                0,
                {-1, 0, 0}},
        RayCase{"capsule side",
                Capsule({0, 0, 0}, 0.5f, 0.5f, 1),
                {-5, 0.3f, 0},
                {1, 0, 0},
                10,
                true,
                4.5f,
                {-1, 0, 0}},
        RayCase{"capsule cap",
                Capsule({0, 0, 0}, 0.5f, 0.5f, 1),
                {0, 5, 0},
                {0, -1, 0},
                10,
                true,
                4,
                {0, 1, 0}},
        RayCase{"capsule missed",
                Capsule({0, 0, 0}, 0.5f, 0.5f, 1),
                {-5, 1.2f, 0},
                {1, 0, 0},
                10,
                false,
                0,
                {}},
        RayCase{
            "box face", Box({0, 0, 0}, {1, 2, 3}), {0, 0, -10}, {0, 0, 1}, 20, true, 7, {0, 0, -1}},
        RayCase{"turned box",
                Box({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(0, 30, 0)),
                {-5, 0, 0},
                {1, 0, 0},
                10,
                true,
                3.845299f,
                {-0.866025f, 0, 0.5f}},
        RayCase{"box beyond reach",
                Box({0, 0, 0}, {1, 1, 1}),
                {0, 10, 0},
                {0, -1, 0},
                5,
                false,
                0,
                {}}),
    [](const auto& info) { return testsupport::TestName(info.param.what); });

// One row of ColliderScaleTest. The bounds show the size after scaling, while Radius() is expected
// to ignore the scale.
struct ScaleCase {
  const char* what;
  // Adds the collider to the given object and returns it. The lambdas state Collider* as their
  // return type because each creates a different class.
  std::function<Collider*(Object*)> make;
  // Set on the parent, not on the object that has the collider.
  Vector3 scale;
  Quaternion rotation;
  Vector3 min, max;  // world bounds with the object at the origin
  // For a sphere or capsule this is the radius as set. For a box it is the length of the full size
  // vector: (1, 2, 3) gives the square root of 14, or 3.7416575.
  float radius;      // Radius()
};

class ColliderScaleTest : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ColliderScaleTest, PlacesTheShapeByTheTransform) {
  const ScaleCase& c = GetParam();
  // Away from the origin, so that bounds which left out the object's position would be wrong by
  // 10.
  Object* parent = Make("Parent", {10.0f, 0.0f, 0.0f});
  // Scaling the parent shows that the collider uses the scale inherited through the hierarchy and
  // not just its own object's, which stays at 1.
  parent->GetTransform().SetLocalScale(c.scale);
  // The position is a world position even with a parent given: the checks below take off 10 once,
  // whatever the scale.
  Object* o = Make("Shape", {10.0f, 0.0f, 0.0f}, &parent->GetTransform());
  o->GetTransform().SetRotation(c.rotation);
  Collider* collider = c.make(o);
  Vector3 mn, mx;
  // Asked for without running a step, so the bounds must follow the transform as it is now.
  collider->WorldBounds(mn, mx);
  EXPECT_TRUE(Vector3::Approximately(mn - Vector3(10, 0, 0), c.min, 1e-4f))
      << mn.x - 10 << ", " << mn.y << ", " << mn.z;
  EXPECT_TRUE(Vector3::Approximately(mx - Vector3(10, 0, 0), c.max, 1e-4f))
      << mx.x - 10 << ", " << mx.y << ", " << mx.z;
  EXPECT_FLOAT_EQ(collider->Radius(), c.radius);
}

INSTANTIATE_TEST_SUITE_P(Physics, ColliderScaleTest,
                         ::testing::Values(ScaleCase{"sphere by the largest axis",
                                                     [](Object* o) -> Collider* {
                                                       // A sphere cannot be stretched, so the largest of
                                                       // the scales 1, 3 and 2 applies all round: 0.5 x 3 =
                                                       // 1.5.
                                                       auto* s = o->AddComponent<SphereCollider>();
                                                       s->SetRadius(0.5f);
                                                       return s;
                                                     },
                                                     {1, 3, 2},
                                                     Quaternion::Identity(),
                                                     {-1.5f, -1.5f, -1.5f},
                                                     {1.5f, 1.5f, 1.5f},
                                                     0.5f},
                                           ScaleCase{"capsule height by its axis and radius across",
                                                     [](Object* o) -> Collider* {
                                                       // No direction is set, so the capsule runs along y.
                                                       // Its height takes the y scale, 2 x 3 = 6, or 3 each
                                                       // way. Its radius takes the larger scale across,
                                                       // that of x: 0.5 x 2 = 1, which is why z also
                                                       // reaches 1 although its scale is 1.
                                                       auto* c = o->AddComponent<CapsuleCollider>();
                                                       c->SetRadius(0.5f);
                                                       c->SetHeight(2.0f);
                                                       return c;
                                                     },
                                                     {2, 3, 1},
                                                     Quaternion::Identity(),
                                                     {-1, -3, -1},
                                                     {1, 3, 1},
                                                     0.5f},
                                           ScaleCase{"capsule along x turned upright",
                                                     [](Object* o) -> Collider* {
                                                       auto* c = o->AddComponent<CapsuleCollider>();
                                                       c->SetRadius(0.25f);
                                                       c->SetHeight(2.0f);
                                                       // Direction 0 lays the capsule along x, and the turn
                                                       // of 90 degrees about z stands it up. The half
                                                       // height of 1 then shows in y and the radius of 0.25
                                                       // in x and z.
                                                       c->SetDirection(0);
                                                       return c;
                                                     },
                                                     {1, 1, 1},
                                                     Quaternion::Euler(0, 0, 90),
                                                     {-0.25f, -1, -0.25f},
                                                     {0.25f, 1, 0.25f},
                                                     0.25f},
                                           ScaleCase{"box with a scaled centre",
                                                     [](Object* o) -> Collider* {
                                                       auto* b = o->AddComponent<BoxCollider>();
                                                       b->SetSize({1, 2, 3});
                                                       // The centre is scaled along with the size: 1 x 2
                                                       // puts it at x = 2, and the half width 0.5 x 2 = 1
                                                       // gives bounds from 1 to 3. In z the half size 1.5 x
                                                       // 0.5 is 0.75.
                                                       b->SetCenter({1, 0, 0});
                                                       return b;
                                                     },
                                                     {2, 1, 0.5f},
                                                     Quaternion::Identity(),
                                                     {1, -1, -0.75f},
                                                     {3, 1, 0.75f},
                                                     3.7416575f},
                                           ScaleCase{"box mirrored",
                                                     [](Object* o) -> Collider* {
                                                       auto* b = o->AddComponent<BoxCollider>();
                                                       // The scale of -2 has to count by its size, giving 1
                                                       // each way in x. Used with its sign, it would swap
                                                       // the minimum and the maximum.
                                                       b->SetSize({1, 1, 1});
                                                       return b;
                                                     },
                                                     {-2, 1, 1},
                                                     Quaternion::Identity(),
                                                     {-1, -0.5f, -0.5f},
                                                     {1, 0.5f, 0.5f},
                                                     1.7320508f}),
                         [](const auto& info) { return testsupport::TestName(info.param.what); });

// One row of RestTest. The height is that of the object's origin, which for these centred shapes
// is the distance from the centre to the side they lie on.
struct RestCase {
  const char* what;
  // Adds the collider to the object; the test adds the body afterwards.
  std::function<void(Object*)> shape;
  Quaternion start;
  float restHeight;  // of the object's origin, the floor's top at 0
  // When set, the final rotation must match the starting one. When not set, the rotation is simply
  // not checked.
  bool staysUpright;
};

class RestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestTest, ComesToRestOnTheFloor) {
  const RestCase& c = GetParam();
  Floor(0.0f);
  // Dropped from 1.5 m, so each shape lands at some speed and is not just placed in contact.
  Object* o = Make("Thing", {0.0f, 1.5f, 0.0f});
  o->GetTransform().SetRotation(c.start);
  c.shape(o);
  auto* body = AddBody(o);
  float lowest = 10.0f;
  // 200 steps are four seconds, enough to land, tip over and fall asleep. The lowest point is kept
  // over the whole run, because a shape that sank in on landing and was pushed out again would end
  // at the right height.
  for (int step = 0; step < 200; ++step) {
    Steps(1);
    Vector3 mn, mx;
    o->GetComponent<Collider>()->WorldBounds(mn, mx);
    lowest = std::min(lowest, mn.y);
  }
  // Together with the sleep check below, this rules out a shape that passes through the right
  // height while still moving.
  EXPECT_NEAR(o->GetTransform().Position().y, c.restHeight, 0.01f);
  EXPECT_GT(lowest, -0.02f) << "it never sank into the floor";
  EXPECT_TRUE(body->IsSleeping());
  if (c.staysUpright) {
    // An angle between the two rotations also catches a slow turn about y, which neither the
    // height nor the bounds checks would notice.
    EXPECT_LT(Quaternion::Angle(o->GetTransform().Rotation(), c.start), 1.0f);
  }
}

// The sphere's rotation is left unchecked, as a ball may rest at any angle.
INSTANTIATE_TEST_SUITE_P(
    Physics, RestTest,
    ::testing::Values(
        RestCase{"sphere", [](Object* o) { o->AddComponent<SphereCollider>()->SetRadius(0.3f); },
                 Quaternion::Identity(), 0.3f, false},
        RestCase{"box flat",
                 [](Object* o) {
                   // With a height of 0.4 the centre rests at 0.2. The start is turned about y
                   // alone, so the box lands flat and must keep that heading.
                   o->AddComponent<BoxCollider>()->SetSize({1.0f, 0.4f, 0.6f});
                 },
                 Quaternion::Euler(0, 20, 0), 0.2f, true},
        RestCase{"box tipped onto a face",
                 [](Object* o) {
                   // Starts tilted by 30 degrees and lands on an edge, so it has to topple. A
                   // height of 0.25, half the cube's side, is reached on a face; balanced on an
                   // edge the centre would be near 0.354.
                   o->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
                 },
                 Quaternion::Euler(0, 0, 30), 0.25f, false},
        RestCase{"capsule lying",
                 [](Object* o) {
                   // Lies along x from the start, so its origin rests one radius above the floor,
                   // at 0.2. Keeping its rotation means that it neither tips up on an end nor
                   // rolls.
                   auto* c = o->AddComponent<CapsuleCollider>();
                   c->SetRadius(0.2f);
                   c->SetHeight(1.2f);
                   c->SetDirection(0);
                 },
                 Quaternion::Identity(), 0.2f, true}),
    [](const auto& info) { return testsupport::TestName(info.param.what); });

}  // namespace
}  // namespace physicstest
