// The drawn course: the track with its kerbs along a path, and the scenery beside it that
// must never stand on any course.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "course/path_surface.h"
#include "platform/engine/object.h"
#include "support/engine_fixture.h"

namespace pathsurfacetest {
using course::PathSurface;
using platform::Mesh;
using platform::MeshVertex;
using platform::Vector3;

// A straight run north, then a quarter turn east on a 12 m radius.
std::vector<Vector3> Bend() {
  // The straight part ends at (0, 0, 20) and the arc turns about (12, 0, 20) to finish at (12, 0,
  // 32).
  std::vector<Vector3> line;
  for (int i = 0; i <= 40; ++i) line.push_back({0.0f, 0.0f, i * 0.5f});
  // Starting at 1 avoids repeating the point where the straight part ends, which would make a
  // segment of zero length.
  for (int i = 1; i <= 40; ++i) {
    const float a = i / 40.0f * 3.14159265f / 2.0f;
    line.push_back({12.0f - 12.0f * std::cos(a), 0.0f, 20.0f + 12.0f * std::sin(a)});
  }
  return line;
}

class PathSurfaceTest : public testsupport::EngineTest {
 protected:
  PathSurface* Surface() { return platform::Object::Create("Path")->AddComponent<PathSurface>(); }
};

// A run of 2 at a spacing of 0.5 adds four points before the start, z = -2 to -0.5, and a run of 1
// adds two after the end, x = 1.5 and 2. The start itself is not repeated.
TEST_F(PathSurfaceTest, ExtendAddsStraightRunsBeforeTheStartAndAfterTheEnd) {
  const std::vector<Vector3> line{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}};
  const auto out = PathSurface::Extend(line, 2.0f, 1.0f, 0.5f);
  ASSERT_EQ(out.size(), 4u + 3u + 2u);
  EXPECT_FLOAT_EQ(out.front().z, -2.0f) << "back along the first segment";
  EXPECT_FLOAT_EQ(out[3].z, -0.5f);
  EXPECT_FLOAT_EQ(out[4].z, 0.0f) << "the original points follow unchanged";
  EXPECT_FLOAT_EQ(out.back().x, 2.0f) << "on along the last segment";
  EXPECT_FLOAT_EQ(out.back().z, 1.0f);
  EXPECT_EQ(PathSurface::Extend({{1, 2, 3}}, 2.0f, 2.0f, 0.5f).size(), 1u)
      << "a single point has no direction";
}

TEST_F(PathSurfaceTest, TheTrackSpansTheLanesWithKerbsInTwoColoursOnBothEdges) {
  PathSurface* s = Surface();
  std::vector<Vector3> line;
  // A straight line along +z makes x the sideways offset from the path, so vertices can be
  // compared directly with the left and right edges.
  for (int i = 0; i <= 20; ++i) line.push_back({0.0f, 0.0f, i * 0.5f});
  const Mesh track = s->BuildTrack(line);
  ASSERT_FALSE(track.Empty());
  const platform::Bounds b = track.GetBounds();
  EXPECT_FLOAT_EQ(b.min.x, s->left);
  EXPECT_FLOAT_EQ(b.max.x, s->right);
  EXPECT_LE(s->left, -2.8f - 0.3f - 0.5f) << "the outermost lane's bean with room to spare";
  EXPECT_GE(s->right, 2.1f + 0.3f + 0.5f);
  EXPECT_FLOAT_EQ(b.max.y, s->kerbHeight);
  EXPECT_FLOAT_EQ(b.min.y, -s->thickness);

  // Kerb tops: on both edges, in both colours; the running surface between is the track's.
  int kerbLeft[2] = {0, 0}, kerbRight[2] = {0, 0};
  for (const MeshVertex& v : track.Vertices()) {
    // Keeps only faces pointing up; the sides and the underside have other normals and would
    // confuse the colour counts.
    if (v.normal.y < 0.99f) continue;
    // The second kerb colour is recognised as near white, with every channel above 0.9.
    const bool alt = v.color.g > 0.9f && v.color.b > 0.9f && v.color.r > 0.9f;
    if (std::fabs(v.position.y - s->kerbHeight) < 1e-4f) {
      // The side picks the array and the colour picks the slot, so a kerb missing one colour on
      // one edge leaves a zero for the checks below.
      ++(v.position.x < 0 ? kerbLeft : kerbRight)[alt ? 1 : 0];
    } else if (std::fabs(v.position.y) < 1e-4f && v.position.x > s->left + s->kerbWidth + 0.01f &&
               v.position.x < s->right - s->kerbWidth - 0.01f) {
      EXPECT_NEAR(v.color.b, s->color.b, 0.05f) << "the track's colour, or its faint band";
    }
  }
  for (int k : {0, 1}) {
    EXPECT_GT(kerbLeft[k], 0) << k;
    EXPECT_GT(kerbRight[k], 0) << k;
  }
}

// Whether the running surface (its top at the path's height, from the left edge across)
// has a corner within a quarter metre of distance z along a straight path up +z.
bool Covered(const Mesh& m, float left, float z) {
  for (const MeshVertex& v : m.Vertices())
    if (v.normal.y > 0.99f && std::fabs(v.position.y) < 1e-4f &&
        std::fabs(v.position.x - left) < 1e-3f && std::fabs(v.position.z - z) < 0.26f)
      return true;
  return false;
}

TEST_F(PathSurfaceTest, TheTrackStopsAtEachGapAndStartsAgainBeyondIt) {
  PathSurface* s = Surface();
  std::vector<Vector3> line;
  std::vector<float> along;
  for (int i = 0; i <= 60; ++i) {
    line.push_back({0.0f, 0.0f, i * 0.5f});
    along.push_back(i * 0.5f);
  }
  struct Case {
    std::vector<PathSurface::Gap> gaps;
    std::vector<float> open, laid;  // points along the path
  };
  const Case cases[] = {
      {{}, {}, {2.0f, 12.0f, 20.0f}},
      {{{10.0f, 13.0f}}, {10.75f, 12.25f}, {9.25f, 13.75f, 20.0f}},
      // Two gaps, one reaching past the end: nothing is laid after its start.
      {{{4.0f, 6.0f}, {25.0f, 40.0f}}, {4.75f, 5.25f, 26.0f, 29.75f}, {3.25f, 6.75f, 24.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gaps.size());
    const Mesh track = s->BuildTrack(line, along, c.gaps);
    for (float z : c.open) EXPECT_FALSE(Covered(track, s->left, z)) << "open at " << z;
    for (float z : c.laid) EXPECT_TRUE(Covered(track, s->left, z)) << "laid at " << z;
  }
  // Without distances along the path nothing can be left out.
  EXPECT_TRUE(Covered(s->BuildTrack(line, {}, {{10.0f, 13.0f}}), s->left, 11.5f));
}

TEST_F(PathSurfaceTest, AClimbStandsOnAnEmbankmentDownToTheLowestPoint) {
  PathSurface* s = Surface();
  std::vector<Vector3> line;
  for (int i = 0; i <= 20; ++i) line.push_back({0.0f, std::min(i, 10) * 0.3f, i * 0.5f});
  const Mesh track = s->BuildTrack(line);
  const platform::Bounds b = track.GetBounds();
  EXPECT_FLOAT_EQ(b.min.y, -s->thickness) << "the bottom stays at the foot's depth";
  EXPECT_FLOAT_EQ(b.max.y, 3.0f + s->kerbHeight);
  // The slab's underside under the top of the hill is at the bottom, not 0.6 below the top.
  float lowestUnderTop = 1e9f;
  for (const MeshVertex& v : track.Vertices())
    if (v.position.z > 6.0f && v.normal.y < -0.99f)
      lowestUnderTop = std::min(lowestUnderTop, v.position.y);
  EXPECT_FLOAT_EQ(lowestUnderTop, -s->thickness);
}

TEST_F(PathSurfaceTest, SceneryStaysOffEveryCourseAndIsTheSameEachTime) {
  PathSurface* s = Surface();
  const std::vector<Vector3> line = Bend();
  // A second course running alongside 12 m to the west.
  std::vector<Vector3> other;
  // This course runs 40 units north, past the bend's last point, so scenery west of the bend has
  // two tracks to avoid.
  for (int i = 0; i <= 80; ++i) other.push_back({-12.0f, 0.0f, i * 0.5f});

  const Mesh scenery = s->BuildScenery(line, {other});
  ASSERT_GT(scenery.TriangleCount(), 100u);
  // The wider side is used for both directions, because GroundDistance does not tell left from
  // right.
  const float edge = std::max(std::fabs(s->left), std::fabs(s->right));
  bool clouds = false;
  for (const MeshVertex& v : scenery.Vertices()) {
    // Vertices above 15 are taken as clouds, which may hang over a course and so skip the ground
    // checks.
    if (v.position.y > 15.0f) {
      clouds = true;
      continue;
    }
    EXPECT_GT(PathSurface::GroundDistance(v.position, line), edge + 0.5f)
        << "on the track at " << v.position.x << ", " << v.position.z;
    EXPECT_GT(PathSurface::GroundDistance(v.position, other), edge + 0.5f) << "on the other track";
    EXPECT_LT(PathSurface::GroundDistance(v.position, line), s->sceneryReach + 3.0f);
  }
  EXPECT_TRUE(clouds);

  const Mesh again = s->BuildScenery(line, {other});
  ASSERT_EQ(again.Vertices().size(), scenery.Vertices().size());
  // Every 97th vertex is compared for exact equality: the same seed must repeat the same numbers,
  // not merely similar ones.
  for (size_t i = 0; i < again.Vertices().size(); i += 97)
    EXPECT_EQ(again.Vertices()[i].position.x, scenery.Vertices()[i].position.x);
  s->scenerySeed += 1;
  EXPECT_NE(s->BuildScenery(line, {other}).Vertices().size(), scenery.Vertices().size())
      << "another seed, another land";
}

// The point (-3, 0, -4) lies behind the start, so the end point counts: a 3-4-5 triangle gives 5.
// A line of one point is measured the same way, from (4, 0, 4) to (1, 0, 0).
TEST(PathSurfaceDistance, GroundDistanceIsToTheNearestSegmentIgnoringHeight) {
  const std::vector<Vector3> line{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
  EXPECT_FLOAT_EQ(PathSurface::GroundDistance({3, 50, 5}, line), 3.0f);
  EXPECT_FLOAT_EQ(PathSurface::GroundDistance({5, 0, 12}, line), 2.0f);
  EXPECT_FLOAT_EQ(PathSurface::GroundDistance({-3, 0, -4}, line), 5.0f);
  EXPECT_FLOAT_EQ(PathSurface::GroundDistance({4, 0, 4}, {{1, 0, 0}}), 5.0f);
}

}  // namespace pathsurfacetest
