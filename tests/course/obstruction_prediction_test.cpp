// The bots' kill prediction: the timing stage over the clip's kill-zone windows, and the
// positional stage for each kind of obstruction.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "course/simple_animator_obstruction.h"
#include "paths/path_handler.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "support/game_fixture.h"

namespace obstructionpredictiontest {
namespace {
using namespace platform;
using course::ObstructionType;
using course::SimpleAnimatorObstruction;

// A racer on the test path: where it is, how fast it runs (a constant speed, so the time
// to cover a distance is distance / speed) and its interaction capsule.
class FakeRacer : public Component, public course::ICourseCharacter {
 public:
  // Tests overwrite these after Load, which makes a new racer with these defaults each time; a
  // value set before Load would be lost.
  float distance = 0.0f;
  float speed = 10.0f;
  float capsuleCenter = 0.0f;
  float capsuleHeight = 0.0f;

  Component& CharacterComponent() override { return *this; }
  bool IsPlayer() const override { return false; }
  Vector3 Position() const override { return Vector3(0, 0, distance); }
  Quaternion TargetRotation() const override { return {}; }
  paths::PathHandler* CurrentPath() const override { return nullptr; }
  float DistanceTravelledOnCurrentPath() const override { return distance; }
  // The divisor is the length of the test path, so distance 15 gives 0.5, the same scale as the
  // progress points in the scene. It has to change together with the path's nodes.
  float PercentageTravelledOnCurrentPath() const override { return distance / 30.0f; }
  // A constant speed keeps the arrival times simple: from distance 10 at speed 10 the racer
  // reaches 15 after 0.5 s and 18 after 0.8 s.
  float CurrentPathMovementSpeed() override { return speed; }
  float InteractionColliderCenterHeight() const override { return capsuleCenter; }
  float InteractionColliderHeight() const override { return capsuleHeight; }
};

// Runs a check in its first update: after every object's set-up, before the frame ends.
class FirstUpdateProbe : public Component {
 public:
  // Assigned after AddComponent and before the next frame runs; an empty function makes Update do
  // nothing.
  std::function<void()> check;

 protected:
  void Update() override {
    // The exchange empties the member before the call, so the check runs once even though Update
    // is called again in later frames.
    if (check) std::exchange(check, nullptr)();
  }
};

using Window = std::pair<float, float>;  // activation, deactivation

// Builds the inside of the clip's JSON event array. The comma goes before every entry but the
// first, so an empty list yields an empty array and the clip has no activation times.
std::string Events(const std::vector<std::pair<float, const char*>>& events) {
  std::string out;
  for (const auto& [time, name] : events)
    out += (out.empty() ? "" : ",") +
           (R"({"time": )" + std::to_string(time) + R"(, "name": ")" + name + "\"}");
  return out;
}
// Each window becomes two neighbouring events in the order given, without sorting by time. A
// window of 1.5 to 0.5 therefore lists its activation first, although its deactivation comes
// earlier in the cycle.
std::vector<std::pair<float, const char*>> Windows(const std::vector<Window>& windows) {
  std::vector<std::pair<float, const char*>> events;
  for (const Window& w : windows) {
    events.emplace_back(w.first, "ActivateKillZone");
    events.emplace_back(w.second, "DeactivateKillZone");
  }
  return events;
}

// Writes a vector as a JSON array for the scene text, with the six decimals of std::to_string.
std::string Vec(Vector3 v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// The path runs 30 units along +z; the obstruction stands at z = 16 and covers 15 … 18
// of it (dist points on the path). Its clip lasts 2 s.
constexpr float kCycle = 2.0f;
constexpr float kStart = 15.0f;

// What Load turns into a controller and a scene. The defaults describe a kill-zone-based
// obstruction with no events and no laser part; each test sets only what it needs.
struct Scenario {
  std::vector<std::pair<float, const char*>> events;
  bool collisionBased = false;
  // Adds the timing stage to a collision-based obstruction. The positional tests leave it false so
  // that the timing stage cannot decide their answer.
  bool useKillzonePrediction = false;
  ObstructionType type = ObstructionType::Invalid;
  bool withChild = false;                  // the laser part "Beam", 1 unit above the obstruction
  Vector3 colliderAt = Vector3(0, 0, 16);  // world centre of the sphere (radius 0.5)
};

// Each test builds its scenes from text through Load, sets up the racer, fixes the clip's moment
// and kill zone with Pose where they matter, and then asks Predict. Load must come first, since it
// fills in the path and the racer that Predict uses.
class PredictionTest : public testsupport::GameTest {
 protected:
  PredictionTest() { ClearAssets(); }
  ~PredictionTest() override { ClearAssets(); }
  // The scene counter starts again at 0 for every test, so different tests write different clips
  // under the same name, such as hazard1. Clearing the caches on both sides of a test keeps a clip
  // loaded earlier from being used for a later one.
  static void ClearAssets() {
    DataRef<AnimatorController>::ClearCache();
    DataRef<AnimationClip>::ClearCache();
  }

  // Writes a controller and a scene for the scenario, loads the scene and returns its obstruction.
  // Each call replaces path and racer, so racer values must be set after it, and pointers from an
  // earlier call should not be used again.
  SimpleAnimatorObstruction* Load(const Scenario& setup) {
    // A new name for every scenario keeps a table row from reusing the controller or scene of the
    // row before it in the same test.
    const std::string name = "hazard" + std::to_string(++scenes);
    content.Write(
        "data/animation/" + name + ".json",
        R"({"layers": [{"name": "Base", "states": [{"name": "Cycle", "clip": {"length": )" +
            std::to_string(kCycle) + R"(, "loop": true, "events": [)" + Events(setup.events) +
            "]}}]}]}");
    // The collider is a child of the hazard, which stands at z = 16 without rotation, so its local
    // position is the world position minus that offset. A world z of 16.5 becomes 0.5.
    const Vector3 colliderLocal = setup.colliderAt - Vector3(0, 0, 16);
    // The zone's progress points are fractions of the 30-unit path: 0.5 gives the start at 15 and
    // 0.6 the end at 18. The timing and distance figures in the tests below depend on these two
    // values.
    WriteScene(name,
               R"({"objects": [
      {"name": "Path", "components": [{"type": "PathHandler", "id": "path", "fields": {"pathNodes": [
        {"localPosition": [0, 0, 0]}, {"localPosition": [0, 0, 30]}]}}]},
      {"name": "Hazard", "position": [0, 0, 16],
       "components": [{"type": "Animator", "fields": {"controller": "animation/)" +
                   name + R"("}},
         {"type": "SimpleAnimatorObstruction", "fields": {
           "killCheckType": ")" +
                   (setup.collisionBased ? "CollisionBased" : "KillZoneBased") + R"(",
           "useKillzonePrediction": )" +
                   (setup.useKillzonePrediction ? "true" : "false") + R"(,
           "obstructionType": ")" +
                   EnumName(setup.type) + R"(",
           "childTransform": )" +
                   (setup.withChild ? R"("beam")" : "null") + R"(,
           "interactionPathZonesInfo": [{"path": "path", "progressPointOnPathStart": 0.5, "progressPointOnPathEnd": 0.6}]}}],
       "children": [
         {"name": "Part", "id": "part", "position": )" +
                   Vec(colliderLocal) +
                   R"(, "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}}]},
         {"name": "Beam", "id": "beam", "position": [0, 1, 0]}]}
    ]})");
    EXPECT_EQ(engine->LoadSceneNow(name), "");
    path = FindObjectOfType<paths::PathHandler>();
    racer = Object::Create("Racer")->AddComponent<FakeRacer>();
    return FindObjectOfType<SimpleAnimatorObstruction>();
  }

  // The obstruction's clip at `now` seconds into its cycle, its kill zone as given.
  static void Pose(SimpleAnimatorObstruction& o, float now, bool zoneOn) {
    // Play takes the start time as a fraction of the clip, so 0.7 s into the 2 s cycle is passed
    // as 0.35.
    o.GetAnimator()->Play("Cycle", 0, now / kCycle);
    // The zone is switched directly, not by the clip's events, so a row can combine any moment
    // with either state. One row has the zone on at 1.4 s although its window closed at 1.0 s.
    if (zoneOn)
      o.ActivateKillZone();
    else
      o.DeactivateKillZone();
  }

  // Asks with the racer's present speed. The distance is a separate argument because the timing
  // rows pass it without moving the racer, whose own distance stays 0 there.
  bool Predict(const SimpleAnimatorObstruction& o, float currentDistance, bool single) {
    return o.WillKillPlayer(racer->speed, *racer, currentDistance, path, 1.0f, single);
  }

  // Both pointers are null until Load has run, and they refer to objects that the engine holds,
  // not this fixture.
  paths::PathHandler* path = nullptr;
  FakeRacer* racer = nullptr;

 private:
  int scenes = 0;
};

// ---------------------------------------------------------------- timing stage

TEST_F(PredictionTest, TheTimingRowsPredictFromWhereInTheCycleTheRacerArrivesAndLeaves) {
  // S = 15 and E = 18; with speed v from distance c: tS = (15 - c) / v, tE = (18 - c) / v;
  // atEnd = (tE + now) mod 2, wraps when tE + now > 2.
  struct Row {
    const char* name;
    std::vector<Window> windows;
    // Appended after the paired events; used for an activation with no deactivation following it.
    std::vector<std::pair<float, const char*>> extraEvents;
    float now;
    float c;
    float speed;
    // True for an obstruction standing alone, false for a member of a group. The same times can
    // give different answers: on the rhythm window at 0.6 s from distance 10, a single one kills
    // and a group member does not.
    bool single;
    bool
        collisionBased;  // collision-based, with useKillzonePrediction and a collider that will hit
    bool zoneOn;
    bool expected;
  };
  // Here A, the activation, is 0.5 and D, the deactivation, is 1.0, so the window lies inside the
  // cycle. L in the row notes is the 2 s cycle: row 4 begins at tS = 3, which a racer at speed 4
  // from distance 0 passes with 3.75.
  const std::vector<Window> rhythm = {{0.5f, 1.0f}};
  const std::vector<Window> spanning = {{1.5f, 0.5f}};  // on over the cycle's end
  // Rows are chosen by tS alone, except row 1, which takes windows with D before A. Arriving after
  // 0.5 s and leaving after 0.8 s, a racer asked at 1.4 s leaves at 2.2, which wraps to 0.2,
  // before A: no kill. In row 4 the order is reversed: at 1.7 s, tE = 4.5 gives 6.2, which wraps
  // to 0.2, and leaving before A is a kill; at 0.5 s it gives 5.0, which wraps to 1.0, and is not.
  const Row rows[] = {
      // Row 1: D < A. tE = 1.5 from c = 3; now 0.2: atEnd 1.7 past A, no wrap.
      {"1 single: leaves after the zone came on",
       spanning,
       {},
       0.2f,
       3.0f,
       10.0f,
       true,
       false,
       false,
       true},
      {"1 single: leaves before it came on",
       spanning,
       {},
       0.2f,
       10.0f,
       10.0f,
       true,
       false,
       false,
       false},
      // now 1.0 from c = 0: tE 1.8, wraps, atEnd 0.8 past D.
      {"1 single: wraps and leaves after D",
       spanning,
       {},
       1.0f,
       0.0f,
       10.0f,
       true,
       false,
       false,
       true},
      {"1 group: atEnd past A kills", spanning, {}, 0.2f, 3.0f, 10.0f, false, false, false, true},
      {"1 group: a wrap alone does not",
       spanning,
       {},
       1.0f,
       0.0f,
       10.0f,
       false,
       false,
       false,
       false},
      // Row 2: tS < D. From c = 10: tS 0.5, tE 0.8.
      {"2 single: arrives before D, leaves after A",
       rhythm,
       {},
       0.0f,
       10.0f,
       10.0f,
       true,
       false,
       false,
       true},
      {"2 single: the zone is long over",
       rhythm,
       {},
       1.4f,
       10.0f,
       10.0f,
       true,
       false,
       false,
       false},
      {"2 single: now before D", rhythm, {}, 0.6f, 10.0f, 10.0f, true, false, false, true},
      {"2 group: arrives before D, leaves after A",
       rhythm,
       {},
       0.0f,
       10.0f,
       10.0f,
       false,
       false,
       false,
       true},
      {"2 group: arrives at 1.1, after D",
       rhythm,
       {},
       0.6f,
       10.0f,
       10.0f,
       false,
       false,
       false,
       false},
      {"2 group: the zone is long over",
       rhythm,
       {},
       1.4f,
       10.0f,
       10.0f,
       false,
       false,
       false,
       false},
      {"2 collision-based: a decided no stands",
       rhythm,
       {},
       1.4f,
       10.0f,
       10.0f,
       true,
       true,
       false,
       false},
      // Row 3: D <= tS < D + L. From c = 0: tS 1.5, tE 1.8; atEnd 0.3 would be before A.
      {"3 single: never", rhythm, {}, 0.5f, 0.0f, 10.0f, true, false, false, false},
      {"3 group: never", rhythm, {}, 0.5f, 0.0f, 10.0f, false, false, false, false},
      // Row 4: tS >= D + L. Speed 4 from c = 0: tS 3.75, tE 4.5.
      {"4: leaves before A", rhythm, {}, 1.7f, 0.0f, 4.0f, true, false, false, true},
      {"4 group: leaves before A", rhythm, {}, 1.7f, 0.0f, 4.0f, false, false, false, true},
      {"4 kill-zone-based: otherwise no", rhythm, {}, 0.5f, 0.0f, 4.0f, true, false, false, false},
      {"4 collision-based: otherwise undecided, the collider decides",
       rhythm,
       {},
       0.5f,
       0.0f,
       4.0f,
       true,
       true,
       false,
       true},
      // The zone on right now.
      {"on now, single", rhythm, {}, 1.4f, 10.0f, 10.0f, true, false, true, true},
      {"on now, group member: the rows decide",
       rhythm,
       {},
       1.4f,
       10.0f,
       10.0f,
       false,
       false,
       true,
       false},
      // Several windows, in order; an activation without a partner is skipped.
      {"the second window kills",
       {{0.5f, 1.0f}, {1.2f, 1.6f}},
       {},
       1.05f,
       10.0f,
       10.0f,
       true,
       false,
       false,
       true},
      {"an unpaired activation is skipped",
       rhythm,
       {{1.5f, "ActivateKillZone"}},
       1.05f,
       10.0f,
       10.0f,
       true,
       false,
       false,
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scenario setup;
    setup.events = Windows(row.windows);
    // The order matters for the pairing. With the rhythm window the list becomes on at 0.5, off at
    // 1.0, on at 1.5, and nothing closes the last one. The racer leaves at 1.05 + 0.8 = 1.85, past
    // 1.5, so counting that activation could turn the expected no into a yes.
    setup.events.insert(setup.events.end(), row.extraEvents.begin(), row.extraEvents.end());
    setup.collisionBased = row.collisionBased;
    // A collision-based row needs both settings: the timing stage answers first and the collider
    // is consulted only when that stage is undecided. The two collision-based rows cover one case
    // each.
    setup.useKillzonePrediction = row.collisionBased;
    // A collider moving along +x that reaches the middle of the range (z = 16.5) just
    // when the racer does, so the positional stage would predict a kill.
    const Vector3 hitting(-(16.5f - row.c) / row.speed, 0, 16.5f);
    // Starting 0.05 short in x gives the later move to the hitting point a direction of exactly
    // +x. From distance 0 at speed 4 the racer needs 4.125 s to reach 16.5, so the collider starts
    // that many units away, plus the 0.05.
    setup.colliderAt = hitting - Vector3(0.05f, 0, 0);
    SimpleAnimatorObstruction* o = Load(setup);
    ASSERT_NE(o, nullptr);
    // The obstruction has to set itself up and remember the collider's starting place before the
    // part is moved, or there would be no direction to extrapolate.
    Frames(2);
    // Collider data is gathered for collision-based obstructions only, so a kill-zone-based row
    // cannot get its answer from a collider.
    EXPECT_EQ(o->CollidersData().empty(), !row.collisionBased);
    Transform* part = o->GetTransform().Find("Part");
    ASSERT_NE(part, nullptr);
    // No frame may run between this move and the prediction: a physics step would record the new
    // place as the previous one and the direction would become zero.
    part->SetPosition(hitting);
    racer->speed = row.speed;
    // Posing comes after the frames, because they would advance the clip past the moment the row
    // asks about.
    Pose(*o, row.now, row.zoneOn);
    EXPECT_EQ(Predict(*o, row.c, row.single), row.expected);
  }
}

// ---------------------------------------------------------------- positional stage

TEST_F(PredictionTest, ThePositionalStageAnswersByTheKindOfObstruction) {
  // Collision-based without the timing prediction. The obstruction is 16 along the path;
  // its range starts at 15 and its middle is (0, 0, 16.5).
  const std::vector<std::pair<float, const char*>> rhythm = Windows({{0.5f, 1.0f}});
  struct Row {
    const char* name;
    ObstructionType type;
    // False leaves the clip without events. Bee, fire and duck laser then answer yes whatever the
    // distance or the zone would have said.
    bool withTimes;
    // False asks during the very first frame, when no position from a previous frame exists yet.
    // The kinds tested that way all predict a kill.
    bool afterFirstFrame;
    bool zoneOn;
    // Most rows use 0.7 s, after the first activation at 0.5 s; one bee row uses 0.2 s to fall
    // before it.
    float now;
    float racerDistance;
    bool single = true;
    bool withChild = false;
    // At 14.5 the racer is half a unit short of the range. With no capsule the laser wall still
    // predicts a kill, while a capsule of height 1.1 centred at 0.55 counts as already inside and
    // changes the answer to no.
    float capsuleCenter = 0.0f, capsuleHeight = 0.0f;
    bool expected = false;
  };
  using T = ObstructionType;
  // Distances are easiest to read against the obstruction at 16: a racer at 12 is 4 ahead of it
  // and one at 10 is 6 ahead, which puts the limit for shock wall, fire and duck laser somewhere
  // between. The duck laser also needs its zone on, while the shock wall kills at 4 with the zone
  // off. For the laser wall the beam, at height 1, is about 3.2 units from a racer at 13 and about
  // 6.1 from one at 10.
  const Row rows[] = {
      {"bee before its first frame", T::Bee, true, false, false, 0.7f, 0.0f, true, false, 0, 0,
       true},
      {"bee without activation times", T::Bee, false, true, false, 0.7f, 0.0f, true, false, 0, 0,
       true},
      {"bee off, far", T::Bee, true, true, false, 0.7f, 0.0f, true, false, 0, 0, false},
      {"bee off, close", T::Bee, true, true, false, 0.7f, 15.0f, true, false, 0, 0, false},
      {"bee on, before its first activation time", T::Bee, true, true, true, 0.2f, 0.0f, true,
       false, 0, 0, true},
      {"bee on, later, 16 away", T::Bee, true, true, true, 0.7f, 0.0f, true, false, 0, 0, false},
      {"bee on, later, 2 away", T::Bee, true, true, true, 0.7f, 14.0f, true, false, 0, 0, true},
      {"shock wall before its first frame", T::ShockWall, true, false, false, 0.7f, 0.0f, true,
       false, 0, 0, true},
      {"shock wall 4 ahead", T::ShockWall, true, true, false, 0.7f, 12.0f, true, false, 0, 0, true},
      {"shock wall 6 ahead", T::ShockWall, true, true, true, 0.7f, 10.0f, true, false, 0, 0, false},
      {"shock wall, its start passed", T::ShockWall, true, true, false, 0.7f, 15.5f, true, false, 0,
       0, false},
      {"fire without activation times", T::FireChase, false, true, false, 0.7f, 0.0f, true, false,
       0, 0, true},
      {"fire 4 ahead", T::FireChase, true, true, false, 0.7f, 12.0f, true, false, 0, 0, true},
      {"fire 6 ahead", T::FireChase, true, true, false, 0.7f, 10.0f, true, false, 0, 0, false},
      {"duck laser before its first frame", T::DuckLaser, true, false, false, 0.7f, 0.0f, true,
       false, 0, 0, true},
      {"duck laser without activation times", T::DuckLaser, false, true, false, 0.7f, 12.0f, true,
       false, 0, 0, true},
      {"duck laser 6 ahead, on", T::DuckLaser, true, true, true, 0.7f, 10.0f, true, false, 0, 0,
       false},
      {"duck laser 4 ahead, on", T::DuckLaser, true, true, true, 0.7f, 12.0f, true, false, 0, 0,
       true},
      {"duck laser 4 ahead, off", T::DuckLaser, true, true, false, 0.7f, 12.0f, true, false, 0, 0,
       false},
      {"laser wall on, single, start passed", T::LaserWall, true, true, true, 0.7f, 15.5f, true,
       true, 0, 0, true},
      {"laser wall before its first frame", T::LaserWall, true, false, false, 0.7f, 0.0f, true,
       true, 0, 0, true},
      {"laser wall without its laser part", T::LaserWall, true, true, false, 0.7f, 13.0f, true,
       false, 0, 0, false},
      {"laser wall, 3 before it", T::LaserWall, true, true, false, 0.7f, 13.0f, true, true, 0, 0,
       true},
      {"laser wall, the capsule reaches into the range", T::LaserWall, true, true, false, 0.7f,
       14.5f, true, true, 0.55f, 1.1f, false},
      {"laser wall, without a capsule not yet in range", T::LaserWall, true, true, false, 0.7f,
       14.5f, true, true, 0, 0, true},
      {"laser wall, the part more than 4 away", T::LaserWall, true, true, false, 0.7f, 10.0f, true,
       true, 0, 0, false},
      {"laser wall, through it", T::LaserWall, true, true, false, 0.7f, 18.5f, true, true, 0, 0,
       false},
      {"laser wall on, group member, start passed", T::LaserWall, true, true, true, 0.7f, 15.5f,
       false, true, 0, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scenario setup;
    if (row.withTimes) setup.events = rhythm;
    setup.collisionBased = true;
    setup.type = row.type;
    setup.withChild = row.withChild;
    SimpleAnimatorObstruction* o = Load(setup);
    ASSERT_NE(o, nullptr);
    // Both the racer and the distance passed to Predict get this value, because the positional
    // stage may read where the racer stands as well as the argument.
    racer->distance = row.racerDistance;
    racer->capsuleCenter = row.capsuleCenter;
    racer->capsuleHeight = row.capsuleHeight;

    // Being optional separates a prediction that never ran from one that answered no; with a plain
    // false, a probe that was never updated would pass every row expecting no.
    std::optional<bool> answer;
    // Captures the row's locals by reference. That holds for the probe too, since the frame that
    // calls it runs before this iteration ends.
    auto predict = [&] {
      Pose(*o, row.now, row.zoneOn);
      answer = Predict(*o, row.racerDistance, row.single);
    };
    if (row.afterFirstFrame) {
      Frames(2);
      // Confirms that the row really is past the first frame, so a yes cannot come from the early
      // answer.
      ASSERT_TRUE(o->PositionOnPreviousFrame().has_value());
      predict();
    } else {
      // The probe is updated inside the single frame that follows, when the obstruction is set up
      // but has no previous position yet. Calling predict before or after that frame would test
      // another state.
      Object::Create("Probe")->AddComponent<FirstUpdateProbe>()->check = predict;
      Frames(1);
    }
    ASSERT_TRUE(answer.has_value());
    // With no collider gathered, a no could come from the missing data and not from the rule for
    // this kind.
    ASSERT_EQ(o->CollidersData().size(), 1u);
    EXPECT_EQ(*answer, row.expected);
  }
}

// The speed sets only the times; the collider's own speed does not enter. After 1 s a collider at
// x = -1 moving along +x is at 0, on the middle. Passing at height 0.8 gives a squared distance of
// 0.64, below the limit of 1, and at height 1.1 it gives 1.21, a miss.
TEST_F(PredictionTest, OtherKindsExtrapolateTheirMovingCollidersToTheMiddleOfTheRange) {
  // From distance 6.5 at speed 10 the racer is at the range's start (15), middle (16.5)
  // and end (18) after 0.85, 1 and 1.15 s; each moving collider is extrapolated by that
  // many units along its direction and kills when its squared distance from the middle
  // (0, 0, 16.5) is below twice its radius (0.5).
  struct Row {
    const char* name;
    // Only the direction between the two counts, not the gap of 0.05, because the direction is
    // reduced to unit length. Equal points give no direction and so no kill, even on the middle
    // itself.
    Vector3 from, to;  // where the collider was at the last physics step, and is now
    // With speed 0 the travel times have no finite value; the expected answer is no.
    float speed;
    bool expected;
  };
  const Row rows[] = {
      {"sweeping through the middle", {-1.05f, 0, 16.5f}, {-1.0f, 0, 16.5f}, 10.0f, true},
      {"passing 0.8 from the middle", {-1.05f, 0.8f, 16.5f}, {-1.0f, 0.8f, 16.5f}, 10.0f, true},
      {"passing 1.1 from the middle", {-1.05f, 1.1f, 16.5f}, {-1.0f, 1.1f, 16.5f}, 10.0f, false},
      {"moving away", {-0.95f, 0, 16.5f}, {-1.0f, 0, 16.5f}, 10.0f, false},
      {"standing on the middle", {0, 0, 16.5f}, {0, 0, 16.5f}, 10.0f, false},
      {"a racer standing still", {-1.05f, 0, 16.5f}, {-1.0f, 0, 16.5f}, 0.0f, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both kinds go through the same extrapolation and must agree on every row. Each gets its own
    // scene, so the moved collider of the first does not carry over to the second.
    for (ObstructionType type : {ObstructionType::SpinningFloor, ObstructionType::FallingFloor}) {
      Scenario setup;
      setup.events = Windows({{0.5f, 1.0f}});
      setup.collisionBased = true;
      setup.type = type;
      setup.colliderAt = row.from;
      SimpleAnimatorObstruction* o = Load(setup);
      ASSERT_NE(o, nullptr);
      Frames(2);
      // Moved after the frames, so the row's first position stays the recorded one and this
      // becomes the current one.
      o->GetTransform().Find("Part")->SetPosition(row.to);
      racer->speed = row.speed;
      ASSERT_EQ(o->CollidersData().size(), 1u);
      // The hit limit is twice this radius, so another value would shift the boundary that the 0.8
      // and 1.1 rows lie on either side of.
      EXPECT_FLOAT_EQ(o->CollidersData()[0].radius, 0.5f);
      EXPECT_EQ(Predict(*o, 6.5f, true), row.expected) << EnumName(type);
    }
  }
}

// Checks the data the extrapolation relies on: the direction is worked out when asked, from the
// present position and the one recorded at the last physics step.
TEST_F(PredictionTest, TheCollidersPreviousPositionFollowsThePhysicsSteps) {
  Scenario setup;
  setup.collisionBased = true;
  setup.colliderAt = Vector3(0, 0, 16);
  SimpleAnimatorObstruction* o = Load(setup);
  ASSERT_NE(o, nullptr);
  Frames(2);
  ASSERT_EQ(o->CollidersData().size(), 1u);
  // A reference, not a copy, so the later checks see what the physics steps write into the
  // obstruction's own entry.
  const auto& info = o->CollidersData()[0];
  // Equal positions must give the zero vector; dividing by a zero length would put invalid numbers
  // into the prediction.
  EXPECT_EQ(info.MoveDirection(), Vector3::Zero()) << "it has not moved";

  // From (0, 0, 16) to (0, 2, 16) is two units up, which reduces to (0, 1, 0). No frame has run,
  // so the recorded position is still the old one.
  o->GetTransform().Find("Part")->SetPosition(Vector3(0, 2, 16));
  EXPECT_EQ(info.MoveDirection(), Vector3(0, 1, 0))
      << "the unit direction since the last physics step";
  EXPECT_EQ(info.CurrentPosition(), Vector3(0, 2, 16));
  Frames(3);  // a physics step records the new position
  EXPECT_EQ(info.previousFramePosition, Vector3(0, 2, 16));
  EXPECT_EQ(info.MoveDirection(), Vector3::Zero());
}

}  // namespace
}  // namespace obstructionpredictiontest
