// What a racer does with the course objects it meets: range events in order, driving a
// path item through its interaction record, the kill check, collectibles, spawn points,
// animation change points and the interaction collider.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "racers/racers_test_support.h"

namespace racerstest {
namespace {
using namespace platform;
using course::ObstructionDeathType;
using ::testing::ElementsAre;

// Plays short races on a straight course 30 units long, then reads what the racer and the objects
// on it recorded about each other. A test builds the race from JSON with LoadRace, looks up the
// racer and items, runs one frame before any press, and lets RunUntil hold the press until the
// racer has come far enough. Item ranges are fractions of the path, so 0.3 to 0.5 means 9 to 15
// units, and at the usual speed of 9 a frame covers 0.15 units. The test doubles keep the lists
// and counters that the expectations compare.
class PathFollowerItemsTest : public RacerTest {
 protected:
  // Holds the press until `done` or the frame limit; returns the frames run.
  template <class F>
  int RunUntil(TestRacer& racer, F done, int limit = 400) {
    // The press is still held when this returns, so later Frames calls keep the racer running
    // until a test releases it.
    racer.SetPressed(true);
    int frames = 0;
    // The condition is tested before each frame, so no frame runs if it already holds. Reaching
    // the limit is not reported as a failure; the checks after the call have to show that the
    // awaited state came. The default of 400 frames is 60 units at speed 9, twice the course.
    while (frames < limit && !done()) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
};

TEST_F(PathFollowerItemsTest, RangeEventsComeInTheirOrderInOneMove) {
  // Four kinds over the same stretch (15 to 18): they are entered in one step and, since
  // the item carries the racer past its end, left in one step too.
  const std::string changer = R"("animationStateWhilstInteracting": "Climbing",)";
  // The items are listed in exactly the reverse of the expected event order, so the result can't
  // come from the order in which they were created.
  LoadRace({RacerJson({}),
            ItemJson("C", "InteractableAnimationModPointOnPath", 0.5f, 0.6f, changer),
            ItemJson("S", "TestSpawnPoint", 0.5f, 0.6f), ItemJson("I", "TestPathItem", 0.5f, 0.6f),
            ItemJson("O", "TestObstruction", 0.5f, 0.6f)});
  auto* racer = Find<TestRacer>("Player");
  auto* spawn = Find<TestSpawnPoint>("S");
  Frames(1);
  RunUntil(*racer, [&] { return racer->DistanceTravelledOnCurrentPath() > 20.0f; });

  EXPECT_THAT(racer->events,
              ElementsAre("enter obstruction O", "enter item I", "enter spawn S", "enter changer C",
                          "exit obstruction O", "exit item I", "exit spawn S", "exit changer C"));
  // The spawn point keeps its own record, which shows that the object is told as well as the
  // racer, once each way.
  EXPECT_THAT(spawn->entered, ElementsAre(racer));
  EXPECT_THAT(spawn->left, ElementsAre(racer));
  EXPECT_THAT(racer->subStates, ElementsAre(Anim::Climbing));
  EXPECT_EQ(racer->subStateReverts, 1);
}

// The base item: the racer is carried through at its own speed and then goes on running
// if still held, or stands when the press ended on the item.
TEST_F(PathFollowerItemsTest, AnItemWithoutOverridesCarriesTheRacerThroughItsRange) {
  struct Case {
    const char* name;
    bool releaseOnItem;
    Status after;
  };
  const Case cases[] = {{"held through", false, Status::Moving},
                        {"released on the item", true, Status::Idle}};
  for (const Case& c : cases) {
    // Each case loads a fresh race, so the racer has to be looked up again inside the loop.
    LoadRace({RacerJson({}), ItemJson("Crawl", "TestPathItem", 0.3f, 0.5f,
                                      R"("animationToPlayWhenInteracting": "Crawling",)")});
    auto* racer = Find<TestRacer>("Player");
    Frames(1);
    RunUntil(*racer, [&] { return racer->GetCharacterStatus() == Status::InteractingWithItem; });
    ASSERT_EQ(racer->GetCharacterStatus(), Status::InteractingWithItem) << c.name;
    const float entry = racer->DistanceTravelledOnCurrentPath();
    // The range starts at 9 and a step is 0.15 long, so the racer is noticed on the item at most
    // one step past its start; 0.16 leaves a little room for rounding.
    EXPECT_NEAR(entry, 9.0f, 0.16f) << c.name;
    EXPECT_EQ(racer->PathItemInteractionHandler().interactionState, ItemState::Starting) << c.name;

    Frames(1);  // the first update leaves Starting and asks for the item's animation
    EXPECT_EQ(racer->PathItemInteractionHandler().interactionState, ItemState::Moving) << c.name;
    EXPECT_THAT(racer->animationChanges, ElementsAre(Anim::Crawling)) << c.name;
    // Released after the item has taken over, so the release must not stop the racer before the
    // end of the range. It shows only afterwards, as Idle instead of Moving.
    if (c.releaseOnItem) racer->SetPressed(false);
    Frames(1);
    EXPECT_EQ(racer->GetCharacterStatus(), Status::InteractingWithItem)
        << c.name << ": the item keeps control";
    // Two frames have passed since entry but only one step of 0.15 was covered: the update that
    // leaves Starting does not move the racer.
    EXPECT_NEAR(racer->DistanceTravelledOnCurrentPath() - entry, 9.0f * kDt, 1e-4f) << c.name;

    // The counter goes up only while the racer is still on the item, so it equals the frames run
    // here. Six units take 40 steps of 0.15, and one was already made above, which leaves about
    // 39. The bound of 100 ends the loop if the item never lets go.
    int frames = 0;
    while (racer->GetCharacterStatus() == Status::InteractingWithItem && frames++ < 100) Frames(1);
    EXPECT_EQ(racer->GetCharacterStatus(), c.after) << c.name;
    EXPECT_GT(racer->DistanceTravelledOnCurrentPath(), 15.0f)
        << c.name << ": it passed the item's end";
    EXPECT_LT(racer->DistanceTravelledOnCurrentPath(), 15.2f) << c.name;
    EXPECT_NEAR(frames, 39, 2) << c.name << ": six units at its own speed";
    if (c.after == Status::Moving) {
      const float before = racer->DistanceTravelledOnCurrentPath();
      Frames(1);
      EXPECT_NEAR(racer->DistanceTravelledOnCurrentPath() - before, 9.0f * kDt, 1e-4f)
          << "runs on at full speed";
    }
  }
}

TEST_F(PathFollowerItemsTest, EachRacerCarriesItsOwnRecordThroughTheItem) {
  // The bot's lane is a clone of the master path, and the item has a range on it too.
  RacerSpec bot;
  bot.name = "Bot";
  bot.player = false;
  // Slower than the player's 9, but close enough for an overlap: the player is on the bar from
  // about step 60 to step 100, the bot from about step 77 to step 129.
  bot.speed = 7.0f;
  LoadRace({RacerJson({}), RacerJson(bot), ItemJson("Bar", "TestPathItem", 0.3f, 0.5f)});
  auto* player = Find<TestRacer>("Player");
  auto* racerBot = Find<TestRacer>("Bot");
  auto* bar = Find<TestPathItem>("Bar");
  Frames(1);
  racerBot->SetPressed(true);
  // Waits for both racers, since the slower bot leaves the bar well after the player.
  RunUntil(*player, [&] {
    return player->DistanceTravelledOnCurrentPath() > 20.0f &&
           racerBot->DistanceTravelledOnCurrentPath() > 20.0f;
  });

  for (TestRacer* racer : {player, racerBot}) {
    std::vector<int> seen;
    for (const auto& call : bar->updates)
      if (call.racer == racer) seen.push_back(call.localState);
    ASSERT_FALSE(seen.empty()) << NameOf(*racer);
    // The state the item is handed must count 0, 1, 2 and so on for this racer alone. If the two
    // racers shared one state, their interleaved updates would leave gaps in both sequences.
    for (size_t i = 0; i < seen.size(); ++i)
      EXPECT_EQ(seen[i], static_cast<int>(i))
          << NameOf(*racer) << ": the item sees what it wrote last time";
    int starts = 0, ends = 0;
    for (const auto& call : bar->starts) starts += call.racer == racer;
    for (const auto& call : bar->ends) {
      if (call.racer != racer) continue;
      ++ends;
      // The end call gets the state left by the last update: after updates that saw 0 to n - 1, it
      // is n.
      EXPECT_EQ(call.localState, static_cast<int>(seen.size())) << NameOf(*racer);
    }
    EXPECT_EQ(starts, 1) << NameOf(*racer);
    EXPECT_EQ(ends, 1) << NameOf(*racer);
    // The record points at the racer's own lane. The check that the two lanes differ, after the
    // loop, is what gives this one its meaning.
    EXPECT_EQ(racer->PathItemInteractionHandler().currentPath.Get(), racer->CurrentPath())
        << NameOf(*racer);
    EXPECT_EQ(racer->GetCharacterStatus(), Status::Moving) << NameOf(*racer);
  }
  EXPECT_NE(player->CurrentPath(), racerBot->CurrentPath());
  // Both used the bar at the same time for a while: their updates interleave.
  bool interleaved = false;
  // One neighbouring pair of updates from different racers is enough. Without an overlap the
  // per-racer sequences above would prove nothing about separate records.
  for (size_t i = 1; i < bar->updates.size(); ++i)
    interleaved |= bar->updates[i].racer != bar->updates[i - 1].racer;
  EXPECT_TRUE(interleaved);
}

TEST_F(PathFollowerItemsTest, ARecordReportingKilledKillsTheRacerByFallingOffTheMap) {
  LoadRace({RacerJson({}), ItemJson("Trap", "TestPathItem", 0.3f, 0.5f, R"("killOnUpdate": 3,)")});
  auto* racer = Find<TestRacer>("Player");
  Frames(1);
  // Stops at the first frame in which the racer is dead, before a respawn can change the status.
  // The item starts after about 60 steps, so 200 frames are plenty.
  RunUntil(
      *racer, [&] { return racer->GetCharacterStatus() == Status::Dead; }, 200);
  EXPECT_EQ(racer->GetCharacterStatus(), Status::Dead);
  EXPECT_THAT(racer->kills, ElementsAre(ObstructionDeathType::FallOffMap));
  EXPECT_EQ(racer->PathItemInteractionHandler().interactionState, ItemState::Killed);
}

TEST_F(PathFollowerItemsTest, AnItemThatGoesAwayHandsTheRacerBackAtItsNextUpdate) {
  LoadRace({RacerJson({}), ItemJson("Bar", "TestPathItem", 0.3f, 0.5f)});
  auto* racer = Find<TestRacer>("Player");
  auto* bar = Find<TestPathItem>("Bar");
  Frames(1);
  RunUntil(*racer, [&] { return racer->GetCharacterStatus() == Status::InteractingWithItem; });
  // A few updates take the interaction past Starting, so the item disappears in the middle of its
  // work.
  Frames(3);
  Destroy(&bar->GetObject());
  Frames(1);  // destroyed at the end of this frame
  // The racer still counts as interacting here, because the loss is noticed in its next update and
  // not when the object is destroyed.
  EXPECT_EQ(racer->GetCharacterStatus(), Status::InteractingWithItem);
  Frames(1);
  EXPECT_EQ(racer->GetCharacterStatus(), Status::Moving);
  // Handed back without a new ramp: the racer goes on at full speed, not from the start of its
  // acceleration curve.
  EXPECT_FALSE(racer->ShouldAccelerate());
  const float before = racer->DistanceTravelledOnCurrentPath();
  Frames(1);
  EXPECT_GT(racer->DistanceTravelledOnCurrentPath(), before);
}

TEST_F(PathFollowerItemsTest, AnItemFinishingWhileAnotherIsTrackedKeepsTheRacerInteracting) {
  // Outer covers 9 to 18 and Inner 10.5 to 15. Inner finishes at its first updates, far from the
  // end of either range.
  LoadRace({RacerJson({}), ItemJson("Outer", "TestPathItem", 0.3f, 0.6f),
            ItemJson("Inner", "TestPathItem", 0.35f, 0.5f, R"("finishOnUpdate": 1,)")});
  auto* racer = Find<TestRacer>("Player");
  auto* inner = Find<TestPathItem>("Inner");
  Frames(1);
  RunUntil(
      *racer, [&] { return !inner->ends.empty(); }, 200);
  ASSERT_EQ(inner->ends.size(), 1u);
  // Both items are still tracked, since tracking follows the range and not the interaction. That
  // leaves Outer to keep the racer in the interacting status.
  EXPECT_EQ(racer->PathItems().Count(), 2);
  EXPECT_EQ(racer->GetCharacterStatus(), Status::InteractingWithItem);
}

// An item lists the powers whose holders need not use it; the racer runs past it only
// while such a power is active.
TEST_F(PathFollowerItemsTest, AnActivePowerThatIgnoresTheItemRunsPastIt) {
  struct Case {
    const char* name;
    bool withPower;
    bool active;
    powers::SuperPowerType type;
    bool interacts;
  };
  const Case cases[] = {
      {"no power", false, false, powers::SuperPowerType::Agile, true},
      {"an active listed power", true, true, powers::SuperPowerType::Agile, false},
      {"a listed power not active", true, false, powers::SuperPowerType::Agile, true},
      {"an active power not listed", true, true, powers::SuperPowerType::Quick, true},
  };
  for (const Case& c : cases) {
    LoadRace({RacerJson({}), ItemJson("Bar", "TestPathItem", 0.3f, 0.5f,
                                      R"("powersThatIgnoreThisItem": ["Agile"],)")});
    auto* racer = Find<TestRacer>("Player");
    auto* bar = Find<TestPathItem>("Bar");
    Frames(1);
    if (c.withPower) {
      // This power lives only to the end of the block, before the race runs on. Its counter is
      // therefore read later from the power the racer holds.
      TestPower power;
      power.active = c.active;
      power.type = c.type;
      racer->ActivateSuperPower(&power);
    }
    bool interacted = false;
    RunUntil(*racer, [&] {
      // Collected on every check, because by the end of the run the racer is back to Moving in all
      // four cases and the final status no longer tells them apart.
      interacted |= racer->GetCharacterStatus() == Status::InteractingWithItem;
      return racer->DistanceTravelledOnCurrentPath() > 16.0f;
    });
    EXPECT_EQ(interacted, c.interacts) << c.name;
    EXPECT_EQ(bar->starts.size(), c.interacts ? 1u : 0u) << c.name;
    EXPECT_EQ(racer->GetCharacterStatus(), Status::Moving) << c.name;
    if (c.withPower) {
      auto* copy = dynamic_cast<TestPower*>(racer->ActiveSuperPower());
      ASSERT_NE(copy, nullptr);
      // One in every case with a power, even where the racer ran past the item: being told of an
      // item does not depend on ignoring it.
      EXPECT_EQ(copy->itemsEntered, 1) << c.name << ": the power is told of the item";
    }
  }
}

TEST_F(PathFollowerItemsTest, TheDeathCheckUsesTheLastKillerUnlessThePowerIgnoresIt) {
  struct Case {
    const char* name;
    bool firstKills, secondKills, powerIgnores;
    std::vector<ObstructionDeathType> kills;
  };
  const Case cases[] = {
      {"no killer", false, false, false, {}},
      {"one killer", true, false, false, {ObstructionDeathType::Fire}},
      {"two killers: the later one", true, true, false, {ObstructionDeathType::Bees}},
      {"the power ignores it", true, false, true, {}},
  };
  for (const Case& c : cases) {
    // Builds a piece of JSON such as "kills": true, "deathType": "Fire", with its closing comma,
    // like the other extra fields given to ItemJson. The first part has to be a std::string, since
    // two character pointers can't be added.
    auto killing = [](bool kills, const char* type) {
      return std::string(R"("kills": )") + (kills ? "true" : "false") + R"(, "deathType": ")" +
             type + R"(",)";
    };
    // Both obstructions cover the same stretch, 9 to 15, so with two killers the choice rests on
    // their order and not on where the racer is.
    LoadRace({RacerJson({}),
              ItemJson("Fire", "TestObstruction", 0.3f, 0.5f, killing(c.firstKills, "Fire")),
              ItemJson("Bees", "TestObstruction", 0.3f, 0.5f, killing(c.secondKills, "Bees"))});
    auto* racer = Find<TestRacer>("Player");
    Frames(1);
    TestPower power;
    power.ignoresKillZones = c.powerIgnores;
    if (c.powerIgnores) racer->ActivateSuperPower(&power);
    RunUntil(*racer, [&] {
      // Ends either past the range at 15 or at the first kill. Running on after a kill would let
      // the racer respawn and spoil the status check.
      return racer->DistanceTravelledOnCurrentPath() > 16.0f || !racer->kills.empty();
    });
    EXPECT_EQ(racer->kills, c.kills) << c.name;
    EXPECT_EQ(racer->GetCharacterStatus(), c.kills.empty() ? Status::Moving : Status::Dead)
        << c.name;
    EXPECT_EQ(racer->ObstructionThatKilledMe() != nullptr, !c.kills.empty()) << c.name;
  }
}

TEST_F(PathFollowerItemsTest, TheInteractionColliderFollowsCollisionBasedObstructions) {
  LoadRace({RacerJson({}), ItemJson("Zone", "TestObstruction", 0.1f, 0.2f),
            ItemJson("Wall A", "TestObstruction", 0.3f, 0.45f, R"("collisionBased": true,)"),
            ItemJson("Wall B", "TestObstruction", 0.4f, 0.6f, R"("collisionBased": true,)"),
            ItemJson("Sticky Wall", "TestObstruction", 0.7f, 0.8f,
                     R"("collisionBased": true, "shouldTurnPlayerColliderOff": false,)")});
  auto* racer = Find<TestRacer>("Player");
  Frames(1);
  struct Check {
    float distance;
    bool colliderOn;
  };
  // Positions: Zone 3-6, Wall A 9-13.5, Wall B 12-18, Sticky Wall 21-24.
  const Check checks[] = {{4.0f, false},  {10.0f, true}, {13.0f, true}, {15.0f, true},
                          {19.0f, false}, {22.0f, true}, {26.0f, true}};
  for (const Check& check : checks) {
    // The distances rise, so one run serves all the checks, and each wait goes on from where the
    // last one ended.
    RunUntil(*racer, [&] { return racer->DistanceTravelledOnCurrentPath() >= check.distance; });
    EXPECT_EQ(racer->IsInteractionColliderActive(), check.colliderOn) << "at " << check.distance;
  }
}

TEST_F(PathFollowerItemsTest, CollectiblesArePolledEveryUpdateInTheirRange) {
  LoadRace({RacerJson({}),
            ItemJson("Gems", "TestCollectible", 0.2f, 0.4f, R"("successEvery": 2, "amount": 7,)")});
  auto* racer = Find<TestRacer>("Player");
  auto* gems = Find<TestCollectible>("Gems");
  Frames(1);
  RunUntil(*racer, [&] { return racer->DistanceTravelledOnCurrentPath() > 6.0f; });
  const int checksAtEntry = gems->checks;
  EXPECT_GE(checksAtEntry, 1);
  // Ten frames are 1.5 units, so the racer is still well inside the range, which ends at 12.
  Frames(10);
  EXPECT_EQ(gems->checks, checksAtEntry + 10) << "once per update";
  RunUntil(*racer, [&] { return racer->DistanceTravelledOnCurrentPath() > 13.0f; });
  const int checksInRange = gems->checks;
  Frames(10);
  EXPECT_EQ(gems->checks, checksInRange) << "not after leaving";
  // Every second check succeeds, and the whole-number division drops an unpaired last one: 41
  // checks would give 20 pickups.
  EXPECT_EQ(static_cast<int>(racer->touchedAmounts.size()), checksInRange / 2);
  for (int amount : racer->touchedAmounts) EXPECT_EQ(amount, 7);
}

TEST_F(PathFollowerItemsTest, DyingInACollectiblesRangeTellsIt) {
  // The range takes about 40 checks to cross, so with a success every 1000 none is due before the
  // racer dies.
  LoadRace(
      {RacerJson({}), ItemJson("Gems", "TestCollectible", 0.2f, 0.4f, R"("successEvery": 1000,)")});
  auto* racer = Find<TestRacer>("Player");
  auto* gems = Find<TestCollectible>("Gems");
  Frames(1);
  RunUntil(*racer, [&] { return racer->DistanceTravelledOnCurrentPath() > 8.0f; });
  EXPECT_EQ(gems->deaths, 0);
  racer->Kill(ObstructionDeathType::Laser);
  // Checked straight after Kill with no frame between, so the collectible has to be told within
  // the call.
  EXPECT_EQ(gems->deaths, 1);
}

TEST_F(PathFollowerItemsTest, AnimationChangePointsSetAndRevertTheSubState) {
  struct Case {
    const char* name;
    bool revert;
    bool powerForbids;
    std::vector<Anim> subStates;
    int reverts;
  };
  const Case cases[] = {
      {"set and reverted", true, false, {Anim::Balancing}, 1},
      {"kept on exit", false, false, {Anim::Balancing}, 0},
      {"a power that forbids animation changes", true, true, {}, 0},
  };
  for (const Case& c : cases) {
    const std::string fields = std::string(R"("animationStateWhilstInteracting": "Balancing", )") +
                               R"("shouldRevertAnimChangesOnExit": )" +
                               (c.revert ? "true" : "false") + ",";
    LoadRace({RacerJson({}),
              ItemJson("Beam", "InteractableAnimationModPointOnPath", 0.3f, 0.5f, fields)});
    auto* racer = Find<TestRacer>("Player");
    Frames(1);
    TestPower power;
    power.canChangeAnimations = !c.powerForbids;
    // A power is active in all cases, so the one difference it makes is whether it lets animations
    // change.
    racer->ActivateSuperPower(&power);
    RunUntil(*racer, [&] { return racer->DistanceTravelledOnCurrentPath() > 16.0f; });
    EXPECT_EQ(racer->subStates, c.subStates) << c.name;
    // Where the power kept the sub-state from being set, there must be no revert on exit either,
    // although the item asks for one.
    EXPECT_EQ(racer->subStateReverts, c.reverts) << c.name;
  }
}

}  // namespace
}  // namespace racerstest
