#pragma once
// Mesh: triangles with a position, a normal and a colour per vertex, made from procedural
// primitives, a ribbon along a polyline, copies of other meshes, or a small text mesh
// file. The vertex colour multiplies the material's colour, so one mesh (one draw) can
// carry many flat colours: a course with its kerbs and scenery, a chequered banner.
//
// The look is flat-shaded low-poly, so every builder here emits unshared vertices: each
// triangle has its own three vertices carrying the triangle's face normal. Triangles wind
// clockwise seen from outside (the engine's left-handed convention), normals point out.
//
// Mesh file format (".mesh", text, one record a line, '#' starts a comment):
//   v X Y Z        a position (each coordinate within +-100000)
//   c R G B        the colour of the faces that follow (0..1; white before the first)
//   f A B C [D]    a triangle or a quad of 1-based position indices (clockwise from outside)
// Faces are flat-shaded on load.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"

namespace platform {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Color color = Color::White();
};

struct Bounds {
  Vector3 min;
  Vector3 max;
  Vector3 Size() const { return max - min; }
  Vector3 Center() const { return (min + max) * 0.5f; }
};

class Mesh {
 public:
  const std::vector<MeshVertex>& Vertices() const { return vertices; }
  size_t TriangleCount() const { return vertices.size() / 3; }
  bool Empty() const { return vertices.empty(); }
  // The box around every vertex; all zero for an empty mesh.
  Bounds GetBounds() const;

  // Adds the triangle a, b, c (clockwise from the side its normal faces) with its face
  // normal, in the paint colour; a degenerate triangle is dropped.
  void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
  // Two triangles a-b-c and a-c-d.
  void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d);
  // The colour the triangles added from now on get (white at first).
  void SetPaint(Color color) { paint = color; }
  Color Paint() const { return paint; }
  // Recolours every vertex so far.
  void Fill(Color color);
  // Adds a copy of `other` moved by `transform` (normals follow, renormalised), its
  // colours multiplied by `tint`. A transform that mirrors keeps faces facing out.
  void Append(const Mesh& other, const Matrix4x4& transform = Matrix4x4::Identity(),
              Color tint = Color::White());

  // Primitives, centred on the origin, Y up.
  // A box of the given size.
  static Mesh Box(Vector3 size = {1.0f, 1.0f, 1.0f});
  // A UV sphere of `segments` around (>= 3) and `rings` from pole to pole (>= 2).
  static Mesh Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
  // A capsule along Y: total height `height` (at least 2 * radius), `segments` around,
  // `capRings` per hemisphere (>= 1).
  static Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12,
                      int capRings = 3);
  // A closed cylinder along Y.
  static Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12);
  // A flat rectangle in the XZ plane facing +Y.
  static Mesh Plane(float width = 1.0f, float depth = 1.0f);
  // A flat disc in the XZ plane facing +Y.
  static Mesh Disc(float radius = 0.5f, int segments = 16);

  // A slab following a polyline: at each point the cross-section spans `left` to `right`
  // along the point's side direction (Cross(up, forward), so positive is to the right of
  // the direction of travel) and `thickness` below the line; the top faces `up`. Points
  // closer than 1e-4 to the previous one are skipped; fewer than two distinct points give
  // an empty mesh.
  static Mesh Ribbon(const std::vector<Vector3>& points, float left, float right, float thickness,
                     Vector3 up = Vector3::Up());

  // Parses the mesh file format; nullopt with `error` = "line N: what is wrong".
  static std::optional<Mesh> Parse(std::string_view text, std::string& error);
  // Parse of a file; errors start with the file's path.
  static std::optional<Mesh> Load(const std::string& path, std::string& error);

 private:
  std::vector<MeshVertex> vertices;
  Color paint = Color::White();
};

}  // namespace platform
