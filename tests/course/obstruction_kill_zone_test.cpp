// Obstructions: kill-zone times read from the clip, switching by clip events, the kill
// check, leaving the range, the countdown restart (with and without AnimationDelay) and
// a racer running into a real laser.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "course/simple_animator_obstruction.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "racers/racers_test_support.h"
#include "support/game_fixture.h"
#include "ui/animation_delay.h"
#include "ui/screen_manager.h"
#include "ui/screen_start_of_round.h"
#include "ui/screen_type.h"

namespace obstructiontest {
namespace {
using namespace platform;
using course::CharacterObstructionInteractionResult;
using course::SimpleAnimatorObstruction;
using Result = CharacterObstructionInteractionResult;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A racer reduced to what an obstruction reads.
class FakeRacer : public Component, public course::ICourseCharacter {
 public:
  // The fake is component and course character in one, so an obstruction that asks for the
  // character's component gets back this same object.
  Component& CharacterComponent() override { return *this; }
  bool IsPlayer() const override { return false; }
  Vector3 Position() const override { return GetTransform().Position(); }
  Quaternion TargetRotation() const override { return {}; }
  // The tests below get kill results from a racer with a null path and zero progress.
  // CheckObstructionInteraction therefore answers from the zone's state and the registered
  // contacts, without asking where the racer is on the path.
  paths::PathHandler* CurrentPath() const override { return nullptr; }
  float DistanceTravelledOnCurrentPath() const override { return 0.0f; }
  float PercentageTravelledOnCurrentPath() const override { return 0.0f; }
  float CurrentPathMovementSpeed() override { return 0.0f; }
};

// Event lines of a clip.
std::string Activate(float t) {
  // std::to_string writes six decimals, so 0.5 becomes 0.500000, which is still a valid JSON
  // number. Times in the tests must survive that rounding, because they are later compared
  // exactly.
  return R"({"time": )" + std::to_string(t) + R"(, "name": "ActivateKillZone"})";
}
std::string Deactivate(float t) {
  return R"({"time": )" + std::to_string(t) + R"(, "name": "DeactivateKillZone"})";
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  // The comma goes in front of a part once something has been written, so one part gets none and
  // an empty list gives an empty "events" array.
  for (const std::string& p : parts) out += (out.empty() ? "" : ",") + p;
  return out;
}

// The usual test rhythm: a 2 s loop, on from 0.5 s to 1 s.
const std::vector<std::string> kRhythm = {Activate(0.5f), Deactivate(1.0f)};

// Base for tests that run one obstruction in a small scene. A test loads the scene with
// LoadObstruction, advances it with RunTo to times counted from that load, and asks the
// obstruction for its state in between.
class ObstructionTest : public testsupport::GameTest {
 protected:
  // The asset caches are static and outlive a test, while the scene counter starts again at 0 with
  // each fixture. Both tests that write "laser1" would otherwise share a cache entry, and the
  // later one could run on the earlier clip. Clearing on the way out does the same for tests of
  // other fixtures.
  ObstructionTest() { ClearAssets(); }
  ~ObstructionTest() override { ClearAssets(); }
  static void ClearAssets() {
    DataRef<AnimatorController>::ClearCache();
    DataRef<AnimationClip>::ClearCache();
  }

  // A controller "animation/NAME" whose one looping state moves the obstruction along x
  // (0 → 2 over the cycle) and fires `events`.
  void WriteController(const std::string& name, float length,
                       const std::vector<std::string>& events) {
    // The empty curve path addresses the object that holds the Animator. The last key sits at
    // `length`, so the movement fills the cycle whatever its duration.
    content.Write(
        "data/animation/" + name + ".json",
        R"({"layers": [{"name": "Base", "states": [{"name": "Cycle", "clip": {"length": )" +
            std::to_string(length) +
            R"(, "loop": true, "curves": [{"path": "", "position": {"x": [[0, 0], [)" +
            std::to_string(length) + R"(, 2]]}}], "events": [)" + Join(events) + "]}}]}]}");
  }

  // Loads a scene with a 30-unit path and the obstruction "Laser" at z = 16 on 0.5 … 0.6
  // of it. `fields` are more fields of the obstruction; `components` more components of
  // its object (each followed by a comma).
  SimpleAnimatorObstruction* LoadObstruction(const std::vector<std::string>& events,
                                             const std::string& fields = "",
                                             const std::string& components = "",
                                             float length = 2.0f) {
    // Counting up gives "laser1", "laser2" and so on, so a test that loads several scenes writes a
    // new controller name each time and does not meet a cached one.
    const std::string name = "laser" + std::to_string(++scenes);
    WriteController(name, length, events);
    // The path is 30 units long, so progress 0.5 to 0.6 is 15 to 18 units and the laser at z = 16
    // stands inside its own zone. `fields` is pasted in front of another field, so a non-empty
    // value has to end with a comma.
    WriteScene(
        name, R"({"objects": [
      {"name": "Path", "components": [{"type": "PathHandler", "id": "path", "fields": {"pathNodes": [
        {"localPosition": [0, 0, 0]}, {"localPosition": [0, 0, 30]}]}}]},
      {"name": "Laser", "position": [0, 0, 16], "components": [)" +
                  components +
                  R"({"type": "Animator", "id": "animator", "fields": {"controller": "animation/)" +
                  name + R"("}},
        {"type": "SimpleAnimatorObstruction", "fields": {)" +
                  fields + R"("obstructionVariation": "Laser", "typeOfDeath": "Laser",
          "interactionPathZonesInfo": [{"path": "path", "progressPointOnPathStart": 0.5, "progressPointOnPathEnd": 0.6}]}}]}
    ]})");
    // The checks here are EXPECT because ASSERT returns without a value and does not compile in a
    // function that returns a pointer. Callers test the result for null themselves.
    EXPECT_EQ(engine->LoadSceneNow(name), "");
    // RunTo counts from here, so a test that loads a scene per row can use the same times in each
    // row.
    elapsed = 0.0f;
    auto* found = FindObjectOfType<SimpleAnimatorObstruction>();
    EXPECT_NE(found, nullptr);
    return found;
  }

  FakeRacer* MakeRacer(const std::string& name = "Racer") {
    return Object::Create(name)->AddComponent<FakeRacer>();
  }

  // Runs frames until `seconds` have passed since the scene (or the last Mark) began.
  void RunTo(float seconds) {
    // The half frame absorbs the rounding error of the summed steps and stops at the nearest
    // frame. For 0.75 s, 44 frames give 0.733 + 0.008, still below the target, so a 45th runs and
    // the loop ends. A time already reached runs no frames, which lets a test make several checks
    // at one moment; time cannot go back.
    while (elapsed + kDt * 0.5f < seconds) {
      Frames(1);
      elapsed += kDt;
    }
  }
  void Mark() { elapsed = 0.0f; }

  // This is the test's own count of a frame and is not passed to Frames. It has to equal the step
  // the fixture really uses, or the times in the tables drift away from the clip's time.
  static constexpr float kDt = 1.0f / 60.0f;
  float elapsed = 0.0f;

 private:
  int scenes = 0;
};

// A missing time becomes -1, which no row expects, so it shows up as a plain mismatch. An empty
// entry kept for an activation without a partner would therefore fail the row that expects just
// {1.0}.
std::vector<float> Values(const std::vector<std::optional<float>>& times) {
  std::vector<float> out;
  for (const auto& t : times) out.push_back(t.value_or(-1.0f));
  return out;
}

// ---------------------------------------------------------------- set-up

TEST_F(ObstructionTest, TheKillZoneTimesAreTheClipsEventTimesInOrder) {
  struct Row {
    const char* name;
    std::vector<std::string> events;
    float length;
    std::vector<float> activations, deactivations;
  };
  // The lists are expected by time, not by position in the file: the row that writes 1.5 before
  // 0.25 still gives 0.25 as the activation and 1.5 as the deactivation. Other events are left
  // out, and an activation without a partner stays in its list.
  const Row rows[] = {
      {"one pair", kRhythm, 2.0f, {0.5f}, {1.0f}},
      {"two pairs and another event",
       {Activate(0.2f), R"({"time": 0.3, "name": "PlaySound", "argument": "Zap"})",
        Deactivate(0.6f), Activate(1.1f), Deactivate(1.7f)},
       2.0f,
       {0.2f, 1.1f},
       {0.6f, 1.7f}},
      {"written out of order", {Deactivate(1.5f), Activate(0.25f)}, 2.0f, {0.25f}, {1.5f}},
      {"an activation without its partner",
       {Activate(0.5f), Deactivate(1.0f), Activate(1.5f)},
       2.0f,
       {0.5f, 1.5f},
       {1.0f}},
      {"no events", {}, 3.0f, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LogCapture log;  // the other event has no handler: a warning, not a failure
    auto* laser = LoadObstruction(row.events, "", "", row.length);
    ASSERT_NE(laser, nullptr);
    Frames(1);  // set up before the first update
    // No field of the scene points the obstruction at an animator, so it has to find the one on
    // its own object.
    EXPECT_EQ(laser->GetAnimator(), laser->GetComponent<Animator>())
        << "the animator of the same object";
    // The length comes from the clip and not from the events: the last row has no events and still
    // expects 3 s.
    EXPECT_FLOAT_EQ(laser->AnimationLength(), row.length);
    EXPECT_THAT(Values(laser->ActivationTimes()), ElementsAreArray(row.activations));
    EXPECT_THAT(Values(laser->DeactivationTimes()), ElementsAreArray(row.deactivations));
  }
}

TEST_F(ObstructionTest, WithoutAnAnimatorNothingIsRecordedAndTheZoneStaysOff) {
  WriteScene(
      "Bare",
      R"({"objects": [{"name": "Laser", "components": [{"type": "SimpleAnimatorObstruction"}]}]})");
  ASSERT_EQ(engine->LoadSceneNow("Bare"), "");
  auto* laser = FindObjectOfType<SimpleAnimatorObstruction>();
  ASSERT_NE(laser, nullptr);
  FakeRacer* racer = MakeRacer();
  // Two seconds, a full cycle of the usual rhythm, so a zone that switched on by itself would have
  // had time to do so.
  Frames(120);
  EXPECT_EQ(laser->GetAnimator(), nullptr);
  EXPECT_TRUE(laser->ActivationTimes().empty());
  EXPECT_FLOAT_EQ(laser->AnimationLength(), 0.0f);
  EXPECT_FALSE(laser->IsKillzoneActivated());
  EXPECT_EQ(laser->CheckObstructionInteraction(*racer), Result::NoCollision);
  // With no recorded times and a cycle length of 0 there is nothing to predict from, so the answer
  // has to be no.
  EXPECT_FALSE(laser->WillKillPlayer(9.0f, *racer, 0.0f, nullptr, 1.0f, true));
}

TEST_F(ObstructionTest, TheConfiguredChoicesAnswerTheThreeProperties) {
  // CollisionBased is chosen because it differs from the default checked further down. The death
  // type and variation that LoadObstruction writes differ from their defaults as well, so a field
  // that was not read would be noticed.
  auto* laser = LoadObstruction(kRhythm, R"("killCheckType": "CollisionBased", )");
  ASSERT_NE(laser, nullptr);
  EXPECT_EQ(laser->KillCheckType(),
            course::PathObstructionBase::ObstructionKillCheckType::CollisionBased);
  EXPECT_EQ(laser->DeathType(), course::ObstructionDeathType::Laser);
  EXPECT_EQ(laser->ObstructionVariation(),
            course::PathObstructionBase::ObstructionVariationType::Laser);
  EXPECT_EQ(laser->ObjectType(), course::InteractableOnPathBase::InteractableType::PathObstruction);

  // Unset, they keep their defaults.
  SimpleAnimatorObstruction defaults;
  // This object was never loaded from a scene or set up, so its answers come from the initial
  // values of its fields.
  EXPECT_EQ(defaults.KillCheckType(),
            course::PathObstructionBase::ObstructionKillCheckType::KillZoneBased);
  EXPECT_EQ(defaults.DeathType(), course::ObstructionDeathType::FallOffMap);
  EXPECT_EQ(defaults.ObstructionVariation(),
            course::PathObstructionBase::ObstructionVariationType::NONE);
  EXPECT_TRUE(defaults.ShouldTurnPlayerColliderOff());
}

// The first row is the one case with a cosmetic pose: the clip's events decide the kill and the
// moved child carries nothing. The other rows change one thing each so that the pose matters: a
// collider moves with the child, the obstruction's own transform moves, or contact decides the
// kill.
TEST_F(ObstructionTest, OnlyAKillZoneWhoseMovingPartsNothingReadsHasACosmeticPose) {
  struct Row {
    const char* name;
    const char* killCheck;
    const char* curvePath;       // what the clip moves
    const char* beamComponents;  // components of the moved child "Beam"
    bool cosmetic;
  };
  const Row rows[] = {
      {"a kill zone moving a bare child", "KillZoneBased", "Beam", "", true},
      {"a collider rides on the moved part", "KillZoneBased", "Beam",
       R"({"type": "SphereCollider", "fields": {"radius": 0.5}})", false},
      {"the clip moves the obstruction itself", "KillZoneBased", "", "", false},
      {"collision-based", "CollisionBased", "Beam", "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The offset of the row in the array numbers the files "beam0" to "beam3", so a row does not
    // pick up the cached controller of the one before. This needs the loop to take rows by
    // reference; a copy would have an unrelated address.
    const std::string name = std::string("beam") + std::to_string(&row - rows);
    content.Write("data/animation/" + name + ".json",
                  R"({"layers": [{"name": "Base", "states": [{"name": "Cycle", "clip": {"length": 2,
        "loop": true, "curves": [{"path": ")" +
                      std::string(row.curvePath) +
                      R"(", "position": {"x": [[0, 0], [2, 2]]}}], "events": [)" + Join(kRhythm) +
                      "]}}]}]}");
    WriteScene(name, R"({"objects": [
      {"name": "Path", "components": [{"type": "PathHandler", "id": "path", "fields": {"pathNodes": [
        {"localPosition": [0, 0, 0]}, {"localPosition": [0, 0, 30]}]}}]},
      {"name": "Laser", "position": [0, 0, 16], "components": [
        {"type": "Animator", "fields": {"controller": "animation/)" +
                         name + R"("}},
        {"type": "SimpleAnimatorObstruction", "fields": {"killCheckType": ")" +
                         row.killCheck + R"(", "obstructionVariation": "Laser",
          "interactionPathZonesInfo": [{"path": "path", "progressPointOnPathStart": 0.5, "progressPointOnPathEnd": 0.6}]}}],
       "children": [{"name": "Beam", "components": [)" +
                         row.beamComponents + "]}]}]}");
    ASSERT_EQ(engine->LoadSceneNow(name), "");
    auto* laser = FindObjectOfType<SimpleAnimatorObstruction>();
    ASSERT_NE(laser, nullptr);
    // The obstruction finds its animator during set-up, which runs with the first frame.
    Frames(1);
    ASSERT_NE(laser->GetAnimator(), nullptr);
    EXPECT_EQ(laser->GetAnimator()->PoseIsCosmetic(), row.cosmetic);
  }
}

// ---------------------------------------------------------------- switching and the kill check

TEST_F(ObstructionTest, TheClipsEventsSwitchTheKillZoneEveryCycle) {
  auto* laser = LoadObstruction(kRhythm);
  ASSERT_NE(laser, nullptr);
  struct Row {
    float time;
    bool on;
  };
  // Times past 2 s wrap round the loop: 2.75 s is 0.75 s into the second cycle and on, 3.25 s is
  // 1.25 s and off, 4.6 s is 0.6 s into the third and on. The samples keep clear of the switches
  // at 0.5 s and 1 s, so a frame of rounding does not change them. Rows must stay in rising order,
  // because RunTo only moves forward.
  const Row rows[] = {{0.25f, false}, {0.75f, true},  {1.25f, false}, {1.9f, false},
                      {2.75f, true},  {3.25f, false}, {4.6f, true}};
  for (const Row& row : rows) {
    RunTo(row.time);
    EXPECT_EQ(laser->IsKillzoneActivated(), row.on) << "at " << row.time << " s";
  }
}

TEST_F(ObstructionTest, ARacerIsKilledOncePerActivation) {
  auto* laser = LoadObstruction(kRhythm);
  ASSERT_NE(laser, nullptr);
  FakeRacer* a = MakeRacer("A");
  FakeRacer* b = MakeRacer("B");
  struct Step {
    float time;
    FakeRacer* racer;
    Result expected;
  };
  // The check has a side effect: it records the racer as killed. Asking twice at 0.75 s, with no
  // frame between, gives KilledTrigger and then KilledStay. The record is kept per racer, so b
  // gets its own trigger at 0.8 s, and it is gone by the next activation, so a triggers again at
  // 2.75 s.
  const Step steps[] = {
      {0.25f, a, Result::NoCollision},   {0.75f, a, Result::KilledTrigger},
      {0.75f, a, Result::KilledStay},    {0.8f, a, Result::KilledStay},
      {0.8f, b, Result::KilledTrigger},  {0.85f, b, Result::KilledStay},
      {1.25f, a, Result::NoCollision},   {1.25f, b, Result::NoCollision},
      {2.75f, a, Result::KilledTrigger}, {2.8f, a, Result::KilledStay},
  };
  for (const Step& step : steps) {
    RunTo(step.time);
    EXPECT_EQ(laser->CheckObstructionInteraction(*step.racer), step.expected)
        << step.racer->GetObject().Name() << " at " << step.time << " s";
  }
}

TEST_F(ObstructionTest, LeavingTheRangeWhileTheZoneIsOnMakesTheRacerKillableAgain) {
  auto* laser = LoadObstruction(kRhythm);
  ASSERT_NE(laser, nullptr);
  FakeRacer* racer = MakeRacer();
  FakeRacer* other = MakeRacer("Other");
  RunTo(0.75f);
  ASSERT_EQ(laser->CheckObstructionInteraction(*racer), Result::KilledTrigger);
  ASSERT_EQ(laser->CheckObstructionInteraction(*other), Result::KilledTrigger);

  // No frame runs from here to the end, so the zone stays in the same activation. The new
  // KilledTrigger below can come only from the exit and not from the zone switching.
  laser->OnCharacterExitedInteractionRange(racer);
  EXPECT_FALSE(laser->HasKilled(*racer));
  EXPECT_TRUE(laser->HasKilled(*other)) << "only the racer that left is forgotten";
  EXPECT_EQ(laser->CheckObstructionInteraction(*racer), Result::KilledTrigger);
  EXPECT_EQ(laser->CheckObstructionInteraction(*racer), Result::KilledStay);
  EXPECT_EQ(laser->CheckObstructionInteraction(*other), Result::KilledStay);
}

TEST_F(ObstructionTest, ACollisionBasedObstructionKillsOnlyRacersRegisteredInRange) {
  auto* floor = LoadObstruction(kRhythm, R"("killCheckType": "CollisionBased", )");
  ASSERT_NE(floor, nullptr);
  FakeRacer* racer = MakeRacer();
  struct Step {
    float time;
    const char* action;  // "enter", "exit" or "" before the check
    Result expected;
  };
  const Step steps[] = {
      {0.75f, "", Result::NoCollision},  // the kill zone is on, but no contact
      {0.75f, "enter", Result::KilledTrigger},
      {0.8f, "", Result::KilledStay},
      {0.8f, "exit", Result::NoCollision},
      {1.25f, "enter", Result::KilledTrigger},  // the kill zone is off: contact alone decides
      {1.3f, "", Result::KilledStay},
  };
  // The order within a step matters: time moves first, then the racer enters or leaves, then the
  // check sees the new contact. The step at 1.25 s enters with the zone off and still expects a
  // kill.
  for (const Step& step : steps) {
    RunTo(step.time);
    if (std::string(step.action) == "enter") floor->OnCharacterEnteredInteractionRange(racer);
    if (std::string(step.action) == "exit") floor->OnCharacterExitedInteractionRange(racer);
    EXPECT_EQ(floor->CheckObstructionInteraction(*racer), step.expected)
        << step.action << " at " << step.time << " s";
  }
}

TEST_F(ObstructionTest, SuperPowersListedOnTheObstructionIgnoreIt) {
  using course::SuperPowerType;
  struct Row {
    std::vector<SuperPowerType> listed;
    SuperPowerType asked;
    bool ignores;
  };
  // Asking for both listed powers shows that the search does not stop at the first entry. The last
  // row guards against an empty list matching NONE.
  const Row rows[] = {
      {{SuperPowerType::FireProof, SuperPowerType::ShockProof}, SuperPowerType::ShockProof, true},
      {{SuperPowerType::FireProof, SuperPowerType::ShockProof}, SuperPowerType::FireProof, true},
      {{SuperPowerType::FireProof}, SuperPowerType::Teleport, false},
      {{}, SuperPowerType::FireProof, false},
      {{}, SuperPowerType::NONE, false},
  };
  for (const Row& row : rows) {
    // The answer depends on the list alone, so an obstruction without scene, animator or set-up is
    // enough.
    SimpleAnimatorObstruction obstruction;
    for (SuperPowerType type : row.listed)
      obstruction.powersThatIgnoreThisObstruction.emplace_back(type);
    EXPECT_EQ(obstruction.DoesSuperPowerIgnoreThisObstruction(row.asked), row.ignores)
        << EnumName(row.asked) << " with " << row.listed.size() << " listed";
  }
}

// ---------------------------------------------------------------- race countdown

class ObstructionCountdownTest : public ObstructionTest {
 protected:
  // Builds a screen manager by hand and gives it a start-of-round screen from a template written
  // on the spot. The test needs this screen for its OnCountdownStarted event, which the
  // obstruction listens to. It is called once per row, since each row loads a new scene.
  ui::ScreenStartOfRound* RegisterStartOfRound() {
    WriteTemplate("screens/StartOfRound",
                  R"({"name": "StartOfRound", "components": [{"type": "ScreenStartOfRound"}]})");
    auto* manager = Object::Create("Screens")->AddComponent<ui::ScreenManager>();
    manager->LoadScreen(ui::ScreenType::ScreenStartOfRound, TemplateRef{"screens/StartOfRound"});
    return manager->GetScreen<ui::ScreenStartOfRound>(ui::ScreenType::ScreenStartOfRound);
  }
};

TEST_F(ObstructionCountdownTest, TheCountdownRestartsTheCycleAfterTheAnimationDelayIfThereIsOne) {
  struct Row {
    const char* name;
    std::optional<float> delay;
  };
  const Row rows[] = {
      {"no delay", std::nullopt}, {"a delay of 0.5 s", 0.5f}, {"a delay of 1.2 s", 1.2f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The text ends with a comma because it is pasted in front of the Animator. It refers to that
    // Animator by the id "animator", which LoadObstruction gives it.
    const std::string delayComponent =
        row.delay
            ? R"({"type": "AnimationDelay", "fields": {"animator": "animator", "animatorStartDelay": )" +
                  std::to_string(*row.delay) + "}},"
            : "";
    auto* laser = LoadObstruction(kRhythm, "", delayComponent);
    ASSERT_NE(laser, nullptr);
    // In the scene just loaded, before the obstruction's first update subscribes to it.
    ui::ScreenStartOfRound* screen = RegisterStartOfRound();
    ASSERT_NE(screen, nullptr);
    FakeRacer* racer = MakeRacer();
    // Without the component the offset is 0, so the same times serve all three rows.
    const float delay = row.delay.value_or(0.0f);
    Animator* animator = laser->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);

    // At creation the delay holds the animation back too.
    RunTo(delay + 0.4f);
    // The first activation is due at delay + 0.5 s. With a delay of 0.5 s this check falls at 0.9
    // s, when a clip that had not been held back would already be on. With 1.2 s the next check
    // falls at 1.95 s, when such a clip would be off again.
    EXPECT_FALSE(laser->IsKillzoneActivated());
    RunTo(delay + 0.75f);
    ASSERT_TRUE(laser->IsKillzoneActivated());
    ASSERT_EQ(laser->CheckObstructionInteraction(*racer), Result::KilledTrigger);
    // Makes sure there is a movement to undo; otherwise the pose check after the restart would
    // pass without a reset.
    ASSERT_NE(laser->GetTransform().LocalPosition().x, 0.0f) << "the clip moved it";

    // The checks that follow run before the next frame, so the zone must be off and the pose
    // restored by the time Invoke returns.
    screen->OnCountdownStarted.Invoke();
    // From here on the times count from the countdown and no longer from the load.
    Mark();
    EXPECT_FALSE(laser->IsKillzoneActivated());
    EXPECT_EQ(laser->GetTransform().LocalPosition(), Vector3(0, 0, 16))
        << "back at its recorded pose";
    if (row.delay) {
      EXPECT_FALSE(animator->Enabled());
      RunTo(delay - 0.1f);
      EXPECT_FALSE(animator->Enabled()) << "still waiting";
      EXPECT_EQ(laser->GetTransform().LocalPosition(), Vector3(0, 0, 16))
          << "held at its pose while waiting";
    }
    RunTo(delay + 0.1f);
    EXPECT_TRUE(animator->Enabled());
    // The limit of 0.1 is 0.2 s of the 2 s cycle. A clip started after the delay has played for
    // about 0.1 s here, or 0.05, while one that had resumed where it stopped would be past 0.3.
    EXPECT_LT(animator->GetCurrentStateNormalizedTime(0), 0.1f) << "from the start of its state";
    RunTo(delay + 0.4f);
    EXPECT_FALSE(laser->IsKillzoneActivated());
    RunTo(delay + 0.6f);
    EXPECT_TRUE(laser->IsKillzoneActivated());
    // The racer was recorded as killed before the countdown. If the restart kept that record, this
    // would be KilledStay.
    EXPECT_EQ(laser->CheckObstructionInteraction(*racer), Result::KilledTrigger)
        << "a racer killed before the restart is killed again by the new race's first activation";
  }
}

TEST_F(ObstructionCountdownTest, AnAnimationDelayWithoutAnAnimatorReportsIt) {
  // The capture has to exist before the scene loads, because the error is looked for straight
  // after loading, before a frame has run.
  LogCapture log;
  WriteScene("Delay",
             R"({"objects": [{"name": "Prop", "components": [{"type": "AnimationDelay"}]}]})");
  ASSERT_EQ(engine->LoadSceneNow("Delay"), "");
  EXPECT_TRUE(log.Contains(
      LogLevel::Error,
      "Attempting to delay animator with a null reference. Please assign an animator"));
  Frames(30);
  // Still one error after half a second of frames: the problem is reported once and not on each
  // update.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// ---------------------------------------------------------------- a racer meets a laser

class ObstructionRaceTest : public racerstest::RacerTest {
 protected:
  // This fixture does not derive from ObstructionTest, so it clears the caches itself before it
  // writes a controller under a fixed name.
  ObstructionRaceTest() {
    DataRef<AnimatorController>::ClearCache();
    DataRef<AnimationClip>::ClearCache();
  }
};

TEST_F(ObstructionRaceTest, ARacerRunningThroughTheLaserDiesOnlyWhileTheZoneIsOn) {
  // The laser covers 15 … 18 of the 30-unit path and is on from 0.5 s to 1 s of each 2 s
  // cycle. A racer at 9 units/s reaches it 1.67 s after its press and is through 0.33 s later.
  content.Write(
      "data/animation/race_laser.json",
      R"({"layers": [{"name": "Base", "states": [{"name": "Cycle", "clip": {"length": 2, "loop": true,
                     "events": [{"time": 0.5, "name": "ActivateKillZone"}, {"time": 1.0, "name": "DeactivateKillZone"}]}}]}]})");
  struct Row {
    float pressAt;
    bool killed;
  };
  // A racer is in the zone from about 1.67 s to 2 s after its press, and the laser is on at 0.5 to
  // 1, 2.5 to 3 and 4.5 to 5 s. Pressing at 0 gives 1.67 to 2 (off), at 0.9 gives 2.57 to 2.9
  // (on), at 1.5 gives 3.17 to 3.5 (off). Pressing at 2.6 gives 4.27 to 4.6: the racer enters
  // while it is off and is caught inside at 4.5 s, at about 17.1 units.
  const Row rows[] = {{0.0f, false}, {0.9f, true}, {1.5f, false}, {2.6f, true}};
  for (const Row& row : rows) {
    racerstest::RacerSpec spec;
    // The race is loaded anew for each row, so the laser's cycle and the racer both start from
    // zero and pressAt is also the time within the cycle.
    LoadRace(
        {racerstest::RacerJson(spec),
         R"({"name": "Laser", "components": [{"type": "Animator", "fields": {"controller": "animation/race_laser"}},
                 {"type": "SimpleAnimatorObstruction", "fields": {"typeOfDeath": "Laser",
                  "interactionPathZonesInfo": [{"path": "main", "progressPointOnPathStart": 0.5, "progressPointOnPathEnd": 0.6}]}}]})"});
    auto* racer = Find<racerstest::TestRacer>("Player");
    ASSERT_NE(racer, nullptr);
    // Adding 0.5 rounds to the nearest frame. The cast alone cuts off, so a product just under 54
    // for 0.9 s would lose a frame.
    Frames(static_cast<int>(row.pressAt * 60.0f + 0.5f));
    racer->SetPressed(true);
    // 2.5 s, more than the 2 s needed to get through the zone, and at 9 units/s about 22.5 units,
    // so the racer does not reach the end of the path.
    Frames(150);
    // ElementsAre asks for exactly one entry, so the row also fails if the racer is killed again
    // on later frames while it is still in the zone.
    if (row.killed)
      EXPECT_THAT(racer->kills, ElementsAre(course::ObstructionDeathType::Laser))
          << "pressed at " << row.pressAt;
    else
      EXPECT_TRUE(racer->kills.empty()) << "pressed at " << row.pressAt;
  }
}

}  // namespace
}  // namespace obstructiontest
