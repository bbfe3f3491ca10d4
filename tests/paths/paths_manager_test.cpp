// The paths manager: master paths, the end-of-race stage, starting paths and cloned lanes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/vector_helper.h"
#include "paths/path_handler.h"
#include "paths/paths_manager.h"
#include "paths/paths_test_support.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace pathstest {
namespace {
using namespace platform;
using paths::PathHandler;
using paths::PathsManager;

// Checks how the manager hands lanes to racers, how a path clones itself sideways, and how an end
// stage joins the first master path. The fixture builds a manager from a list of masters, bare
// components as racers, and straight lanes along z; LaneOffset then compares a clone with its
// source in world space. Two tests ask the manager for a lane per racer, one calls ClonePath
// directly, and the last loads a JSON scene. Order matters: masters are set before the manager is
// activated, and items get their ranges before their path is initialised.
class FakeRacer : public Component {};

// The adjacent literals join into one message, so the spaces at their ends are part of the text
// looked up in the log.
const char* kMasterPathsError =
    "masterPaths does not have anything assigned to it. This is a critical item. You must assign "
    "at least one path to "
    "it.";

class PathsManagerTest : public PathsTest {
 protected:
  // A manager whose fields are set before its creation step runs.
  PathsManager* MakeManager(std::vector<Ref<PathHandler>> masters) {
    Object* object = Object::Create("Paths");
    // An inactive object holds back the creation step. With the object active, adding the
    // component would run that step on an empty masterPaths and log the error in tests that do
    // have paths.
    object->SetActive(false);
    auto* manager = object->AddComponent<PathsManager>();
    manager->masterPaths = std::move(masters);
    // The creation step runs here, so a LogCapture has to exist before MakeManager is called to
    // see what it logs.
    object->SetActive(true);
    return manager;
  }
  // Each call makes a new component and so a new racer, even when the name repeats; to ask again
  // for the same racer, keep the pointer.
  const Component* Racer(const std::string& name) {
    return Object::Create(name)->AddComponent<FakeRacer>();
  }
  // The nodes are local and x moves the whole object, so Straight("Second", 5) runs from (5, 0, 0)
  // to (5, 0, 20). MakePath has already initialised it on return.
  PathHandler* Straight(const std::string& name, float x) {
    return MakePath(name, {Node({0, 0, 0}), Node({0, 0, 10}), Node({0, 0, 20})},
                    paths::PathType::CharacterPath, {x, 0, 0});
  }
  // The sideways offset of a clone from its source, measured along the lane's right vector.
  static float LaneOffset(const PathHandler& clone, const PathHandler& source) {
    // The right vector is fixed for a lane heading along +z, so the helper suits straight lanes in
    // that direction and no others.
    const Vector3 right = core::VectorHelper::GetRight({0, 0, 1});
    float offset = 0.0f;
    for (size_t i = 0; i < source.pathNodes.size(); ++i) {
      const Vector3 delta = clone.GetNodeWorldPosition(static_cast<int>(i), kGlobal) -
                            source.GetNodeWorldPosition(static_cast<int>(i), kGlobal);
      // A purely sideways delta is as long as its projection on the right vector. With x as the
      // sideways axis, (-0.7, 0, 0) gives 0.7 for both, while (-0.7, 0, 0.3) has length 0.76
      // against 0.7 and fails.
      EXPECT_NEAR(delta.Magnitude(), std::fabs(Vector3::Dot(delta, right)), 1e-5f)
          << "only sideways";
      // The sign is kept, as it tells the two sides of the source apart. Each pass overwrites the
      // value, so the last node's offset is returned, or 0 for a source without nodes.
      offset = Vector3::Dot(delta, right);
    }
    return offset;
  }
};

TEST_F(PathsManagerTest, InitialiseNeedsAFirstMasterPath) {
  PathHandler* path = Straight("Main", 0);
  struct Case {
    const char* name;
    std::vector<Ref<PathHandler>> masters;
    bool error;
    size_t kept;
  };
  // An empty first entry is an error and leaves the list as it was, with 2 entries. In the last
  // case 3 entries become 2, both the same path, so duplicates are kept.
  const Case cases[] = {
      {"no master path", {}, true, 0},
      {"an empty first entry", {nullptr, path}, true, 2},
      {"empty entries after the first are dropped", {path, nullptr, path}, false, 2},
  };
  for (const Case& c : cases) {
    // A fresh capture per case keeps one case's error from counting for the next.
    LogCapture log;
    PathsManager* manager = MakeManager(c.masters);
    EXPECT_EQ(log.Contains(LogLevel::Error, kMasterPathsError), c.error) << c.name;
    EXPECT_EQ(manager->MasterPaths().size(), c.kept) << c.name;
    // Removes this case's manager before the next one is created, so two do not exist side by
    // side.
    DestroyImmediate(&manager->GetObject());
  }
}

// The player first, then four bots, with two master paths: bots take master path 1, then
// lanes cloned alternately beside path 0 and path 1, first on the negative side.
TEST_F(PathsManagerTest, LanesForExtraRacers) {
  PathHandler* main = Straight("Main", 0);
  PathHandler* second = Straight("Second", 5);
  PathsManager* manager = MakeManager({main, second});

  const Component* player = Racer("Player");
  EXPECT_EQ(manager->AssignPathFollowerToPath(player, true), main);
  const Component* firstBot = Racer("Bot 1");
  EXPECT_EQ(manager->AssignPathFollowerToPath(firstBot, false), second);

  struct Expected {
    PathHandler* source;
    float offset;
  };
  // These are racers 3, 4 and 5. The side changes after both masters have had a lane on the first
  // side, so the third clone is back at path 0 with +0.7. The spacing is the manager's own, as
  // MakeManager sets nothing but masterPaths.
  const Expected lanes[] = {{main, -0.7f}, {second, -0.7f}, {main, 0.7f}};
  std::vector<PathHandler*> clones;
  for (const Expected& lane : lanes) {
    PathHandler* clone = manager->AssignPathFollowerToPath(Racer("Bot"), false);
    ASSERT_NE(clone, nullptr);
    // The name tells the source but not the lane: both clones of Main are called "Main (Clone)",
    // and the offset check below separates them.
    EXPECT_EQ(clone->GetObject().Name(), lane.source->GetObject().Name() + " (Clone)");
    EXPECT_EQ(clone->GetPathType(), paths::PathType::CharacterPath);
    EXPECT_NEAR(LaneOffset(*clone, *lane.source), lane.offset, 1e-5f) << clone->GetObject().Name();
    clones.push_back(clone);
  }
  // Asked again after the clones were made, so a manager that simply dealt out the next lane would
  // fail here.
  EXPECT_EQ(manager->AssignPathFollowerToPath(player, true), main) << "a racer keeps its path";
  EXPECT_EQ(manager->AssignPathFollowerToPath(firstBot, false), second);
  // The player, the first bot and three cloned lanes make 5; the two repeated requests added no
  // entry.
  EXPECT_EQ(manager->AssignedStartingPathsToFollowers().size(), 5u);
  EXPECT_EQ(manager->AssignPathFollowerToPath(nullptr, false), nullptr);
}

// Eight racers on one master path spread from -2.8 to +2.1.
TEST_F(PathsManagerTest, EightRacersOnOneMasterPath) {
  PathHandler* main = Straight("Main", 0);
  PathsManager* manager = MakeManager({main});
  EXPECT_EQ(manager->AssignPathFollowerToPath(Racer("Player"), true), main);
  // Bot n lies 0.7 times n / 2, rounded up, from the source, on the negative side when n is odd.
  // Bot 7 gives 0.7 * 4 = 2.8, so -2.8.
  const float offsets[] = {-0.7f, 0.7f, -1.4f, 1.4f, -2.1f, 2.1f, -2.8f};
  for (float offset : offsets) {
    PathHandler* clone = manager->AssignPathFollowerToPath(Racer("Bot"), false);
    ASSERT_NE(clone, nullptr);
    EXPECT_NEAR(LaneOffset(*clone, *main), offset, 1e-5f);
  }
}

TEST_F(PathsManagerTest, ClonedLaneCarriesItemsAndSections) {
  // Left uninitialised, like Main below, because the items that name these paths do not exist yet.
  PathHandler* section = MakePath("Section", {Node({0, 0, 0}), Node({0, 0, 4})},
                                  paths::PathType::TemplatedPath, {0, 0, 3}, false);
  paths::PathNode first = Node({0, 0, 0});
  // The link must be in place before `first` is copied into Main's node list. The 4.0 is the
  // section's length, from z 0 to z 4, and is checked on the clone as lastKnownPathLength.
  first.connectedPaths.push_back({section, 4.0f});
  PathHandler* main = MakePath("Main", {first, Node({0, 0, 10}), Node({0, 0, 20})},
                               paths::PathType::CharacterPath, {}, false);
  auto* ownItem = MakeItem("Own", paths::PathItemCategory::Obstruction, {{main, 0.6f, 0.7f}});
  auto* sectionItem =
      MakeItem("OnSection", paths::PathItemCategory::PathItem, {{section, 0.2f, 0.4f}});
  main->Initialise();

  PathHandler* clone = main->ClonePath(1.0f);
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->IsInitialised());
  EXPECT_NEAR(LaneOffset(*clone, *main), 1.0f, 1e-5f);
  ASSERT_EQ(clone->pathNodes[0].connectedPaths.size(), 1u);
  PathHandler* sectionClone = clone->pathNodes[0].connectedPaths[0].connectedPath.Get();
  ASSERT_NE(sectionClone, nullptr);
  // The clone must lead to its own copy of the section; sharing the original would bring a racer
  // back to the source lane.
  EXPECT_NE(sectionClone, section);
  EXPECT_EQ(sectionClone->GetObject().Name(), "Section (Clone)");
  EXPECT_EQ(sectionClone->GetTransform().Parent(), &clone->GetTransform());
  EXPECT_FLOAT_EQ(clone->pathNodes[0].connectedPaths[0].lastKnownPathLength, 4.0f);
  // The section's copy is a child of the clone, yet its offset is 1, not 2: the shift is not
  // applied a second time through the parent.
  EXPECT_NEAR(LaneOffset(*sectionClone, *section), 1.0f, 1e-5f);
  EXPECT_NEAR(clone->GetPathLength(kGlobal), main->GetPathLength(kGlobal), 1e-4f);

  // Each item gets one range on the clone at the matching places.
  auto rangesOn = [](const PathsTestItem* item, const PathHandler* path) {
    return item->GetDefaultProgressPointsOfInteraction(path);
  };
  ASSERT_EQ(rangesOn(ownItem, clone).size(), 1u);
  EXPECT_NEAR(rangesOn(ownItem, clone)[0].startProgressPoint, 0.6f, 0.0005f);
  EXPECT_NEAR(rangesOn(ownItem, clone)[0].endProgressPoint, 0.7f, 0.0005f);
  ASSERT_EQ(rangesOn(sectionItem, sectionClone).size(), 1u);
  EXPECT_NEAR(rangesOn(sectionItem, sectionClone)[0].startProgressPoint, 0.2f, 0.0005f);
  // The section's item is listed on the section's copy alone. A second range on the clone itself
  // would make it appear twice in the merged records.
  EXPECT_TRUE(rangesOn(sectionItem, clone).empty());

  const auto& records = clone->GetPathItemsCollection(kGlobal).AllInteractables();
  ASSERT_EQ(records.size(), 2u);
  const auto& sourceRecords = main->GetPathItemsCollection(kGlobal).AllInteractables();
  for (size_t i = 0; i < records.size(); ++i) {
    // Items are not cloned. The same object serves both lanes, with a range for each.
    EXPECT_EQ(records[i].item.Get(), sourceRecords[i].item.Get());
    // The tolerance is wider than for progress because this is a distance: 0.0005 of Main's own
    // length of 20 is already 0.01.
    EXPECT_NEAR(records[i].startDistPoint, sourceRecords[i].startDistPoint, 0.02f);
  }
  EXPECT_EQ(ownItem->OrdersOn(clone).size(), 1u) << "numbered once, after the ranges were in";
  EXPECT_EQ(sectionItem->OrdersOn(clone).size(), 1u);

  // The clone is worked out once: measuring it afresh changes none of its records.
  const auto kept = records;
  const float keptLength = clone->GetPathLength(kGlobal);
  clone->ClearCachedData();
  clone->Initialise();
  EXPECT_EQ(clone->GetPathLength(kGlobal), keptLength);
  // Read afresh and compared with the copy in `kept`, since `records` is a reference and may not
  // survive the cleared cache.
  const auto& rebuilt = clone->GetPathItemsCollection(kGlobal).AllInteractables();
  ASSERT_EQ(rebuilt.size(), kept.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(rebuilt[i].item.Get(), kept[i].item.Get()) << i;
    EXPECT_EQ(rebuilt[i].startDistPoint, kept[i].startDistPoint) << i;
    EXPECT_EQ(rebuilt[i].endDistPoint, kept[i].endDistPoint) << i;
  }
  // Initialising again numbers the items again, so entry 0 is from the cloning and entry 1 from
  // the rebuild. Both must agree exactly.
  ASSERT_EQ(ownItem->OrdersOn(clone).size(), 2u);
  EXPECT_EQ(ownItem->OrdersOn(clone)[1].orderId, ownItem->OrdersOn(clone)[0].orderId);
  EXPECT_EQ(ownItem->OrdersOn(clone)[1].distPoint, ownItem->OrdersOn(clone)[0].distPoint);

  PathHandler* single = MakePath("Single", {Node({0, 0, 0})});
  // A single node has no direction to step sideways from, and the result is null rather than a
  // copy.
  EXPECT_EQ(single->ClonePath(1.0f), nullptr);
}

// The stage is appended to master path 0 only, placed at its end and turned along it.
TEST_F(PathsManagerTest, EndOfRaceStageOnTheFirstMasterPathOnly) {
  // The stage is 3 long and its item starts at 0.5, so 1.5 along it. The template has to be
  // written before the scene that names it is loaded.
  WriteTemplate("stages/EndOfRace", R"({"name": "Stage", "components": [
    {"type": "PathHandler", "id": "stage", "fields": {"pathType": "TemplatedPath",
      "pathNodes": [{"localPosition": [0, 0, 0]}, {"localPosition": [0, 0, 3]}]}}],
    "children": [{"name": "Podium", "components": [{"type": "PathsTestItem", "fields": {
      "category": "AnimationChangePoint", "ranges": [{"path": "stage", "start": 0.5, "end": 1}]}}]}]})");
  WriteScene("Race", R"({"objects": [
    {"name": "Main", "id": "main", "components": [{"type": "PathHandler", "fields": {"pathNodes": [
      {"localPosition": [0, 0, 0]}, {"localPosition": [0, 0, 10]}, {"localPosition": [5, 0, 15]}]}}]},
    {"name": "Second", "id": "second", "position": [4, 0, 0], "components": [{"type": "PathHandler", "fields": {
      "pathNodes": [{"localPosition": [0, 0, 0]}, {"localPosition": [0, 0, 10]}]}}]},
    {"name": "Paths", "components": [{"type": "PathsManager", "fields": {
      "endOfRaceTemplate": "stages/EndOfRace", "pathDistanceOffset": -0.7, "masterPaths": ["main", "second"]}}]}
  ]})");
  LogCapture log;
  ASSERT_EQ(engine->LoadSceneNow("Race"), "");
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "paths may come before the manager in a scene";

  PathsManager* manager = PathsManager::Instance();
  ASSERT_NE(manager, nullptr);
  PathHandler* main = manager->MasterPaths()[0];
  PathHandler* second = manager->MasterPaths()[1];
  PathHandler* stage = manager->SpawnedEndOfRaceStage();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(manager->GetSpawnedEndOfRaceTemplate(), stage) << "made once";
  EXPECT_EQ(stage->GetObject().Name(), "End of Race Stage (Will Not Save)");
  EXPECT_EQ(stage->GetTransform().Parent(), &manager->GetTransform());

  // The local view leaves the stage out, so node 2 is Main's own last node, at (5, 0, 15).
  const Vector3 end = main->GetNodeWorldPosition(2, kLocal);
  EXPECT_LT(Vector3::Distance(stage->GetTransform().Position(), end), 1e-5f);
  // The last leg runs from (0, 0, 10) to (5, 0, 15), which gives the direction the stage must
  // face.
  const Vector3 along = Vector3(5, 0, 5).Normalized();
  EXPECT_LT(Vector3::Distance(stage->GetTransform().Forward(), along), 1e-4f);

  // Three own nodes and two from the stage. The stage's first node is kept although it lies on
  // Main's last one.
  ASSERT_EQ(main->GetPathNodes(kGlobal).size(), 5u);
  EXPECT_TRUE(main->GetPathNodes(kGlobal)[3].isATemplatedNode);
  EXPECT_EQ(main->GetPathNodes(kGlobal)[2].connectedPaths.size(), 1u);
  EXPECT_EQ(main->GetPathNodes(kGlobal)[2].connectedPaths[0].connectedPath.Get(), stage);
  EXPECT_LT(Vector3::Distance(main->GetNodeWorldPosition(4, kGlobal), end + along * 3.0f), 1e-4f);
  EXPECT_NEAR(main->GetPathLength(kGlobal), main->GetPathLength(kLocal) + 3.0f, 1e-4f);
  EXPECT_EQ(second->GetPathNodes(kGlobal).size(), 2u);
  EXPECT_FLOAT_EQ(second->GetPathLength(kGlobal), 10.0f);

  // The stage's items come with it, on the first master path only.
  const auto& records = main->GetPathItemsCollection(kGlobal).AllInteractables();
  ASSERT_EQ(records.size(), 1u);
  // The item's distance counts from the start of Main: its own length, then half of the stage's 3.
  EXPECT_NEAR(records[0].startDistPoint, main->GetPathLength(kLocal) + 1.5f, 1e-4f);
  EXPECT_TRUE(second->GetPathItemsCollection(kGlobal).AllInteractables().empty());

  EXPECT_TRUE(main->DoesThisPathConnectToOtherPath(stage));
  EXPECT_TRUE(stage->DoesOtherPathConnectToThisPath(main));
  EXPECT_FALSE(main->DoesThisPathConnectToOtherPath(second));
}

}  // namespace
}  // namespace pathstest
