#pragma once
// Shared ground for the racer tests: a racer that records what happens to it, course
// objects of each kind that record what racers ask of them, a configurable power, and a
// fixture that writes and loads a race scene (a level, a paths manager, one straight
// master path and whatever objects a test adds).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "course/interactable_animation_mod_point_on_path.h"
#include "course/interactable_collectible_on_path_base.h"
#include "course/interactable_path_item_base.h"
#include "course/interactable_spawn_point_base.h"
#include "course/path_obstruction_base.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/engine/time.h"
#include "powers/super_powers_data.h"
#include "racers/path_follower.h"
#include "support/game_fixture.h"

namespace racerstest {

using Status = racers::PathFollower::CharacterStatus;
using Input = racers::PathFollower::InputState;
using Anim = racers::PathFollowerAnimation;
using ItemState = course::InteractablePathItemBase::InteractionState;

inline std::string NameOf(const platform::Component& c) { return c.GetObject().Name(); }

// A racer that records its events, animation requests and deaths. With manualInput the
// test sets the input states itself (SetInputState) instead of a press.
class TestRacer : public racers::PathFollower {
 public:
  static void DescribeFields(platform::FieldTable<TestRacer>& t) {
    PathFollower::DescribeFields(t);
    t.Add("player", &TestRacer::player)
        .Add("manualInput", &TestRacer::manualInput)
        .Add("realAnimation", &TestRacer::realAnimation);
  }

  bool player = false;
  bool manualInput = false;
  // The animation hooks are recorded and also reach the racer's animation handler.
  bool realAnimation = false;

  struct Placement {
    std::string other;
    bool gained;
    int64_t frame;
  };
  std::vector<Placement> placements;
  std::vector<std::string> events;  // range events, in order: "enter obstruction A" ...
  std::vector<Anim> animationChanges;
  std::vector<Anim> subStates;
  int subStateReverts = 0;
  int applicableAnimChecks = 0;
  Anim currentAnimation = Anim::DefaultState;
  std::vector<course::ObstructionDeathType> kills;
  std::vector<int> touchedAmounts;
  int moves = 0;

  bool IsPlayer() const override { return player; }
  void Kill(course::ObstructionDeathType deathType) override {
    kills.push_back(deathType);
    PathFollower::Kill(deathType);
  }
  // Loses the current path, as if it had never been set.
  void ForgetCurrentPath() { currentPath.Reset(); }

 protected:
  void UpdateInput() override {
    if (!manualInput) PathFollower::UpdateInput();
  }
  void OnMoved(paths::PathMoveResult result) override {
    ++moves;
    PathFollower::OnMoved(result);
  }
  bool HearsOvertakes() const override { return true; }
  void OnGainedPlacementOverOtherPathFollower(PathFollower& other) override {
    placements.push_back({NameOf(other), true, platform::Time::FrameCount()});
  }
  void OnLostPlacementToOtherPathFollower(PathFollower& other) override {
    placements.push_back({NameOf(other), false, platform::Time::FrameCount()});
  }
  void OnEnteredObstructionKillZoneRange(course::PathObstructionBase& o) override {
    events.push_back("enter obstruction " + NameOf(o));
    PathFollower::OnEnteredObstructionKillZoneRange(o);
  }
  void OnExitedObstructionKillZoneRange(course::PathObstructionBase& o) override {
    events.push_back("exit obstruction " + NameOf(o));
    PathFollower::OnExitedObstructionKillZoneRange(o);
  }
  void OnEnteredPathItemActivationRange(course::InteractablePathItemBase& i) override {
    events.push_back("enter item " + NameOf(i));
    PathFollower::OnEnteredPathItemActivationRange(i);
  }
  void OnExitedPathItemActivationRange(course::InteractablePathItemBase& i) override {
    events.push_back("exit item " + NameOf(i));
    PathFollower::OnExitedPathItemActivationRange(i);
  }
  void OnEnteredObjectSpawnPoint(course::InteractableSpawnPointBase& s) override {
    events.push_back("enter spawn " + NameOf(s));
    PathFollower::OnEnteredObjectSpawnPoint(s);
  }
  void OnExitedObjectSpawnPoint(course::InteractableSpawnPointBase& s) override {
    events.push_back("exit spawn " + NameOf(s));
    PathFollower::OnExitedObjectSpawnPoint(s);
  }
  void OnEnteredAnimationChangePoint(course::InteractableAnimationModPointOnPath& c) override {
    events.push_back("enter changer " + NameOf(c));
    PathFollower::OnEnteredAnimationChangePoint(c);
  }
  void OnExitedAnimationChangePoint(course::InteractableAnimationModPointOnPath& c) override {
    events.push_back("exit changer " + NameOf(c));
    PathFollower::OnExitedAnimationChangePoint(c);
  }
  void OnTouchedCollectible(
      const course::InteractableCollectibleOnPathBase::CollectionResult& result) override {
    touchedAmounts.push_back(result.rewardedAmount);
  }
  Anim CurrentAnimation() const override {
    return realAnimation ? PathFollower::CurrentAnimation() : currentAnimation;
  }
  void ChangeAnimation(Anim newAnimation) override {
    animationChanges.push_back(newAnimation);
    currentAnimation = newAnimation;
    if (realAnimation) PathFollower::ChangeAnimation(newAnimation);
  }
  void SetAnimationSubState(Anim animState) override {
    subStates.push_back(animState);
    if (realAnimation) PathFollower::SetAnimationSubState(animState);
  }
  void RevertAnimationSubStateToDefault() override {
    ++subStateReverts;
    if (realAnimation) PathFollower::RevertAnimationSubStateToDefault();
  }
  void CheckAndSetCurrentApplicableAnimSubState() override {
    ++applicableAnimChecks;
    if (realAnimation) PathFollower::CheckAndSetCurrentApplicableAnimSubState();
  }
};

// A path item that numbers its updates in each racer's record and can kill on one.
class TestPathItem : public course::InteractablePathItemBase {
 public:
  static void DescribeFields(platform::FieldTable<TestPathItem>& t) {
    InteractablePathItemBase::DescribeFields(t);
    t.Add("killOnUpdate", &TestPathItem::killOnUpdate)
        .Add("finishOnUpdate", &TestPathItem::finishOnUpdate);
  }
  // The Moving update of a racer's record (1, 2, ...) that kills it, and from which on it ends
  // early; 0 never.
  int killOnUpdate = 0;
  int finishOnUpdate = 0;

  struct Call {
    const platform::Component* racer;
    int localState;  // the record's localInteractionState as the item saw it
  };
  std::vector<Call> starts, updates, ends;

  void EndUsing(course::ICourseCharacter& c, InteractionHandler& h) override {
    ends.push_back({&c.CharacterComponent(), h.localInteractionState});
  }

 protected:
  void Initialise() override {}
  void OnStartInteractionStateEntered(course::ICourseCharacter& c, InteractionHandler& h) override {
    h.localInteractionState = 0;
    starts.push_back({&c.CharacterComponent(), h.localInteractionState});
  }
  void UpdateMovementInteractionState(course::ICourseCharacter& c, InteractionHandler& h) override {
    updates.push_back({&c.CharacterComponent(), h.localInteractionState});
    ++h.localInteractionState;
    if (killOnUpdate > 0 && h.localInteractionState == killOnUpdate) {
      ChangeInteractionState(InteractionState::Killing, c, h);
      return;
    }
    if (finishOnUpdate > 0 && h.localInteractionState >= finishOnUpdate) {
      ChangeInteractionState(InteractionState::Finishing, c, h);
      return;
    }
    InteractablePathItemBase::UpdateMovementInteractionState(c, h);
  }
};

// An obstruction that may kill every racer it is asked about.
class TestObstruction : public course::PathObstructionBase {
 public:
  static void DescribeFields(platform::FieldTable<TestObstruction>& t) {
    PathObstructionBase::DescribeFields(t);
    t.Add("kills", &TestObstruction::kills)
        .Add("collisionBased", &TestObstruction::collisionBased)
        .Add("deathType", &TestObstruction::deathType)
        .Add("variation", &TestObstruction::variation);
  }
  bool kills = false;
  bool collisionBased = false;
  course::ObstructionDeathType deathType = course::ObstructionDeathType::Crushed;
  ObstructionVariationType variation = ObstructionVariationType::NONE;
  int checks = 0;
  int exits = 0;

  ObstructionKillCheckType KillCheckType() const override {
    return collisionBased ? ObstructionKillCheckType::CollisionBased
                          : ObstructionKillCheckType::KillZoneBased;
  }
  course::ObstructionDeathType DeathType() const override { return deathType; }
  ObstructionVariationType ObstructionVariation() const override { return variation; }
  course::CharacterObstructionInteractionResult CheckObstructionInteraction(
      course::ICourseCharacter&) override {
    ++checks;
    return kills ? course::CharacterObstructionInteractionResult::KilledTrigger
                 : course::CharacterObstructionInteractionResult::NoCollision;
  }
  void OnCharacterExitedInteractionRange(platform::Component* character) override {
    ++exits;
    PathObstructionBase::OnCharacterExitedInteractionRange(character);
  }

 protected:
  void Initialise() override {}
};

// A gem row that pays `amount` on every successEvery-th check.
class TestCollectible : public course::InteractableCollectibleOnPathBase {
 public:
  static void DescribeFields(platform::FieldTable<TestCollectible>& t) {
    InteractableCollectibleOnPathBase::DescribeFields(t);
    t.Add("amount", &TestCollectible::amount).Add("successEvery", &TestCollectible::successEvery);
  }
  int amount = 5;
  int successEvery = 1;
  int checks = 0;
  int deaths = 0;

  CollectionResult CheckForCharacterCollectibleInteraction(course::ICourseCharacter&) override {
    ++checks;
    if (checks % successEvery != 0) return {};
    return {true, course::CollectibleType::Gem, amount};
  }
  void MarkCharacterAsDead(course::ICourseCharacter&) override { ++deaths; }
  // It lays out no gems, so it needs no gem template.
  void CheckConfiguration(std::vector<std::string>& problems) const override {
    InteractableOnPathBase::CheckConfiguration(problems);
  }

 protected:
  void Initialise() override {}
};

class TestSpawnPoint : public course::InteractableSpawnPointBase {
 public:
  static void DescribeFields(platform::FieldTable<TestSpawnPoint>& t) {
    InteractableSpawnPointBase::DescribeFields(t);
  }
  std::vector<const platform::Component*> entered, left;
  SpawnActivationType spawnActivationType() const override {
    return SpawnActivationType::EveryCharacterAlways;
  }
  void TriggerSpawn(course::ICourseCharacter&) override {}
  void OnCharacterEnteredSpawnZone(course::ICourseCharacter& c) override {
    entered.push_back(&c.CharacterComponent());
  }
  void OnCharacterLeftSpawnZone(course::ICourseCharacter& c) override {
    left.push_back(&c.CharacterComponent());
  }

 protected:
  void Initialise() override {}
};

// A power whose answers a test chooses; counts what the racer tells it.
class TestPower : public powers::SuperPowersData {
 public:
  bool active = true;
  bool canBeUsed = false;
  bool canMove = true;
  bool canChangeAnimations = true;
  bool ignoresKillZones = false;
  std::optional<bool> canInteract;  // empty: the base rule (the item's ignore list)
  powers::SuperPowerType type = powers::SuperPowerType::Agile;
  int activations = 0, updates = 0, countdownsStarted = 0, racesStarted = 0,
      obstructionsEntered = 0, itemsEntered = 0, deactivations = 0;
  course::ICourseCharacter* initialisedWith = nullptr;
  int* deactivationsOut = nullptr;  // also counts here (the copies go with the racer)

  std::unique_ptr<SuperPowersData> Clone() const override {
    return std::make_unique<TestPower>(*this);
  }
  powers::SuperPowerType SuperPower() const override { return type; }
  void Initialise(course::ICourseCharacter& c) override {
    initialisedWith = &c;
    SuperPowersData::Initialise(c);
  }
  void UpdateSuperPower() override { ++updates; }
  bool CanSuperPowerBeUsed() const override { return canBeUsed; }
  void ActivateSuperPower(float) override { ++activations; }
  void DeactivateSuperPower() override {
    ++deactivations;
    if (deactivationsOut) ++*deactivationsOut;
  }
  bool IsSuperPowerActive() const override { return active; }
  bool CanCharacterMove() const override { return canMove; }
  bool CanCharacterInteractWithPathItem(
      const course::InteractablePathItemBase& item) const override {
    return canInteract ? *canInteract : SuperPowersData::CanCharacterInteractWithPathItem(item);
  }
  bool CanCharacterChangeAnimations() const override { return canChangeAnimations; }
  bool ShouldIgnoreObstructionKillZone(const course::PathObstructionBase&) override {
    return ignoresKillZones;
  }
  void OnEnteredObstructionRange(course::PathObstructionBase&) override { ++obstructionsEntered; }
  void OnEnteredPathItemRange(course::InteractablePathItemBase&) override { ++itemsEntered; }
  void OnRaceCountdownStarted() override { ++countdownsStarted; }
  void OnRaceStarted() override { ++racesStarted; }
};

// Curves as content writes them.
inline constexpr const char* kFlatCurve = R"({"keys": [[0, 1, 0, 0], [0.5, 1, 0, 0]]})";

// The objects of a test race.
struct RacerSpec {
  std::string name = "Player";
  bool player = true;
  float speed = 9.0f;
  bool manualInput = false;
  std::string acceleration = kFlatCurve;
  std::string extraFields;  // more "key": value pairs, each followed by a comma
};

inline std::string RacerJson(const RacerSpec& r) {
  return R"({"name": ")" + r.name + R"(", "components": [{"type": "TestRacer", "fields": {)" +
         r.extraFields + R"("player": )" + (r.player ? "true" : "false") + R"(, "manualInput": )" +
         (r.manualInput ? "true" : "false") + R"(, "beanData": {"baseMovementSpeed": )" +
         std::to_string(r.speed) +
         R"(, "deathLingerDuration": 0.5}, "baseMovementAcceleration": )" + r.acceleration +
         R"(, "baseMovementDeceleration": {"keys": [[0, 1, 0, 0], [0.25, 0, 0, 0]]}}}]})";
}

// A course object of `type` with one range on the master path (Local progress points).
inline std::string ItemJson(const std::string& name, const std::string& type, float start,
                            float end, const std::string& extraFields = "") {
  return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + R"(", "fields": {)" +
         extraFields +
         R"("interactionPathZonesInfo": [{"path": "main", "progressPointOnPathStart": )" +
         std::to_string(start) + R"(, "progressPointOnPathEnd": )" + std::to_string(end) + "}]}}]}";
}

// Four 10-unit straight segments' worth of nodes along +z: 0, 10, 20, 30.
inline std::string StraightNodes(const std::string& node1Extra = "",
                                 const std::string& node2Extra = "") {
  return R"([{"localPosition": [0, 0, 0]}, {"localPosition": [0, 0, 10])" + node1Extra +
         R"(}, {"localPosition": [0, 0, 20])" + node2Extra + R"(}, {"localPosition": [0, 0, 30]}])";
}

class RacerTest : public testsupport::GameTest {
 protected:
  // Writes and loads a race: the level (unless withLevel is false; it does not reset the
  // racers before its countdown, so a test sees a racer from its own first placement), a
  // paths manager with the master path "main" of `nodes`, and `objects`.
  // `pathsFields` adds fields to the paths manager ("key": value pairs, each followed by a
  // comma). The level goes from its menu straight into the race.
  void LoadRace(const std::vector<std::string>& objects, const std::string& nodes = StraightNodes(),
                float countdownTime = 0.0f, bool withLevel = true,
                const std::string& pathsFields = "") {
    std::string json = R"({"objects": [)";
    if (withLevel)
      json +=
          R"({"name": "Level", "components": [{"type": "LevelGameplay", "fields": {"countdownTime": )" +
          std::to_string(countdownTime) +
          R"(, "resetLevelBeforeCountdown": false, "startRaceAtOnce": true}}]},)";
    json += R"({"name": "Paths", "components": [{"type": "PathsManager", "fields": {)" +
            pathsFields + R"("masterPaths": ["main"]}}]},)";
    json +=
        R"({"name": "Main Path", "components": [{"type": "PathHandler", "id": "main", "fields": {"pathNodes": )" +
        nodes + "}}]}";
    for (const std::string& o : objects) json += "," + o;
    json += "]}";
    // Scene files are read once per name: every race gets its own.
    const std::string name = "Race " + std::to_string(++races);
    WriteScene(name, json);
    ASSERT_EQ(engine->LoadSceneNow(name), "");
  }

  template <class T>
  T* Find(const std::string& name) {
    for (T* t : engine->FindObjectsOfType<T>(true))
      if (t->GetObject().Name() == name) return t;
    ADD_FAILURE() << "no " << name;
    return nullptr;
  }

  // Runs frames and returns each frame's change in the racer's distance.
  std::vector<float> StepDistances(racers::PathFollower& racer, int frames) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      const float before = racer.DistanceTravelledOnCurrentPath();
      Frames(1);
      out.push_back(racer.DistanceTravelledOnCurrentPath() - before);
    }
    return out;
  }

  static constexpr float kDt = 1.0f / 60.0f;

 private:
  int races = 0;
};

}  // namespace racerstest
