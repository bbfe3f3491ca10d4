// What the renderer leaves out and how it groups what it draws: bounding spheres against
// a camera's view volume, instanced batches of the same mesh, and a large mesh cut into
// pieces that can be skipped one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/render/frustum.h"
#include "platform/render/instance_batches.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_chunks.h"

namespace drawcullingtest {
using namespace platform;

// A camera at the origin looking down +Z, 60 degrees high, square, 0.3 .. 100.
Matrix4x4 ForwardCamera() {
  return Matrix4x4::Perspective(60.0f, 1.0f, 0.3f, 100.0f) *
         Matrix4x4::LookAt({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
}

TEST(Frustum, KeepsWhatTouchesTheViewAndDropsWhatIsWhollyOutside) {
  const Frustum frustum = Frustum::FromViewProjection(ForwardCamera());
  // At 10 in front the half width is 10 * tan(30) = 5.77; a unit sphere 6.5 out pokes in
  // (0.63 from the side plane), one at 7.5 is 1.5 clear of it.
  struct Case {
    Vector3 centre;
    float radius;
    bool seen;
  };
  const Case cases[] = {
      {{0, 0, 10}, 1, true},     {{0, 0, -10}, 1, false},    {{0, 0, -0.5f}, 1, true},
      {{0, 0, 200}, 1, false},   {{0, 0, 100.5f}, 1, true},  {{6.5f, 0, 10}, 1, true},
      {{7.5f, 0, 10}, 1, false}, {{0, -7.5f, 10}, 1, false}, {{0, 6.5f, 10}, 1, true},
      {{50, 0, 10}, 45, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frustum.Intersects({c.centre, c.radius}), c.seen)
        << "sphere at " << c.centre.x << ", " << c.centre.y << ", " << c.centre.z << " radius "
        << c.radius;
}

TEST(Frustum, FollowsTheCameraWhereverItLooks) {
  // From (10, 5, 0) looking down -X: what is at the world origin is ahead, +X behind.
  const Matrix4x4 viewProj = Matrix4x4::Perspective(60.0f, 0.5625f, 0.3f, 1000.0f) *
                             Matrix4x4::LookAt({10, 5, 0}, {0, 5, 0}, {0, 1, 0});
  const Frustum frustum = Frustum::FromViewProjection(viewProj);
  EXPECT_TRUE(frustum.Intersects({{0, 5, 0}, 0.5f}));
  EXPECT_FALSE(frustum.Intersects({{20, 5, 0}, 0.5f}));
  // Narrow portrait view: far out to the side along Z is out of it.
  EXPECT_FALSE(frustum.Intersects({{0, 5, 10}, 0.5f}));
}

TEST(Frustum, ASphereCarriedByATransformStillHoldsTheMesh) {
  const Mesh box = Mesh::Box({1.0f, 2.0f, 0.5f});
  const BoundingSphere local = BoundingSphere::Around(box.GetBounds());
  const Matrix4x4 model =
      Matrix4x4::TRS({3, -1, 7}, Quaternion::Euler(20, 45, 10), {2.0f, 0.5f, 3.0f});
  const BoundingSphere world = local.Transformed(model);
  for (const MeshVertex& v : box.Vertices())
    EXPECT_LE((model.MultiplyPoint3x4(v.position) - world.centre).Magnitude(),
              world.radius + 1e-4f);
  EXPECT_NEAR(world.radius, local.radius * 3.0f, 1e-4f) << "grown by the largest stretch";
}

// ---- instanced batches ----

TEST(InstanceBatches, EveryDrawOfAMeshJoinsOneBatchInTheOrderMeshesCame) {
  int sphere = 0, box = 0;  // stand-ins for the renderer's meshes
  InstanceBatches batches;
  const Matrix4x4 at[] = {Matrix4x4::Translate({1, 0, 0}), Matrix4x4::Translate({2, 0, 0}),
                          Matrix4x4::Translate({3, 0, 0}), Matrix4x4::Translate({4, 0, 0})};
  batches.Add(&sphere, at[0], {1, 0, 0, 1}, 0.0f);
  batches.Add(&box, at[1], {0, 1, 0, 1}, 0.5f);
  batches.Add(&sphere, at[2], {0, 0, 1, 1}, 0.0f);
  batches.Add(&sphere, Matrix4x4::Scale({-1, 1, 1}), {1, 1, 1, 1}, 0.0f);
  batches.Build(false);
  const auto& b = batches.Batches();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].mesh, &sphere);
  EXPECT_FALSE(b[0].mirrored);
  EXPECT_EQ(b[0].count, 2u);
  EXPECT_EQ(b[1].mesh, &box);
  EXPECT_EQ(b[2].mesh, &sphere);
  EXPECT_TRUE(b[2].mirrored) << "a mirrored draw batches apart: its faces wind the other way";
  // The instances lie batch by batch, each with its own transform and colour.
  const auto& in = batches.Instances();
  ASSERT_EQ(in.size(), 4u);
  EXPECT_EQ(in[b[0].first].model[12], 1.0f);
  EXPECT_EQ(in[b[0].first + 1].model[12], 3.0f);
  EXPECT_EQ(in[b[0].first + 1].color[2], 1.0f);
  EXPECT_EQ(in[b[1].first].model[12], 2.0f);
  EXPECT_EQ(in[b[1].first].normal[3], 0.5f) << "the emission rides in the normal's w";
  EXPECT_EQ(in[b[2].first].model[0], -1.0f);
}

TEST(InstanceBatches, KeepingTheOrderMergesOnlyNeighbours) {
  int a = 0, b = 0;
  InstanceBatches batches;
  for (const int* mesh : {&a, &a, &b, &a})
    batches.Add(mesh, Matrix4x4::Identity(), Color::White(), 0.0f);
  batches.Build(true);
  ASSERT_EQ(batches.Batches().size(), 3u);
  EXPECT_EQ(batches.Batches()[0].count, 2u);
  EXPECT_EQ(batches.Batches()[1].mesh, &b);
  EXPECT_EQ(batches.Batches()[2].mesh, &a);
  // Cleared, it starts again.
  batches.Clear();
  batches.Build(false);
  EXPECT_TRUE(batches.Batches().empty());
  EXPECT_TRUE(batches.Instances().empty());
}

TEST(InstanceBatches, NormalsStayPerpendicularToStretchedSurfaces) {
  const Matrix4x4 model =
      Matrix4x4::TRS({0, 1, 0}, Quaternion::Euler(0, 30, 0), {3.0f, 1.0f, 0.5f});
  const LitInstance instance = InstanceBatches::MakeInstance(model, Color::White(), 0.0f);
  const auto turnNormal = [&](Vector3 n) {
    return Vector3{instance.normal[0] * n.x + instance.normal[4] * n.y + instance.normal[8] * n.z,
                   instance.normal[1] * n.x + instance.normal[5] * n.y + instance.normal[9] * n.z,
                   instance.normal[2] * n.x + instance.normal[6] * n.y + instance.normal[10] * n.z};
  };
  // A slanted face: its normal and a line along it.
  const Vector3 normal = Vector3{1, 1, 0}.Normalized(), along{1, -1, 0};
  EXPECT_NEAR(Vector3::Dot(turnNormal(normal), model.MultiplyVector(along)), 0.0f, 1e-5f);

  // Squashed flat, the matrix has no inverse: normals still come out, not zeros.
  const LitInstance flat =
      InstanceBatches::MakeInstance(Matrix4x4::Scale({1, 0, 1}), Color::White(), 0.0f);
  float sum = 0.0f;
  for (const float v : flat.normal) sum += std::fabs(v);
  EXPECT_GT(sum, 0.0f);
  for (const float v : flat.normal) EXPECT_TRUE(std::isfinite(v));
}

// ---- pieces of a large mesh ----

// A long strip of quads along +Z, like a course.
Mesh LongStrip(int quads) {
  Mesh m;
  for (int i = 0; i < quads; ++i) {
    const float z = i * 0.5f;
    m.AddQuad({-2, 0, z}, {-2, 0, z + 0.5f}, {2, 0, z + 0.5f}, {2, 0, z});
  }
  return m;
}

TEST(MeshChunks, ALargeMeshIsCutIntoPiecesThatKeepEveryTriangleOnce) {
  const Mesh strip = LongStrip(2000);  // 4000 triangles, 1000 long
  std::vector<MeshVertex> vertices = strip.Vertices();
  const std::vector<MeshChunk> chunks = SplitIntoChunks(vertices, 8, 8.0f);
  ASSERT_GE(chunks.size(), 8u);
  ASSERT_EQ(vertices.size(), strip.Vertices().size());
  // The pieces follow each other, cover every vertex, and each holds its own triangles.
  size_t next = 0;
  for (const MeshChunk& chunk : chunks) {
    EXPECT_EQ(chunk.firstVertex, next);
    EXPECT_EQ(chunk.vertexCount % 3, 0u);
    next += chunk.vertexCount;
    for (size_t i = chunk.firstVertex; i < chunk.firstVertex + chunk.vertexCount; ++i)
      EXPECT_LE((vertices[i].position - chunk.bounds.centre).Magnitude(),
                chunk.bounds.radius + 1e-3f);
  }
  EXPECT_EQ(next, vertices.size());
  // The same triangles, each once: compare their first corners.
  std::multiset<float> before, after;
  for (size_t i = 0; i < vertices.size(); i += 3) {
    before.insert(strip.Vertices()[i].position.z * 7 + strip.Vertices()[i].position.x);
    after.insert(vertices[i].position.z * 7 + vertices[i].position.x);
  }
  EXPECT_EQ(before, after);
}

TEST(MeshChunks, ACameraAtOneEndSeesOnlyThePiecesAheadOfIt) {
  std::vector<MeshVertex> vertices = LongStrip(2000).Vertices();
  const std::vector<MeshChunk> chunks = SplitIntoChunks(vertices, 8, 8.0f);
  // Standing at z = 500 looking back towards the start: the far half is behind.
  const Frustum frustum =
      Frustum::FromViewProjection(Matrix4x4::Perspective(60.0f, 0.5625f, 0.3f, 1000.0f) *
                                  Matrix4x4::LookAt({0, 2, 500}, {0, 0, 0}, {0, 1, 0}));
  int seen = 0;
  for (const MeshChunk& chunk : chunks) seen += frustum.Intersects(chunk.bounds) ? 1 : 0;
  EXPECT_GT(seen, 0);
  EXPECT_LT(seen, static_cast<int>(chunks.size()));
}

TEST(MeshChunks, SmallMeshesStayWhole) {
  std::vector<MeshVertex> vertices = LongStrip(100).Vertices();
  const std::vector<MeshVertex> copy = vertices;
  EXPECT_TRUE(SplitIntoChunks(vertices).empty());
  ASSERT_EQ(vertices.size(), copy.size());
  for (size_t i = 0; i < vertices.size(); ++i)
    EXPECT_EQ(vertices[i].position.z, copy[i].position.z) << "left as it was";
}

}  // namespace drawcullingtest
