/*
 * Builds triangle lists: basic shapes, ribbons along a path, merged copies and meshes read from a
 * small text format. Each triangle has three vertices of its own, and the shapes and the parser
 * all go through AddTriangle, which gives it a flat normal and the current paint. Corners run
 * clockwise seen from the front and the normal follows from that order, so swapping two corners
 * turns both the visible side and the lighting round.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/math/mathf.h"

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

Bounds Mesh::GetBounds() const {
  if (vertices.empty()) return {};
  // Starting from a real vertex rather than zero keeps the origin out of the box of a mesh that
  // lies away from it.
  Bounds b{vertices[0].position, vertices[0].position};
  for (const MeshVertex& v : vertices) {
    b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y),
             std::min(b.min.z, v.position.z)};
    b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y),
             std::max(b.max.z, v.position.z)};
  }
  return b;
}

void Mesh::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
  const Vector3 n = Vector3::Cross(b - a, c - a);
  const float length = n.Magnitude();
  // The length is twice the triangle's area, so slivers and repeated corners are dropped here.
  // Written with a negation, the test also drops NaN, which length <= 1e-9f would let through.
  if (!(length > 1e-9f)) return;
  const Vector3 normal = n * (1.0f / length);
  vertices.push_back({a, normal, paint});
  vertices.push_back({b, normal, paint});
  vertices.push_back({c, normal, paint});
}

// Recolours the vertices already present; the paint for later triangles stays as it was.
void Mesh::Fill(Color color) {
  for (MeshVertex& v : vertices) v.color = color;
}

void Mesh::Append(const Mesh& other, const Matrix4x4& transform, Color tint) {
  // Without the copy, the loop would read the list it is lengthening and never reach its end.
  if (&other == this) {
    const Mesh copy = other;
    Append(copy, transform, tint);
    return;
  }
  // The inverse transpose keeps normals perpendicular to their faces under uneven scale.
  const Matrix4x4 normalMatrix = transform.Inverse().Transpose();
  // A mirroring transform turns clockwise faces anticlockwise: swap two corners back.
  const Vector3 x = transform.MultiplyVector(Vector3::Right()),
                y = transform.MultiplyVector(Vector3::Up()),
                z = transform.MultiplyVector(Vector3::Forward());
  const bool mirrored = Vector3::Dot(Vector3::Cross(x, y), z) < 0.0f;
  vertices.reserve(vertices.size() + other.vertices.size());
  for (size_t i = 0; i + 2 < other.vertices.size(); i += 3) {
    for (size_t k :
         {size_t{0}, mirrored ? size_t{2} : size_t{1}, mirrored ? size_t{1} : size_t{2}}) {
      const MeshVertex& v = other.vertices[i + k];
      Vector3 n = normalMatrix.MultiplyVector(v.normal);
      // A result too short to normalise, as a zero inverse gives, leaves the source normal in
      // place.
      n = n.SqrMagnitude() > 1e-12f ? n.Normalized() : v.normal;
      vertices.push_back(
          {transform.MultiplyPoint3x4(v.position), n,
           Color(v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a)});
    }
  }
}

// Splits along a-c. If two neighbouring corners coincide, only the half with area remains, which
// the round shapes use at their poles. Each half gets its own normal, so a bent quad shades as two
// faces.
void Mesh::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

Mesh Mesh::Box(Vector3 size) {
  const Vector3 h = size * 0.5f;
  Mesh m;
  // Each face: the corners clockwise seen from outside.
  const Vector3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                        {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  m.AddQuad(p[0], p[3], p[2], p[1]);  // -Z
  m.AddQuad(p[5], p[6], p[7], p[4]);  // +Z
  m.AddQuad(p[4], p[7], p[3], p[0]);  // -X
  m.AddQuad(p[1], p[2], p[6], p[5]);  // +X
  m.AddQuad(p[3], p[7], p[6], p[2]);  // +Y
  m.AddQuad(p[0], p[1], p[5], p[4]);  // -Y
  return m;
}

namespace {
// A surface of revolution around Y through `profile` (radius, y) from top to bottom.
Mesh Revolve(const std::vector<std::pair<float, float>>& profile, int segments) {
  // Fewer than three segments would enclose nothing.
  segments = std::max(segments, 3);
  Mesh m;
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const auto [r0, y0] = profile[i];
    const auto [r1, y1] = profile[i + 1];
    for (int s = 0; s < segments; ++s) {
      const float a0 = 2.0f * kPi * s / segments, a1 = 2.0f * kPi * (s + 1) / segments;
      const Vector3 t0{r0 * std::cos(a0), y0, r0 * std::sin(a0)},
          t1{r0 * std::cos(a1), y0, r0 * std::sin(a1)};
      const Vector3 b0{r1 * std::cos(a0), y1, r1 * std::sin(a0)},
          b1{r1 * std::cos(a1), y1, r1 * std::sin(a1)};
      // Angle grows from +X towards +Z, which seen from outside runs to the right: the
      // clockwise order is t0, t1, b1, b0.
      m.AddQuad(t0, t1, b1, b0);  // degenerate halves at the poles are dropped
    }
  }
  return m;
}
}  // namespace

Mesh Mesh::Sphere(float radius, int segments, int rings) {
  // With a single ring both ends would be poles and no triangle would have any area.
  rings = std::max(rings, 2);
  std::vector<std::pair<float, float>> profile;
  for (int i = 0; i <= rings; ++i) {
    // Runs from +90 to -90 degrees in even steps: 4 rings give radii of 0, 0.71, 1, 0.71 and 0
    // times the radius.
    const float lat = kPi / 2 - kPi * i / rings;
    profile.push_back({radius * std::cos(lat), radius * std::sin(lat)});
  }
  // The cosine of a rounded pi / 2 is not exactly 0. Setting it makes all points of a pole
  // coincide, so the empty halves there are dropped.
  profile.front().first = 0.0f;
  profile.back().first = 0.0f;
  return Revolve(profile, segments);
}

Mesh Mesh::Capsule(float radius, float height, int segments, int capRings) {
  capRings = std::max(capRings, 1);
  // Half the straight part, since height includes both caps: radius 0.5 and height 2 give 0.5. A
  // height below the diameter gives 0, and the result is a full sphere.
  const float half = std::max(height * 0.5f - radius, 0.0f);
  std::vector<std::pair<float, float>> profile;
  for (int i = 0; i <= capRings; ++i) {
    const float lat = kPi / 2 - (kPi / 2) * i / capRings;
    profile.push_back({radius * std::cos(lat), half + radius * std::sin(lat)});
  }
  // Starts at the equator again, this time at -half. The strip between the two equators is the
  // straight side, and it vanishes when half is 0.
  for (int i = 0; i <= capRings; ++i) {
    const float lat = -(kPi / 2) * i / capRings;
    profile.push_back({radius * std::cos(lat), -half + radius * std::sin(lat)});
  }
  profile.front().first = 0.0f;
  profile.back().first = 0.0f;
  return Revolve(profile, segments);
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
  const float h = height * 0.5f;
  // From the centre out, down and back in: top cap, side, bottom cap.
  return Revolve({{0.0f, h}, {radius, h}, {radius, -h}, {0.0f, -h}}, segments);
}

Mesh Mesh::Plane(float width, float depth) {
  const float x = width * 0.5f, z = depth * 0.5f;
  Mesh m;
  // One-sided, facing +Y.
  m.AddQuad({-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z});
  return m;
}

Mesh Mesh::Disc(float radius, int segments) {
  return Revolve({{0.0f, 0.0f}, {radius, 0.0f}}, segments);
}

// left and right are signed distances along the side direction, which points to the right of
// travel: -1 and 1 make a ribbon two wide. With left above right the faces would turn inside out.
Mesh Mesh::Ribbon(const std::vector<Vector3>& points, float left, float right, float thickness,
                  Vector3 up) {
  std::vector<Vector3> line;
  // Near-identical neighbours would give a segment without a usable direction.
  for (const Vector3& p : points)
    if (line.empty() || (p - line.back()).Magnitude() > 1e-4f) line.push_back(p);
  Mesh m;
  if (line.size() < 2) return m;
  up = up.Normalized();
  const size_t n = line.size();
  // Side direction at each point: from the average of the neighbouring segments, so
  // corners mitre instead of leaving gaps.
  std::vector<Vector3> side(n);
  for (size_t i = 0; i < n; ++i) {
    // At the ends this is the one adjoining segment. For (0,0,0), (0,0,1), (1,0,1) the middle
    // point gets (1,0,1), halfway round the corner.
    const Vector3 forward = (line[std::min(i + 1, n - 1)] - line[i > 0 ? i - 1 : 0]);
    Vector3 s = Vector3::Cross(up, forward);
    s.y = 0.0f;  // the surface stays level across
    // Where the path runs straight up or doubles back there is no side to compute, so the previous
    // point's is kept, or +X at the first.
    side[i] = s.SqrMagnitude() > 1e-12f ? s.Normalized() : (i > 0 ? side[i - 1] : Vector3::Right());
  }
  const Vector3 down = up * -thickness;
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vector3 l0 = line[i] + side[i] * left, r0 = line[i] + side[i] * right;
    const Vector3 l1 = line[i + 1] + side[i + 1] * left, r1 = line[i + 1] + side[i + 1] * right;
    // Seen from above with travel "up the screen", left is on the left: clockwise is
    // l0 -> l1 -> r1 -> r0.
    m.AddQuad(l0, l1, r1, r0);                              // top
    m.AddQuad(r0 + down, r1 + down, l1 + down, l0 + down);  // bottom
    m.AddQuad(r0, r1, r1 + down, r0 + down);                // right edge
    m.AddQuad(l1, l0, l0 + down, l1 + down);                // left edge
  }
  // With a thickness of 0 the edge quads above have no area and are dropped, leaving top and
  // bottom back to back.
  if (thickness > 0.0f) {
    const Vector3 l0 = line[0] + side[0] * left, r0 = line[0] + side[0] * right;
    m.AddQuad(l0, r0, r0 + down, l0 + down);  // start cap
    const Vector3 le = line[n - 1] + side[n - 1] * left, re = line[n - 1] + side[n - 1] * right;
    m.AddQuad(re, le, le + down, re + down);  // end cap
  }
  return m;
}

namespace {
// The largest coordinate a mesh file may give (metres).
constexpr float kMaxCoordinate = 100000.0f;
}  // namespace

// Faces name positions by number, counted from 1 among those read so far, so positions must come
// first. A colour applies to the faces after it. The first bad line ends the parse, and text
// without records gives an empty mesh.
std::optional<Mesh> Mesh::Parse(std::string_view text, std::string& error) {
  std::vector<Vector3> positions;
  Mesh m;
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind)) continue;
    if (kind == "v") {
      Vector3 p;
      std::string extra;
      // Reading a further word must fail, so a line with four numbers is refused.
      if (!(words >> p.x >> p.y >> p.z) || (words >> extra)) {
        error = "line " + std::to_string(lineNo) + ": a position needs three numbers";
        return std::nullopt;
      }
      // Beyond this the face normals overflow to infinity (and then NaN).
      if (!(std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate &&
            std::fabs(p.z) <= kMaxCoordinate)) {
        error = "line " + std::to_string(lineNo) + ": a coordinate is beyond +-" +
                std::to_string(static_cast<int>(kMaxCoordinate));
        return std::nullopt;
      }
      positions.push_back(p);
    } else if (kind == "c") {
      Color c;
      std::string extra;
      if (!(words >> c.r >> c.g >> c.b) || (words >> extra)) {
        error = "line " + std::to_string(lineNo) + ": a colour needs three numbers";
        return std::nullopt;
      }
      // Asking for values in range, rather than out of it, refuses NaN as well.
      if (!(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1)) {
        error = "line " + std::to_string(lineNo) + ": colour channels are between 0 and 1";
        return std::nullopt;
      }
      m.SetPaint(c);
    } else if (kind == "f") {
      std::vector<long> ids;
      long id;
      while (words >> id) ids.push_back(id);
      // The loop ends at the end of the line or at something that is not a whole number; eof tells
      // them apart. "1 2 3.5" yields 1, 2 and 3 and then stops at ".5", so it is refused.
      if (!words.eof() || (ids.size() != 3 && ids.size() != 4)) {
        error = "line " + std::to_string(lineNo) + ": a face needs three or four position numbers";
        return std::nullopt;
      }
      for (long k : ids)
        if (k < 1 || k > static_cast<long>(positions.size())) {
          error = "line " + std::to_string(lineNo) + ": position " + std::to_string(k) +
                  " does not exist (" + std::to_string(positions.size()) + " so far)";
          return std::nullopt;
        }
      if (ids.size() == 3)
        m.AddTriangle(positions[ids[0] - 1], positions[ids[1] - 1], positions[ids[2] - 1]);
      else
        m.AddQuad(positions[ids[0] - 1], positions[ids[1] - 1], positions[ids[2] - 1],
                  positions[ids[3] - 1]);
    } else {
      error = "line " + std::to_string(lineNo) + ": unknown record \"" + kind +
              "\" (expected v, c or f)";
      return std::nullopt;
    }
  }
  return m;
}

std::optional<Mesh> Mesh::Load(const std::string& path, std::string& error) {
  std::error_code ec;
  // Opening a folder as a stream can succeed on some systems, so it is ruled out first. With ec
  // the test does not throw; on an error it is false, and the open below decides.
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": is a folder, not a mesh file";
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << file.rdbuf();
  auto mesh = Parse(text.str(), error);
  // Puts the path before the parser's message, which knows only the line number.
  if (!mesh) error = path + ": " + error;
  return mesh;
}

}  // namespace platform
