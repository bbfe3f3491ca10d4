// The racer hosting its super power, and its race-start hooks and marker.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/template_ref.h"
#include "racers/player_identifier.h"
#include "racers/racers_test_support.h"
#include "ui/screen_manager.h"
#include "ui/screen_start_of_round.h"
#include "ui/screen_type.h"

namespace racerstest {
namespace {
using namespace platform;

// Fixture for tests that hand a racer a power built on the stack. The racer runs a copy of it, so
// what happened during the race has to be read through Copy, while settings must be made on the
// original before activation.
class PathFollowerPowersTest : public RacerTest {
 protected:
  // The racer with a copy of `power` running, one frame into the race.
  TestRacer* RaceWithPower(const TestPower& power, const std::vector<std::string>& objects = {}) {
    // The default spec gives the racer the name "Player", which the lookup below relies on. The
    // extra objects follow it in the scene.
    std::vector<std::string> all = {RacerJson({})};
    all.insert(all.end(), objects.begin(), objects.end());
    LoadRace(all);
    auto* racer = Find<TestRacer>("Player");
    Frames(1);
    racer->ActivateSuperPower(&power);
    return racer;
  }
  // Gives null when no power is running, since a dynamic_cast of null is null. Fetch it again
  // after each activation, because the earlier copy has ended by then.
  static TestPower* Copy(const TestRacer& racer) {
    return dynamic_cast<TestPower*>(racer.ActiveSuperPower());
  }
};

TEST_F(PathFollowerPowersTest, ActivationRunsAnInitialisedCopyOfThePower) {
  LoadRace({RacerJson({})});
  auto* racer = Find<TestRacer>("Player");
  // A null power is accepted and starts nothing.
  EXPECT_EQ(racer->ActivateSuperPower(nullptr), nullptr);

  int deactivated = 0;
  TestPower asset;
  // The copy carries this pointer along and counts through it into the test's own variable, so the
  // count can still be read once the copy has ended.
  asset.deactivationsOut = &deactivated;
  powers::SuperPowersData* copy = racer->ActivateSuperPower(&asset, 4.0f);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &asset);
  EXPECT_EQ(racer->ActiveSuperPower(), copy);
  EXPECT_EQ(Copy(*racer)->initialisedWith, racer);
  EXPECT_EQ(copy->OwningCharacter(), racer);
  EXPECT_EQ(Copy(*racer)->activations, 1);
  EXPECT_EQ(asset.activations, 0) << "the asset itself is never changed";

  racer->ActivateSuperPower(&asset);
  // Starting a second power ends the first, which makes one. The explicit call below ends the
  // second and makes two.
  EXPECT_EQ(deactivated, 1) << "the running one ended first";
  racer->DeactivateSuperPower();
  EXPECT_EQ(deactivated, 2);
  EXPECT_EQ(racer->ActiveSuperPower(), nullptr);
}

TEST_F(PathFollowerPowersTest, TheRunFactorAppliesWhileRunningTheCrawlFactorWhileCrawling) {
  struct Case {
    const char* name;
    bool active;
    bool crawling;
    float step;  // units per frame before the item
  };
  // At speed 9 and 60 frames per second a plain step is 0.15 units. The run factor 2 makes it 0.3
  // and the crawl factor 0.5 makes it 0.075, while an inactive power leaves it at 0.15.
  const Case cases[] = {
      {"active, running", true, false, 2.0f * 9.0f / 60.0f},
      {"active, crawling", true, true, 0.5f * 9.0f / 60.0f},
      {"not active", false, false, 9.0f / 60.0f},
  };
  for (const Case& c : cases) {
    TestPower power;
    power.active = c.active;
    power.runSpeedMultiplier = 2.0f;
    power.crawlClimbSpeedMultiplier = 0.5f;
    TestRacer* racer = RaceWithPower(power, {ItemJson("Bar", "TestPathItem", 0.5f, 0.7f)});
    // The animation is set directly, without a crawl item, because it is what decides which of the
    // two factors applies.
    racer->currentAnimation = c.crawling ? Anim::Crawling : Anim::DefaultState;
    racer->SetPressed(true);
    Frames(3);
    const std::vector<float> steps = StepDistances(*racer, 3);
    for (float step : steps) EXPECT_NEAR(step, c.step, 1e-4f) << c.name;
    EXPECT_FLOAT_EQ(racer->GetGrabableRadiusMultiplier(), 1.0f) << c.name;

    // The second half is about the run factor alone, so the crawling case stops here.
    if (c.crawling) continue;
    // On the item the run factor is left out.
    for (int i = 0; i < 200 && racer->GetCharacterStatus() != Status::InteractingWithItem; ++i)
      Frames(1);
    // The loop above also ends after 200 frames, so this tells a racer that reached the item from
    // one that ran out of time.
    ASSERT_EQ(racer->GetCharacterStatus(), Status::InteractingWithItem) << c.name;
    Frames(2);
    const std::vector<float> carried = StepDistances(*racer, 3);
    // Both remaining cases expect the plain 0.15, even the one that ran at 0.3 before the item.
    for (float step : carried) EXPECT_NEAR(step, 9.0f / 60.0f, 1e-4f) << c.name << " on the item";
  }
}

TEST_F(PathFollowerPowersTest, APowerThatHoldsTheRacerStopsItsMovement) {
  TestPower power;
  power.canMove = false;
  TestRacer* racer = RaceWithPower(power);
  racer->SetPressed(true);
  Frames(10);
  // The hold does not show in the status: the racer counts as Moving while it stays in place.
  EXPECT_EQ(racer->GetCharacterStatus(), Status::Moving);
  // Ten free steps would come to 1.5 units. Just the first 0.15 is covered.
  EXPECT_NEAR(racer->DistanceTravelledOnCurrentPath(), 9.0f / 60.0f, 1e-4f)
      << "only the step of the press itself";
}

TEST_F(PathFollowerPowersTest, AnAutomaticPowerIsActivatedOnlyWhileTheRacerIsFreeToUseIt) {
  TestPower power;
  power.activationMethod = powers::SuperPowersData::ActivationMethods::Automatic;
  power.canBeUsed = true;
  TestRacer* racer = RaceWithPower(power, {ItemJson("Bar", "TestPathItem", 0.3f, 0.5f)});
  TestPower* copy = Copy(*racer);
  racer->SetPressed(true);
  // These two frames get the racer running before the baseline is read, so the five that follow
  // can be counted exactly.
  Frames(2);
  int before = copy->activations;
  Frames(5);
  EXPECT_EQ(copy->activations, before + 5) << "running: every update";
  // Updates are counted from the activation on: the 2 frames before the baseline and the 5 after
  // it.
  EXPECT_EQ(copy->updates, 7);

  for (int i = 0; i < 200 && racer->GetCharacterStatus() != Status::InteractingWithItem; ++i)
    Frames(1);
  // One more frame on the item before the baseline is read, so an activation at the moment of
  // entering is not counted against the power.
  Frames(1);
  before = copy->activations;
  Frames(10);
  ASSERT_EQ(racer->GetCharacterStatus(), Status::InteractingWithItem);
  EXPECT_EQ(copy->activations, before) << "not on an item";

  racer->Kill(course::ObstructionDeathType::Crushed);
  // Read again after Kill, so the check covers the ten frames of being dead and not the kill
  // itself.
  before = copy->activations;
  Frames(10);
  // Ensures that the racer has not respawned within those ten frames, which would make the next
  // check meaningless.
  ASSERT_EQ(racer->GetCharacterStatus(), Status::Dead);
  EXPECT_EQ(copy->activations, before) << "not while dead";
}

TEST_F(PathFollowerPowersTest, RangesAreReportedToThePowerWhichMayActivateOnThem) {
  TestPower power;
  power.canBeUsed = true;
  TestRacer* racer = RaceWithPower(power, {ItemJson("Fire", "TestObstruction", 0.2f, 0.3f)});
  TestPower* copy = Copy(*racer);
  racer->SetPressed(true);
  for (int i = 0; i < 200 && racer->DistanceTravelledOnCurrentPath() < 10.0f; ++i) Frames(1);
  // The racer spends many frames in the range, yet the count is one: the power hears of the entry,
  // not of each frame inside.
  EXPECT_EQ(copy->obstructionsEntered, 1);
  EXPECT_EQ(copy->activations, 2) << "once when run, once on entering the range (a Trigger power)";
}

TEST_F(PathFollowerPowersTest, AHoverPowerLiftsTheRacerAboveTheGroundUntilItEnds) {
  TestPower power;
  power.type = powers::SuperPowerType::TelekinesisHover;
  power.positionOffsetDuringUsage = {0, 2, 0};
  TestRacer* racer = RaceWithPower(power);
  racer->SetPressed(true);
  Frames(5);
  EXPECT_NEAR(racer->GetTransform().Position().y, 2.0f, 1e-5f);
  EXPECT_NEAR(racer->CurrentDistFromGround(), 2.0f, 1e-5f);
  racer->DeactivateSuperPower();
  // No frame runs after the power ends, so the racer has to be put back on the ground by
  // DeactivateSuperPower itself.
  EXPECT_NEAR(racer->GetTransform().Position().y, 0.0f, 1e-5f);
}

// The start-of-round screen's countdown reaches the racer and its power.
class RaceStartTest : public PathFollowerPowersTest {
 protected:
  ui::ScreenStartOfRound* RegisterStartOfRound() {
    // The template has to exist before LoadScreen asks for it by the same path.
    WriteTemplate("screens/StartOfRound",
                  R"({"name": "StartOfRound", "components": [{"type": "ScreenStartOfRound"}]})");
    Object* screens = Object::Create("Screens");
    // LoadRace comes after this, and the screen manager has to survive that scene load for the
    // racer to find it.
    DontDestroyOnLoad(screens);
    auto* manager = screens->AddComponent<ui::ScreenManager>();
    manager->LoadScreen(ui::ScreenType::ScreenStartOfRound, TemplateRef{"screens/StartOfRound"});
    return manager->GetScreen<ui::ScreenStartOfRound>(ui::ScreenType::ScreenStartOfRound);
  }
};

TEST_F(RaceStartTest, TheCountdownStartsAndStartsTheRace) {
  // Registered before the race is loaded, so that the screen's events exist when the racer is
  // created and subscribes to them.
  ui::ScreenStartOfRound* screen = RegisterStartOfRound();
  ASSERT_NE(screen, nullptr);
  WriteTemplate("Marker",
                R"({"name": "Marker", "components": [{"type": "PlayerIdentifier", "id": "marker",
      "fields": {"identifierObject": "arrow"}}], "children": [{"name": "Arrow", "id": "arrow"}]})");
  // "m/marker" is a path of ids: "m" is the template instance among the children, and "marker" is
  // the component inside that template.
  LoadRace(
      {R"({"name": "Player", "components": [{"type": "TestRacer", "fields": {"playerIdentifier": "m/marker",
      "player": true, "baseMovementAcceleration": [[0, 1], [0.5, 1]]}}],
      "children": [{"template": "Marker", "id": "m"}]})"},
      StraightNodes(), 0.5f);
  auto* racer = Find<TestRacer>("Player");
  auto* marker = Find<racers::PlayerIdentifier>("Marker");
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->identifierObject->ActiveSelf())
      << "the arrow is hidden when the racer is created";

  TestPower power;
  // Activated before the first frame, so the copy is already running when the countdown starts and
  // can be told of it.
  racer->ActivateSuperPower(&power);
  TestPower* copy = Copy(*racer);
  Frames(1);
  EXPECT_EQ(copy->countdownsStarted, 1);
  EXPECT_EQ(copy->racesStarted, 0);
  // With the frame before, this makes 41 frames, about 0.68 s, which is longer than the 0.5 given
  // to LoadRace.
  Frames(40);
  EXPECT_EQ(copy->countdownsStarted, 1);
  EXPECT_EQ(copy->racesStarted, 1);
  EXPECT_TRUE(marker->GetObject().ActiveSelf());
  EXPECT_TRUE(racer->IsSuperPowerUsable()) << "usable again from the first update of the race";

  // Finishing hides the marker; a destroyed racer leaves the screen's events.
  racer->MoveCharacterToNode(3);
  EXPECT_TRUE(racer->HasFinishedRace());
  EXPECT_FALSE(marker->GetObject().ActiveSelf());
  // Taken while the racer still lives. The same number serves for both events below, which holds
  // as long as both have equally many subscribers.
  const size_t subscribers = screen->OnCountdownFinished.SubscriberCount();
  Destroy(&racer->GetObject());
  // The destroyed racer gets a frame to leave before the events are counted.
  Frames(1);
  EXPECT_EQ(screen->OnCountdownFinished.SubscriberCount(), subscribers - 1);
  EXPECT_EQ(screen->OnCountdownStarted.SubscriberCount(), subscribers - 1);
}

TEST_F(PathFollowerPowersTest, TheMarkerShowsThePlaceOnceItIsGiven) {
  Object* object = Object::Create("Marker");
  Object* group = Object::Create("Podium", &object->GetTransform());
  auto* marker = object->AddComponent<racers::PlayerIdentifier>();
  // Assigned before the first frame, because the marker hides the group by its first update.
  marker->podiumCanvasGroup = group;
  int changes = 0;
  marker->PositionChanged.Subscribe([&] { ++changes; });
  Frames(1);
  EXPECT_FALSE(group->ActiveSelf()) << "hidden before the first update";
  EXPECT_FALSE(marker->IsPodiumGroupActive());

  const int places[] = {3, 3, 1, 2};
  // The second 3 repeats the place already shown and raises no event, so the count stays at 1. The
  // 1 and the 2 are real changes and bring it to 3.
  const int expectedChanges[] = {1, 1, 2, 3};
  for (size_t i = 0; i < std::size(places); ++i) {
    marker->SetPodiumPosition(places[i]);
    EXPECT_TRUE(group->ActiveSelf());
    EXPECT_EQ(changes, expectedChanges[i]) << "place " << places[i];
  }
  marker->UpdateText();
  // The text follows the last place given, which is 2.
  EXPECT_EQ(marker->PodiumPositionText(), "2");

  // This switches the marker's whole object, not just the podium group below it.
  marker->SetObjectActive(false);
  EXPECT_FALSE(object->ActiveSelf());
  marker->SetObjectActive(true);
  EXPECT_TRUE(object->ActiveSelf());
}

}  // namespace
}  // namespace racerstest
