// Meshes with vertex colours (painting, copies under a transform, the mesh file's colour
// record), the blob shadow that follows a tumbling body, and the brain's orbiting blend.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera_rig.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "support/engine_fixture.h"
#include "support/fuzz_corpus.h"

namespace rendermeshtest {
using namespace platform;

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Every triangle's stored normal agrees with its winding (clockwise seen from outside
// in the engine's left-handed axes), so lighting and culling see the same front.
void ExpectWindingMatchesNormals(const Mesh& mesh) {
  const auto& v = mesh.Vertices();
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vector3 n =
        Vector3::Cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position)
            .Normalized();
    EXPECT_GT(Vector3::Dot(n, v[i].normal), 0.99f) << "triangle " << i / 3;
  }
}

TEST(MeshColours, PaintColoursTheTrianglesAddedAfterIt) {
  Mesh m;
  m.AddTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  m.SetPaint({1.0f, 0.0f, 0.0f});
  m.AddQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0});
  ASSERT_EQ(m.Vertices().size(), 9u);
  EXPECT_EQ(m.Vertices()[0].color.r, 1.0f);
  EXPECT_EQ(m.Vertices()[0].color.g, 1.0f) << "white before any paint";
  for (size_t i = 3; i < 9; ++i) EXPECT_EQ(m.Vertices()[i].color.g, 0.0f);
  m.Fill({0.0f, 0.0f, 1.0f});
  for (const MeshVertex& v : m.Vertices()) EXPECT_EQ(v.color.b, 1.0f);
}

TEST(MeshColours, AppendMovesTurnsScalesAndTintsACopy) {
  Mesh box = Mesh::Box();
  box.Fill({0.5f, 1.0f, 1.0f, 1.0f});
  Mesh m;
  m.Append(box, Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 1, 1}),
           {1.0f, 0.5f, 1.0f, 1.0f});
  ASSERT_EQ(m.Vertices().size(), box.Vertices().size());
  const Bounds b = m.GetBounds();
  // Two units wide along X, turned a quarter round Y: two units deep along Z.
  ExpectNear(b.min, {9.5f, -0.5f, -1.0f});
  ExpectNear(b.max, {10.5f, 0.5f, 1.0f});
  EXPECT_FLOAT_EQ(m.Vertices()[0].color.r, 0.5f);
  EXPECT_FLOAT_EQ(m.Vertices()[0].color.g, 0.5f);
  ExpectWindingMatchesNormals(m);
}

TEST(MeshColours, AMirroringAppendKeepsFacesFacingOut) {
  Mesh m;
  m.Append(Mesh::Sphere(0.5f, 8, 5), Matrix4x4::TRS({0, 0, 0}, Quaternion::Identity(), {-1, 1, 1}));
  ASSERT_FALSE(m.Empty());
  ExpectWindingMatchesNormals(m);
  // Out from the centre.
  for (const MeshVertex& v : m.Vertices()) EXPECT_GT(Vector3::Dot(v.normal, v.position), 0.0f);
}

TEST(MeshColours, TheMeshFileColourRecordPaintsTheFacesAfterIt) {
  std::string error;
  auto mesh = Mesh::Parse(
      "v 0 0 0\nv 0 0 1\nv 1 0 1\nv 1 0 0\n"
      "f 1 2 3\n"
      "c 0.2 0.4 0.6  # ink\n"
      "f 1 2 3 4\n",
      error);
  ASSERT_TRUE(mesh) << error;
  ASSERT_EQ(mesh->Vertices().size(), 9u);
  EXPECT_FLOAT_EQ(mesh->Vertices()[0].color.b, 1.0f);
  EXPECT_FLOAT_EQ(mesh->Vertices()[3].color.r, 0.2f);
  EXPECT_FLOAT_EQ(mesh->Vertices()[8].color.b, 0.6f);

  EXPECT_FALSE(Mesh::Parse("v 0 0 0\nc 1 0\n", error));
  EXPECT_EQ(error, "line 2: a colour needs three numbers");
  EXPECT_FALSE(Mesh::Parse("s 1\n", error));
  EXPECT_EQ(error, "line 1: unknown record \"s\" (expected v, c or f)");
}

// Values the loader must refuse rather than hand on: huge coordinates overflow the face
// normal to NaN (found by fuzz_mesh; the file is kept in fuzz/corpus/mesh/).
TEST(MeshFile, RefusesCoordinatesAndColoursOutOfRange) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"v 0 0 0\nv 1e38 0 0\nv 0 1e38 0\nf 1 2 3\n", "line 2: a coordinate is beyond +-100000"},
      {"v 0 0 0\nv 0 -100001 0\n", "line 2: a coordinate is beyond +-100000"},
      {"c 1.5 0 0\n", "line 1: colour channels are between 0 and 1"},
      {"v 0 0 0\nc 0 -0.1 0\n", "line 2: colour channels are between 0 and 1"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Mesh::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  std::string error;
  auto edge = Mesh::Parse("v -100000 0 0\nv 0 0 100000\nv 100000 0 0\nc 0 1 1\nf 1 2 3\n", error);
  ASSERT_TRUE(edge) << error;
  ASSERT_EQ(edge->Vertices().size(), 3u);
  EXPECT_TRUE(std::isfinite(edge->Vertices()[0].normal.y));

  const std::string found = testsupport::FuzzCorpusFile("mesh/huge_coordinate.mesh");
  ASSERT_FALSE(found.empty());
  EXPECT_FALSE(Mesh::Parse(found, error));
  // Its third line has a fourth number, which is refused before the huge coordinate.
  EXPECT_EQ(error, "line 3: a position needs three numbers");
}

TEST(MeshColours, TheShippedFinishMeshesLoadInTwoColours) {
  for (const char* file : {"finish_arch.mesh", "finish_line.mesh"}) {
    std::string error;
    auto mesh = Mesh::Load(std::string(SKEDADDLE_TEST_CONTENT_DIR) + "/meshes/" + file, error);
    ASSERT_TRUE(mesh) << error;
    bool dark = false, light = false;
    for (const MeshVertex& v : mesh->Vertices()) {
      dark = dark || v.color.r < 0.3f;
      light = light || v.color.r > 0.9f;
    }
    EXPECT_TRUE(dark && light) << file << " is chequered";
    ExpectWindingMatchesNormals(*mesh);
  }
}

// ---- the mesh file check ----

class MeshFileCheckTest : public testsupport::EngineTest {};

// Every copy of a template checks its mesh file; the verdict is remembered, but a file
// written again is read again.
TEST_F(MeshFileCheckTest, AMeshFileWrittenAgainIsCheckedAgain) {
  Object* rock = Object::Create("Rock");
  auto* renderer = rock->AddComponent<MeshRenderer>();
  renderer->primitive = MeshRenderer::Primitive::None;
  renderer->meshFile = "rock.mesh";
  const auto problems = [&] {
    std::vector<std::string> found;
    renderer->CheckConfiguration(found);
    return found;
  };
  content.Write("meshes/rock.mesh", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  EXPECT_TRUE(problems().empty());
  EXPECT_TRUE(problems().empty()) << "asked again";
  content.Write("meshes/rock.mesh", "v 0 0 0\nv 1 0 0\nf 1 2 3\n");
  auto found = problems();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].find("line 3: position 3 does not exist"), std::string::npos) << found[0];
  content.Write("meshes/rock.mesh", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  EXPECT_TRUE(problems().empty()) << "mended";
}

// ---- the blob shadow ----

class BlobShadowTest : public testsupport::EngineTest {};

TEST_F(BlobShadowTest, FollowsTheBodyPartOverTheGroundAndFadesAsItRises) {
  Object* racer = Object::Create("Racer");
  racer->GetTransform().SetPosition({0, 2, 0});
  Object* hips = Object::Create("Hips");
  auto* shadow = racer->AddComponent<BlobShadow>();
  shadow->opacity = 0.4f;
  shadow->height = 0.02f;

  BlobShadow::Placement p = shadow->Place();
  ExpectNear(p.centre, {0, 2.02f, 0});
  EXPECT_FLOAT_EQ(p.opacity, 0.4f);

  shadow->follow = &hips->GetTransform();
  shadow->fadeStart = 1.0f;
  shadow->fadeEnd = 3.0f;
  struct Case {
    Vector3 hips;
    float opacity;
  };
  for (const Case c : {Case{{3, 2.5f, -1}, 0.4f}, Case{{3, 3.0f, -1}, 0.4f},
                       Case{{3, 4.0f, -1}, 0.2f}, Case{{3, 9.0f, -1}, 0.0f}}) {
    hips->GetTransform().SetPosition(c.hips);
    p = shadow->Place();
    // On the racer's ground, under the hips.
    ExpectNear(p.centre, {3, 2.02f, -1});
    EXPECT_NEAR(p.opacity, c.opacity, 1e-5f) << "hips at height " << c.hips.y;
  }
  // The followed part gone: back under the object.
  DestroyImmediate(hips);
  ExpectNear(shadow->Place().centre, {0, 2.02f, 0});
}

// ---- the brain's blend between two aiming cameras ----

TEST(CameraOrbitBlend, SwingsAroundTheTargetKeepingItInViewAndEndsOnBothPoses) {
  const Vector3 racer{0, 0.8f, 0};
  // Behind the racer, and in front of it a little to the right: a half turn apart.
  CameraBrain::Pose behind{{0, 3.4f, -6.5f},
                           Quaternion::LookRotation(racer - Vector3{0, 3.4f, -6.5f}, Vector3::Up()),
                           55.0f,
                           true,
                           racer};
  CameraBrain::Pose front{
      {1.2f, 1.6f, 4.6f},
      Quaternion::LookRotation(racer - Vector3{1.2f, 1.6f, 4.6f}, Vector3::Up()),
      45.0f,
      true,
      racer};
  const float farthest = (behind.position - racer).Magnitude(),
              nearest = (front.position - racer).Magnitude();
  for (float share : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    const CameraBrain::Pose p = CameraBrain::BlendPoses(behind, front, share);
    const Vector3 toRacer = racer - p.position;
    // Looking straight at the racer all the way, never passing through or beside it.
    EXPECT_GT(Vector3::Dot((p.rotation * Vector3::Forward()).Normalized(), toRacer.Normalized()),
              0.999f)
        << share;
    EXPECT_GE(toRacer.Magnitude(), nearest - 1e-3f) << share;
    EXPECT_LE(toRacer.Magnitude(), farthest + 1e-3f) << share;
  }
  ExpectNear(CameraBrain::BlendPoses(behind, front, 0.0f).position, behind.position);
  ExpectNear(CameraBrain::BlendPoses(behind, front, 1.0f).position, front.position);
  EXPECT_FLOAT_EQ(CameraBrain::BlendPoses(behind, front, 0.5f).fieldOfView, 50.0f);
  // The short way round: through the racer's right (+X), where the front camera is.
  EXPECT_GT(CameraBrain::BlendPoses(behind, front, 0.5f).position.x, 3.0f);

  // A camera that does not aim (its own transform): straight interpolation.
  CameraBrain::Pose fixed{{10, 0, 0}, Quaternion::Identity(), 60.0f, false, {}};
  ExpectNear(CameraBrain::BlendPoses(behind, fixed, 0.5f).position, {5, 1.7f, -3.25f});
}

TEST(CameraOrbitBlend, KeepsEachCamerasOwnAimingLagAtTheEnds) {
  const Vector3 target{0, 1, 0};
  // A camera whose look-at damping has not caught up: turned 10 degrees off its aim point.
  const Quaternion lagging = Quaternion::Euler(0, 10, 0) *
                             Quaternion::LookRotation(target - Vector3{0, 2, -5}, Vector3::Up());
  CameraBrain::Pose from{{0, 2, -5}, lagging, 60.0f, true, target};
  CameraBrain::Pose to{{5, 2, 0},
                       Quaternion::LookRotation(target - Vector3{5, 2, 0}, Vector3::Up()),
                       60.0f,
                       true,
                       target};
  auto same = [](Quaternion a, Quaternion b) {
    return std::fabs(Quaternion::Dot(a, b)) > 0.99999f;
  };
  EXPECT_TRUE(same(CameraBrain::BlendPoses(from, to, 0.0f).rotation, from.rotation))
      << "no jump as the blend starts";
  EXPECT_TRUE(same(CameraBrain::BlendPoses(from, to, 1.0f).rotation, to.rotation))
      << "none as it ends";
}

// A racer put back at its checkpoint: the camera is there at once, not sweeping over
// the course; ordinary running is still damped.
class CameraWarpTest : public testsupport::EngineTest {};

TEST_F(CameraWarpTest, ATargetThatJumpsIsSnappedToAndOrdinaryMovesAreDamped) {
  Object* racer = Object::Create("Racer");
  Object* rig = Object::Create("Virtual");
  auto* camera = rig->AddComponent<VirtualCamera>();
  camera->follow = &racer->GetTransform();
  camera->followOffset = {0, 3, -6};
  camera->followDamping = {0.5f, 0.5f, 0.5f};
  camera->warpDistance = 5.0f;
  Object::Create("Output")->AddComponent<CameraBrain>();
  Frames(2);
  ExpectNear(rig->GetTransform().Position(), {0, 3, -6});

  racer->GetTransform().SetPosition({0, 0, 0.15f});  // a frame of running
  Frames(1);
  EXPECT_LT(rig->GetTransform().Position().z, -6.0f + 0.15f - 0.01f) << "damped";

  racer->GetTransform().SetPosition({0, 0, -30});  // back to the checkpoint
  Frames(1);
  ExpectNear(rig->GetTransform().Position(), {0, 3, -36});

  camera->warpDistance = 0.0f;  // never snaps
  racer->GetTransform().SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_LT(rig->GetTransform().Position().z, -10.0f);
}

}  // namespace rendermeshtest
