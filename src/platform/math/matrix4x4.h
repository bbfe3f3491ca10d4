#pragma once
// A 4x4 float matrix, column-major (the OpenGL layout): element (row r, column c) is
// m[c * 4 + r], so `m` can be uploaded to a shader as is. Matrices act on column
// vectors: M * v, and (A * B) * v == A * (B * v).
//
// Camera conventions: view space is left-handed like the world, the camera at the
// origin looking down +Z with +X right and +Y up (LookAt builds this). Perspective and
// Orthographic map that view space to OpenGL clip space, x, y and z each -1..1 after
// the divide, z = -1 at the near plane and +1 at the far plane; clip w = view z.
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace platform {

struct Matrix4x4 {
  float m[16] = {};  // the zero matrix until set

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }

  static Matrix4x4 Identity();
  static Matrix4x4 Zero() { return {}; }
  // Scale, then rotate, then translate: TRS(p, r, s) * v == p + r * Scale(s, v).
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 offset);
  static Matrix4x4 Rotate(Quaternion rotation);
  static Matrix4x4 Scale(Vector3 scale);
  // Perspective projection: vertical field of view in degrees, aspect = width / height,
  // near and far distances > 0 along +Z.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  // Orthographic projection of the view-space box; near and far along +Z.
  static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear,
                                float zFar);
  // The view matrix (world -> view) of a camera at eye looking at target, its up as close
  // to `up` as possible: the inverse of TRS(eye, LookRotation(target - eye, up), One).
  static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);

  // The inverse; the zero matrix when this matrix is singular.
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;
  float Determinant() const;

  // Transforms a point, dividing by the resulting w (projections); a result with w == 0
  // is returned undivided.
  Vector3 MultiplyPoint(Vector3 point) const;
  // Transforms a point by the affine part only (rotation, scale, translation; no divide).
  Vector3 MultiplyPoint3x4(Vector3 point) const;
  // Transforms a direction by the 3x3 part (no translation).
  Vector3 MultiplyVector(Vector3 vector) const;

  Vector4 GetColumn(int col) const;
  Vector4 GetRow(int row) const;
  void SetColumn(int col, Vector4 v);
  void SetRow(int row, Vector4 v);
  // The translation part (column 3).
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
// Exact comparison of all elements.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace platform
