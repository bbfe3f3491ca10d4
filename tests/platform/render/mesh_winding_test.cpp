// The renderer culls back faces, so every mesh it draws must wind its triangles clockwise
// seen from outside: the procedural primitives, ribbons, copies under a mirroring
// transform and the shipped mesh files. A face wound the other way would vanish.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "platform/math/quaternion.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace meshwindingtest {
using namespace platform;

// A position rounded to a tenth of a millimetre, so copies of a corner meet.
using Key = std::tuple<long, long, long>;
Key KeyOf(Vector3 p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

struct Shape {
  int sharedEdgesTheSameWay = 0;  // two faces running along an edge in the same direction
  int openEdges = 0;              // edges with no face running back along them
  double signedVolume = 0.0;      // positive when the faces point out of the solid
  int piecesFacingIn = 0;         // connected pieces whose own volume is negative
};

// Joins the pieces of a mesh that share corners.
class Pieces {
 public:
  Key Root(Key k) {
    auto it = parent.try_emplace(k, k).first;
    while (it->second != it->first) it = parent.find(it->second);
    return it->first;
  }
  void Join(Key a, Key b) { parent[Root(a)] = Root(b); }

 private:
  std::map<Key, Key> parent;
};

Shape Examine(const Mesh& mesh) {
  Shape shape;
  std::map<std::pair<Key, Key>, int> edges;
  const auto& v = mesh.Vertices();
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vector3 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    shape.signedVolume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
      ++edges[{KeyOf(from), KeyOf(to)}];
  }
  Pieces pieces;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    pieces.Join(KeyOf(v[i].position), KeyOf(v[i + 1].position));
    pieces.Join(KeyOf(v[i].position), KeyOf(v[i + 2].position));
  }
  std::map<Key, double> volumes;
  for (size_t i = 0; i + 2 < v.size(); i += 3)
    volumes[pieces.Root(KeyOf(v[i].position))] +=
        Vector3::Dot(v[i].position, Vector3::Cross(v[i + 1].position, v[i + 2].position));
  for (const auto& [root, volume] : volumes)
    if (volume < 0.0) ++shape.piecesFacingIn;
  for (const auto& [edge, count] : edges) {
    if (count > 1) ++shape.sharedEdgesTheSameWay;
    if (!edges.count({edge.second, edge.first})) ++shape.openEdges;
  }
  return shape;
}

// Closed solids: neighbours agree on the winding and it faces outward.
TEST(MeshWinding, ClosedSolidsFaceOutward) {
  struct Case {
    const char* name;
    Mesh mesh;
  };
  const Case cases[] = {
      {"box primitive", MeshRenderer::PrimitiveMesh(MeshRenderer::Primitive::Box)},
      {"sphere primitive", MeshRenderer::PrimitiveMesh(MeshRenderer::Primitive::Sphere)},
      {"capsule primitive", MeshRenderer::PrimitiveMesh(MeshRenderer::Primitive::Capsule)},
      {"cylinder primitive", MeshRenderer::PrimitiveMesh(MeshRenderer::Primitive::Cylinder)},
      {"stretched box", Mesh::Box({3.0f, 0.2f, 1.5f})},
      {"coarse sphere", Mesh::Sphere(0.5f, 3, 2)},
      {"tall capsule", Mesh::Capsule(0.3f, 3.0f, 5, 1)},
      {"ribbon with a bend",
       Mesh::Ribbon({{0, 0, 0}, {0, 0, 4}, {2, 0, 7}, {6, 0, 8}}, -1.5f, 2.0f, 0.4f)},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.mesh.Empty()) << c.name;
    const Shape shape = Examine(c.mesh);
    EXPECT_EQ(shape.sharedEdgesTheSameWay, 0) << c.name;
    EXPECT_EQ(shape.openEdges, 0) << c.name;
    EXPECT_GT(shape.signedVolume, 0.0) << c.name;
    EXPECT_EQ(shape.piecesFacingIn, 0) << c.name;
  }
}

// A mirroring copy turns its faces back, so the copy still faces out.
TEST(MeshWinding, MirroredCopiesStillFaceOutward) {
  const Matrix4x4 mirrors[] = {
      Matrix4x4::Scale({-1, 1, 1}),
      Matrix4x4::TRS({2, 0, 0}, Quaternion::Euler(0, 30, 0), {1, -2, 1}),
      Matrix4x4::Scale({-1, -1, -1}),
  };
  for (const Matrix4x4& mirror : mirrors) {
    Mesh m;
    m.Append(MeshRenderer::PrimitiveMesh(MeshRenderer::Primitive::Capsule), mirror);
    const Shape shape = Examine(m);
    EXPECT_EQ(shape.sharedEdgesTheSameWay, 0);
    EXPECT_GT(shape.signedVolume, 0.0);
  }
}

// The flat primitives face up, the way they are seen (the ground, shadows).
TEST(MeshWinding, FlatPrimitivesFaceUp) {
  for (const auto primitive : {MeshRenderer::Primitive::Plane, MeshRenderer::Primitive::Disc}) {
    const Mesh& mesh = MeshRenderer::PrimitiveMesh(primitive);
    ASSERT_FALSE(mesh.Empty());
    for (const MeshVertex& v : mesh.Vertices()) EXPECT_GT(v.normal.y, 0.99f);
  }
}

// The shipped meshes: each piece is a closed solid facing out, or (the finish line
// painted on the track) faces up.
TEST(MeshWinding, TheShippedMeshFilesFaceOutward) {
  struct Case {
    const char* file;
    bool closed;
  };
  for (const Case c : {Case{"arrow.mesh", true}, Case{"finish_arch.mesh", true},
                       Case{"finish_line.mesh", false}}) {
    std::string error;
    auto mesh = Mesh::Load(std::string(SKEDADDLE_TEST_CONTENT_DIR) + "/meshes/" + c.file, error);
    ASSERT_TRUE(mesh) << error;
    const Shape shape = Examine(*mesh);
    EXPECT_EQ(shape.sharedEdgesTheSameWay, 0) << c.file;
    if (c.closed) {
      EXPECT_GT(shape.signedVolume, 0.0) << c.file;
      EXPECT_EQ(shape.piecesFacingIn, 0) << c.file;
    } else {
      for (const MeshVertex& v : mesh->Vertices()) EXPECT_GT(v.normal.y, 0.99f) << c.file;
    }
  }
}

}  // namespace meshwindingtest
