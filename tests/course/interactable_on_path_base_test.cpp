// The path object base: ranges on paths, order numbers, racers in range, content
// loading and configuration checks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course/interactable_animation_mod_point_on_path.h"
#include "course/interactable_collectible_on_path_base.h"
#include "course/interactable_duck_point.h"
#include "course/path_spawn_point_objects_activator.h"
#include "course/simple_animator_obstruction.h"
#include "paths/path_handler.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "support/game_fixture.h"

namespace coursetest {
using namespace platform;
using course::InteractableOnPathBase;
using course::ObstructionType;
using InteractableType = InteractableOnPathBase::InteractableType;
using paths::PathItemCategory;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Shows the racers in range, which the base keeps to itself and its kinds.
class ExposedObstruction : public course::SimpleAnimatorObstruction {
 public:
  using InteractableOnPathBase::CharactersOnPathRange;
};

// A stand-in racer: any component.
class Racer : public Component {};

// Paths and items made by this fixture's helpers sit in the engine without a scene file. A path
// made here has no nodes, so the tests treat it as a key that ranges and order numbers hang on and
// pass distances in by hand. Tests that need real path lengths load a scene instead.
class PathObjectTest : public testsupport::GameTest {
 protected:
  paths::PathHandler* MakePath(const std::string& name) {
    return Object::Create(name)->AddComponent<paths::PathHandler>();
  }
  // The default kind is ExposedObstruction because it opens CharactersOnPathRange to the tests.
  // The default name matters too: ARangeWithoutAPathIsRefused expects "Item" inside the logged
  // error, so changing it here breaks that test.
  template <class T = ExposedObstruction>
  T* MakeItem(const std::string& name = "Item") {
    return Object::Create(name)->AddComponent<T>();
  }
  // (start, end) pairs, for comparing ranges.
  static std::vector<std::pair<float, float>> Points(const InteractableOnPathBase& item,
                                                     const paths::PathHandler* path) {
    // Pairs compare with ==, which lets ElementsAre check count, order and values in one go. The
    // float comparison is therefore exact, and expected values have to be the same literals that
    // were stored, or the exact clamp limits 0 and 1.
    std::vector<std::pair<float, float>> out;
    for (const auto& p : item.GetDefaultProgressPointsOfInteraction(path))
      out.emplace_back(p.startProgressPoint, p.endProgressPoint);
    return out;
  }
};

// The lookup walks a path's entries and takes the first whose distance is equal to or greater than
// the one asked for. With entries at 10, 20 and 30, a query of 15 stops at 20 and gives order 2,
// while 20.5 passes 20 and gives 3. When no entry reaches the distance, as with 35, the last entry
// answers.
TEST_F(PathObjectTest, OrderIdIsTheFirstEntryAtOrBeyondTheDistanceElseTheLast) {
  auto* path = MakePath("Path");
  auto* other = MakePath("Other");
  auto* item = MakeItem();
  item->SetDistPointAndOrderId(path, 10.0f, 1);
  item->SetDistPointAndOrderId(path, 20.0f, 2);
  item->SetDistPointAndOrderId(path, 30.0f, 3);
  // This entry tells separate lists from a shared one. Asking for 15 on the other path finds only
  // the entry at 5, so the last-entry rule gives 9; a list shared by both paths would stop at 20
  // and give 2.
  item->SetDistPointAndOrderId(other, 5.0f, 9);

  struct Case {
    float distance;
    int order;
  };
  // 10 and 30 are exact hits and pin the comparison as inclusive: a strict one would answer 2 for
  // distance 10. 0 lies before the first entry and still gets that entry's order.
  for (const Case& c : {Case{15.0f, 2}, Case{10.0f, 1}, Case{35.0f, 3}, Case{0.0f, 1},
                        Case{30.0f, 3}, Case{20.5f, 3}})
    EXPECT_EQ(item->GetOrderIdOnPath(path, c.distance), c.order) << "distance " << c.distance;
  EXPECT_EQ(item->GetOrderIdOnPath(other, 15.0f), 9) << "each path keeps its own list";
  // The value -1 means that the path has no orders for this item. A null path gets the same
  // answer, so callers have to treat -1 as "unordered" and not as a position.
  EXPECT_EQ(item->GetOrderIdOnPath(MakePath("Unordered"), 15.0f), -1);
  EXPECT_EQ(item->GetOrderIdOnPath(nullptr, 15.0f), -1);
}

// Entries are searched as they were given and are not sorted. A sorted list would give 2 for
// distance 15 and 3 for distance 35, the reverse of what is expected here. Whoever fills the list
// has to add entries by rising distance if the nearest one ahead is wanted.
TEST_F(PathObjectTest, OrderIdFollowsTheOrderTheEntriesWereGivenIn) {
  auto* path = MakePath("Path");
  auto* item = MakeItem();
  item->SetDistPointAndOrderId(path, 30.0f, 3);
  item->SetDistPointAndOrderId(path, 10.0f, 1);
  item->SetDistPointAndOrderId(path, 20.0f, 2);
  EXPECT_EQ(item->GetOrderIdOnPath(path, 15.0f), 3)
      << "the first listed entry at or beyond 15 is the one at 30";
  EXPECT_EQ(item->GetOrderIdOnPath(path, 35.0f), 2) << "none reaches 35: the last listed";
}

// A new object can be placed at the address of a destroyed one, so a list keyed on the bare
// pointer could hand the first path's order 7 to the second. The lookup has to tell the two paths
// apart even then.
TEST_F(PathObjectTest, OrdersOfADestroyedPathAreNotGivenToANewOne) {
  auto* item = MakeItem();
  auto* first = MakePath("First");
  item->SetDistPointAndOrderId(first, 10.0f, 7);
  engine->DestroyImmediate(&first->GetObject());
  auto* second = MakePath("Second");
  EXPECT_EQ(item->GetOrderIdOnPath(second, 0.0f), -1);
  // The second path must start with an empty list, not merely hide the old entry. Had the entry at
  // 10 stayed in front, the query at 0 would stop there and give 7 instead of 2.
  item->SetDistPointAndOrderId(second, 4.0f, 2);
  EXPECT_EQ(item->GetOrderIdOnPath(second, 0.0f), 2);
}

TEST_F(PathObjectTest, AddedRangesAreClampedAndListedInOrderPerPath) {
  auto* path = MakePath("Path");
  auto* other = MakePath("Other");
  auto* item = MakeItem();
  struct Case {
    float start, end, storedStart, storedEnd;
  };
  // The third case lies wholly beyond the path's end. Both of its limits clamp to 1, and the
  // resulting zero-length range is kept, not dropped.
  const Case cases[] = {
      {-0.2f, 1.3f, 0.0f, 1.0f}, {0.25f, 0.75f, 0.25f, 0.75f}, {1.5f, 2.0f, 1.0f, 1.0f}};
  for (const Case& c : cases) item->AddNewInteractableRangeData(path, c.start, c.end);
  item->AddNewInteractableRangeData(other, 0.4f, 0.6f);

  // Ranges of different paths share one array in the order they were added. The loop below indexes
  // the first three entries, which belong to the first path, so the size has to be asserted before
  // it runs; the other path's range sits at index 3.
  ASSERT_EQ(item->interactionPathZonesInfo.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(item->interactionPathZonesInfo[i].path.Get(), path);
    EXPECT_FLOAT_EQ(item->interactionPathZonesInfo[i].progressPointOnPathStart,
                    cases[i].storedStart)
        << i;
    EXPECT_FLOAT_EQ(item->interactionPathZonesInfo[i].progressPointOnPathEnd, cases[i].storedEnd)
        << i;
  }
  using P = std::pair<float, float>;
  // The same array read per path: each call filters by path and keeps the order of addition, so
  // the other path's range does not show up among the first three.
  EXPECT_THAT(Points(*item, path), ElementsAre(P{0.0f, 1.0f}, P{0.25f, 0.75f}, P{1.0f, 1.0f}));
  EXPECT_THAT(Points(*item, other), ElementsAre(P{0.4f, 0.6f}));
  EXPECT_TRUE(item->IsObjectInteractableOnPath(path));
  EXPECT_TRUE(item->IsObjectInteractableOnPath(other));

  // A path without ranges is an ordinary case that yields false and an empty list. Null also reads
  // as not interactable, so callers may ask without checking the path first.
  auto* elsewhere = MakePath("Elsewhere");
  EXPECT_FALSE(item->IsObjectInteractableOnPath(elsewhere));
  EXPECT_TRUE(item->GetDefaultProgressPointsOfInteraction(elsewhere).empty());
  EXPECT_FALSE(item->IsObjectInteractableOnPath(nullptr));
}

TEST_F(PathObjectTest, ARangeWithoutAPathIsRefused) {
  auto* item = MakeItem();
  // The capture has to exist before the call it observes. The refusal has two halves, both
  // checked: nothing is stored, and an error naming the object is logged.
  LogCapture log;
  item->AddNewInteractableRangeData(nullptr, 0.1f, 0.2f);
  EXPECT_TRUE(item->interactionPathZonesInfo.empty());
  EXPECT_TRUE(log.Contains(
      LogLevel::Error,
      "InteractableOnPathBase.AddNewInteractableRangeData invoked on Item without a path."));
}

TEST_F(PathObjectTest, RemovePathTakesEveryRangeOfThatPathAndNothingElse) {
  auto* a = MakePath("A");
  auto* b = MakePath("B");
  auto* item = MakeItem();
  // The two ranges of one path are split by a range of the other. Removal that stopped at the
  // first match, or that handled only neighbouring entries, would leave the range starting at 0.5
  // behind.
  item->AddNewInteractableRangeData(a, 0.1f, 0.2f);
  item->AddNewInteractableRangeData(b, 0.3f, 0.4f);
  item->AddNewInteractableRangeData(a, 0.5f, 0.6f);

  // A path without ranges (and no path at all) leaves the array as it was, storage included.
  const auto* storage = item->interactionPathZonesInfo.data();
  // Equal data pointer and capacity before and after show that a removal without a match does not
  // rebuild the array, so pointers into it stay valid in that case.
  const size_t capacity = item->interactionPathZonesInfo.capacity();
  // The casts give both list elements one type; a braced list holding a plain PathHandler pointer
  // and a bare nullptr could not be deduced for this loop.
  for (const paths::PathHandler* untouched : {static_cast<const paths::PathHandler*>(MakePath("C")),
                                              static_cast<const paths::PathHandler*>(nullptr)}) {
    item->RemovePath(untouched);
    EXPECT_EQ(item->interactionPathZonesInfo.data(), storage);
    EXPECT_EQ(item->interactionPathZonesInfo.capacity(), capacity);
    // Size, middle entry and last entry together show that nothing was removed or reordered. The
    // size is asserted because the next lines index up to 2.
    ASSERT_EQ(item->interactionPathZonesInfo.size(), 3u);
    EXPECT_EQ(item->interactionPathZonesInfo[1].path.Get(), b);
    EXPECT_FLOAT_EQ(item->interactionPathZonesInfo[2].progressPointOnPathStart, 0.5f);
  }

  item->RemovePath(a);
  ASSERT_EQ(item->interactionPathZonesInfo.size(), 1u);
  EXPECT_EQ(item->interactionPathZonesInfo[0].path.Get(), b);
  EXPECT_FALSE(item->IsObjectInteractableOnPath(a));
}

TEST_F(PathObjectTest, RacersInRangeAreListedOnceInTheOrderTheyEntered) {
  auto* item = MakeItem();
  auto* first = Object::Create("First")->AddComponent<Racer>();
  auto* second = Object::Create("Second")->AddComponent<Racer>();
  // The list holds references, so they are unwrapped to plain pointers for comparison with the
  // racers. An entry whose racer is gone would appear here as an extra null element and fail the
  // match.
  auto listed = [&] {
    std::vector<Component*> out;
    for (const auto& c : item->CharactersOnPathRange()) out.push_back(c.Get());
    return out;
  };

  item->OnCharacterEnteredInteractionRange(first);
  item->OnCharacterEnteredInteractionRange(second);
  // Entering again neither adds a second entry nor moves the racer to the back: the expected order
  // stays first, second. The null entry that follows is ignored.
  item->OnCharacterEnteredInteractionRange(first);
  item->OnCharacterEnteredInteractionRange(nullptr);
  EXPECT_THAT(listed(), ElementsAre(first, second));

  item->OnCharacterExitedInteractionRange(first);
  EXPECT_THAT(listed(), ElementsAre(second));
  item->OnCharacterExitedInteractionRange(first);
  EXPECT_THAT(listed(), ElementsAre(second)) << "leaving twice changes nothing";

  // A racer destroyed while in range does not stay listed as an empty entry.
  engine->DestroyImmediate(&second->GetObject());
  // The check comes after another racer enters, so it requires the destroyed racer to be gone by
  // then. It says nothing about whether the list was already cleaned at the moment of destruction.
  item->OnCharacterEnteredInteractionRange(first);
  EXPECT_THAT(listed(), ElementsAre(first));
}

// Each kind answers two questions from its class alone, with no content loaded. The category
// selects the collection in which a path keeps the item, as RangesAndFlagsLoadFromTheScene shows,
// so a wrong one would file the item where its readers do not look.
TEST_F(PathObjectTest, CategoryClassesGiveTheirKindAndTracker) {
  struct Case {
    InteractableOnPathBase* item;
    InteractableType type;
    PathItemCategory category;
  };
  const Case cases[] = {
      {MakeItem<course::SimpleAnimatorObstruction>(), InteractableType::PathObstruction,
       PathItemCategory::Obstruction},
      {MakeItem<course::InteractableDuckPoint>(), InteractableType::PathMovementItem,
       PathItemCategory::PathItem},
      {MakeItem<course::InteractableCollectibleOnPathBase>(), InteractableType::Collectible,
       PathItemCategory::Collectible},
      {MakeItem<course::PathSpawnPointObjectsActivator>(), InteractableType::SpawnPoint,
       PathItemCategory::SpawnPoint},
      {MakeItem<course::InteractableAnimationModPointOnPath>(), InteractableType::AnimationChange,
       PathItemCategory::AnimationChangePoint},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.item->ObjectType(), c.type) << EnumName(c.type);
    EXPECT_EQ(c.item->Category(), c.category) << EnumName(c.type);
  }
}

// ---- Content ----

class PathObjectContentTest : public PathObjectTest {
 protected:
  template <class T>
  T* Find(const std::string& name) {
    // The first object with a matching name wins, so names have to be unique among objects of the
    // requested type. T may be a base class, which lets EveryKindTakesTheBaseFields look up
    // different kinds with one call. Null means not found, hence the assertions at the callers.
    for (T* t : FindObjectsOfType<T>(true))
      if (t->Name() == name) return t;
    return nullptr;
  }
};

TEST_F(PathObjectContentTest, RangesAndFlagsLoadFromTheScene) {
  // Objects refer to one another by "id", not by "name". PathA is 10 units long and PathB 20, so
  // equal fractions give different distances on each. The ranges for PathA surround the one for
  // PathB to show that grouping by path does not depend on neighbouring entries.
  WriteScene("Course", R"({"objects": [
    {"name": "PathA", "id": "a", "components": [{"type": "PathHandler", "fields": {"pathNodes": [
       {"localPosition": [0, 0, 0]}, {"localPosition": [0, 0, 10]}]}}]},
    {"name": "PathB", "id": "b", "components": [{"type": "PathHandler", "fields": {"pathNodes": [
       {"localPosition": [5, 0, 0]}, {"localPosition": [5, 0, 20]}]}}]},
    {"name": "Laser", "id": "laser", "components": [{"type": "SimpleAnimatorObstruction"}]},
    {"name": "Swing", "components": [{"type": "InteractableDuckPoint", "fields": {
       "interactionPathZonesInfo": [
         {"path": "a", "progressPointOnPathStart": 0.1, "progressPointOnPathEnd": 0.2},
         {"path": "b", "progressPointOnPathStart": 0.3, "progressPointOnPathEnd": 0.9},
         {"path": "a", "progressPointOnPathStart": 0.5, "progressPointOnPathEnd": 0.6}],
       "obstructionType": "SwingBar",
       "aiObstacles": ["laser"],
       "passAllAtOnce": true,
       "useKillzonePrediction": true,
       "queryPredictionByAI": false,
       "ignoreAcceleration": true}}]}
  ]})");
  // LoadSceneNow returns its error as text, and an empty string means success. Comparing with ""
  // makes a failure print the reason.
  ASSERT_EQ(engine->LoadSceneNow("Course"), "");
  auto* swing = Find<course::InteractableDuckPoint>("Swing");
  auto* laser = Find<course::SimpleAnimatorObstruction>("Laser");
  auto* a = Find<paths::PathHandler>("PathA");
  auto* b = Find<paths::PathHandler>("PathB");
  ASSERT_TRUE(swing && laser && a && b);

  using P = std::pair<float, float>;
  EXPECT_THAT(Points(*swing, a), ElementsAre(P{0.1f, 0.2f}, P{0.5f, 0.6f}));
  EXPECT_THAT(Points(*swing, b), ElementsAre(P{0.3f, 0.9f}));
  EXPECT_EQ(swing->obstructionType, ObstructionType::SwingBar);
  ASSERT_EQ(swing->AIOstacles().size(), 1u);
  EXPECT_EQ(swing->AIOstacles()[0].Get(), laser);
  // Each flag is set to the opposite of its default, which the laser object shows further down. A
  // field that the loader skipped would therefore fail here and not pass by accident.
  EXPECT_TRUE(swing->PassAllAtOnce());
  EXPECT_TRUE(swing->UseKillzonePrediction());
  EXPECT_FALSE(swing->QueryPredictionByAI());
  EXPECT_TRUE(swing->IgnoreAcceleration());

  // The paths took the ranges as dist points, under the item's category.
  const auto& onA =
      a->GetSpecificPathItemsCollection(PathItemCategory::PathItem, paths::PathParseType::Local);
  // Fractions become distances by multiplying with the path's length. On PathA the first range
  // starts at 0.1 × 10 = 1 and the second ends at 0.6 × 10 = 6.
  ASSERT_EQ(onA.size(), 2u);
  EXPECT_EQ(onA[0].item.Get(), swing);
  EXPECT_FLOAT_EQ(onA[0].startDistPoint, 1.0f);
  EXPECT_FLOAT_EQ(onA[1].endDistPoint, 6.0f);
  const auto& onB =
      b->GetSpecificPathItemsCollection(PathItemCategory::PathItem, paths::PathParseType::Local);
  // PathB gets only its own range, scaled by its own length: 0.3 × 20 = 6 and 0.9 × 20 = 18.
  ASSERT_EQ(onB.size(), 1u);
  EXPECT_FLOAT_EQ(onB[0].startDistPoint, 6.0f);
  EXPECT_FLOAT_EQ(onB[0].endDistPoint, 18.0f);

  // Unset fields keep their defaults.
  EXPECT_TRUE(laser->interactionPathZonesInfo.empty());
  EXPECT_EQ(laser->obstructionType, ObstructionType::Invalid);
  EXPECT_TRUE(laser->AIOstacles().empty());
  EXPECT_FALSE(laser->PassAllAtOnce());
  EXPECT_FALSE(laser->UseKillzonePrediction());
  // This is the one flag that defaults to true, so content has to switch it off explicitly.
  EXPECT_TRUE(laser->QueryPredictionByAI());
  EXPECT_FALSE(laser->IgnoreAcceleration());
}

TEST_F(PathObjectContentTest, EveryKindTakesTheBaseFields) {
  for (const std::string type :
       {"SimpleAnimatorObstruction", "InteractableDuckPoint", "InteractableCollectibleOnPathBase",
        "PathSpawnPointObjectsActivator", "InteractableAnimationModPointOnPath"}) {
    // A gem row needs its gem.
    WriteTemplate("Gem", R"({"name": "Gem", "components": [{"type": "CollectibleItemVisual"}]})");
    // The fragment carries its own trailing comma because it is pasted in front of the next field.
    // For the other kinds it is empty and the JSON stays valid.
    const std::string extra =
        type == "InteractableCollectibleOnPathBase" ? R"("collectibleTemplate": "Gem", )" : "";
    // The type name serves as scene name, object name and component type at once, so the lookup
    // below finds the object by the same string. Setting "LaserWall" on kinds that are not
    // obstructions shows that the field belongs to the shared base.
    WriteScene(type, R"({"objects": [
      {"name": "Path", "id": "p", "components": [{"type": "PathHandler", "fields": {"pathNodes": [
        {"localPosition": [0, 0, 0]}, {"localPosition": [0, 0, 10]}]}}]},
      {"name": ")" + type +
                         R"(", "components": [{"type": ")" + type + R"(", "fields": {)" + extra +
                         R"(
        "interactionPathZonesInfo": [{"path": "p", "progressPointOnPathStart": 0.25, "progressPointOnPathEnd": 0.5}],
        "obstructionType": "LaserWall", "ignoreAcceleration": true}}]}]})");
    ASSERT_EQ(engine->LoadSceneNow(type), "") << type;
    auto* thing = Find<InteractableOnPathBase>(type);
    ASSERT_NE(thing, nullptr) << type;
    EXPECT_EQ(thing->TypeName(), type);
    ASSERT_EQ(thing->interactionPathZonesInfo.size(), 1u) << type;
    const auto& range = thing->interactionPathZonesInfo[0];
    ASSERT_TRUE(range.path) << type;
    EXPECT_EQ(range.path->Name(), "Path") << type;
    EXPECT_FLOAT_EQ(range.progressPointOnPathStart, 0.25f) << type;
    EXPECT_FLOAT_EQ(range.progressPointOnPathEnd, 0.5f) << type;
    EXPECT_EQ(thing->obstructionType, ObstructionType::LaserWall) << type;
    EXPECT_TRUE(thing->IgnoreAcceleration()) << type;
  }
}

TEST_F(PathObjectContentTest, BadRangesAreReportedOneLinePerProblem) {
  auto* path = MakePath("Path");
  struct Case {
    bool hasPath;
    float start, end;
    std::vector<std::string> problems;
  };
  // Problems are expected in a fixed order: missing path, limits outside 0 to 1, then start after
  // end. The last case hits three checks with one range: no path, 1.5 is out of bounds, and 1.5 is
  // greater than 0.2. Equal start and end are accepted, so a range may be a single point.
  const Case cases[] = {
      {true, 0.0f, 1.0f, {}},
      {true, 0.4f, 0.4f, {}},
      {false, 0.1f, 0.2f, {"field \"interactionPathZonesInfo[1]\": no path"}},
      {true, 0.8f, 0.3f, {"field \"interactionPathZonesInfo[1]\": start 0.8 is after end 0.3"}},
      {true, -0.1f, 0.5f, {"field \"interactionPathZonesInfo[1]\": start -0.1 is outside 0 to 1"}},
      {true, 0.5f, 1.2f, {"field \"interactionPathZonesInfo[1]\": end 1.2 is outside 0 to 1"}},
      {false,
       1.5f,
       0.2f,
       {"field \"interactionPathZonesInfo[1]\": no path",
        "field \"interactionPathZonesInfo[1]\": start 1.5 is outside 0 to 1",
        "field \"interactionPathZonesInfo[1]\": start 1.5 is after end 0.2"}},
  };
  for (const Case& c : cases) {
    auto* item = MakeItem();
    // A good range first, so the bad one's index shows.
    item->interactionPathZonesInfo.push_back({Ref<paths::PathHandler>(path), 0.0f, 0.5f});
    // The range is pushed straight into the array because AddNewInteractableRangeData would clamp
    // its limits and refuse a missing path, and the bad values would never reach the check.
    item->interactionPathZonesInfo.push_back(
        {c.hasPath ? Ref<paths::PathHandler>(path) : Ref<paths::PathHandler>(), c.start, c.end});
    std::vector<std::string> problems;
    item->CheckConfiguration(problems);
    EXPECT_EQ(problems, c.problems) << c.start << " … " << c.end;
  }
}

TEST_F(PathObjectContentTest, ASceneWithABadRangeDoesNotLoadAndSaysWhere) {
  WriteScene("Bad", R"({"objects": [
    {"name": "Path", "id": "p", "components": [{"type": "PathHandler", "fields": {"pathNodes": [
      {"localPosition": [0, 0, 0]}, {"localPosition": [0, 0, 10]}]}}]},
    {"name": "Gems", "components": [{"type": "InteractableCollectibleOnPathBase", "fields": {
      "interactionPathZonesInfo": [
        {"path": "p", "progressPointOnPathStart": 0.1, "progressPointOnPathEnd": 0.2},
        {"path": null, "progressPointOnPathStart": 0.3, "progressPointOnPathEnd": 0.4},
        {"path": "p", "progressPointOnPathStart": 0.8, "progressPointOnPathEnd": 0.3}]}}]}
  ]})");
  // One load has to report both bad ranges, so checking may not stop at the first. The text is
  // matched by substring, which leaves room for further problems in the same message.
  const std::string error = engine->LoadSceneNow("Bad");
  EXPECT_THAT(error, HasSubstr("object \"Gems\", component InteractableCollectibleOnPathBase: "
                               "field \"interactionPathZonesInfo[1]\": no path"));
  EXPECT_THAT(error,
              HasSubstr("object \"Gems\", component InteractableCollectibleOnPathBase: "
                        "field \"interactionPathZonesInfo[2]\": start 0.8 is after end 0.3"));
  // A refused scene must not leave its objects behind, including those whose other ranges were
  // valid.
  EXPECT_EQ(FindObjectOfType<course::InteractableCollectibleOnPathBase>(true), nullptr);
}

}  // namespace coursetest
