// Spawn points: who sets them off and how often, by activation type; the objects
// activator's objects; an undefined activation type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course/course_character.h"
#include "course/interactable_spawn_point_base.h"
#include "course/path_spawn_point_objects_activator.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "support/game_fixture.h"

namespace spawnpointstest {
namespace {
using namespace platform;
using course::ICourseCharacter;
using ActivationType = course::InteractableSpawnPointBase::SpawnActivationType;

// A racer as a spawn point sees it.
class FakeRacer : public Component, public ICourseCharacter {
 public:
  // The only thing that sets a bot and a player apart here. The PlayerOnce and PlayerAlways rows
  // depend on it.
  bool player = false;
  Component& CharacterComponent() override { return *this; }
  bool IsPlayer() const override { return player; }
  Vector3 Position() const override { return GetTransform().Position(); }
  Quaternion TargetRotation() const override { return Quaternion::Identity(); }
  // The racer is on no path and reports zero for every path figure, since these tests call the
  // spawn zone methods directly instead of moving it.
  paths::PathHandler* CurrentPath() const override { return nullptr; }
  float DistanceTravelledOnCurrentPath() const override { return 0.0f; }
  float PercentageTravelledOnCurrentPath() const override { return 0.0f; }
  float CurrentPathMovementSpeed() override { return 0.0f; }
};

// Counts its triggers.
class CountingSpawnPoint : public course::InteractableSpawnPointBase {
 public:
  // Set by each test before the first racer enters. It is read through the override below whenever
  // the base class asks.
  ActivationType type = ActivationType::AnyCharacterOnce;
  // Kept in the order of triggering, with repeats, so one comparison covers who fired the point,
  // how often and in what sequence.
  std::vector<const Component*> triggeredBy;
  ActivationType spawnActivationType() const override { return type; }
  // The base class decides whether to call this, so recording the call tests that decision alone.
  void TriggerSpawn(ICourseCharacter& c) override {
    triggeredBy.push_back(&c.CharacterComponent());
  }
};

class SpawnPointTest : public testsupport::GameTest {
 protected:
  FakeRacer* MakeRacer(const std::string& name, bool player) {
    auto* racer = Object::Create(name)->AddComponent<FakeRacer>();
    racer->player = player;
    return racer;
  }
};

// All rows go through the same sequence of entries and exits, so the expected lists differ only by
// activation type.
TEST_F(SpawnPointTest, EachActivationTypeFiresForItsRacersAsOftenAsItSays) {
  struct Case {
    ActivationType type;
    // Triggers after: the bot enters, the player enters, the bot leaves and enters again,
    // the player leaves and enters again.
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {ActivationType::AnyCharacterOnce, {"Bot"}},
      {ActivationType::EveryCharacterOnce, {"Bot", "Player"}},
      {ActivationType::EveryCharacterAlways, {"Bot", "Player", "Bot", "Player"}},
      {ActivationType::PlayerOnce, {"Player"}},
      {ActivationType::PlayerAlways, {"Player", "Player"}},
  };
  for (const Case& c : cases) {
    // A new point and new racers for each row, because the once-only types depend on what has
    // already happened at a point.
    auto* point = Object::Create("Point")->AddComponent<CountingSpawnPoint>();
    point->type = c.type;
    FakeRacer* bot = MakeRacer("Bot", false);
    FakeRacer* player = MakeRacer("Player", true);
    // For EveryCharacterOnce, the first two entries give Bot and Player, and the two later ones
    // add nothing. For EveryCharacterAlways, the same four entries give Bot, Player, Bot, Player.
    point->OnCharacterEnteredSpawnZone(*bot);
    point->OnCharacterEnteredSpawnZone(*player);
    // Each racer leaves before entering again, so its second entry is a real return to the zone
    // and not a repeated call.
    point->OnCharacterLeftSpawnZone(*bot);
    point->OnCharacterEnteredSpawnZone(*bot);
    point->OnCharacterLeftSpawnZone(*player);
    point->OnCharacterEnteredSpawnZone(*player);
    std::vector<std::string> names;
    // The racers are compared by name, which makes a failed row readable. Their objects still
    // exist here, as nothing in the loop destroys them.
    for (const Component* racer : point->triggeredBy) names.push_back(racer->GetObject().Name());
    EXPECT_EQ(names, c.expected) << EnumName(c.type);
  }
}

TEST_F(SpawnPointTest, AnUndefinedActivationTypeFiresNothingAndSaysSo) {
  auto* point = Object::Create("Point")->AddComponent<CountingSpawnPoint>();
  // The value 9 is cast in because no named type has it. The message must carry the number, since
  // there is no name to print.
  point->type = static_cast<ActivationType>(9);
  LogCapture log;
  // The racer is a player, who fires each of the five defined types on a first entry, so an empty
  // list can only come from the undefined type.
  point->OnCharacterEnteredSpawnZone(*MakeRacer("Player", true));
  EXPECT_TRUE(point->triggeredBy.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "InteractableSpawnPointBase OnCharacterEnteredSpawnZone invoked. "
                           "However, the SpawnActivationType [9] is not defined."));
}

TEST_F(SpawnPointTest, TheActivatorSwitchesItsObjectsOnWhenItFires) {
  // The list holds the flag's id and then a null entry, which the activator has to get past.
  // Nothing in the scene marks the flag as inactive, so its being off at the start is the
  // activator's doing.
  WriteScene("Course", R"({"objects": [
    {"name": "Flag Point", "components": [{"type": "PathSpawnPointObjectsActivator", "fields": {
      "activationType": "AnyCharacterOnce", "objectsToActivateOnTrigger": ["flag", null]}}],
     "children": [{"name": "Flag", "id": "flag"}]}]})");
  // LoadSceneNow returns its error text, so an empty string means the scene loaded.
  ASSERT_EQ(engine->LoadSceneNow("Course"), "");
  Frames(1);
  auto* activator = engine->FindObjectOfType<course::PathSpawnPointObjectsActivator>();
  ASSERT_NE(activator, nullptr);
  // Find is tested for null before its object is taken, so a missing child fails the assertion
  // below instead of crashing the test.
  Object* flag = activator->GetObject().GetTransform().Find("Flag")
                     ? &activator->GetObject().GetTransform().Find("Flag")->GetObject()
                     : nullptr;
  ASSERT_NE(flag, nullptr);
  EXPECT_FALSE(flag->ActiveSelf()) << "off until a racer arrives";
  // A bot is enough, because the scene sets the type to AnyCharacterOnce.
  activator->OnCharacterEnteredSpawnZone(*MakeRacer("Bot", false));
  EXPECT_TRUE(flag->ActiveSelf());
}

}  // namespace
}  // namespace spawnpointstest
