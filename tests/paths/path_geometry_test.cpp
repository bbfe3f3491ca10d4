// Path measurement, positions, closest points, look directions and the movement step.
#include <gtest/gtest.h>

#include <cstring>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/vector_helper.h"
#include "paths/path_handler.h"
#include "paths/path_movement_output_data.h"
#include "paths/paths_test_support.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace pathstest {
namespace {
using namespace platform;
using paths::PathHandler;
using paths::PathMoveResult;
using paths::PathParseType;
using Curve = paths::PathNodeBezierType;

// Checks PathHandler against answers worked out by hand or by a slower reference walk. A test
// builds a path from nodes, has it measured, then asks for lengths, positions, directions or steps
// in the local or global view. Measurements are kept, so a test that scales the path does so
// before Initialise, and one that edits nodes calls ClearCachedData and Initialise again. Progress
// runs from 0 to 1 over the length, while distances are in world units. The later tests cover
// answers the path remembers. This helper compares axis by axis and names the case on failure.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what = "") {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class PathGeometryTest : public PathsTest {
 protected:
  // 0 → 1 linear, 1 → 3 quadratic, 3 → 6 cubic: seven nodes, three segments.
  PathHandler* MakeMixedPath() {
    // The type on a segment's first node decides how many nodes the segment uses: linear ends at
    // the next node, quadratic takes one pivot in between and cubic two. The pivots here are
    // therefore nodes 2, 4 and 5.
    return MakePath("Mixed", {Node({0, 0, 0}), Node({0, 0, 4}, Curve::QuadraticCurve),
                              Node({3, 0, 7}), Node({0, 0, 10}, Curve::CubicCurve),
                              Node({-2, 1, 12}), Node({2, 2, 15}), Node({0, 0, 18})});
  }
};

// A straight two-node path under different transforms: positions and lengths are in world
// units, and the closest point beside the quarter mark is the quarter point.
TEST_F(PathGeometryTest, StraightPathQuarterPointAndClosestPoint) {
  struct Case {
    const char* name;
    Vector3 position;
    Vector3 euler;
    float scale;
  };
  const Case cases[] = {
      {"at the origin", {0, 0, 0}, {0, 0, 0}, 1.0f},
      {"moved and turned", {3, 1, -2}, {0, 90, 0}, 1.0f},
      {"scaled twice", {0, 0, 5}, {0, 30, 0}, 2.0f},
  };
  for (const Case& c : cases) {
    PathHandler* path = MakePath("Straight", {Node({0, 0, 0}), Node({0, 0, 10})},
                                 paths::PathType::CharacterPath, c.position, false);
    // The transform is set before Initialise because lengths are measured there once, in world
    // units: at scale 2 the ten local units must measure 20.
    path->GetTransform().SetRotation(Quaternion::Euler(c.euler));
    path->GetTransform().SetLocalScale(Vector3::One() * c.scale);
    path->Initialise();
    const float length = 10.0f * c.scale;
    const Vector3 first = path->GetNodeWorldPosition(0, kGlobal);
    const Vector3 quarter = path->GetPositionOnPath(0.25f, kGlobal);
    EXPECT_NEAR(path->GetPathLength(kGlobal), length, 1e-4f) << c.name;
    EXPECT_NEAR(Vector3::Distance(first, quarter), 0.25f * length, 1e-4f) << c.name;

    // The path runs along its own forward axis, so a shift along its right axis is square to it
    // and leaves the nearest point where it was.
    const Vector3 beside = quarter + path->GetTransform().Right() * 1.5f;
    // The tolerance is one step of the fine search, 0.0005 of progress; the distance check below
    // allows the same step times the length.
    EXPECT_NEAR(path->GetClosestProgressPointOnPath(beside, 0.0f, 1.0f, kGlobal), 0.25f, 0.0005f)
        << c.name;
    EXPECT_NEAR(path->GetClosestDistPointOnPath(beside, 0.0f, 1.0f, kGlobal), 0.25f * length,
                0.0005f * length)
        << c.name;
  }
}

// On a quadratic segment the arc-length fraction A / T is the curve's midpoint t = 0.5,
// whatever the spacing, and fractions below it map linearly onto t in 0 … 0.5; on a cubic
// segment A / T and B / T are t = 0.3333 and 0.6666.
TEST_F(PathGeometryTest, ArcLengthFractionsMapOntoCurveParameters) {
  // The handles are spaced unevenly, so equal steps of t cover unequal lengths and a plain mapping
  // of length fraction to t would miss the expected points.
  const Vector3 handles[] = {{0, 0, 1}, {5, 0, 9}, {2, 3, 5}, {-6, 0, 2}};
  for (const Vector3 handle : handles) {
    PathHandler* path = MakePath(
        "Quadratic", {Node({0, 0, 0}, Curve::QuadraticCurve), Node(handle), Node({0, 0, 10})});
    const auto arc = path->GetBezierArcLength(0, kLocal);
    const float a = arc.lengthTillTangentA / arc.totalLength;
    // A quadratic curve has a single mark at its middle, so both tangent lengths hold the same
    // value.
    EXPECT_FLOAT_EQ(arc.lengthTillTangentA, arc.lengthTillTangentB);
    auto curve = [&](float t) {
      return PathHandler::CalculateQuadraticCurvePoint({0, 0, 0}, handle, {0, 0, 10}, t);
    };
    ExpectNear(path->GetPositionOnCurve(0, a, kLocal), curve(0.5f), 1e-4f, "A / T");
    // Below A / T the fraction maps in proportion onto t from 0 to 0.5, so half of it gives 0.25
    // and a fifth gives 0.1.
    ExpectNear(path->GetPositionOnCurve(0, a * 0.5f, kLocal), curve(0.25f), 1e-4f, "half of A / T");
    ExpectNear(path->GetPositionOnCurve(0, a * 0.2f, kLocal), curve(0.1f), 1e-4f,
               "a fifth of A / T");
  }

  // A cubic has two marks. The expected t values are the constants 0.3333 and 0.6666, not exact
  // thirds, and the checks below use the same figures.
  PathHandler* cubic = MakePath("Cubic", {Node({0, 0, 0}, Curve::CubicCurve), Node({4, 0, 1}),
                                          Node({-3, 2, 8}), Node({0, 0, 10})});
  const auto arc = cubic->GetBezierArcLength(0, kLocal);
  auto curve = [](float t) {
    return PathHandler::CalculateCubicCurvePoint({0, 0, 0}, {4, 0, 1}, {-3, 2, 8}, {0, 0, 10}, t);
  };
  ExpectNear(cubic->GetPositionOnCurve(0, arc.lengthTillTangentA / arc.totalLength, kLocal),
             curve(0.3333f), 1e-4f);
  ExpectNear(cubic->GetPositionOnCurve(0, arc.lengthTillTangentB / arc.totalLength, kLocal),
             curve(0.6666f), 1e-4f);
}

// Straight-line curves measure as their chord: the sampling stops just below t = 1 (200
// samples), the tangent marks fall at a half or the thirds.
TEST_F(PathGeometryTest, ArcLengthRecords) {
  // The nodes of each curve are evenly spaced on a line, so length grows evenly with t: the
  // quadratic covers 10t and the cubic 9t. Expected lengths can then be read straight from the
  // sample positions.
  PathHandler* path = MakePath("Records", {Node({0, 0, 0}), Node({0, 0, 10}, Curve::QuadraticCurve),
                                           Node({0, 0, 15}), Node({0, 0, 20}, Curve::CubicCurve),
                                           Node({0, 0, 23}), Node({0, 0, 26}), Node({0, 0, 29})});
  const auto& arcs = path->GetBezierArcLengths(kLocal);
  // Three segments give four records: the last node adds a closing record of length 0.
  ASSERT_EQ(arcs.size(), 4u);
  EXPECT_EQ(arcs[0].fromNodeId, 0);
  EXPECT_FLOAT_EQ(arcs[0].totalLength, 10.0f);
  EXPECT_FLOAT_EQ(arcs[0].lengthTillTangentA, 5.0f);
  EXPECT_FLOAT_EQ(arcs[0].lengthTillTangentB, 5.0f);
  EXPECT_EQ(arcs[1].fromNodeId, 1);
  EXPECT_NEAR(arcs[1].totalLength, 10.0f, 1e-4f);
  EXPECT_LT(arcs[1].totalLength, 10.0f) << "the last sample is just below t = 1";
  // At t = 0.5 the curve has covered 10 * 0.5 = 5.
  EXPECT_NEAR(arcs[1].lengthTillTangentA, 5.0f, 1e-3f);
  EXPECT_EQ(arcs[2].fromNodeId, 3);
  // The mark falls on a sample, not on the limit: 9 * 0.33 = 2.97, where 0.3333 itself would give
  // about 3.0. The difference is well above the tolerance.
  EXPECT_NEAR(arcs[2].lengthTillTangentA, 9.0f * 0.33f, 1e-3f)
      << "last sample with t <= 0.3333 is t = 0.33";
  EXPECT_NEAR(arcs[2].lengthTillTangentB, 9.0f * 0.665f, 1e-3f)
      << "last sample with t <= 0.6666 is t = 0.665";
  EXPECT_EQ(arcs[3].fromNodeId, 6);
  EXPECT_EQ(arcs[3].totalLength, 0.0f);
  // 10 + 10 + 9, one part for each segment.
  EXPECT_NEAR(path->GetPathLength(kLocal), 29.0f, 1e-3f);
}

TEST_F(PathGeometryTest, SegmentStructureOfAMixedPath) {
  PathHandler* path = MakeMixedPath();
  // Nodes 0, 1, 3 and 6 start or end segments; the rest shape the curves.
  const bool pivots[] = {false, false, true, false, true, true, false};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(path->IsNodeAPivotPoint(i, kLocal), pivots[i]) << "node " << i;
    EXPECT_EQ(path->IsNodeAControlPoint(i, kLocal), !pivots[i]) << "node " << i;
  }
  // Ids just outside 0 to 6 answer false, so a false from one of these two questions does not
  // imply a true from the other unless the id is in range.
  EXPECT_FALSE(path->IsNodeAPivotPoint(-1, kLocal));
  EXPECT_FALSE(path->IsNodeAControlPoint(7, kLocal));
  EXPECT_TRUE(path->IsNodeAPivotPoint(path->GetNodeAtIndex(4, kLocal), kLocal));
  EXPECT_EQ(path->GetNodeId(path->GetNodeAtIndex(5, kGlobal), kGlobal), 5);
  // The global view holds node objects of its own. The node fetched from it is node 5 there but is
  // not found in the local view, so a node must be looked up in the view it came from.
  EXPECT_EQ(path->GetNodeId(path->GetNodeAtIndex(5, kGlobal), kLocal), -1)
      << "looked up by identity";

  // k counts segment ends, not nodes: k = 2 is node 3. One past the last, k = 4, gives 0.
  const int controls[] = {0, 1, 3, 6, 0};
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(path->GetControlNodeId(k, kLocal), controls[k]) << "k = " << k;

  const float l0 = path->GetBezierArcLength(0, kLocal).totalLength;
  const float l1 = path->GetBezierArcLength(1, kLocal).totalLength;
  EXPECT_EQ(path->GetBezierArcLength(2, kLocal).fromNodeId, 1) << "a pivot belongs to its segment";
  EXPECT_EQ(path->GetBezierArcLength(6, kLocal).totalLength, 0.0f) << "the closing record";
  EXPECT_FLOAT_EQ(path->GetNodeDistPointOnPath(0, kLocal), 0.0f);
  // A pivot has no distance of its own and answers with the start of its segment: node 2 gives l0,
  // as node 1 would, and node 5 gives l0 + l1.
  EXPECT_FLOAT_EQ(path->GetNodeDistPointOnPath(2, kLocal), l0);
  EXPECT_FLOAT_EQ(path->GetNodeDistPointOnPath(5, kLocal), l0 + l1);
  EXPECT_FLOAT_EQ(path->GetNodeDistPointOnPath(6, kLocal), path->GetPathLength(kLocal));
  // Segment ids count 0, 1, 2, 3, whereas fromNodeId holds the node ids 0, 1, 3, 6. Node 3 thus
  // starts segment 2, and the last node counts as segment 3.
  EXPECT_EQ(path->GetSegmentIdNodeBelongsTo(2, kLocal), 1);
  EXPECT_EQ(path->GetSegmentIdNodeBelongsTo(3, kLocal), 2);
  EXPECT_EQ(path->GetSegmentIdNodeBelongsTo(6, kLocal), 3);

  const auto& points = path->GetNodeProgressPoints(kLocal);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points.back().startNodeId, 6);
  EXPECT_EQ(points.back().progressPoint, 1.0f);
  // An entry holds the progress at which its segment starts, so the second one is the first
  // segment's share of the whole length.
  EXPECT_NEAR(points[1].progressPoint, l0 / path->GetPathLength(kLocal), 1e-6f);
}

// Progress 1 is the last node exactly and the closing entry N - 1; the last node is the
// end point.
TEST_F(PathGeometryTest, ProgressOneIsTheLastNode) {
  PathHandler* path = MakeMixedPath();
  // A move and a turn leave lengths as they are, so the measurements still hold and the local
  // ratio l0 below can be used for questions in the global view.
  path->GetTransform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 45, 0));
  // Compared without a tolerance: the end must be the node's own position, not a point computed on
  // the curve that could differ by rounding.
  EXPECT_EQ(path->GetPositionOnPath(1.0f, kGlobal), path->GetNodeWorldPosition(6, kGlobal));
  EXPECT_EQ(path->GetCurrentSegmentNodeIdOnPath(1.0f, kGlobal), 6);
  EXPECT_EQ(path->GetFinalNodeId(kGlobal), 6);
  EXPECT_TRUE(path->IsAtEndPointNode(6, kGlobal));
  EXPECT_FALSE(path->IsAtEndPointNode(5, kGlobal));
  EXPECT_EQ(path->GetPositionOnPath(0.0f, kGlobal), path->GetNodeWorldPosition(0, kGlobal));
  const float l0 = path->GetBezierArcLength(0, kLocal).totalLength / path->GetPathLength(kLocal);
  EXPECT_EQ(path->GetCurrentSegmentNodeIdOnPath(l0 * 0.5f, kGlobal), 0);
  // A segment is named by the node it starts from. Just past l0 that is node 1, and at 0.99 it is
  // node 3, where the cubic begins.
  EXPECT_EQ(path->GetCurrentSegmentNodeIdOnPath(l0 + 0.01f, kGlobal), 1);
  EXPECT_EQ(path->GetCurrentSegmentNodeIdOnPath(0.99f, kGlobal), 3);
}

TEST_F(PathGeometryTest, MovementStep) {
  // from is the distance already travelled and add the step. The sum is held to the path: 8 + 5
  // stops at 10 and 3 - 5 stops at 0. segment is the id of the node that starts the segment
  // reached, so 2, the last node, stands for the end.
  struct Case {
    const char* name;
    float from;
    float add;
    PathMoveResult result;
    float distance;
    int segment;
  };
  // Nodes at z = 0, 5, 10: a control node at 5.
  const Case cases[] = {
      {"within one segment", 1.0f, 2.0f, PathMoveResult::StuckOnSamePathSegment, 3.0f, 0},
      {"across a control node", 4.0f, 2.0f, PathMoveResult::ReachedNewPathSegment, 6.0f, 1},
      {"past the end", 8.0f, 5.0f, PathMoveResult::ReachedEndOfPath, 10.0f, 2},
      {"exactly to the end", 8.0f, 2.0f, PathMoveResult::ReachedEndOfPath, 10.0f, 2},
      {"back before the start", 3.0f, -5.0f, PathMoveResult::StuckOnSamePathSegment, 0.0f, 0},
      {"back across a control node", 6.0f, -2.0f, PathMoveResult::ReachedNewPathSegment, 4.0f, 0},
  };
  // The path runs straight along z from its start, so the distance travelled is also the z
  // coordinate; the x of 2 comes from where the path is placed.
  PathHandler* path = MakePath("Run", {Node({0, 0, 0}), Node({0, 0, 5}), Node({0, 0, 10})},
                               paths::PathType::CharacterPath, {2, 0, 0});
  for (const Case& c : cases) {
    paths::PathMovementOutputData movement;
    movement.totalDistanceTravelled = c.from;
    const PathMoveResult result =
        path->TryUpdatePositionOnPath(movement, c.add, true, true, kGlobal);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_FLOAT_EQ(movement.totalDistanceTravelled, c.distance) << c.name;
    EXPECT_EQ(movement.currentSegmentNodeId, c.segment) << c.name;
    ExpectNear(movement.position, Vector3(2, 0, c.distance), 1e-4f, c.name);
    // The path points along world forward, which makes the expected rotation the identity, on
    // backward steps as well: a negative step does not turn the character round.
    EXPECT_TRUE(Quaternion::Approximately(movement.lookRotation, Quaternion::Identity(), 1e-4f))
        << c.name;
  }
  paths::PathMovementOutputData movement;
  movement.totalDistanceTravelled = 8.0f;
  path->TryUpdatePositionOnPath(movement, 5.0f, false, false, kGlobal);
  // The loop above allows a tolerance; here the overshooting step must land on the node's position
  // to the bit.
  EXPECT_EQ(movement.position, path->GetNodeWorldPosition(2, kGlobal))
      << "the end is the last node exactly";
}

TEST_F(PathGeometryTest, ARacersStepsFaceEachSegmentInTurn) {
  // Straight ahead, then a right turn: one movement walked in steps faces as a fresh one
  // would at every step, before the turn, after it, and after a placement facing elsewhere.
  PathHandler* path = MakePath("Turn", {Node({0, 0, 0}), Node({0, 0, 5}), Node({5, 0, 5})});
  paths::PathMovementOutputData movement;
  // Nine steps of 1 on a path of length 10 cross the corner at 5 and stop short of the end.
  for (int step = 0; step < 9; ++step) {
    SCOPED_TRACE(step);
    // Puts a foreign rotation into the movement, as an outside placement would. The next step must
    // replace it, not build on it.
    if (step == 6) movement.lookRotation = Quaternion::AngleAxis(180.0f, Vector3::Up());
    // Takes over nothing but the distance, so a difference between the two rotations can come only
    // from what movement kept from earlier steps.
    paths::PathMovementOutputData fresh;
    fresh.totalDistanceTravelled = movement.totalDistanceTravelled;
    path->TryUpdatePositionOnPath(movement, 1.0f, true, true, kGlobal);
    path->TryUpdatePositionOnPath(fresh, 1.0f, true, true, kGlobal);
    // Compares bytes, which is stricter than comparing values: 0 and -0 are equal as floats but
    // differ here.
    EXPECT_EQ(std::memcmp(&movement.lookRotation, &fresh.lookRotation, sizeof(Quaternion)), 0);
    // A step that ends exactly on the corner still faces along the segment just walked; the turn
    // shows from the next step on. Placement on the same node, tested below, faces the new segment
    // instead.
    const Vector3 facing =
        movement.totalDistanceTravelled <= 5.0f ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
    ExpectNear(movement.lookRotation * Vector3::Forward(), facing, 1e-4f, "along its segment");
  }
}

TEST_F(PathGeometryTest, PlacingARacer) {
  PathHandler* path = MakePath("Place", {Node({0, 0, 0}), Node({0, 0, 5}), Node({5, 0, 5})});
  paths::PathMovementOutputData movement;
  movement.totalDistanceTravelled = 9.0f;
  // Placement may go backwards: the distance is set to that of node 1, from 9 down to 5, and is
  // not added to.
  EXPECT_EQ(path->MoveCharacterToNode(1, movement, true, kGlobal),
            PathMoveResult::ReachedNewPathSegment);
  EXPECT_FLOAT_EQ(movement.totalDistanceTravelled, 5.0f);
  ExpectNear(movement.position, {0, 0, 5}, 1e-5f);
  ExpectNear(movement.lookRotation * Vector3::Forward(), {1, 0, 0}, 1e-4f,
             "facing along the segment it starts");
  EXPECT_EQ(path->MoveCharacterToProgressPointOnPath(0.2f, movement, true, kGlobal),
            PathMoveResult::StuckOnSamePathSegment);
  // 0.2 of the length 10. The distance form below is held to the path as steps are, so 50 becomes
  // 10.
  EXPECT_FLOAT_EQ(movement.totalDistanceTravelled, 2.0f);
  EXPECT_EQ(path->MoveCharacterToDistPointOnPath(50.0f, movement, true, kGlobal),
            PathMoveResult::ReachedEndOfPath);
  EXPECT_FLOAT_EQ(movement.totalDistanceTravelled, 10.0f);
}

TEST_F(PathGeometryTest, LookDirections) {
  // A linear segment: its own direction, wherever the two points are.
  PathHandler* diagonal =
      MakePath("Diagonal", {Node({0, 0, 0}), Node({3, 0, 4}), Node({3, 0, 10})});
  // The first segment is 5 long (3, 4, 5) and the second 6, so split is 5 / 11, the progress of
  // the corner. The expected direction is (3, 0, 4) / 5.
  const float split = 5.0f / diagonal->GetPathLength(kGlobal);
  ExpectNear(diagonal->GetLookDirectionOnPath(split * 0.3f, true, kGlobal), {0.6f, 0, 0.8f}, 1e-5f);
  // The second point, 0.9, lies past the corner, yet the answer is the direction of the segment
  // the first point is on, not the line between the two points.
  ExpectNear(diagonal->GetLookDirectionOnPath(split * 0.3f, 0.9f, false, kGlobal), {0.6f, 0, 0.8f},
             1e-5f);
  ExpectNear(diagonal->GetLookDirectionOnPath(split + 0.01f, false, kGlobal), {0, 0, 1}, 1e-5f);

  // A vertical segment: flattened, it has no length, so world forward.
  PathHandler* vertical = MakePath("Vertical", {Node({0, 0, 0}), Node({0, 10, 0})});
  // With the flag set, height is dropped from the direction, which leaves nothing of a vertical
  // segment. With it clear, as in the next check, the direction is straight up.
  ExpectNear(vertical->GetLookDirectionOnPath(0.5f, true, kGlobal), {0, 0, 1}, 1e-6f);
  ExpectNear(vertical->GetLookDirectionOnPath(0.5f, false, kGlobal), {0, 1, 0}, 1e-6f);

  // A curve: the two points, or a short step ahead (behind at the very end).
  PathHandler* curve = MakePath(
      "Curve", {Node({0, 0, 0}, Curve::QuadraticCurve), Node({5, 0, 5}), Node({10, 0, 0})});
  // The look-ahead is 0.3 world units, turned into progress by dividing by the length.
  const float step = 0.3f / curve->GetPathLength(kGlobal);
  // The expected direction on a curve is that of the chord between two points on it, not the
  // tangent at the first.
  auto between = [&](float a, float b) {
    return (curve->GetPositionOnPath(b, kGlobal) - curve->GetPositionOnPath(a, kGlobal))
        .Normalized();
  };
  ExpectNear(curve->GetLookDirectionOnPath(0.2f, 0.6f, false, kGlobal), between(0.2f, 0.6f), 1e-5f,
             "two points");
  ExpectNear(curve->GetLookDirectionOnPath(0.4f, false, kGlobal), between(0.4f, 0.4f + step), 1e-5f,
             "ahead");
  ExpectNear(curve->GetLookDirectionOnPath(0.0f, false, kGlobal), between(0.0f, step), 1e-5f,
             "at the start");
  // There is no path beyond 1, so the step is taken backwards and the chord still points along the
  // direction of travel.
  ExpectNear(curve->GetLookDirectionOnPath(1.0f, false, kGlobal), between(1.0f - step, 1.0f), 1e-5f,
             "at the end");

  const Vector3 direction = curve->GetLookDirectionOnPath(0.4f, false, kGlobal);
  // The one-point form takes its up vector from VectorHelper::GetUp, while the form by distance
  // below is expected to use world up. Changing one does not change the other.
  EXPECT_TRUE(Quaternion::Approximately(
      curve->GetLookRotationOnPath(0.4f, false, kGlobal),
      Quaternion::LookRotation(direction, core::VectorHelper::GetUp(direction)), 1e-5f));
  const float length = curve->GetPathLength(kGlobal);
  EXPECT_TRUE(Quaternion::Approximately(
      curve->GetLookRotationOnPathViaDist(0.4f * length, 0.9f * length, false, kGlobal),
      Quaternion::LookRotation(direction, Vector3::Up()), 1e-5f))
      << "the two-point form by distance uses its first point only";
}

TEST_F(PathGeometryTest, ProgressBelowZeroIsReportedAndUsesTheStart) {
  PathHandler* path = MakePath("Neg", {Node({0, 0, 0}), Node({0, 0, 10})});
  // Opened before the question, since the error is logged while the position is worked out.
  LogCapture log;
  EXPECT_EQ(path->GetPositionOnPath(-0.1f, kGlobal), path->GetNodeWorldPosition(0, kGlobal));
  EXPECT_TRUE(log.Contains(
      LogLevel::Error,
      "_CalculateAssociatedSegmentDataOnPath [Global] invoked with progressPointOnPath value -0.1. "
      "However, we could not calculate the point on the path..."));
}

TEST_F(PathGeometryTest, PathWithoutNodes) {
  PathHandler* path = MakePath("Empty", {});
  LogCapture log;
  // 0 is also a real node id, so the return value does not tell an empty path from one with a
  // single node; the logged error does.
  EXPECT_EQ(path->GetFinalNodeId(kGlobal), 0);
  EXPECT_EQ(path->GetNodeWorldPosition(3, kLocal), Vector3::Zero());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to get final node ID, nodes are null"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to get node world position, nodes are null"));
  paths::PathMovementOutputData movement;
  // With nothing to move along, the step reports NoMovement, and the path stays uninitialised even
  // after being asked.
  EXPECT_EQ(path->TryUpdatePositionOnPath(movement, 1.0f, true, true, kGlobal),
            PathMoveResult::NoMovement);
  EXPECT_FALSE(path->IsInitialised());
  EXPECT_FLOAT_EQ(path->GetPathLength(kGlobal), 0.0f);
}

TEST_F(PathGeometryTest, ClearCachedDataRebuildsOnTheNextInitialise) {
  PathHandler* path = MakePath("Rebuild", {Node({0, 0, 0}), Node({0, 0, 10})});
  path->pathNodes.push_back(Node({0, 0, 15}));
  // The path is already measured, so this call changes nothing and the added node goes unnoticed
  // until the cached data is cleared.
  path->Initialise();
  EXPECT_FLOAT_EQ(path->GetPathLength(kGlobal), 10.0f) << "measured once";
  path->ClearCachedData();
  EXPECT_FALSE(path->IsInitialised());
  // Clearing only drops the measurement. It is this call that measures again and brings in the
  // third node.
  path->Initialise();
  EXPECT_FLOAT_EQ(path->GetPathLength(kGlobal), 15.0f);
}

}  // namespace
}  // namespace pathstest

namespace pathstest {
namespace {
// Node world positions are kept between questions: they must follow the path's transform
// (or a parent's) when it moves, and a node whose local position is changed.
TEST_F(PathGeometryTest, NodeWorldPositionsFollowTheTransformAndTheNode) {
  PathHandler* path = MakePath("Straight", {Node({0, 0, 0}), Node({0, 0, 10})},
                               paths::PathType::CharacterPath, {0, 0, 0}, false);
  Object* parent = Object::Create("Parent");
  path->GetTransform().SetParent(&parent->GetTransform());
  // This first question also fills the kept positions. Without it the checks below would compute
  // afresh and could not reveal a stale value.
  EXPECT_EQ(path->GetNodeWorldPosition(1, kLocal), Vector3(0, 0, 10));
  path->GetTransform().SetPosition({5, 0, 0});
  EXPECT_EQ(path->GetNodeWorldPosition(1, kLocal), Vector3(5, 0, 10));
  // Moves the path without touching its own transform, so watching the path's local values alone
  // would miss the change.
  parent->GetTransform().SetPosition({0, 3, 0});
  EXPECT_EQ(path->GetNodeWorldPosition(1, kLocal), Vector3(5, 3, 10)) << "the parent moved";
  // Written straight to the field, with no call that tells the path. The change still has to show
  // without ClearCachedData.
  path->pathNodes[1].localPosition = {0, 0, 20};
  EXPECT_EQ(path->GetNodeWorldPosition(1, kLocal), Vector3(5, 3, 20)) << "the node moved";
  // The copy is not an element of the path's node list, so its world position has to come from its
  // own local position and the path passed in.
  const paths::PathNode copy = path->pathNodes[1];
  EXPECT_EQ(copy.GetWorldPosition(*path), Vector3(5, 3, 20));
}
}  // namespace
}  // namespace pathstest

namespace pathstest {
namespace {
// Closest-point answers are remembered by the path's shape: the same question of a moved
// or reshaped path gets a fresh answer, and asking again of the first shape the old one.
TEST_F(PathGeometryTest, RememberedClosestPointsFollowThePathsShape) {
  PathHandler* path = MakePath("Straight", {Node({0, 0, 0}), Node({0, 0, 10})},
                               paths::PathType::CharacterPath, {0, 0, 0}, false);
  path->Initialise();
  // Sits one unit beside the path at z = 2.5, a quarter of the way along.
  const Vector3 probe(1, 0, 2.5f);
  const float first = path->GetClosestProgressPointOnPath(probe, 0.0f, 1.0f, kLocal);
  EXPECT_NEAR(first, 0.25f, 1e-3f);
  // The same question again must give the same bits, whether the answer is remembered or worked
  // out.
  EXPECT_EQ(path->GetClosestProgressPointOnPath(probe, 0.0f, 1.0f, kLocal), first);
  // The path now runs from z = -5 to 5, which puts the probe 7.5 from its start, at progress 0.75.
  path->GetTransform().SetPosition({0, 0, -5});
  EXPECT_NEAR(path->GetClosestProgressPointOnPath(probe, 0.0f, 1.0f, kLocal), 0.75f, 1e-3f)
      << "the path moved back by half its length";
  path->GetTransform().SetPosition({0, 0, 0});
  path->pathNodes[1].localPosition = {0, 0, 5};
  // Lengths are measured once, so the changed node needs a clear and a new Initialise. The path is
  // then 5 long and the probe at 2.5 / 5.
  path->ClearCachedData();
  path->Initialise();
  EXPECT_NEAR(path->GetClosestProgressPointOnPath(probe, 0.0f, 1.0f, kLocal), 0.5f, 1e-3f)
      << "the path is half as long";
  path->pathNodes[1].localPosition = {0, 0, 10};
  path->ClearCachedData();
  path->Initialise();
  // The shape is that of the first question again, so the answer must equal the first one exactly;
  // answers for the shapes in between must not be mistaken for it.
  EXPECT_EQ(path->GetClosestProgressPointOnPath(probe, 0.0f, 1.0f, kLocal), first);
}
}  // namespace
}  // namespace pathstest

namespace pathstest {
namespace {
// The closest point is the first of the nearest among the progress points a 0.005 walk
// over the bounds, then a 0.0005 walk around its pick, reach: whatever the search passes
// over, its answer must be that walk's to the bit, on curves of every kind, on paths far
// from the origin, with a segment of no length, for positions on, beside and far off the
// path and for bounds of any width.
float WalkedClosest(const PathHandler& path, Vector3 position, float from, float to,
                    PathParseType type) {
  auto walk = [&](float a, float b, float step) {
    // If a is greater than b the loop does not run and a is the answer.
    float best = a;
    float bestDistance = std::numeric_limits<float>::infinity();
    // p grows by repeated addition, and the rounding this gathers is part of the expected answer.
    // Writing it as a + i * step would give slightly different floats and break the exact
    // comparison.
    for (float p = a; p <= b; p += step) {
      const float d = (path.GetPositionOnPath(p, type) - position).SqrMagnitude();
      // The strict comparison keeps the earliest of equally near points.
      if (d < bestDistance) {
        bestDistance = d;
        best = p;
      }
    }
    return best;
  };
  const float coarse = walk(from, to, 0.005f);
  // The second walk is held to 0 to 1 but not to from and to, so the answer may lie up to 0.1
  // outside the bounds. With both at 0.5 it searches 0.4 to 0.6.
  return walk(Mathf::Clamp01(coarse - 0.1f), Mathf::Clamp01(coarse + 0.1f), 0.0005f);
}

TEST_F(PathGeometryTest, ClosestPointIsThePlainWalksAnswerBitForBit) {
  struct Case {
    const char* name;
    std::vector<paths::PathNode> nodes;
    Vector3 position;
    float yaw;
    float scale;
  };
  std::vector<paths::PathNode> winding;
  for (int i = 0; i < 13; ++i) {
    const float x = static_cast<float>(i % 3) * 7.0f - 6.0f;
    const auto curve = i % 3 == 0 ? Curve::CubicCurve : Curve::LinearCurve;
    // Nodes 0, 3, 6 and 9 start cubic curves. Node 12 would match the same pattern but has no
    // nodes after it, so it is made linear.
    winding.push_back(Node({x, 0.5f * static_cast<float>(i), 9.0f * static_cast<float>(i)},
                           i == 12 ? Curve::LinearCurve : curve));
  }
  // A straight segment of no length between the first two curves.
  winding.insert(winding.begin() + 3, winding[3]);
  // After the insertion nodes 3 and 4 share a position. Making node 3 linear gives the segment of
  // no length, while node 4 keeps the cubic type and starts the next curve.
  winding[3].bezierType = Curve::LinearCurve;
  const Case cases[] = {
      {"mixed at the origin",
       {Node({0, 0, 0}), Node({0, 0, 4}, Curve::QuadraticCurve), Node({3, 0, 7}),
        Node({0, 0, 10}, Curve::CubicCurve), Node({-2, 1, 12}), Node({2, 2, 15}), Node({0, 0, 18})},
       {0, 0, 0},
       0.0f,
       1.0f},
      {"winding, far off and turned", winding, {812.5f, -40.0f, -1530.25f}, 37.0f, 1.0f},
      {"winding, scaled up", winding, {-3.0f, 2.0f, 5.0f}, -110.0f, 3.5f},
  };
  // A fixed seed repeats the same questions on each run, so a failing question number can be found
  // again.
  std::mt19937 random(20270103);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (const Case& c : cases) {
    PathHandler* path =
        MakePath(c.name, c.nodes, paths::PathType::CharacterPath, c.position, false);
    path->GetTransform().SetRotation(Quaternion::Euler(0, c.yaw, 0));
    path->GetTransform().SetLocalScale(Vector3::One() * c.scale);
    path->Initialise();
    const Vector3 last = path->GetNodeWorldPosition(path->GetFinalNodeId(kGlobal), kGlobal);
    for (int i = 0; i < 150; ++i) {
      // On the path, beside it, far from it, or on a node.
      const float along = unit(random);
      Vector3 probe = path->GetPositionOnPath(along, kGlobal);
      // i % 4 picks the kind of position and i % 3 the kind of bounds. As 3 and 4 have no common
      // factor, twelve questions in a row cover every pairing.
      switch (i % 4) {
        case 1:
          probe += Vector3(unit(random) - 0.5f, unit(random), unit(random) - 0.5f) * 3.0f;
          break;
        case 2:
          // Up to 200 units away on each axis, where many points of the path are nearly equally
          // far and a search that skips too much would show.
          probe += Vector3(unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f) * 400.0f;
          break;
        case 3:
          probe = i % 8 == 3 ? last : path->GetNodeWorldPosition(i % 13, kGlobal);
          break;
        default:
          break;
      }
      float from = 0.0f, to = 1.0f;
      if (i % 3 == 1) {
        from = along * unit(random);
        // Lies between from and 1.2, so some bounds run past the end of the path.
        to = from + unit(random) * (1.2f - from);
      } else if (i % 3 == 2) {
        // Bounds of no width: the coarse walk has one point to try and the fine walk does the
        // rest.
        from = to = along;
      }
      const std::string what = std::string(c.name) + ", question " + std::to_string(i);
      // Floats are compared exactly on purpose, since a neighbouring step would pass under a
      // tolerance. Both sides take the same bounds and view.
      EXPECT_EQ(path->GetClosestProgressPointOnPath(probe, from, to, kGlobal),
                WalkedClosest(*path, probe, from, to, kGlobal))
          << what;
      EXPECT_EQ(path->GetClosestProgressPointOnPath(probe, from, to, kLocal),
                WalkedClosest(*path, probe, from, to, kLocal))
          << what << " (local view)";
    }
  }
}
}  // namespace
}  // namespace pathstest
