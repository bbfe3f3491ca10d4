/*
 * Builds, combines, inverts and applies 4x4 transforms for column vectors, so in a * b the
 * right-hand matrix acts first. Storage is column by column, with the translation in the last
 * column. The builders write only the cells they need and depend on a new Matrix4x4 starting as
 * all zeros. Perspective and LookAt share one convention, the camera looking along +z, and must be
 * changed together.
 */
#include "platform/math/matrix4x4.h"

#include <cmath>

namespace platform {

Matrix4x4 Matrix4x4::Identity() {
  Matrix4x4 r;
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
  return r;
}

// Scaling the rotation's columns equals rotation times scale, so a point is scaled first, then
// rotated, then moved.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4x4 r = Rotate(rotation);
  for (int row = 0; row < 3; ++row) {
    r(row, 0) *= scale.x;
    r(row, 1) *= scale.y;
    r(row, 2) *= scale.z;
  }
  r(0, 3) = position.x;
  r(1, 3) = position.y;
  r(2, 3) = position.z;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
  Matrix4x4 r = Identity();
  r(0, 3) = offset.x;
  r(1, 3) = offset.y;
  r(2, 3) = offset.z;
  return r;
}

// Expects a unit quaternion; another length gives a matrix that is no pure rotation. A quarter
// turn about z (z = w = 0.7071) makes zz and wz 1, so the first column is (0, 1, 0) and the x axis
// turns onto y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  Matrix4x4 r;
  r(0, 0) = 1.0f - (yy + zz);
  r(0, 1) = xy - wz;
  r(0, 2) = xz + wy;
  r(1, 0) = xy + wz;
  r(1, 1) = 1.0f - (xx + zz);
  r(1, 2) = yz - wx;
  r(2, 0) = xz - wy;
  r(2, 1) = yz + wx;
  r(2, 2) = 1.0f - (xx + yy);
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
  Matrix4x4 r;
  r(0, 0) = scale.x;
  r(1, 1) = scale.y;
  r(2, 2) = scale.z;
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  // Dividing by 360 rather than 180 halves the angle while converting to radians; 90 degrees gives
  // f = 1.
  const float f = 1.0f / std::tan(fovYDegrees * 3.14159265358979323846f / 360.0f);
  const float depth = zFar - zNear;
  Matrix4x4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // Maps depth to -1..1 after the divide by w. With near 1 and far 3 these cells are 2 and -3: z =
  // 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
  r(2, 2) = (zFar + zNear) / depth;
  r(2, 3) = -2.0f * zFar * zNear / depth;
  // Copies z into w, so the later divide makes distant things smaller.
  r(3, 2) = 1.0f;
  return r;
}

// Scales and shifts each axis of the box to -1..1: left 0 and right 10 give 0.2 * x - 1. Opposite
// sides must differ, or the divisions have a zero divisor.
Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float zNear,
                                  float zFar) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = 2.0f / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
  const Vector3 forward = target - eye;
  // The camera's axes are the rows of the view matrix's rotation (its transpose).
  const Matrix4x4 rotation = Rotate(Quaternion::LookRotation(forward, up));
  Matrix4x4 r = rotation.Transpose();
  // The eye has to land on the origin, so the translation is the rotated eye negated. With no
  // rotation and the eye at (0, 0, -5), the z offset is 5 and the world origin ends up 5 in front.
  const Vector3 t = r.MultiplyVector(eye);
  r(0, 3) = -t.x;
  r(1, 3) = -t.y;
  r(2, 3) = -t.z;
  return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
  return r;
}

namespace {
// The 2x2 minors of the lower and upper halves, shared by Inverse and Determinant.
struct Minors {
  // s0..s5 come from rows 0 and 1, c0..c5 from rows 2 and 3. Equal numbers mean the same column
  // pair, in the order 01, 02, 03, 12, 13, 23. They are doubles to limit the cancellation error in
  // the subtractions.
  double s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
};

Minors ComputeMinors(const Matrix4x4& a) {
  auto e = [&a](int r, int c) { return static_cast<double>(a(r, c)); };
  Minors n;
  n.s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
  n.s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
  n.s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
  n.s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
  n.s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
  n.s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
  n.c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
  n.c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
  n.c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
  n.c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
  n.c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
  n.c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
  return n;
}

double DeterminantOf(const Minors& n) {
  // Each minor meets the one on the two other columns, so the indices add up to 5: s1 (columns 0,
  // 2) goes with c4 (columns 1, 3).
  return n.s0 * n.c5 - n.s1 * n.c4 + n.s2 * n.c3 + n.s3 * n.c2 - n.s4 * n.c1 + n.s5 * n.c0;
}
}  // namespace

float Matrix4x4::Determinant() const {
  return static_cast<float>(DeterminantOf(ComputeMinors(*this)));
}

// Adjugate divided by the determinant, with the shared minors saving repeated products. For a
// diagonal of 2, 2, 2, 1 the determinant is 8 and cell (0, 0) is 2 * 2 / 8 = 0.5.
Matrix4x4 Matrix4x4::Inverse() const {
  const Minors n = ComputeMinors(*this);
  const double det = DeterminantOf(n);
  // A matrix without a usable inverse gives all zeros. The test is for exactly zero, so a nearly
  // singular matrix is still inverted and can yield very large cells.
  if (det == 0.0 || !std::isfinite(det)) return Zero();
  const double k = 1.0 / det;
  auto e = [this](int r, int c) { return static_cast<double>((*this)(r, c)); };
  Matrix4x4 r;
  // Values stay double until this point and are narrowed to float once, after scaling.
  auto set = [&r, k](int row, int col, double v) { r(row, col) = static_cast<float>(v * k); };
  set(0, 0, e(1, 1) * n.c5 - e(1, 2) * n.c4 + e(1, 3) * n.c3);
  set(0, 1, -e(0, 1) * n.c5 + e(0, 2) * n.c4 - e(0, 3) * n.c3);
  set(0, 2, e(3, 1) * n.s5 - e(3, 2) * n.s4 + e(3, 3) * n.s3);
  set(0, 3, -e(2, 1) * n.s5 + e(2, 2) * n.s4 - e(2, 3) * n.s3);
  set(1, 0, -e(1, 0) * n.c5 + e(1, 2) * n.c2 - e(1, 3) * n.c1);
  set(1, 1, e(0, 0) * n.c5 - e(0, 2) * n.c2 + e(0, 3) * n.c1);
  set(1, 2, -e(3, 0) * n.s5 + e(3, 2) * n.s2 - e(3, 3) * n.s1);
  set(1, 3, e(2, 0) * n.s5 - e(2, 2) * n.s2 + e(2, 3) * n.s1);
  set(2, 0, e(1, 0) * n.c4 - e(1, 1) * n.c2 + e(1, 3) * n.c0);
  set(2, 1, -e(0, 0) * n.c4 + e(0, 1) * n.c2 - e(0, 3) * n.c0);
  set(2, 2, e(3, 0) * n.s4 - e(3, 1) * n.s2 + e(3, 3) * n.s0);
  set(2, 3, -e(2, 0) * n.s4 + e(2, 1) * n.s2 - e(2, 3) * n.s0);
  set(3, 0, -e(1, 0) * n.c3 + e(1, 1) * n.c1 - e(1, 2) * n.c0);
  set(3, 1, e(0, 0) * n.c3 - e(0, 1) * n.c1 + e(0, 2) * n.c0);
  set(3, 2, -e(3, 0) * n.s3 + e(3, 1) * n.s1 - e(3, 2) * n.s0);
  set(3, 3, e(2, 0) * n.s3 - e(2, 1) * n.s1 + e(2, 2) * n.s0);
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Vector4 v = *this * Vector4(p, 1.0f);
  // With w = 0 there is nothing to divide by, so the undivided coordinates are returned.
  if (v.w == 0.0f) return {v.x, v.y, v.z};
  const float inverseW = 1.0f / v.w;
  return {v.x * inverseW, v.y * inverseW, v.z * inverseW};
}

// Skips the bottom row and the divide, so it agrees with MultiplyPoint only when that row is (0,
// 0, 0, 1); a Perspective matrix needs MultiplyPoint.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out the last column, so directions are rotated and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(Vector3 d) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * d.x + a(0, 1) * d.y + a(0, 2) * d.z,
          a(1, 0) * d.x + a(1, 1) * d.y + a(1, 2) * d.z,
          a(2, 0) * d.x + a(2, 1) * d.y + a(2, 2) * d.z};
}

Vector4 Matrix4x4::GetColumn(int col) const {
  // Cell (row, col) is m[col * 4 + row], so a column is contiguous and a row steps by 4. The index
  // is not checked and must be 0..3.
  return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
}

Vector4 Matrix4x4::GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }

void Matrix4x4::SetColumn(int col, Vector4 v) {
  for (int row = 0; row < 4; ++row) (*this)(row, col) = v[row];
}

void Matrix4x4::SetRow(int row, Vector4 v) {
  for (int col = 0; col < 4; ++col) (*this)(row, col) = v[col];
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      // Row of a times column of b: Translate * Scale scales a point before moving it, while Scale
      // * Translate also scales the offset.
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
      r(row, col) = sum;
    }
  }
  return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}

}  // namespace platform
