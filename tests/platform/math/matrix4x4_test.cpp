/*
 * Checks the 4x4 matrix type against hand-worked numbers and against the quaternion and vector
 * operations it has to agree with. One table of position, rotation and scale triples feeds both
 * the composition test and the inverse test, so a new row exercises both. Whole matrices go
 * through a tolerant element-by-element helper and points through the Near matcher, while exact
 * equality is kept for values that must not round. The later tests build projection and view
 * matrices, map known points through them, and finally join the two in a single product.
 */
#include <gtest/gtest.h>

#include "platform/math/math_matchers.h"
#include "platform/math/matrix4x4.h"

namespace platform {
namespace {

::testing::AssertionResult MatrixNear(const Matrix4x4& actual, const Matrix4x4& expected,
                                      float eps = 1e-5f) {
  for (int i = 0; i < 16; ++i) {
    // The tolerance is absolute, so eps has to suit the size of the elements. Storage is
    // column-major: index i is row i % 4 and column i / 4, so a mismatch at index 14 is reported
    // as (2, 3).
    if (std::fabs(actual.m[i] - expected.m[i]) > eps)
      return ::testing::AssertionFailure() << "element (" << i % 4 << ", " << i / 4 << ") is "
                                           << actual.m[i] << ", expected " << expected.m[i];
  }
  return ::testing::AssertionSuccess();
}

struct TrsCase {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// The rows go from no change, through a plain quarter turn, to uneven scale with all three angles
// set, and end with a mirrored x. No scale component may be zero, because the inverse test needs
// each of these matrices to be invertible.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, Quaternion::Identity(), {1, 1, 1}},
    {{1, 2, 3}, Quaternion::Euler(0, 90, 0), {1, 1, 1}},
    {{-4, 0.5f, 10}, Quaternion::Euler(30, -45, 110), {2, 0.5f, 3}},
    {{0, -1, 0}, Quaternion::Euler(-80, 200, 5), {-1, 1, 0.25f}},
};

TEST(Matrix4x4Test, ColumnMajorLayout) {
  Matrix4x4 a;
  // Each element holds its own index, so an expected value is column * 4 + row: a(2, 3) is 3 * 4 +
  // 2 = 14.
  for (int i = 0; i < 16; ++i) a.m[i] = static_cast<float>(i);
  EXPECT_EQ(a(1, 0), 1.0f);
  EXPECT_EQ(a(0, 1), 4.0f);
  EXPECT_EQ(a(2, 3), 14.0f);
  EXPECT_EQ(a.GetColumn(3), Vector4(12, 13, 14, 15));
  EXPECT_EQ(a.GetRow(1), Vector4(1, 5, 9, 13));
  EXPECT_EQ(a.Transpose().GetColumn(1), a.GetRow(1));
  Matrix4x4 b;
  // Row 2 and column 0 share the element m[2]. The column is written second, so its 9 replaces the
  // 1 from the row and row 2 reads back as 9, 2, 3, 4.
  b.SetRow(2, {1, 2, 3, 4});
  b.SetColumn(0, {7, 8, 9, 10});
  EXPECT_EQ(b.GetRow(2), Vector4(9, 2, 3, 4));
  EXPECT_EQ(b.m[3], 10.0f);

  const Matrix4x4 t = Matrix4x4::Translate({5, 6, 7});
  EXPECT_EQ(t.m[12], 5.0f);
  EXPECT_EQ(t.m[13], 6.0f);
  EXPECT_EQ(t.m[14], 7.0f);
  EXPECT_EQ(t.GetPosition(), Vector3(5, 6, 7));
  EXPECT_EQ(Matrix4x4().m[0], 0.0f);
  EXPECT_EQ(Matrix4x4::Zero(), Matrix4x4());
  EXPECT_NE(Matrix4x4::Identity(), Matrix4x4::Zero());
}

TEST(Matrix4x4Test, TrsMatchesScaleThenRotateThenTranslate) {
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 3}};
  for (const TrsCase& c : kTrsCases) {
    const Matrix4x4 trs = Matrix4x4::TRS(c.position, c.rotation, c.scale);
    SCOPED_TRACE(::testing::PrintToString(c.position) + " " + ::testing::PrintToString(c.rotation));
    EXPECT_TRUE(MatrixNear(trs, Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(c.rotation) *
                                    Matrix4x4::Scale(c.scale)));
    // Compared exactly, so TRS has to carry the position into the last column without rounding it.
    EXPECT_EQ(trs.GetPosition(), c.position);
    for (const Vector3& p : points) {
      const Vector3 byHand = c.position + c.rotation * Vector3::Scale(c.scale, p);
      EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), byHand, 1e-5f));
      EXPECT_TRUE(Near(trs.MultiplyPoint(p), byHand, 1e-5f));
      // A direction has no place, so the position drops out while scale and rotation still apply.
      EXPECT_TRUE(Near(trs.MultiplyVector(p), c.rotation * Vector3::Scale(c.scale, p), 1e-5f));
      const Vector4 homogeneous = trs * Vector4(p, 1.0f);
      EXPECT_TRUE(Near(static_cast<Vector3>(homogeneous), byHand, 1e-5f));
      // The bottom row of a TRS matrix is 0, 0, 0, 1, which keeps w at exactly 1. That is also why
      // MultiplyPoint, which divides by w, agrees with MultiplyPoint3x4 above.
      EXPECT_EQ(homogeneous.w, 1.0f);
    }
  }
}

TEST(Matrix4x4Test, RotateMatchesQuaternionRotation) {
  const Matrix4x4 r = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(Near(r.MultiplyVector(Vector3::Forward()), Vector3::Right()));
  EXPECT_TRUE(Near(static_cast<Vector3>(r.GetColumn(2)), Vector3::Right()));
  EXPECT_TRUE(Near(r.MultiplyPoint({1, 2, 3}), Quaternion::Euler(0, 90, 0) * Vector3(1, 2, 3)));
}

TEST(Matrix4x4Test, ProductComposesRightToLeft) {
  const Matrix4x4 move = Matrix4x4::Translate({10, 0, 0});
  const Matrix4x4 turn = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
  const Vector3 p = Vector3::Forward();
  EXPECT_TRUE(Near((move * turn).MultiplyPoint(p), {11, 0, 0}));
  // The move comes first here and gives (10, 0, 1); the quarter turn then sends x to -z and z to
  // x, which ends at (1, 0, -10).
  EXPECT_TRUE(Near((turn * move).MultiplyPoint(p), {1, 0, -10}));
  EXPECT_TRUE(MatrixNear(Matrix4x4::Identity() * turn, turn, 0.0f));
}

TEST(Matrix4x4Test, InverseRoundTrips) {
  for (const TrsCase& c : kTrsCases) {
    const Matrix4x4 trs = Matrix4x4::TRS(c.position, c.rotation, c.scale);
    const Matrix4x4 inverse = trs.Inverse();
    EXPECT_TRUE(MatrixNear(trs * inverse, Matrix4x4::Identity(), 1e-5f));
    EXPECT_TRUE(MatrixNear(inverse * trs, Matrix4x4::Identity(), 1e-5f));
    const Vector3 p(3, -1, 2);
    EXPECT_TRUE(Near(inverse.MultiplyPoint3x4(trs.MultiplyPoint3x4(p)), p, 1e-4f));
    // Rotation and translation leave the determinant alone, so only the scale counts: 2 * 0.5 * 3
    // = 3 for the third row and -1 * 1 * 0.25 = -0.25 for the mirrored one.
    EXPECT_NEAR(trs.Determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-5f);
  }
  // A projection does not end in the row 0, 0, 0, 1, so a shortcut that inverts only affine
  // matrices would fail here.
  const Matrix4x4 projection = Matrix4x4::Perspective(60, 9.0f / 16.0f, 0.3f, 100);
  EXPECT_TRUE(MatrixNear(projection * projection.Inverse(), Matrix4x4::Identity(), 1e-4f));
  // A general matrix with every element set.
  Matrix4x4 general;
  const float values[16] = {2, 1, 0, 3, -1, 4, 2, 0, 0.5f, 0, 3, 1, 1, -2, 1, 5};
  for (int i = 0; i < 16; ++i) general.m[i] = values[i];
  EXPECT_TRUE(MatrixNear(general * general.Inverse(), Matrix4x4::Identity(), 1e-5f));
  // Singular matrices have no inverse.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero());
  EXPECT_EQ(Matrix4x4::Zero().Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4Test, PerspectiveMapsTheFrustumToClipSpace) {
  const float fov = 60, aspect = 0.5f, zNear = 0.5f, zFar = 50;
  const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
  // This is the half height of the frustum at depth 1. Multiplied by a depth it gives the half
  // height there, and multiplied by aspect as well, the half width.
  const float halfHeight = std::tan(fov * 0.5f * Mathf::Deg2Rad);
  struct Case {
    Vector3 view, ndc;
  };
  // Depth is not linear between the planes: at z = 10 it is (50.5 - 50 / 10) / 49.5 = 0.9192,
  // already close to the far value.
  const Case cases[] = {
      {{0, 0, zNear}, {0, 0, -1}},
      {{0, 0, zFar}, {0, 0, 1}},
      {{halfHeight * aspect * zNear, halfHeight * zNear, zNear}, {1, 1, -1}},
      {{-halfHeight * aspect * zFar, halfHeight * zFar, zFar}, {-1, 1, 1}},
      // Halfway to the edge at any depth stays halfway across the screen.
      {{0.5f * halfHeight * aspect * 10, -0.5f * halfHeight * 10, 10}, {0.5f, -0.5f, 0.9191919f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.view));
    EXPECT_TRUE(Near(p.MultiplyPoint(c.view), c.ndc, 1e-4f));
    EXPECT_NEAR((p * Vector4(c.view, 1.0f)).w, c.view.z, 1e-5f);
  }
  // Without the divide the same point is still in clip coordinates.
  EXPECT_TRUE(Near(p.MultiplyPoint3x4({0, 0, zFar}), {0, 0, zFar}, 1e-3f));
}

TEST(Matrix4x4Test, OrthographicMapsTheBoxToClipSpace) {
  // The box spans -2 to 6, -1 to 3 and 1 to 11, so its centre (2, 1, 6) has to land on the origin.
  const Matrix4x4 o = Matrix4x4::Orthographic(-2, 6, -1, 3, 1, 11);
  EXPECT_TRUE(Near(o.MultiplyPoint({-2, -1, 1}), {-1, -1, -1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({6, 3, 11}), {1, 1, 1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({2, 1, 6}), {0, 0, 0}));
}

TEST(Matrix4x4Test, LookAtBuildsALeftHandedViewMatrix) {
  // From behind the origin looking along +Z: the view is just a shift.
  const Matrix4x4 back = Matrix4x4::LookAt({0, 0, -10}, Vector3::Zero(), Vector3::Up());
  EXPECT_TRUE(MatrixNear(back, Matrix4x4::Translate({0, 0, 10})));
  EXPECT_TRUE(Near(back.MultiplyPoint({1, 2, 0}), {1, 2, 10}));

  // From +X looking at the origin: world +Z is on the camera's right.
  const Matrix4x4 side = Matrix4x4::LookAt({10, 0, 0}, Vector3::Zero(), Vector3::Up());
  EXPECT_TRUE(Near(side.MultiplyPoint(Vector3::Zero()), {0, 0, 10}, 1e-5f));
  EXPECT_TRUE(Near(side.MultiplyPoint({0, 0, 1}), {1, 0, 10}, 1e-5f));
  EXPECT_TRUE(Near(side.MultiplyPoint({0, 1, 0}), {0, 1, 10}, 1e-5f));

  const Vector3 eye(3, 4, -5), target(-1, 0.5f, 2);
  const Matrix4x4 view = Matrix4x4::LookAt(eye, target, Vector3::Up());
  // A view matrix undoes the camera's own placement, so it must equal the inverse of a TRS with
  // unit scale that stands at eye and faces the target.
  const Matrix4x4 camera =
      Matrix4x4::TRS(eye, Quaternion::LookRotation(target - eye, Vector3::Up()), Vector3::One());
  EXPECT_TRUE(MatrixNear(view, camera.Inverse(), 1e-5f));
  // The target projects to the centre of the screen, inside the depth range.
  const Vector3 ndc = (Matrix4x4::Perspective(60, 1, 0.1f, 100) * view).MultiplyPoint(target);
  // The target lies on the view axis, so x and y vanish. Its depth is the length of (-4, -3.5, 7),
  // about 8.8, which is between the planes at 0.1 and 100.
  EXPECT_NEAR(ndc.x, 0.0f, 1e-5f);
  EXPECT_NEAR(ndc.y, 0.0f, 1e-5f);
  EXPECT_GT(ndc.z, -1.0f);
  EXPECT_LT(ndc.z, 1.0f);
}

}  // namespace
}  // namespace platform
