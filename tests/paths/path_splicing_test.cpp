// Sections spliced into a path at a node: the Global node list, its length, the node
// dist-point table and the items of both paths at their Global places. Built from a scene
// file, as content writes it.
#include <gtest/gtest.h>

#include <string>

#include "paths/path_handler.h"
#include "paths/paths_test_support.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace pathstest {
namespace {
using namespace platform;
using paths::PathHandler;

// Main: 0 → 10 → 20 along z, a three-node quadratic section connected at node 0 (whose
// authored segment to node 1 is linear). Items on both paths.
const char* kSplicedScene = R"({"objects": [
  {"name": "Main", "id": "main", "components": [{"type": "PathHandler", "fields": {
    "pathType": "CharacterPath",
    "pathNodes": [
      {"localPosition": [0, 0, 0], "connectedPaths": [{"connectedPath": "section", "lastKnownPathLength": 4}]},
      {"localPosition": [0, 0, 10], "isCheckpoint": true, "speedMultiplier": 1.5},
      {"localPosition": [0, 0, 20]}]}}]},
  {"name": "Section", "id": "section", "position": [3, 0, 2], "rotation": [0, 30, 0], "components": [
    {"type": "PathHandler", "fields": {"pathType": "TemplatedPath", "pathNodes": [
      {"localPosition": [0, 0, 0], "bezierType": "QuadraticCurve"},
      {"localPosition": [1, 0, 2]},
      {"localPosition": [0, 0, 4]}]}}]},
  {"name": "OwnItem", "components": [{"type": "PathsTestItem", "fields": {
    "ranges": [{"path": "main", "start": 0.75, "end": 0.8}]}}]},
  {"name": "SectionItem", "components": [{"type": "PathsTestItem", "fields": {
    "category": "Collectible", "ranges": [{"path": "section", "start": 0.5, "end": 0.6}]}}]}
]})";

// Loads the spliced scene once per test and hands out its two paths and two items, so the tests
// below start from the same built state and differ in the view they read.
class PathSplicingTest : public PathsTest {
 protected:
  // A fatal assertion here stops gtest from running the test body, so the tests use the four
  // pointers without checking them again.
  void SetUp() override {
    WriteScene("Spliced", kSplicedScene);
    // The capture has to exist before the load, because the errors that matter are the ones logged
    // while the scene is being built.
    LogCapture log;
    ASSERT_EQ(engine->LoadSceneNow("Spliced"), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Components are told apart by object name, so the order of the search result does not matter.
    // A name other than "Main" lands in section, so a third path in the scene would overwrite it.
    for (PathHandler* p : FindObjectsOfType<PathHandler>())
      (p->GetObject().Name() == "Main" ? main : section) = p;
    for (PathsTestItem* i : FindObjectsOfType<PathsTestItem>())
      (i->GetObject().Name() == "OwnItem" ? ownItem : sectionItem) = i;
    ASSERT_TRUE(main && section && ownItem && sectionItem);
  }
  // Plain pointers to components that belong to the loaded scene; the fixture does not delete
  // them.
  PathHandler* main = nullptr;
  PathHandler* section = nullptr;
  PathsTestItem* ownItem = nullptr;
  PathsTestItem* sectionItem = nullptr;
};

// The expected Global order is Main 0, Section 0, 1, 2, Main 1, Main 2, which gives 3 + 3 = 6
// nodes.
TEST_F(PathSplicingTest, SectionNodesSitBetweenTheNodeAndTheNext) {
  const auto& global = main->GetPathNodes(kGlobal);
  ASSERT_EQ(global.size(), 6u);
  const bool spliced[] = {false, true, true, true, false, false};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(global[i].isATemplatedNode, spliced[i]) << i;
  // Section node j is Global node 1 + j of Main. Its world position has to match the one the
  // section reports itself, so the section's own offset and 30 degree turn must survive the
  // splice.
  for (int j = 0; j < 3; ++j) {
    const Vector3 expected = section->GetNodeWorldPosition(j, kLocal);
    EXPECT_LT(Vector3::Distance(main->GetNodeWorldPosition(1 + j, kGlobal), expected), 1e-4f) << j;
  }
  EXPECT_EQ(global[0].bezierType, paths::PathNodeBezierType::LinearCurve)
      << "joins the section by a straight line";
  // The section's first node keeps its authored curve, while the nodes that lead into and out of
  // the section are linear.
  EXPECT_EQ(global[1].bezierType, paths::PathNodeBezierType::QuadraticCurve);
  EXPECT_EQ(global[3].bezierType, paths::PathNodeBezierType::LinearCurve)
      << "the section's end joins node 1";
  // Main's node 1 has moved from index 1 to index 4 and must bring its checkpoint flag and speed
  // multiplier along.
  EXPECT_TRUE(global[4].isCheckpoint);
  EXPECT_FLOAT_EQ(global[4].speedMultiplier, 1.5f);
  EXPECT_EQ(main->GetPathNodes(kLocal).size(), 3u) << "the authored nodes stay as they are";

  // Global = Local - the replaced segment + join + section + join.
  const float join0 = Vector3::Distance(main->GetNodeWorldPosition(0, kLocal),
                                        section->GetNodeWorldPosition(0, kLocal));
  // The joins are measured from the authored nodes of both paths, so the expected length does not
  // depend on the spliced list under test. For example, join0 runs from (0, 0, 0) to (3, 0, 2),
  // about 3.606.
  const float join1 = Vector3::Distance(section->GetNodeWorldPosition(2, kLocal),
                                        main->GetNodeWorldPosition(1, kLocal));
  const float sectionLength = section->GetPathLength(kLocal);
  EXPECT_FLOAT_EQ(main->GetPathLength(kLocal), 20.0f);
  // The authored segment from node 0 to node 1 is 10 long and is taken out, because the section
  // now replaces it.
  EXPECT_NEAR(main->GetPathLength(kGlobal), 20.0f - 10.0f + join0 + sectionLength + join1, 1e-3f);

  // The link is authored on Main, so the relation has a direction: Main connects to the section,
  // but not the other way round.
  EXPECT_TRUE(main->DoesThisPathConnectToOtherPath(section));
  EXPECT_TRUE(section->DoesOtherPathConnectToThisPath(main));
  EXPECT_FALSE(section->DoesThisPathConnectToOtherPath(main));
}

// Six Global nodes give five rows. Global node 2 is the middle node of the quadratic curve, so it
// starts no row; the row of node 1 spans the whole curve up to node 3.
TEST_F(PathSplicingTest, NodeDistPointTable) {
  const float join0 = Vector3::Distance(main->GetNodeWorldPosition(0, kLocal),
                                        section->GetNodeWorldPosition(0, kLocal));
  const float join1 = Vector3::Distance(section->GetNodeWorldPosition(2, kLocal),
                                        main->GetNodeWorldPosition(1, kLocal));
  const float sectionLength = section->GetPathLength(kLocal);
  const float atNode1 = join0 + sectionLength + join1;
  struct Row {
    // Empty for rows that start at a section node, since such a node has no index among Main's
    // authored nodes.
    std::optional<int> localNodeId;
    int globalNodeId;
    float localStart, localEnd, globalStart, globalEnd;
  };
  // The section takes up no Local distance, so its rows stay at 10 on both Local ends while their
  // Global ends advance. Each row starts at the Global distance where the previous one ended, and
  // the last node closes the table with a row of zero length.
  const Row rows[] = {
      {0, 0, 0, 10, 0, join0},
      {std::nullopt, 1, 10, 10, join0, join0 + sectionLength},
      {std::nullopt, 3, 10, 10, join0 + sectionLength, atNode1},
      {1, 4, 10, 20, atNode1, atNode1 + 10},
      {2, 5, 20, 20, atNode1 + 10, atNode1 + 10},
  };
  const auto& table = main->GetNodeDistPointsData();
  ASSERT_EQ(table.size(), std::size(rows));
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].localNodeId, rows[i].localNodeId) << i;
    EXPECT_EQ(table[i].globalNodeId, rows[i].globalNodeId) << i;
    EXPECT_NEAR(table[i].localStartDistPoint, rows[i].localStart, 1e-3f) << i;
    EXPECT_NEAR(table[i].localEndDistPoint, rows[i].localEnd, 1e-3f) << i;
    EXPECT_NEAR(table[i].globalStartDistPoint, rows[i].globalStart, 1e-3f) << i;
    EXPECT_NEAR(table[i].globalEndDistPoint, rows[i].globalEnd, 1e-3f) << i;
  }
  // The lookup takes a Global index here: 4 is Main's authored node 1.
  EXPECT_NEAR(main->GetNodeDistPointOnPath(4, kGlobal), atNode1, 1e-3f);
}

// The section's items sit at their spliced places; this path's own items move with the
// authored node they follow.
TEST_F(PathSplicingTest, ItemsOfBothPathsOnTheGlobalView) {
  const float join0 = Vector3::Distance(main->GetNodeWorldPosition(0, kLocal),
                                        section->GetNodeWorldPosition(0, kLocal));
  const float join1 = Vector3::Distance(section->GetNodeWorldPosition(2, kLocal),
                                        main->GetNodeWorldPosition(1, kLocal));
  const float sectionLength = section->GetPathLength(kLocal);
  const float atNode1 = join0 + sectionLength + join1;

  // The Local view leaves the section's item out. The own item starts at 0.75 of 20, which is 15.
  const auto& local = main->GetPathItemsCollection(kLocal).AllInteractables();
  ASSERT_EQ(local.size(), 1u);
  EXPECT_NEAR(local[0].startDistPoint, 15.0f, 1e-4f);

  // Records are expected in order of distance, so the section's item comes before the own item
  // that lies beyond node 1.
  const auto& global = main->GetPathItemsCollection(kGlobal).AllInteractables();
  ASSERT_EQ(global.size(), 2u);
  EXPECT_EQ(global[0].item.Get(), sectionItem);
  EXPECT_NEAR(global[0].startDistPoint, join0 + 0.5f * sectionLength, 1e-3f);
  EXPECT_NEAR(global[0].endDistPoint, join0 + 0.6f * sectionLength, 1e-3f);
  EXPECT_EQ(global[1].item.Get(), ownItem);
  // The own range is not rescaled to the longer Global path. Its Local 15 to 16 lies 5 to 6 past
  // node 1, and that gap is kept from node 1's new distance.
  EXPECT_NEAR(global[1].startDistPoint, atNode1 + 5.0f, 1e-3f);
  EXPECT_NEAR(global[1].endDistPoint, atNode1 + 6.0f, 1e-3f);
  EXPECT_EQ(
      main->GetSpecificPathItemsCollection(paths::PathItemCategory::Collectible, kGlobal).size(),
      1u);

  // The racer meets the section's item where the section's nodes are.
  const Vector3 itemPlace = main->GetPositionOnPathViaDist(global[0].startDistPoint, kGlobal);
  // 0.5 is the progress at which the section's item starts, so both lookups must give the same
  // world point.
  const Vector3 onSection = section->GetPositionOnPath(0.5f, kLocal);
  EXPECT_LT(Vector3::Distance(itemPlace, onSection), 1e-3f);

  // The test item appends every order it receives, so a size of 1 also shows that Main numbered it
  // a single time. Its id is 1 because the section's item comes first.
  ASSERT_EQ(ownItem->OrdersOn(main).size(), 1u);
  EXPECT_EQ(ownItem->OrdersOn(main)[0].orderId, 1);
  ASSERT_EQ(sectionItem->OrdersOn(main).size(), 1u);
  EXPECT_EQ(sectionItem->OrdersOn(main)[0].orderId, 0);
  EXPECT_EQ(sectionItem->OrdersOn(section).size(), 1u) << "the section's own view numbers it too";
}

}  // namespace
}  // namespace pathstest
