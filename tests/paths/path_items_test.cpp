// Items on paths: their records, the trackers the movement step updates, and the queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paths/path_handler.h"
#include "paths/path_movement_output_data.h"
#include "paths/paths_test_support.h"

namespace pathstest {
namespace {
using namespace platform;
using paths::NextInteractableItemCheckResult;
using paths::PathHandler;
using paths::PathItem;
using paths::PathItemCategory;
using Category = paths::PathItemCategory;

// A straight path of length 100 along +z, so dist points are z and progress is z / 100.
class PathItemsTest : public PathsTest {
 protected:
  // The path is left uninitialised here. Tests make their items first and then call Initialise,
  // because an item made after that is not picked up from its ranges, as RunTimeCollectibles
  // shows.
  PathItemsTest() {
    path = MakePath("Course", {Node({0, 0, 0}), Node({0, 0, 100})}, paths::PathType::CharacterPath,
                    {}, false);
  }
  // Turns distances into the progress fractions a TestRange takes, so Range(10, 30) gives 0.1 to
  // 0.3. The division holds only for a path of length 100, and the result is tied to the fixture's
  // path; a test with its own path has to build its ranges by hand.
  TestRange Range(float startDist, float endDist) {
    return {path, startDist / 100.0f, endDist / 100.0f};
  }

  // Set in the constructor because Range reads it. NextKillableItem hides it with a local of the
  // same name.
  PathHandler* path;
};

TEST_F(PathItemsTest, RecordsAreSortedByStartWithCategoriesAndOrderNumbers) {
  auto* late = MakeItem("Late", Category::Obstruction, {Range(60, 70)});
  // The later range is given first, so the sorted order checked below cannot come from the order
  // in which ranges were listed.
  auto* both = MakeItem("Both", Category::PathItem, {Range(40, 45), Range(10, 20)});
  auto* gem = MakeItem<SpecialTestItem>("Gem", Category::Collectible, {Range(30, 31)});
  // An item without ranges gets no record, which is why it adds nothing to the counts below.
  MakeItem("Elsewhere", Category::Obstruction, {});
  path->Initialise();

  // There is one record per range, not per item: two for Both and one each for Gem and Late make
  // four.
  const auto& all = path->GetPathItemsCollection(kGlobal).AllInteractables();
  ASSERT_EQ(all.size(), 4u);
  const PathItem* order[] = {both, gem, both, late};
  const float starts[] = {10, 30, 40, 60};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(all[i].item.Get(), order[i]) << i;
    EXPECT_NEAR(all[i].startDistPoint, starts[i], 1e-4f) << i;
  }
  // This total counts records too, so the single item of this category yields 2.
  EXPECT_EQ(path->GetTotalItemsOnPath(Category::PathItem, kGlobal), 2);
  EXPECT_EQ(path->GetSpecificPathItemsCollection(Category::Collectible, kGlobal).size(), 1u);
  // A class query also takes in derived classes and ignores the category: the 4 includes the
  // record of Gem, which is a SpecialTestItem.
  EXPECT_EQ(path->GetTotalItemsOnPath<PathsTestItem>(kGlobal), 4);
  ASSERT_EQ(path->GetTotalItemsOnPath<SpecialTestItem>(kGlobal), 1);
  EXPECT_EQ(path->GetSpecificPathItemsCollection<SpecialTestItem>(kGlobal)[0].item.Get(), gem);

  // Each item is given its records' places in start order on this path.
  const auto orders = both->OrdersOn(path);
  // An orderId is the zero-based place among all records of the path, not among the item's own.
  // Both starts at 10 and 40 and gets 0 and 2, since Gem at 30 takes 1; Late at 60 gets 3.
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0].orderId, 0);
  EXPECT_NEAR(orders[0].distPoint, 10.0f, 1e-4f);
  EXPECT_EQ(orders[1].orderId, 2);
  EXPECT_EQ(late->OrdersOn(path).size(), 1u);
  EXPECT_EQ(late->OrdersOn(path)[0].orderId, 3);
}

// The trackers after one movement step from a placed racer.
TEST_F(PathItemsTest, TrackerUpdates) {
  // First alone covers 10 to 20, both obstructions cover 20 to 30, and Second alone covers 30 to
  // 40. Gem lies within the overlap but in another category, so it must not show up among the
  // obstructions.
  auto* first = MakeItem("First", Category::Obstruction, {Range(10, 30)});
  auto* second = MakeItem("Second", Category::Obstruction, {Range(20, 40)});
  auto* gem = MakeItem("Gem", Category::Collectible, {Range(24, 26)});
  path->Initialise();

  struct Case {
    const char* name;
    float from;
    float to;
    // Expected in start order; the last entry is also what CurrentInteraction must return.
    std::vector<const PathItem*> current;
    // Holds a single item even when several are entered in one step: going from 5 to 25 enters
    // both, and the one that starts later is reported.
    const PathItem* entered;
    // Also a single item: going from 25 back to 5 leaves both, and the one that starts first is
    // reported.
    const PathItem* exited;
  };
  // Only the two end positions of a step count, not what lies between them. From 5 to 45 the racer
  // crosses 10 to 40, yet nothing is entered or left.
  const Case cases[] = {
      {"two overlapping ranges entered at once, in start order",
       5,
       25,
       {first, second},
       second,
       nullptr},
      {"a jump past both ranges enters and leaves nothing", 5, 45, {}, nullptr, nullptr},
      {"moving back before both starts leaves both", 25, 5, {}, nullptr, first},
      {"leaving the first range only", 25, 35, {second}, nullptr, first},
      {"staying inside", 21, 29, {first, second}, nullptr, nullptr},
      {"entering the second from inside the first", 15, 22, {first, second}, second, nullptr},
  };
  for (const Case& c : cases) {
    // A new object for each case, so that no tracked item carries over from the previous one.
    paths::PathMovementOutputData movement;
    // Placing the racer already fills the trackers for the starting point, and the step is then
    // compared with them. That is why moving from 21 to 29 reports nothing entered, although both
    // items are current.
    path->MoveCharacterToDistPointOnPath(c.from, movement, true, kGlobal);
    // The step is a signed distance: from 25 to 5 it is -20.
    path->TryUpdatePositionOnPath(movement, c.to - c.from, true, true, kGlobal);
    EXPECT_EQ(Items(movement.obstructionsInfo), c.current) << c.name;
    EXPECT_EQ(movement.obstructionsInfo.enteredInteractionRange.Get(), c.entered) << c.name;
    EXPECT_EQ(movement.obstructionsInfo.exitedInteractionRange.Get(), c.exited) << c.name;
    EXPECT_EQ(movement.obstructionsInfo.Count(), static_cast<int>(c.current.size())) << c.name;
    EXPECT_EQ(movement.obstructionsInfo.CurrentInteraction(),
              c.current.empty() ? nullptr : c.current.back())
        << c.name;
    EXPECT_EQ(movement.pathItemsInfo.Count(), 0) << c.name;
  }

  // Each category has its own tracker.
  paths::PathMovementOutputData movement;
  // No step follows here; placing the racer at 25, inside 24 to 26, is enough to fill the tracker.
  path->MoveCharacterToDistPointOnPath(25, movement, true, kGlobal);
  EXPECT_EQ(Items(movement.collectibleItemsInfo), std::vector<const PathItem*>{gem});
  EXPECT_EQ(movement.collectibleItemsInfo.CurrentInteractionAs<PathsTestItem>(), gem);
  // Gem was made as a plain test item, so asking for it as another class gives null.
  EXPECT_EQ(movement.collectibleItemsInfo.EnteredAs<SpecialTestItem>(), nullptr);
}

// An item with two ranges is tested for leaving against its first range only: inside the
// second, every update reports it left and entered again.
TEST_F(PathItemsTest, SecondRangeOfAnItemIsLeftAndEnteredOnEveryUpdate) {
  auto* twice = MakeItem("Twice", Category::PathItem, {Range(10, 20), Range(50, 60)});
  path->Initialise();
  paths::PathMovementOutputData movement;
  path->MoveCharacterToDistPointOnPath(52, movement, true, kGlobal);
  // The steps end at 53, 54 and 55, all inside 50 to 60 but outside 10 to 20, the range that the
  // leaving test looks at. A count of 1 each time shows that entering again leaves no duplicate
  // behind.
  for (int step = 0; step < 3; ++step) {
    path->TryUpdatePositionOnPath(movement, 1.0f, false, true, kGlobal);
    EXPECT_EQ(movement.pathItemsInfo.exitedInteractionRange.Get(), twice) << step;
    EXPECT_EQ(movement.pathItemsInfo.enteredInteractionRange.Get(), twice) << step;
    EXPECT_EQ(movement.pathItemsInfo.Count(), 1) << step;
  }
}

TEST_F(PathItemsTest, DestroyedItemsDropOutOfTrackers) {
  auto* doomed = MakeItem("Doomed", Category::Obstruction, {Range(10, 30)});
  path->Initialise();
  paths::PathMovementOutputData movement;
  path->MoveCharacterToDistPointOnPath(15, movement, true, kGlobal);
  ASSERT_EQ(movement.obstructionsInfo.Count(), 1);
  DestroyImmediate(&doomed->GetObject());
  // Checked before the next update: the tracker must already hide a destroyed item when it is
  // read, without waiting for a movement step to clear it out.
  EXPECT_EQ(movement.obstructionsInfo.CurrentInteraction(), nullptr);
  // The step ends at 16, still inside 10 to 30, so the item goes because it was destroyed and not
  // because its range was left. It must not be entered again either.
  path->TryUpdatePositionOnPath(movement, 1.0f, false, true, kGlobal);
  EXPECT_EQ(movement.obstructionsInfo.Count(), 0);
  EXPECT_EQ(movement.obstructionsInfo.enteredInteractionRange.Get(), nullptr);
}

TEST_F(PathItemsTest, ItemsAtAPointAndBetweenTwoPoints) {
  auto* first = MakeItem("First", Category::Obstruction, {Range(10, 30)});
  auto* second = MakeItem("Second", Category::PathItem, {Range(20, 40)});
  auto* third = MakeItem("Third", Category::Obstruction, {Range(50, 60)});
  path->Initialise();

  const auto at = path->GetInteractableItemsAtDistPoint(25, kGlobal);
  EXPECT_EQ(Items(at), (std::vector<const PathItem*>{first, second}));
  // A point query involves no movement, yet it fills the entered item as well, with the one that
  // starts last among those found.
  EXPECT_EQ(at.enteredInteractionRange.Get(), second);
  EXPECT_EQ(Items(path->GetInteractableItemsAtProgressPoint(0.55f, kGlobal)),
            std::vector<const PathItem*>{third});
  // At 25 both items are present; the category query keeps only the obstruction, while the class
  // query below returns both across categories.
  EXPECT_EQ(Items(path->GetSpecificItemsAtDistPoint(Category::Obstruction, 25, kGlobal)),
            std::vector<const PathItem*>{first});
  EXPECT_EQ(Items(path->GetSpecificItemsAtProgressPoint<PathsTestItem>(0.25f, kGlobal)),
            (std::vector<const PathItem*>{first, second}));

  struct Case {
    float start;
    float end;
    std::vector<PathItem*> items;
  };
  // An item counts when its range touches the interval, even partly: 35 to 55 catches the end of
  // Second (20 to 40) and the start of Third (50 to 60), but not First, which ended at 30. Range
  // ends are inclusive, so the zero-length interval at 30 still finds First.
  const Case cases[] = {
      {0.35f, 0.55f, {second, third}},
      {0.0f, 0.05f, {}},
      {0.3f, 0.3f, {first, second}},
      {0.0f, 1.0f, {first, second, third}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(path->GetAllInteractableObjectsBetweenProgressPoints(c.start, c.end, kGlobal),
              c.items)
        << c.start << " … " << c.end;
  EXPECT_EQ(path->GetSpecificInteractableItemsBetweenProgressPoints(Category::Obstruction, 0.0f,
                                                                    1.0f, kGlobal),
            (std::vector<PathItem*>{first, third}));
  // The class form returns pointers of the requested class, so the expected vector has a different
  // element type from the one above.
  EXPECT_EQ(
      path->GetSpecificInteractableItemsBetweenProgressPoints<PathsTestItem>(0.35f, 0.55f, kGlobal),
      (std::vector<PathsTestItem*>{second, third}));
}

TEST_F(PathItemsTest, StartAndEndOfAnItemFromACheckPoint) {
  auto* twice = MakeItem("Twice", Category::Obstruction, {Range(10, 20), Range(50, 60)});
  auto* absent = MakeItem("Absent", Category::Obstruction, {});
  path->Initialise();
  struct Case {
    float check;
    float start;
    float end;
  };
  // Start and end are looked up separately. Each is the nearest one ahead of the check point, or
  // the item's last one if none is ahead. From 15 the next start is 50 but the next end is 20, so
  // the two answers can belong to different ranges. From 70 nothing is ahead, and the last range,
  // 50 to 60, is given.
  const Case cases[] = {{0, 10, 20}, {15, 50, 20}, {25, 50, 60}, {55, 50, 60}, {70, 50, 60}};
  for (const Case& c : cases) {
    EXPECT_NEAR(path->GetInteractableItemStartDistPointOnPath(twice, c.check, kGlobal), c.start,
                1e-4f)
        << c.check;
    EXPECT_NEAR(path->GetInteractableItemEndDistPointOnPath(twice, c.check, kGlobal), c.end, 1e-4f)
        << c.check;
    EXPECT_NEAR(path->GetInteractableItemStartProgressPointOnPath(twice, c.check / 100.0f, kGlobal),
                c.start / 100.0f, 1e-6f);
    EXPECT_NEAR(path->GetInteractableItemEndProgressPointOnPath(twice, c.check / 100.0f, kGlobal),
                c.end / 100.0f, 1e-6f);
  }
  // An item with no records on the path and a null item both answer 0, so a caller cannot tell
  // this from an item that starts at the beginning of the path.
  EXPECT_EQ(path->GetInteractableItemStartDistPointOnPath(absent, 0, kGlobal), 0.0f);
  EXPECT_EQ(path->GetInteractableItemEndDistPointOnPath(nullptr, 0, kGlobal), 0.0f);
}

// A "next item" question at a distance along the path and the answer it should get.
struct NextItemCase {
  float at;
  NextInteractableItemCheckResult result;
  const PathItem* item;
  // Measured from the asked point to the item's start; 0 when already on an item and also when
  // none is left, so the result has to be read first.
  float distance;
};

// Items the bots may not ask about are invisible to the "next item" queries, even under the racer.
TEST_F(PathItemsTest, NextItemIgnoresItemsHiddenFromBots) {
  auto* hidden = MakeItem("Hidden", Category::PathItem, {Range(10, 20)}, false);
  auto* shown = MakeItem("Shown", Category::PathItem, {Range(30, 40)});
  path->Initialise();
  (void)hidden;
  // At 15 the racer stands inside Hidden (10 to 20), yet the answer is Shown, 30 - 15 = 15 ahead.
  const NextItemCase cases[] = {
      {15, NextInteractableItemCheckResult::HasObjectAhead, shown, 15},
      {0, NextInteractableItemCheckResult::HasObjectAhead, shown, 30},
      {35, NextInteractableItemCheckResult::CurrentlyOnAnObject, shown, 0},
      {45, NextInteractableItemCheckResult::NoRemainingObjects, nullptr, 0},
  };
  for (const NextItemCase& c : cases) {
    PathItem* next = nullptr;
    // No query answers -1, so the 0 expected when nothing remains must have been written by the
    // query itself.
    float distance = -1;
    EXPECT_EQ(
        path->GetNextSpecificInteractableOnPath(Category::PathItem, c.at, next, distance, kGlobal),
        c.result)
        << c.at;
    EXPECT_EQ(next, c.item) << c.at;
    EXPECT_FLOAT_EQ(distance, c.distance) << c.at;
    SpecialTestItem* special = nullptr;
    PathsTestItem* typed = nullptr;
    EXPECT_EQ(
        path->GetNextSpecificInteractableOnPath<PathsTestItem>(c.at, typed, distance, kGlobal),
        c.result);
    EXPECT_EQ(typed, c.item);
    // No SpecialTestItem was made, so this class has nothing left wherever the question is asked,
    // even where the wider class finds an item.
    EXPECT_EQ(
        path->GetNextSpecificInteractableOnPath<SpecialTestItem>(c.at, special, distance, kGlobal),
        NextInteractableItemCheckResult::NoRemainingObjects);
    EXPECT_EQ(path->GetNextInteractableOnPath(c.at, next, distance, kGlobal), c.result) << c.at;
  }
}

// A long range that began before shorter ones is still the next item while it holds the
// racer, after the shorter ones have ended; past every range nothing is left. An item's
// start and end queries find its own records among many others.
TEST_F(PathItemsTest, NextItemAndItemRangesAmongManyRecords) {
  auto* longer = MakeItem("Long", Category::Obstruction, {Range(10, 60)});
  for (int i = 0; i < 20; ++i) {
    // The starts run from 12 to 50 in steps of 2 and the last short range ends at 51, so all of
    // them lie within Long's 10 to 60, with gaps of 1 between them.
    const float start = 12.0f + 2.0f * static_cast<float>(i);
    MakeItem("Short" + std::to_string(i), Category::Obstruction, {Range(start, start + 1.0f)});
  }
  auto* later = MakeItem("Later", Category::Obstruction, {Range(70, 80), Range(85, 90)});
  path->Initialise();
  // At 40 the racer is inside both Long and Short14, which covers 40 to 41, and the one that
  // started earlier is returned. At 61 the first range of Later is 70 - 61 = 9 ahead; at 81 that
  // range is over and its second is 85 - 81 = 4 ahead.
  const NextItemCase cases[] = {
      {5, NextInteractableItemCheckResult::HasObjectAhead, longer, 5},
      {40, NextInteractableItemCheckResult::CurrentlyOnAnObject, longer, 0},
      {59.5f, NextInteractableItemCheckResult::CurrentlyOnAnObject, longer, 0},
      {61, NextInteractableItemCheckResult::HasObjectAhead, later, 9},
      {81, NextInteractableItemCheckResult::HasObjectAhead, later, 4},
      {91, NextInteractableItemCheckResult::NoRemainingObjects, nullptr, 0},
  };
  for (const NextItemCase& c : cases) {
    PathItem* next = nullptr;
    float distance = -1;
    EXPECT_EQ(path->GetNextSpecificInteractableOnPath(Category::Obstruction, c.at, next, distance,
                                                      kGlobal),
              c.result)
        << c.at;
    EXPECT_EQ(next, c.item) << c.at;
    EXPECT_NEAR(distance, c.distance, 1e-4f) << c.at;
    // Cleared so that the second query cannot pass on the pointer left by the first.
    next = nullptr;
    EXPECT_EQ(path->GetNextInteractableOnPath(c.at, next, distance, kGlobal), c.result) << c.at;
    EXPECT_EQ(next, c.item) << c.at;
  }

  struct RangeCase {
    const PathItem* item;
    float check, start, end;
  };
  // The same rule as for a lone item: from 72 the next start of Later is 85 while its next end is
  // 80, and from 95 its last range is given. Long has only one start, so 10 is returned even from
  // 30, behind the check point.
  const RangeCase ranges[] = {
      {longer, 0, 10, 60}, {longer, 30, 10, 60}, {later, 0, 70, 80},
      {later, 72, 85, 80}, {later, 82, 85, 90},  {later, 95, 85, 90},
  };
  for (const RangeCase& r : ranges) {
    EXPECT_NEAR(path->GetInteractableItemStartDistPointOnPath(r.item, r.check, kGlobal), r.start,
                1e-4f)
        << r.check;
    EXPECT_NEAR(path->GetInteractableItemEndDistPointOnPath(r.item, r.check, kGlobal), r.end, 1e-4f)
        << r.check;
  }
}

TEST_F(PathItemsTest, NextKillableItem) {
  struct Case {
    const char* name;
    // Both ranges are 8 long: a start of 20 covers 20 to 28 and holds the racer at 25, while
    // starts of 10 and 12 end at 18 and 20, already behind.
    float obstructionStart;
    float pathItemStart;
    float at;
    NextInteractableItemCheckResult result;
    bool obstruction;  // which one is returned
    float distance;
  };
  using R = NextInteractableItemCheckResult;
  // The query chooses between obstructions and path items. An item the racer is on wins over one
  // ahead, whichever category it has. With both ahead, the nearer wins, 3 against 5 in the second
  // case, and a tie goes to the path item.
  const Case cases[] = {
      {"both 5 ahead: the path item", 30, 30, 25, R::HasObjectAhead, false, 5},
      {"the obstruction nearer", 28, 30, 25, R::HasObjectAhead, true, 3},
      {"the path item nearer", 32, 30, 25, R::HasObjectAhead, false, 5},
      {"on the obstruction", 20, 30, 25, R::CurrentlyOnAnObject, true, 0},
      {"on the path item, obstruction ahead", 28, 20, 25, R::CurrentlyOnAnObject, false, 0},
      {"only an obstruction left", 30, 10, 25, R::HasObjectAhead, true, 5},
      {"nothing left", 10, 12, 25, R::NoRemainingObjects, false, 0},
  };
  for (const Case& c : cases) {
    // Each case has its own path, which hides the fixture's. The ranges below name it directly,
    // because Range would put the items on the other path.
    PathHandler* path = MakePath("Killable", {Node({0, 0, 0}), Node({0, 0, 100})},
                                 paths::PathType::CharacterPath, {}, false);
    auto* obstruction =
        MakeItem("Obstruction", Category::Obstruction,
                 {{path, c.obstructionStart / 100, (c.obstructionStart + 8) / 100}});
    auto* pathItem = MakeItem("PathItem", Category::PathItem,
                              {{path, c.pathItemStart / 100, (c.pathItemStart + 8) / 100}});
    path->Initialise();
    PathItem* found = nullptr;
    float distance = -1;
    EXPECT_EQ(path->GetNextKillableInteractableOnPath(c.at, found, distance, kGlobal), c.result)
        << c.name;
    const PathItem* expected =
        c.result == R::NoRemainingObjects
            ? nullptr
            : (c.obstruction ? static_cast<PathItem*>(obstruction) : pathItem);
    EXPECT_EQ(found, expected) << c.name;
    EXPECT_NEAR(distance, c.distance, 1e-4f) << c.name;
    // The next case makes objects with the same names, so this case's path and items are removed
    // first.
    DestroyImmediate(&path->GetObject());
    DestroyImmediate(&obstruction->GetObject());
    DestroyImmediate(&pathItem->GetObject());
  }
}

TEST_F(PathItemsTest, RunTimeCollectibles) {
  auto* gem = MakeItem("Gem", Category::Collectible, {Range(10, 12)});
  auto* rock = MakeItem<SpecialTestItem>("Rock", Category::Obstruction, {Range(50, 55)});
  path->Initialise();
  // Held by reference, so the checks after adding and removing see the path's own lists change.
  // Copies would keep the old sizes.
  const auto& collectibles = path->GetSpecificPathItemsCollection(Category::Collectible, kGlobal);
  // Asked for before the item is added, so the later check covers a class list that already exists
  // and has to be kept up to date.
  const auto& typed = path->GetSpecificPathItemsCollection<PathsTestItem>(kGlobal);
  ASSERT_EQ(typed.size(), 2u);

  // Created after the path was measured: only the run-time operation puts it on the path.
  auto* vision = MakeItem("Vision", Category::Collectible, {});
  // Takes distances, not progress fractions; the item receives the matching range as fractions, 30
  // / 100 = 0.30 and 35 / 100 = 0.35.
  path->AddDynamicCollectionItemsToPath(vision, 30, 35);
  ASSERT_EQ(collectibles.size(), 2u);
  EXPECT_EQ(collectibles[1].item.Get(), vision);
  EXPECT_EQ(path->GetPathItemsCollection(kGlobal).AllInteractables()[1].item.Get(), vision)
      << "sorted by start";
  EXPECT_EQ(typed.size(), 3u) << "class lists already asked for see it too";
  ASSERT_EQ(vision->ranges.size(), 1u);
  EXPECT_NEAR(vision->ranges[0].start, 0.30f, 1e-6f);
  EXPECT_NEAR(vision->ranges[0].end, 0.35f, 1e-6f);
  paths::PathMovementOutputData movement;
  path->MoveCharacterToDistPointOnPath(32, movement, true, kGlobal);
  EXPECT_EQ(movement.collectibleItemsInfo.CurrentInteraction(), vision);

  // Removing one that was never added changes nothing.
  auto* stranger = MakeItem("Stranger", Category::Collectible, {});
  // A copy, unlike the reference taken after the removals; two references to the same list would
  // compare equal whatever had changed.
  const auto before = path->GetPathItemsCollection(kGlobal).AllInteractables();
  path->RemoveDynamicCollectionItemsFromPath(stranger);
  path->RemoveDynamicCollectionItemsFromPath(nullptr);
  const auto& after = path->GetPathItemsCollection(kGlobal).AllInteractables();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].item.Get(), before[i].item.Get());
  EXPECT_EQ(collectibles.size(), 2u);

  // Removal undoes everything the addition did: the item's own range, its place in the category
  // list and its place in the class list. Gem and Rock keep their records.
  path->RemoveDynamicCollectionItemsFromPath(vision);
  EXPECT_TRUE(vision->ranges.empty());
  ASSERT_EQ(collectibles.size(), 1u);
  EXPECT_EQ(collectibles[0].item.Get(), gem);
  EXPECT_EQ(typed.size(), 2u);
  EXPECT_EQ(path->GetSpecificPathItemsCollection(Category::Obstruction, kGlobal)[0].item.Get(),
            rock);
}

}  // namespace
}  // namespace pathstest
