/*
 * Turns spheres, capsules and boxes into mass data, bounds, contact points and ray hits. Collide
 * orders a pair by kind and hands it to one routine for that pairing. Capsule cases are reduced to
 * spheres placed at chosen points of the segment, while two boxes go through a separating-axis
 * search before contacts are built. Contacts pass through a ContactSink, which caps their number,
 * and carry a normal from b towards a, so swapped pairs must be flipped afterwards. Overlap reuses
 * the same routines with a zero margin, and RayCast solves each kind directly.
 */
#include "platform/physics/shapes.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace platform::physics_detail {

// ---- Mat3 ----

Mat3 Mat3::FromRotation(Quaternion q) {
  // The formula holds for a unit quaternion; any other length brings scale into the matrix. Column
  // j is the image of local axis j, which Bounds relies on when it reads a row as the world-axis
  // parts of the three local axes.
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Mat3 r;
  r.m[0][0] = 1 - 2 * (y * y + z * z);
  r.m[0][1] = 2 * (x * y - z * w);
  r.m[0][2] = 2 * (x * z + y * w);
  r.m[1][0] = 2 * (x * y + z * w);
  r.m[1][1] = 1 - 2 * (x * x + z * z);
  r.m[1][2] = 2 * (y * z - x * w);
  r.m[2][0] = 2 * (x * z - y * w);
  r.m[2][1] = 2 * (y * z + x * w);
  r.m[2][2] = 1 - 2 * (x * x + y * y);
  return r;
}

// Applying the product to a vector applies o first, then this matrix. The result is built in a
// separate matrix, so multiplying a matrix by itself works.
Mat3 Mat3::operator*(const Mat3& o) const {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
  return r;
}

Mat3& Mat3::operator+=(const Mat3& o) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] += o.m[i][j];
  return *this;
}

// For a pure rotation this is also the inverse, without the division that Inverse needs.
Mat3 Mat3::Transposed() const {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
  return r;
}

Mat3 Mat3::Inverse() const {
  // Inverts by cofactors: A, B and C are those of the first row, used for the determinant and
  // again as the first column of the result.
  const float a = m[0][0], b = m[0][1], c = m[0][2];
  const float d = m[1][0], e = m[1][1], f = m[1][2];
  const float g = m[2][0], h = m[2][1], i = m[2][2];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  Mat3 r;
  // The limit is tiny because inertia values multiply together: a diagonal of 1e-4 gives a
  // determinant of 1e-12, which must still invert. Below it, r is returned with its initial zeros.
  if (std::fabs(det) < 1e-30f) return r;
  const float inv = 1.0f / det;
  r.m[0][0] = A * inv;
  r.m[1][0] = B * inv;
  r.m[2][0] = C * inv;
  r.m[0][1] = -(b * i - c * h) * inv;
  r.m[1][1] = (a * i - c * g) * inv;
  r.m[2][1] = -(a * h - b * g) * inv;
  r.m[0][2] = (b * f - c * e) * inv;
  r.m[1][2] = -(a * f - c * d) * inv;
  r.m[2][2] = (a * e - b * d) * inv;
  return r;
}

// ---- Shape ----

namespace {
// An index other than 0 or 1 gives the z axis.
Vector3 Axis(int i) {
  return i == 0 ? Vector3::Right() : (i == 1 ? Vector3::Up() : Vector3::Forward());
}
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

Vector3 Shape::AxisDirection() const { return QRotate(rotation, Axis(axis)); }

float Shape::BoundingRadius() const {
  switch (kind) {
    case ShapeKind::Sphere:
      return radius;
    case ShapeKind::Capsule:
      return radius + halfSegment;
    case ShapeKind::Box:
      // Half the box's diagonal, so half extents of 1, 2 and 2 give 3. It holds for any rotation.
      return halfExtents.Magnitude();
  }
  return 0.0f;
}

float Shape::Volume() const {
  constexpr float pi = Mathf::PI;
  switch (kind) {
    case ShapeKind::Sphere:
      return 4.0f / 3.0f * pi * radius * radius * radius;
    case ShapeKind::Capsule:
      // A cylinder as long as the segment, plus two half-sphere caps that together make one full
      // sphere.
      return pi * radius * radius * (2.0f * halfSegment) +
             4.0f / 3.0f * pi * radius * radius * radius;
    case ShapeKind::Box:
      return 8.0f * halfExtents.x * halfExtents.y * halfExtents.z;
  }
  return 0.0f;
}

// Returns the diagonal of the tensor. The caller has to multiply by the mass and turn the result
// by the shape's rotation.
Vector3 Shape::UnitInertia() const {
  switch (kind) {
    case ShapeKind::Sphere: {
      const float i = 0.4f * radius * radius;
      return {i, i, i};
    }
    case ShapeKind::Capsule: {
      const float r = radius, l = 2.0f * halfSegment;
      // The unit mass is split between cylinder and caps by volume. With radius 1 and l = 2 the
      // shares are 0.6 and 0.4, giving 0.46 along the segment and 1.21 across it.
      const float vc = Mathf::PI * r * r * l, vh = 4.0f / 3.0f * Mathf::PI * r * r * r;
      const float total = vc + vh;
      // A capsule without volume would divide by zero below.
      if (total <= 0.0f) return {0.0f, 0.0f, 0.0f};
      const float mc = vc / total, mh = vh / total;
      const float along = mc * r * r * 0.5f + mh * 0.4f * r * r;
      // The caps sit away from the centre. The terms in l move their inertia out from the flat
      // faces, where 0.375 is the distance of a half sphere's centre of mass from its face, in
      // radii.
      const float across = mc * (r * r * 0.25f + l * l / 12.0f) +
                           mh * (0.4f * r * r + l * l * 0.25f + 0.375f * l * r);
      Vector3 out(across, across, across);
      // axis must be 0, 1 or 2, since it indexes the vector here.
      out[axis] = along;
      return out;
    }
    case ShapeKind::Box: {
      const Vector3 h = halfExtents;
      // The usual (height² + depth²) / 12 for full sizes becomes a division by 3 when written with
      // half extents.
      return {(h.y * h.y + h.z * h.z) / 3.0f, (h.x * h.x + h.z * h.z) / 3.0f,
              (h.x * h.x + h.y * h.y) / 3.0f};
    }
  }
  return {0.0f, 0.0f, 0.0f};
}

// Computes the tightest axis-aligned box in the frame that center and rotation are given in.
void Shape::Bounds(Vector3& min, Vector3& max) const {
  Vector3 extent;
  switch (kind) {
    case ShapeKind::Sphere:
      extent = Vector3(radius, radius, radius);
      break;
    case ShapeKind::Capsule:
      // The caps reach radius in every direction, so only the segment's half length has to be
      // projected on the axes.
      extent = Abs(AxisDirection() * halfSegment) + Vector3(radius, radius, radius);
      break;
    case ShapeKind::Box: {
      const Mat3 r = Mat3::FromRotation(rotation);
      // Along world axis i the furthest corner adds up the absolute parts of the three local axes.
      // A cube of half extent 1 turned 45 degrees about y reaches about 1.414 in x and z.
      for (int i = 0; i < 3; ++i)
        extent[i] = std::fabs(r.m[i][0]) * halfExtents.x + std::fabs(r.m[i][1]) * halfExtents.y +
                    std::fabs(r.m[i][2]) * halfExtents.z;
      break;
    }
  }
  min = center - extent;
  max = center + extent;
}

Shape Shape::Placed(Vector3 p, Quaternion q) const {
  Shape s = *this;
  // The local centre turns with the parent before the parent's position is added. In the product
  // below, q stands on the left so that the shape's own rotation applies first.
  s.center = p + QRotate(q, center);
  // Normalizing removes the rounding error of the product, as the rotation formulas expect unit
  // length.
  s.rotation = QNormalize(QMul(q, rotation));
  return s;
}

// ---- closest points ----

float ClosestSegmentPoint(Vector3 a, Vector3 b, Vector3 p) {
  const Vector3 ab = b - a;
  const float len2 = ab.SqrMagnitude();
  // The ends coincide, so either is the answer, and dividing by len2 would blow up.
  if (len2 < 1e-12f) return 0.0f;
  return Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
}

// Minimizes the distance over both infinite lines, clamps s, derives t from it, and when t leaves
// 0..1 clamps t and solves for s again. s has to be redone because the best point on the first
// segment changes once t is held at an end.
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, float& s, float& t) {
  const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
  constexpr float eps = 1e-12f;
  // Lengths near zero make a segment a point. These cases come first because the general path
  // divides by a and e.
  if (a <= eps && e <= eps) {
    s = t = 0.0f;
    return;
  }
  if (a <= eps) {
    s = 0.0f;
    t = Mathf::Clamp01(f / e);
    return;
  }
  const float c = Vector3::Dot(d1, r);
  if (e <= eps) {
    t = 0.0f;
    s = Mathf::Clamp01(-c / a);
    return;
  }
  const float b = Vector3::Dot(d1, d2);
  // Equals a * e times the squared sine of the angle between the segments, hence a threshold
  // scaled by a * e rather than a fixed one.
  const float denom = a * e - b * b;
  // Parallel segments: any s will do; the middle of A keeps contacts centred.
  s = denom > eps * a * e ? Mathf::Clamp01((b * f - c * e) / denom) : 0.5f;
  t = (b * s + f) / e;
  if (t < 0.0f) {
    t = 0.0f;
    s = Mathf::Clamp01(-c / a);
  } else if (t > 1.0f) {
    t = 1.0f;
    s = Mathf::Clamp01((b - c) / a);
  }
}

// ---- contact generation ----

namespace {

// Collects contacts in the caller's array, which must have room for kMaxContactsPerPair entries.
struct ContactSink {
  ContactPoint* out;
  int count = 0;
  // Keeps the deepest kMaxContactsPerPair contacts.
  void Add(const ContactPoint& c) {
    if (count < kMaxContactsPerPair) {
      out[count++] = c;
      return;
    }
    // Separation is negative in overlap, so the largest value is the shallowest contact. A
    // newcomer must be strictly deeper to replace it; on a tie the stored one stays.
    int shallowest = 0;
    for (int i = 1; i < count; ++i)
      if (out[i].separation > out[shallowest].separation) shallowest = i;
    if (c.separation < out[shallowest].separation) out[shallowest] = c;
  }
};

// Adds at most one contact. Two spheres of radius 1 with centres 1.5 apart give a separation of
// -0.5; with a margin of 0.1 they still give a contact up to a distance of 2.1.
void SphereSphere(Vector3 ca, float ra, Vector3 cb, float rb, float margin, ContactSink& sink) {
  const Vector3 d = ca - cb;
  const float sum = ra + rb;
  const float dist2 = d.SqrMagnitude();
  if (dist2 > (sum + margin) * (sum + margin)) return;
  const float dist = std::sqrt(dist2);
  // Coincident centres have no direction between them, so up is used to keep the normal at unit
  // length.
  const Vector3 n = dist > 1e-6f ? d / dist : Vector3::Up();
  ContactPoint c;
  c.normal = n;
  c.separation = dist - sum;
  c.pointA = ca - n * ra;
  c.pointB = cb + n * rb;
  sink.Add(c);
}

// Sphere (a) against box (b).
void SphereBox(Vector3 c, float r, const Shape& box, float margin, ContactSink& sink) {
  // In the box's own frame the box is axis-aligned, and clamping the sphere's centre to the half
  // extents yields the nearest point of the box. If clamping changes nothing, the centre is inside
  // and the second branch takes over.
  const Quaternion inv = Quaternion::Inverse(box.rotation);
  const Vector3 p = inv * (c - box.center);
  const Vector3 h = box.halfExtents;
  const Vector3 q(Mathf::Clamp(p.x, -h.x, h.x), Mathf::Clamp(p.y, -h.y, h.y),
                  Mathf::Clamp(p.z, -h.z, h.z));
  const Vector3 d = p - q;
  const float dist2 = d.SqrMagnitude();
  ContactPoint out;
  if (dist2 > 1e-12f) {
    if (dist2 > (r + margin) * (r + margin)) return;
    const float dist = std::sqrt(dist2);
    out.normal = box.rotation * (d / dist);
    out.separation = dist - r;
    out.pointB = box.center + box.rotation * q;
  } else {
    // The centre is inside: out through the nearest face.
    int axis = 0;
    // Finds the axis with the least distance to a face, which is the shortest way out. On equal
    // depths the earlier axis wins.
    float best = h.x - std::fabs(p.x);
    for (int i = 1; i < 3; ++i) {
      const float depth = h[i] - std::fabs(p[i]);
      if (depth < best) {
        best = depth;
        axis = i;
      }
    }
    const float sign = p[axis] >= 0.0f ? 1.0f : -1.0f;
    Vector3 nLocal;
    nLocal[axis] = sign;
    Vector3 face = p;
    face[axis] = sign * h[axis];
    out.normal = box.rotation * nLocal;
    // To get clear the sphere must travel to the face and then its full radius. With half extents
    // of 1, a centre at x = 0.8 and radius 0.5, best is 0.2 and the separation is -0.7.
    out.separation = -best - r;
    out.pointB = box.center + box.rotation * face;
  }
  out.pointA = c - out.normal * r;
  sink.Add(out);
}

// Gives the centres of the two caps, not the tips; the surface lies a radius beyond them.
void CapsuleEnds(const Shape& s, Vector3& e0, Vector3& e1) {
  const Vector3 half = s.AxisDirection() * s.halfSegment;
  e0 = s.center - half;
  e1 = s.center + half;
}

void CapsuleCapsule(const Shape& a, const Shape& b, float margin, ContactSink& sink) {
  Vector3 a0, a1, b0, b1;
  CapsuleEnds(a, a0, a1);
  CapsuleEnds(b, b0, b1);
  float s, t;
  ClosestSegmentSegment(a0, a1, b0, b1, s, t);
  SphereSphere(Vector3::LerpUnclamped(a0, a1, s), a.radius, Vector3::LerpUnclamped(b0, b1, t),
               b.radius, margin, sink);
  // Lying side by side: one contact per end keeps them from rocking.
  if (a.halfSegment > 1e-4f &&
      std::fabs(Vector3::Dot(a.AxisDirection(), b.AxisDirection())) > 0.95f) {
    for (Vector3 e : {a0, a1})
      SphereSphere(e, a.radius, Vector3::LerpUnclamped(b0, b1, ClosestSegmentPoint(b0, b1, e)),
                   b.radius, margin, sink);
  }
}

void CapsuleBox(const Shape& cap, const Shape& box, float margin, ContactSink& sink) {
  Vector3 e0, e1;
  CapsuleEnds(cap, e0, e1);
  SphereBox(e0, cap.radius, box, margin, sink);
  // With almost no segment the capsule is a sphere, and the second end would repeat the first.
  if (cap.halfSegment <= 1e-5f) return;
  SphereBox(e1, cap.radius, box, margin, sink);
  // The point of the segment nearest the box, for a capsule across an edge.
  const Quaternion inv = Quaternion::Inverse(box.rotation);
  const Vector3 l0 = inv * (e0 - box.center), l1 = inv * (e1 - box.center);
  const Vector3 h = box.halfExtents;
  // Starts in the middle and alternates between the nearest box point to the segment point and the
  // nearest segment point to that box point. Each pass brings the two closer or leaves them; six
  // passes give an approximation, not an exact answer.
  float t = 0.5f;
  for (int i = 0; i < 6; ++i) {
    const Vector3 p = Vector3::LerpUnclamped(l0, l1, t);
    const Vector3 q(Mathf::Clamp(p.x, -h.x, h.x), Mathf::Clamp(p.y, -h.y, h.y),
                    Mathf::Clamp(p.z, -h.z, h.z));
    t = ClosestSegmentPoint(l0, l1, q);
  }
  // Close to an end the contact would nearly repeat one tested above.
  if (t > 0.05f && t < 0.95f)
    SphereBox(Vector3::LerpUnclamped(e0, e1, t), cap.radius, box, margin, sink);
}

// A box with its axes turned into world space once, so that the many projections of the box tests
// need only dot products.
struct BoxFrame {
  Vector3 c;
  Vector3 axis[3];
  Vector3 h;
  explicit BoxFrame(const Shape& s) : c(s.center), h(s.halfExtents) {
    for (int i = 0; i < 3; ++i) axis[i] = s.rotation * Axis(i);
  }
  // Half the length of the box's shadow on n, which must be a unit vector for the result to be a
  // distance.
  float Radius(Vector3 n) const {
    return h.x * std::fabs(Vector3::Dot(axis[0], n)) + h.y * std::fabs(Vector3::Dot(axis[1], n)) +
           h.z * std::fabs(Vector3::Dot(axis[2], n));
  }
  // Bits 0, 1 and 2 of i pick the side on x, y and z: 5 is +x, -y, +z. Values 0 to 7 visit each
  // corner once.
  Vector3 Vertex(int i) const {
    return c + axis[0] * ((i & 1) ? h.x : -h.x) + axis[1] * ((i & 2) ? h.y : -h.y) +
           axis[2] * ((i & 4) ? h.z : -h.z);
  }
  bool Contains(Vector3 p, float slack) const {
    const Vector3 d = p - c;
    for (int i = 0; i < 3; ++i)
      if (std::fabs(Vector3::Dot(d, axis[i])) > h[i] + slack) return false;
    return true;
  }
  // The edge parallel to axis i furthest along `dir`.
  void SupportEdge(int i, Vector3 dir, Vector3& p0, Vector3& p1) const {
    Vector3 mid = c;
    // The two other axes each take the side facing dir, which fixes the edge; axis i then spans
    // its full length.
    for (int j = 0; j < 3; ++j)
      if (j != i) mid += axis[j] * (Vector3::Dot(axis[j], dir) >= 0.0f ? h[j] : -h[j]);
    p0 = mid - axis[i] * h[i];
    p1 = mid + axis[i] * h[i];
  }
};

// The separating-axis search: the axis of least overlap, as a normal from b towards a.
// Returns false when some axis separates the boxes by more than margin.
bool BoxAxis(const BoxFrame& a, const BoxFrame& b, float margin, Vector3& normal, float& separation,
             int& edgeA, int& edgeB) {
  // Tries fifteen directions: three face normals of each box and the nine cross products of their
  // edges. The outputs are written only when the search succeeds.
  const Vector3 d = a.c - b.c;
  float bestFace = -Mathf::Infinity, bestEdge = -Mathf::Infinity;
  Vector3 faceNormal, edgeNormal;
  int ea = -1, eb = -1;
  auto test = [&](Vector3 axis, bool face, int i, int j) {
    const float len = axis.Magnitude();
    // Nearly parallel edges have no usable cross product. The direction is skipped rather than
    // counted as separating, since the face axes cover that case.
    if (len < 1e-5f) return true;
    axis = axis / len;
    const float dist = Vector3::Dot(d, axis);
    const float sep = std::fabs(dist) - a.Radius(axis) - b.Radius(axis);
    if (sep > margin) return false;
    // Flipped where needed so that the normal points from b towards a.
    const Vector3 n = dist >= 0.0f ? axis : -axis;
    if (face) {
      // Overlap is negative, so the greatest separation is the least overlap.
      if (sep > bestFace) {
        bestFace = sep;
        faceNormal = n;
      }
    } else if (sep > bestEdge) {
      bestEdge = sep;
      edgeNormal = n;
      ea = i;
      eb = j;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!test(a.axis[i], true, -1, -1) || !test(b.axis[i], true, -1, -1)) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!test(Vector3::Cross(a.axis[i], b.axis[j]), false, i, j)) return false;
  // Face axes win unless an edge axis separates clearly more: steadier contacts.
  if (ea >= 0 && bestEdge > bestFace + 0.01f) {
    normal = edgeNormal;
    separation = bestEdge;
    edgeA = ea;
    edgeB = eb;
  } else {
    normal = faceNormal;
    separation = bestFace;
    edgeA = edgeB = -1;
  }
  return true;
}

void BoxBox(const Shape& sa, const Shape& sb, float margin, ContactSink& sink) {
  const BoxFrame a(sa), b(sb);
  Vector3 n;
  float sep;
  int edgeA, edgeB;
  if (!BoxAxis(a, b, margin, n, sep, edgeA, edgeB)) return;
  if (edgeA >= 0) {
    Vector3 a0, a1, b0, b1;
    // Each box offers its edge nearest the other: a looks along -n towards b, and b along n
    // towards a.
    a.SupportEdge(edgeA, -n, a0, a1);
    b.SupportEdge(edgeB, n, b0, b1);
    float s, t;
    ClosestSegmentSegment(a0, a1, b0, b1, s, t);
    ContactPoint c;
    c.pointA = Vector3::LerpUnclamped(a0, a1, s);
    c.pointB = Vector3::LerpUnclamped(b0, b1, t);
    c.normal = n;
    c.separation = sep;
    sink.Add(c);
    return;
  }
  // Face contact: the corners of each box that lie in (or just outside) the other.
  const float minA = Vector3::Dot(a.c, n) - a.Radius(n);
  const float maxB = Vector3::Dot(b.c, n) + b.Radius(n);
  const int before = sink.count;
  // Two cubes of half extent 1, with a centred 1.9 above b, give minA 0.9 and maxB 1. The lower
  // corners of a then get s = -0.1, and its upper ones, at 1.9, are dropped. Both loops together
  // may offer more corners than fit, and the sink keeps the deepest.
  for (int i = 0; i < 8; ++i) {
    const Vector3 v = a.Vertex(i);
    const float s = Vector3::Dot(v, n) - maxB;
    if (s < margin && b.Contains(v, margin)) {
      ContactPoint c;
      c.pointA = v;
      c.pointB = v - n * s;
      c.normal = n;
      c.separation = s;
      sink.Add(c);
    }
  }
  for (int i = 0; i < 8; ++i) {
    const Vector3 w = b.Vertex(i);
    const float s = minA - Vector3::Dot(w, n);
    if (s < margin && a.Contains(w, margin)) {
      ContactPoint c;
      c.pointB = w;
      c.pointA = w + n * s;
      c.normal = n;
      c.separation = s;
      sink.Add(c);
    }
  }
  if (sink.count == before) {
    // Crossed faces with no corner inside: one contact between the two centres.
    const Vector3 mid = (a.c + b.c) * 0.5f;
    // Removes the part of mid along n, so the two points can be set at heights minA and maxB on
    // the same line.
    const Vector3 onPlane = mid - n * Vector3::Dot(mid, n);
    ContactPoint c;
    c.pointA = onPlane + n * minA;
    c.pointB = onPlane + n * maxB;
    c.normal = n;
    c.separation = minA - maxB;
    sink.Add(c);
  }
}

// Exchanges the roles of a and b; the separation is the same from either side.
void Flip(ContactPoint* c, int from, int to) {
  for (int i = from; i < to; ++i) {
    std::swap(c[i].pointA, c[i].pointB);
    c[i].normal = -c[i].normal;
  }
}

}  // namespace

int Collide(const Shape& a, const Shape& b, float margin, ContactPoint* out) {
  // Relies on the numeric order of ShapeKind: after the swap a never has the higher kind, so the
  // switch needs no case such as box against sphere. The recursion goes one level deep.
  if (static_cast<int>(a.kind) > static_cast<int>(b.kind)) {
    const int n = Collide(b, a, margin, out);
    Flip(out, 0, n);
    return n;
  }
  ContactSink sink{out};
  switch (a.kind) {
    case ShapeKind::Sphere:
      if (b.kind == ShapeKind::Sphere) {
        SphereSphere(a.center, a.radius, b.center, b.radius, margin, sink);
      } else if (b.kind == ShapeKind::Capsule) {
        Vector3 b0, b1;
        CapsuleEnds(b, b0, b1);
        const float t = ClosestSegmentPoint(b0, b1, a.center);
        SphereSphere(a.center, a.radius, Vector3::LerpUnclamped(b0, b1, t), b.radius, margin, sink);
      } else {
        SphereBox(a.center, a.radius, b, margin, sink);
      }
      break;
    case ShapeKind::Capsule:
      if (b.kind == ShapeKind::Capsule)
        CapsuleCapsule(a, b, margin, sink);
      else
        CapsuleBox(a, b, margin, sink);
      break;
    case ShapeKind::Box:
      BoxBox(a, b, margin, sink);
      break;
  }
  return sink.count;
}

bool Overlap(const Shape& a, const Shape& b) {
  // The axis search alone answers the question for boxes, without building contacts.
  if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) {
    Vector3 n;
    float sep;
    int ea, eb;
    return BoxAxis(BoxFrame(a), BoxFrame(b), 0.0f, n, sep, ea, eb) && sep < 0.0f;
  }
  ContactPoint contacts[kMaxContactsPerPair];
  const int count = Collide(a, b, 0.0f, contacts);
  // Collide also reports shapes that just touch, at separation 0, and those do not count as
  // overlapping.
  for (int i = 0; i < count; ++i)
    if (contacts[i].separation < 0.0f) return true;
  return false;
}

// ---- ray casts ----

namespace {

// Solves t² + 2bt + cc = 0, which assumes d is a unit vector. For a sphere of radius 1 centred 5
// ahead, b is -5 and cc is 24, so t is 4. Only the entry point is returned, so callers deal with a
// start inside first.
bool RaySphere(Vector3 c, float r, Vector3 o, Vector3 d, float& t) {
  const Vector3 m = o - c;
  const float b = Vector3::Dot(m, d);
  const float cc = m.SqrMagnitude() - r * r;
  // Outside the sphere and heading away from it.
  if (cc > 0.0f && b > 0.0f) return false;
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  t = -b - std::sqrt(disc);
  return t >= 0.0f;
}

}  // namespace

bool RayCast(const Shape& s, Vector3 o, Vector3 d, float maxDistance, float& distance,
             Vector3& normal) {
  // distance and normal are left untouched on a miss.
  float t = Mathf::Infinity;
  Vector3 n;
  switch (s.kind) {
    case ShapeKind::Sphere: {
      if ((o - s.center).SqrMagnitude() <= s.radius * s.radius) {
        t = 0.0f;
        n = -d;
        break;
      }
      if (!RaySphere(s.center, s.radius, o, d, t)) return false;
      n = (o + d * t - s.center).Normalized();
      break;
    }
    case ShapeKind::Capsule: {
      Vector3 e0, e1;
      CapsuleEnds(s, e0, e1);
      const Vector3 onAxis = Vector3::LerpUnclamped(e0, e1, ClosestSegmentPoint(e0, e1, o));
      if ((o - onAxis).SqrMagnitude() <= s.radius * s.radius) {
        t = 0.0f;
        n = -d;
        break;
      }
      // The nearest hit among both caps and the cylinder side wins. A cap hit that lies inside the
      // capsule cannot win, because the ray has crossed another part of the surface earlier.
      for (Vector3 e : {e0, e1}) {
        float te;
        if (RaySphere(e, s.radius, o, d, te) && te < t) {
          t = te;
          n = (o + d * te - e).Normalized();
        }
      }
      const Vector3 u = s.AxisDirection();
      const Vector3 m = o - e0;
      // Dropping the parts along the axis turns the cylinder into a circle and the test into a
      // flat ray against it.
      const Vector3 dp = d - u * Vector3::Dot(d, u), mp = m - u * Vector3::Dot(m, u);
      const float a = dp.SqrMagnitude();
      // A ray parallel to the axis can enter only through a cap.
      if (a > 1e-12f) {
        const float b = Vector3::Dot(mp, dp), c = mp.SqrMagnitude() - s.radius * s.radius;
        const float disc = b * b - a * c;
        if (disc >= 0.0f) {
          const float tc = (-b - std::sqrt(disc)) / a;
          // Position of the hit along the segment, measured from e0. Outside 0 to twice
          // halfSegment, the infinite cylinder was hit beyond the capsule's straight part.
          const float along = Vector3::Dot(m + d * tc, u);
          if (tc >= 0.0f && tc < t && along >= 0.0f && along <= 2.0f * s.halfSegment) {
            t = tc;
            n = (mp + dp * tc).Normalized();
          }
        }
      }
      if (t == Mathf::Infinity) return false;
      break;
    }
    case ShapeKind::Box: {
      const Quaternion inv = Quaternion::Inverse(s.rotation);
      const Vector3 lo = inv * (o - s.center), ld = inv * d;
      // Clips the ray against three pairs of parallel faces: tmin is the latest entry and tmax the
      // earliest exit. From x = -5 along +x at a cube of half extent 1 they end as 4 and 6, with
      // the normal along -x.
      float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
      int enterAxis = -1;
      for (int i = 0; i < 3; ++i) {
        const float h = s.halfExtents[i];
        // Parallel to this pair of faces: a start outside them can never enter, and one between
        // them is not limited by them. Dividing would be meaningless.
        if (std::fabs(ld[i]) < 1e-9f) {
          if (std::fabs(lo[i]) > h) return false;
          continue;
        }
        float t1 = (-h - lo[i]) / ld[i], t2 = (h - lo[i]) / ld[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
          tmin = t1;
          enterAxis = i;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
      }
      // The whole box lies behind the origin.
      if (tmax < 0.0f) return false;
      // Entry behind the origin with the exit still ahead means the ray starts inside.
      if (tmin < 0.0f || enterAxis < 0) {
        t = 0.0f;
        n = -d;
      } else {
        t = tmin;
        Vector3 nl;
        nl[enterAxis] = ld[enterAxis] > 0.0f ? -1.0f : 1.0f;
        n = s.rotation * nl;
      }
      break;
    }
  }
  if (t > maxDistance) return false;
  distance = t;
  normal = n;
  return true;
}

}  // namespace platform::physics_detail
