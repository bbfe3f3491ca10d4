// The path item base: the record StartUsing makes, the interaction state machine that
// ContinueUsing runs, the ignore list of powers, the typed tracker view and content.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course/course_character.h"
#include "course/interactable_animation_mod_point_on_path.h"
#include "course/interactable_collectible_on_path_base.h"
#include "course/interactable_duck_point.h"
#include "course/interactable_objects_data.h"
#include "course/interactable_path_item_base.h"
#include "course/path_spawn_point_objects_activator.h"
#include "course/simple_animator_obstruction.h"
#include "paths/path_handler.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/math/quaternion.h"
#include "support/game_fixture.h"

namespace pathitemtest {
namespace {
using namespace platform;
using course::InteractablePathItemBase;
using course::PathFollowerAnimation;
using State = InteractablePathItemBase::InteractionState;
using Handler = InteractablePathItemBase::InteractionHandler;
using ::testing::ElementsAre;

// A racer reduced to what items read.
class FakeCharacter : public Component, public course::ICourseCharacter {
 public:
  // Position and target are plain fields, so a test can give the racer a pose that does not match
  // its path and see which of the two an item used.
  Vector3 position;
  Quaternion target;
  paths::PathHandler* path = nullptr;
  float distance = 0.0f;
  float speed = 6.0f;
  // Counts calls to CurrentPathMovementSpeed. The movement test uses it to hold an item to one
  // request per update, and the first-update test to none.
  int speedRequests = 0;

  Component& CharacterComponent() override { return *this; }
  bool IsPlayer() const override { return true; }
  Vector3 Position() const override { return position; }
  Quaternion TargetRotation() const override { return target; }
  paths::PathHandler* CurrentPath() const override { return path; }
  float DistanceTravelledOnCurrentPath() const override { return distance; }
  float PercentageTravelledOnCurrentPath() const override {
    // Without a path the fraction is 0, which avoids reading a length through a null pointer.
    // Otherwise it is distance over global length, the same length that the fixture's Length()
    // returns.
    return path ? distance / path->GetPathLength(paths::PathParseType::Global) : 0.0f;
  }
  float CurrentPathMovementSpeed() override {
    ++speedRequests;
    return speed;
  }
};

// Records every state hook it passes through, calling the base behaviour.
class ProbeItem : public InteractablePathItemBase {
 public:
  // Names of the hooks in the order they ran. The list belongs to the item and not to a record, so
  // it keeps growing across records until a test clears it.
  std::vector<std::string> hooks;
  using InteractablePathItemBase::ChangeInteractionState;

 protected:
  // Empty, so the probe does no setup of its own; SetUp and the tests fill in its fields by hand.
  void Initialise() override {}
// The name is recorded before the base behaviour runs because a base hook can itself change the
// state. Updating Starting, for example, leads to leaving it and entering Moving inside the same
// call; recording afterwards would list those nested hooks ahead of the one that caused them.
#define PROBE(Name, Text)                                       \
  void Name(course::ICourseCharacter& c, Handler& h) override { \
    hooks.push_back(Text);                                      \
    InteractablePathItemBase::Name(c, h);                       \
  }
  PROBE(OnStartInteractionStateEntered, "enter Starting")
  PROBE(UpdateStartInteractionState, "update Starting")
  PROBE(OnStartInteractionStateExited, "exit Starting")
  PROBE(OnMovementInteractionStateEntered, "enter Moving")
  PROBE(UpdateMovementInteractionState, "update Moving")
  PROBE(OnMovementInteractionStateExited, "exit Moving")
  PROBE(OnFinishingInteractionStateEntered, "enter Finishing")
  PROBE(UpdateFinishingInteractionState, "update Finishing")
  PROBE(OnFinishingInteractionStateExited, "exit Finishing")
  PROBE(OnFinishedInteractionStateEntered, "enter Finished")
  PROBE(UpdateFinishedInteractionState, "update Finished")
  PROBE(OnFinishedInteractionStateExited, "exit Finished")
  PROBE(OnKillingInteractionStateEntered, "enter Killing")
  PROBE(UpdateKillingInteractionState, "update Killing")
  PROBE(OnKillingInteractionStateExited, "exit Killing")
  PROBE(OnKilledInteractionStateEntered, "enter Killed")
  PROBE(UpdateKilledInteractionState, "update Killed")
#undef PROBE
};

class PathItemBaseTest : public testsupport::GameTest {
 protected:
  // A 10 × √2 path running diagonally (facing 45° about up) and the item over its
  // stretch from 40 % to 60 %.
  void SetUp() override {
    path = Object::Create("Path")->AddComponent<paths::PathHandler>();
    // Both nodes and the item's range are in place before the path is initialised below. The
    // length is √200, about 14.14, so the item covers roughly 5.66 to 8.49.
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{10, 0, 10}}) {
      paths::PathNode node;
      node.localPosition = p;
      path->pathNodes.push_back(node);
    }
    item = Object::Create("Item")->AddComponent<ProbeItem>();
    item->AddNewInteractableRangeData(path, 0.4f, 0.6f);
    item->animationToPlayWhenInteracting = PathFollowerAnimation::Balancing;
    path->Initialise();
    character = Object::Create("Racer")->AddComponent<FakeCharacter>();
    character->path = path;
    character->position = {1, 2, 3};
    // A heading of 10° differs from the path's 45°, so a test can tell whether a rotation came
    // from the racer or from the path.
    character->target = Quaternion::Euler(0, 10, 0);
    // 45 % is about 6.36, inside the item's range with some 2.1 units left. One update covers
    // about 0.1, so a test can run a few updates without reaching the end by accident.
    character->distance = Length() * 0.45f;
    Frames(1);  // a frame's duration for the movement
  }
  float Length() const { return path->GetPathLength(paths::PathParseType::Global); }
  // A record moved on to Moving, hooks cleared.
  Handler MovingRecord() {
    // StartUsing leaves the record in Starting and a single update takes it to Moving. Clearing
    // the hooks afterwards means that a test sees only what its own calls cause.
    Handler h = item->StartUsing(*character);
    item->ContinueUsing(*character, h);
    item->hooks.clear();
    return h;
  }

  paths::PathHandler* path = nullptr;
  ProbeItem* item = nullptr;
  FakeCharacter* character = nullptr;
};

TEST_F(PathItemBaseTest, StartUsingMakesARecordFromTheRacer) {
  const Handler h = item->StartUsing(*character);
  // The local state starts at -1 and no animation is requested yet; the item's animation is asked
  // for by the first update.
  EXPECT_EQ(h.localInteractionState, -1);
  EXPECT_FALSE(h.animationChange.has_value());
  EXPECT_EQ(h.ragdollState, InteractablePathItemBase::RagdollState::DoNothing);
  EXPECT_EQ(h.interactionState, State::Starting);
  // The optional outputs are asserted before they are dereferenced, since reading an empty
  // optional is undefined behaviour.
  ASSERT_TRUE(h.currentPosition.has_value());
  EXPECT_TRUE(Vector3::Approximately(*h.currentPosition, {1, 2, 3}));
  ASSERT_TRUE(h.currentRotation.has_value());
  EXPECT_TRUE(Quaternion::Approximately(*h.currentRotation, character->target));
  EXPECT_EQ(h.currentPath.Get(), path);
  ASSERT_TRUE(h.distPointOnPath.has_value());
  EXPECT_FLOAT_EQ(*h.distPointOnPath, Length() * 0.45f);
  // StartUsing runs the hook for entering Starting itself, so the first ContinueUsing begins with
  // the update of that state and not with its entry.
  EXPECT_THAT(item->hooks, ElementsAre("enter Starting"));

  // An item that sets the rotation turns the racer along the path at the item's start.
  item->unlockCharacterRotation = true;
  // Unlocking the rotation means that the item supplies it in place of the default path rotation.
  // The path runs equally far along x and z, so its heading about the up axis is 45°, and the new
  // record holds that instead of the racer's 10°.
  EXPECT_FALSE(item->WillUseDefaultPathRotation());
  const Handler unlocked = item->StartUsing(*character);
  EXPECT_TRUE(
      Quaternion::Approximately(*unlocked.currentRotation, Quaternion::Euler(0, 45, 0), 1e-4f));
}

TEST_F(PathItemBaseTest, TheFirstUpdateLeavesStartingAndAsksForTheItemsAnimation) {
  Handler h = item->StartUsing(*character);
  // A leftover request is planted here because a fresh record already holds DoNothing; without it,
  // the later check could not tell clearing from never having been set.
  h.ragdollState = InteractablePathItemBase::RagdollState::ActivateRagdoll;
  item->hooks.clear();
  item->ContinueUsing(*character, h);
  // One update runs three hooks, since leaving Starting and entering Moving happen within its
  // call. The racer is not moved yet, which is why no speed is requested and no distance is set.
  EXPECT_THAT(item->hooks, ElementsAre("update Starting", "exit Starting", "enter Moving"));
  EXPECT_EQ(h.interactionState, State::Moving);
  EXPECT_EQ(h.animationChange, PathFollowerAnimation::Balancing);
  // The one-update outputs were cleared and the first update sets none.
  EXPECT_FALSE(h.currentPosition.has_value());
  EXPECT_FALSE(h.currentRotation.has_value());
  EXPECT_FALSE(h.distPointOnPath.has_value());
  EXPECT_EQ(h.ragdollState, InteractablePathItemBase::RagdollState::DoNothing);
  EXPECT_EQ(character->speedRequests, 0);
}

TEST_F(PathItemBaseTest, MovingCarriesTheRacerAtItsOwnSpeedUntilPastTheEnd) {
  Handler h = MovingRecord();
  const float start = character->distance;
  item->ContinueUsing(*character, h);
  EXPECT_THAT(item->hooks, ElementsAre("update Moving"));
  ASSERT_TRUE(h.distPointOnPath.has_value());
  // The step is speed times frame duration: 6 / 60 = 0.1 units, added to the distance that the
  // racer reports. The item writes the result into the record and leaves the racer itself where it
  // was.
  EXPECT_NEAR(*h.distPointOnPath, start + 6.0f / 60.0f, 1e-5f);
  EXPECT_EQ(character->speedRequests, 1) << "one speed request per update";
  EXPECT_FALSE(h.currentRotation.has_value()) << "the racer keeps its own rotation";
  EXPECT_EQ(h.animationChange, PathFollowerAnimation::Balancing) << "kept until changed";

  // The setting is read during use, so changing it while the racer is already on the item takes
  // effect with the next update. Until then the record carried no rotation at all.
  item->unlockCharacterRotation = true;
  item->ContinueUsing(*character, h);
  ASSERT_TRUE(h.currentRotation.has_value());
  EXPECT_TRUE(Quaternion::Approximately(*h.currentRotation, Quaternion::Euler(0, 45, 0), 1e-4f));
  EXPECT_EQ(h.interactionState, State::Moving);

  // The step that passes the item's end finishes it, through Finishing.
  item->hooks.clear();
  // The racer is placed 0.05 before the item's end, so a step of 0.1 carries it 0.05 beyond. That
  // single update runs the whole chain to Finished without waiting for another frame.
  character->distance = Length() * 0.6f - 0.05f;
  item->ContinueUsing(*character, h);
  EXPECT_THAT(item->hooks, ElementsAre("update Moving", "exit Moving", "enter Finishing",
                                       "exit Finishing", "enter Finished"));
  EXPECT_EQ(h.interactionState, State::Finished);
  // The step's result is kept as it is and not cut back to the item's end, so the distance in a
  // finished record lies slightly past the range.
  EXPECT_GT(*h.distPointOnPath, Length() * 0.6f);
}

TEST_F(PathItemBaseTest, StateChangesRunTheHooksOfEachStepOnce) {
  struct Case {
    const char* name;
    State request;
    State final;
    std::vector<std::string> hooks;
  };
  // Cancelling, Killing and Finishing are passing states: a request for one ends in its final
  // state within the same call. Asking for the current state runs no hooks, not even exit and
  // entry. The probe records no hooks for the cancelling states, so that row lists only the exit
  // from Moving.
  const Case cases[] = {
      {"to the current state", State::Moving, State::Moving, {}},
      {"cancelling goes straight on to cancelled",
       State::Cancelling,
       State::Cancelled,
       {"exit Moving"}},
      {"killing goes on to killed",
       State::Killing,
       State::Killed,
       {"exit Moving", "enter Killing", "exit Killing", "enter Killed"}},
      {"finishing goes on to finished",
       State::Finishing,
       State::Finished,
       {"exit Moving", "enter Finishing", "exit Finishing", "enter Finished"}},
  };
  for (const Case& c : cases) {
    // Each case needs a new record because the previous one has ended in another state.
    // MovingRecord also empties the hook list shared by the cases.
    Handler h = MovingRecord();
    item->ChangeInteractionState(c.request, *character, h);
    EXPECT_EQ(h.interactionState, c.final) << c.name;
    EXPECT_EQ(item->hooks, c.hooks) << c.name;
  }
  // Final states without an update hook only clear the outputs.
  Handler h = MovingRecord();
  item->ChangeInteractionState(State::Cancelling, *character, h);
  // The planted distance shows that an update clears the outputs even in a final state, so a
  // caller does not go on applying an old position after the interaction has ended.
  h.distPointOnPath = 3.0f;
  item->hooks.clear();
  item->ContinueUsing(*character, h);
  EXPECT_TRUE(item->hooks.empty());
  EXPECT_FALSE(h.distPointOnPath.has_value());
}

TEST_F(PathItemBaseTest, TheIgnoreListNamesThePowersThatNeedNotUseTheItem) {
  using course::SuperPowerType;
  EXPECT_FALSE(item->DoesSuperPowerIgnoreThisItem(SuperPowerType::Agile))
      << "an empty list ignores none";
  // The list is matched by exact membership. NONE is not treated as a wildcard: it is not ignored
  // unless it is listed.
  item->powersThatIgnoreThisItem = {SuperPowerType::Agile, SuperPowerType::TelekinesisHover};
  const std::pair<SuperPowerType, bool> cases[] = {{SuperPowerType::Agile, true},
                                                   {SuperPowerType::TelekinesisHover, true},
                                                   {SuperPowerType::Teleport, false},
                                                   {SuperPowerType::NONE, false}};
  for (const auto& [type, ignored] : cases)
    EXPECT_EQ(item->DoesSuperPowerIgnoreThisItem(type), ignored) << platform::EnumName(type);

  // Both values start at -1 so that the zeros checked below prove that the call wrote them. The
  // base item answers true at once, with no waiting time.
  float earliest = -1.0f, latest = -1.0f;
  EXPECT_TRUE(item->IsSafeToUse(*character, earliest, latest));
  EXPECT_EQ(earliest, 0.0f);
  EXPECT_EQ(latest, 0.0f);
}

TEST_F(PathItemBaseTest, TheTypedViewReadsATrackerAsOneClass) {
  // A duck point is a path item but not a ProbeItem, so a view typed on ProbeItem must hide it
  // while the view typed on the common base shows it.
  auto* other = Object::Create("Other")->AddComponent<course::InteractableDuckPoint>();
  paths::InteractableObjectsData tracker;
  tracker.currentlyInteractable = {item, other};
  tracker.enteredInteractionRange = other;
  tracker.exitedInteractionRange = item;

  const course::InteractableObjectsData<ProbeItem> probes(tracker);
  // The count covers the tracker's entries and not those that match the class. A loop up to
  // Count() therefore has to expect null from At(), which also answers null for an index past the
  // end.
  EXPECT_EQ(probes.Count(), 2);
  EXPECT_EQ(probes.At(0), item);
  EXPECT_EQ(probes.At(1), nullptr) << "not a ProbeItem";
  EXPECT_EQ(probes.At(2), nullptr);
  // The current interaction is the second entry, the duck point. A view of another class reads it
  // as null and does not fall back to the matching item in front of it.
  EXPECT_EQ(probes.CurrentInteraction(), nullptr);
  EXPECT_EQ(probes.EnteredInteractionRange(), nullptr);
  EXPECT_EQ(probes.ExitedInteractionRange(), item);

  const course::InteractableObjectsData<InteractablePathItemBase> all(tracker);
  EXPECT_EQ(all.CurrentInteraction(), other);
  EXPECT_EQ(all.EnteredInteractionRange(), other);
  // The view was made before the destruction and still reports null afterwards, so it checks the
  // item when asked and does not hand out a dangling pointer.
  DestroyImmediate(&other->GetObject());
  EXPECT_EQ(all.CurrentInteraction(), nullptr) << "a destroyed item reads empty";
}

TEST_F(PathItemBaseTest, ContentSetsTheItemsChoices) {
  WriteScene(
      "Items",
      R"({"objects": [{"name": "Bar", "components": [{"type": "InteractableDuckPoint", "fields": {
      "animationToPlayWhenInteracting": "OnMonkeyBars", "unlockCharacterRotation": true, "allowHaptics": true,
      "powersThatIgnoreThisItem": ["Teleport", "InpenetrableFlesh"]}}]}]})");
  ASSERT_EQ(engine->LoadSceneNow("Items"), "");
  auto* bar = engine->FindObjectOfType<course::InteractableDuckPoint>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->AnimationToPlayWhenInteracting(), PathFollowerAnimation::OnMonkeyBars);
  EXPECT_TRUE(bar->unlockCharacterRotation);
  EXPECT_TRUE(bar->AllowHaptics());
  // One listed and one unlisted power are checked, which shows that the names in the content were
  // turned into the right entries and not into a list that matches everything.
  EXPECT_TRUE(bar->DoesSuperPowerIgnoreThisItem(course::SuperPowerType::InpenetrableFlesh));
  EXPECT_FALSE(bar->DoesSuperPowerIgnoreThisItem(course::SuperPowerType::Agile));

  WriteScene(
      "Bad",
      R"({"objects": [{"name": "Bar", "components": [{"type": "InteractableDuckPoint", "fields": {
      "animationToPlayWhenInteracting": "Dancing"}}]}]})");
  LogCapture log;
  // An unknown animation name makes the load fail with the field's name in the error, where a
  // silent fallback to a default would hide the typing mistake.
  EXPECT_THAT(engine->LoadSceneNow("Bad"), ::testing::HasSubstr("animationToPlayWhenInteracting"));
}

}  // namespace
}  // namespace pathitemtest
