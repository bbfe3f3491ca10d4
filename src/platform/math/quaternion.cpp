/*
 * Builds, blends and applies rotations held as four floats, with the trigonometric conversions
 * worked in double and narrowed at the end. LookRotation prepares an orthonormal basis for
 * FromBasis, and falls back on FromToRotation when forward and up give no sideways direction.
 * Slerp and RotateTowards both end in SlerpUnclamped, the latter after measuring the gap with
 * Angle. The interpolators renormalise their results, but the two operators at the end do not, so
 * they depend on unit-length operands.
 */
#include "platform/math/quaternion.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// An angle in degrees wrapped into [0, 360) as a float.
float WrapDegrees(double degrees) {
  // fmod keeps the sign of its input, so -390 becomes -30 here and 330 after the next line.
  degrees = std::fmod(degrees, 360.0);
  if (degrees < 0.0) degrees += 360.0;
  const float wrapped = static_cast<float>(degrees) + 0.0f;  // + 0 turns -0 into 0
  // A tiny negative angle such as -1e-9 is just under 360 in double but rounds to 360.0f, so the
  // upper bound has to be tested after the cast.
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

// The rotation whose matrix has these columns (an orthonormal, left-handed basis).
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
  const double m00 = right.x, m10 = right.y, m20 = right.z;
  const double m01 = up.x, m11 = up.y, m21 = up.z;
  const double m02 = forward.x, m12 = forward.y, m22 = forward.z;
  double qx, qy, qz, qw;
  const double trace = m00 + m11 + m22;
  // Each branch takes a root for one component and divides by s, four times that component, so the
  // choice keeps s well away from 0. A half turn about Up has diagonal (-1, 1, -1) and trace -1,
  // which would give s = 0 here; the m11 branch gets s = 4 and qy = 1 instead.
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    qw = 0.25 * s;
    qx = (m21 - m12) / s;
    qy = (m02 - m20) / s;
    qz = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    qw = (m21 - m12) / s;
    qx = 0.25 * s;
    qy = (m01 + m10) / s;
    qz = (m02 + m20) / s;
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    qw = (m02 - m20) / s;
    qx = (m01 + m10) / s;
    qy = 0.25 * s;
    qz = (m12 + m21) / s;
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    qw = (m10 - m01) / s;
    qx = (m02 + m20) / s;
    qy = (m12 + m21) / s;
    qz = 0.25 * s;
  }
  return Quaternion(static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                    static_cast<float>(qw))
      .Normalized();
}

Quaternion Scaled(Quaternion q, double s) {
  return {static_cast<float>(q.x * s), static_cast<float>(q.y * s), static_cast<float>(q.z * s),
          static_cast<float>(q.w * s)};
}

Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  // Quaternions hold the sine and cosine of half the turn: Euler(0, 90, 0) uses 45 degrees and
  // gives (0, 0.7071, 0, 0.7071).
  const double hx = x * kDegToRad * 0.5, hy = y * kDegToRad * 0.5, hz = z * kDegToRad * 0.5;
  const double sx = std::sin(hx), cx = std::cos(hx);
  const double sy = std::sin(hy), cy = std::cos(hy);
  const double sz = std::sin(hz), cz = std::cos(hz);
  // qy * qx * qz expanded.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz),
          static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz),
          static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::EulerAngles() const {
  double qx = x, qy = y, qz = z, qw = w;
  const double length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (length < 1e-12) return Vector3::Zero();
  qx /= length;
  qy /= length;
  qz /= length;
  qw /= length;
  // Entries of the rotation matrix R = Ry * Rx * Rz.
  const double r02 = 2.0 * (qx * qz + qw * qy);
  const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  const double r12 = 2.0 * (qy * qz - qw * qx);
  const double r10 = 2.0 * (qx * qy + qw * qz);
  const double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double r20 = 2.0 * (qx * qz - qw * qy);
  const double sinX = std::clamp(-r12, -1.0, 1.0);
  // This is |cos x|, never negative, so the atan2 below keeps x within -90..90 before wrapping.
  const double cosX = std::hypot(r02, r22);
  const double ex = std::atan2(sinX, cosX);
  double ey, ez;
  // Below this limit, about 0.03 degrees from vertical, r02, r22, r10 and r11 all approach 0 and
  // their angles would be noise. Euler(90, 30, 10) comes back as (90, 20, 0), the same rotation.
  if (cosX > 5e-4) {
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {
    // Looking straight up or down: y and z turn about the same axis; put it all in y.
    ez = 0.0;
    ey = std::atan2(-r20, r00);
  }
  return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const double ax = axis.x, ay = axis.y, az = axis.z;
  const double length = std::sqrt(ax * ax + ay * ay + az * az);
  if (length < 1e-12) return Identity();
  const double half = degrees * kDegToRad * 0.5;
  // Dividing by the length here normalises the axis: 90 degrees about (0, 2, 0) gives s = 0.3536
  // and y = 0.7071.
  const double s = std::sin(half) / length;
  return {static_cast<float>(ax * s), static_cast<float>(ay * s), static_cast<float>(az * s),
          static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  const Quaternion q = Normalized();
  const double vx = q.x, vy = q.y, vz = q.z;
  const double sinHalf = std::sqrt(vx * vx + vy * vy + vz * vz);
  // The half angle spans 0..180, so a negative w yields more than 180 degrees. (0, 0.7071, 0,
  // 0.7071) reads as 90 about Up, while its negation reads as 270 about Down.
  angle = static_cast<float>(2.0 * std::atan2(sinHalf, static_cast<double>(q.w)) * kRadToDeg);
  if (sinHalf < 1e-7) {
    axis = Vector3::Right();
  } else {
    axis = {static_cast<float>(vx / sinHalf), static_cast<float>(vy / sinHalf),
            static_cast<float>(vz / sinHalf)};
  }
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.Normalized();
  // The exact comparison works because Normalized returns exactly zero for vectors too short to
  // have a direction.
  if (f == Vector3::Zero()) return Identity();
  Vector3 right = Vector3::Cross(up.Normalized(), f);
  // For unit inputs the length of this cross product is the sine of the angle between them, so
  // near 0 it has no dependable direction to normalise.
  if (right.SqrMagnitude() < 1e-12f) return FromToRotation(Vector3::Forward(), f);
  right.Normalize();
  // f and right are perpendicular unit vectors, so this product already has length 1.
  const Vector3 trueUp = Vector3::Cross(f, right);
  return FromBasis(right, trueUp, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
  const float dot = Vector3::Dot(a, b);
  // Close to opposite, both a x b and 1 + a.b vanish, and the half-way formula below would have no
  // axis left. The limit lies about 0.08 degrees from a straight reversal.
  if (dot < -0.999999f) {
    // Opposite directions: half turn about the axis perpendicular to `from` that is
    // closest to world up (or to world right when `from` is vertical).
    Vector3 axis = Vector3::ProjectOnPlane(Vector3::Up(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::ProjectOnPlane(Vector3::Right(), a);
    axis.Normalize();
    // w is cos(90), half of the 180 degree turn. Forward to Back gives axis Up and (0, 1, 0, 0).
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  // Half-way quaternion: (a x b, 1 + a.b) normalised has half the angle between them.
  const Vector3 c = Vector3::Cross(a, b);
  // Forward onto Right: the cross product is (0, 1, 0) and dot is 0, so (0, 1, 0, 1) normalises to
  // a 90 degree turn about Up.
  return Quaternion(c.x, c.y, c.z, 1.0f + dot).Normalized();
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const float sqrLength = Dot(q, q);
  if (sqrLength < 1e-12f) return Identity();
  // Dividing the conjugate by the squared length gives the true inverse even when q is not of unit
  // length.
  return {-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength};
}

Quaternion Quaternion::Normalized() const {
  const double length = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                  static_cast<double>(z) * z + static_cast<double>(w) * w);
  if (length < 1e-6) return Identity();
  return Scaled(*this, 1.0 / length);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value treats q and -q as one rotation, and the cap stops rounding above 1 from
  // making acos return NaN.
  const float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
  // Gaps under roughly 0.16 degrees are reported as exactly 0, which RotateTowards tests for.
  return dot > 1.0f - 1e-6f ? 0.0f : static_cast<float>(std::acos(dot) * 2.0 * kRadToDeg);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  double dot = Dot(a, b);
  // A negative dot means b lies on the long way round. -b is the same rotation on the short way,
  // and dot must change sign with it.
  if (dot < 0.0) {
    b = Negated(b);
    dot = -dot;
  }
  double wa, wb;
  if (dot > 0.9995) {
    // Nearly the same rotation: linear is exact enough and avoids dividing by ~0.
    wa = 1.0 - t;
    wb = t;
  } else {
    // theta is half the rotation between a and b. For a 90 degree gap it is 45 degrees, and t =
    // 0.5 gives both weights 0.5412.
    const double theta = std::acos(std::min(dot, 1.0));
    const double sinTheta = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  return Quaternion(
             static_cast<float>(a.x * wa + b.x * wb), static_cast<float>(a.y * wa + b.y * wb),
             static_cast<float>(a.z * wa + b.z * wb), static_cast<float>(a.w * wa + b.w * wb))
      .Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Without the flip the blend would take the long way and could pass near zero length. From
  // identity to a 90 degree turn, t = 0.25 gives about 21.6 degrees, where Slerp gives 22.5.
  if (Dot(a, b) < 0.0f) b = Negated(b);
  const float u = 1.0f - t;
  return Quaternion(a.x * u + b.x * t, a.y * u + b.y * t, a.z * u + b.z * t, a.w * u + b.w * t)
      .Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  // A zero angle must return here, before the division. With a gap of 90 and maxDegrees 30, t
  // becomes 1/3; a negative maxDegrees turns away from `to`.
  if (angle == 0.0f || maxDegrees >= angle) return to;
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

bool Quaternion::Approximately(Quaternion a, Quaternion b, float eps) {
  const auto near = [eps](Quaternion p, Quaternion q) {
    return std::fabs(p.x - q.x) <= eps && std::fabs(p.y - q.y) <= eps &&
           std::fabs(p.z - q.z) <= eps && std::fabs(p.w - q.w) <= eps;
  };
  return near(a, b) || near(a, Negated(b));
}

// The order of operands matters, and the product is not renormalised, so rounding builds up over
// long chains.
Quaternion operator*(Quaternion a, Quaternion b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
  // v + 2w (u x v) + 2 u x (u x v), with u the vector part.
  const Vector3 u(q.x, q.y, q.z);
  // Valid for unit q only. For 90 degrees about Up and v = Forward, t = (1.414, 0, 0), t * w = (1,
  // 0, 0) and u x t = (0, 0, -1), which sum with v to Right.
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

}  // namespace platform
