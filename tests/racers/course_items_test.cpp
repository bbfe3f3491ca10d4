// Racers on the course's items: the swing bar's wait, jump, catch, hang and release; the
// duck point's crouch; the resistance object's push; auto-move sections and jump pads;
// gem rows paying once and remembering what was collected.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/prefs_value_handler.h"
#include "course/collectible_item_visual.h"
#include "course/interactable_collectible_on_path_base.h"
#include "course/interactable_resistance_object.h"
#include "course/interactable_swing_bar.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/template_ref.h"
#include "platform/physics/collider.h"
#include "racers/racers_test_support.h"

namespace courseitemstest {
namespace {
using namespace platform;
using namespace racerstest;
using course::ObstructionDeathType;
using course::ObstructionType;
using Phase = course::InteractableSwingBar::StartInteractionState;
using GemStatus = course::CollectibleItemVisual::CollectionStatus;

// A racer of speed 9 that records what it did, with an interaction capsule of its own.
std::string RacerWithCapsule(bool player = true, const std::string& name = "Player") {
  // The name goes into the JSON as it stands, so it must not hold quotes or backslashes. The
  // capsule is 1.1 high with its centre at 0.55, so it stands on the ground; the duck test checks
  // that these values come back after a crouch.
  return R"({"name": ")" + name +
         R"(", "components": [{"type": "TestRacer", "fields": {"player": )" +
         (player ? "true" : "false") +
         R"(, "beanData": {"baseMovementSpeed": 9, "deathLingerDuration": 0.5},
           "baseMovementAcceleration": )" +
         kFlatCurve + R"(, "baseMovementDeceleration": {"keys": [[0, 1, 0, 0], [0.25, 0, 0, 0]]}}},
         {"type": "Rigidbody", "fields": {"useGravity": false, "isKinematic": true, "constraints": "FreezeAll"}},
         {"type": "CapsuleCollider", "fields": {"center": [0, 0.55, 0], "radius": 0.3, "height": 1.1}}]})";
}

class CourseItemsTest : public RacerTest {
 protected:
  // Holds the press until `done` or the frame limit.
  template <class F>
  void HoldUntil(TestRacer& racer, F done, int limit = 600) {
    // The press is still down when this returns, and running into the limit is not reported, so a
    // caller has to check for itself that the racer got there.
    racer.SetPressed(true);
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
  }
  // Lets go for a frame, then presses: a fresh press on the next update.
  void Tap(TestRacer& racer) {
    // The frame between the two calls matters: without an update that sees the release, the racer
    // would only see a press that goes on. The racer is left pressed, so afterwards it runs where
    // it can.
    racer.SetPressed(false);
    Frames(1);
    racer.SetPressed(true);
    Frames(1);
  }
};

// ---------------------------------------------------------------- swing bars

// A bar over 15 … 20 of the straight master path whose grab point the test moves itself
// (near side: 1.4 past the bar's start and 1.5 up, right on the 45° jump line).
class SwingBarTest : public CourseItemsTest {
 protected:
  // The main path is 30 long, so 0.5 and 0.6667 put the bar at 15 to 20. The grab point is a child
  // at 1.4, which comes to 16.4 on the path. The type is a parameter so the corner bar gets the
  // same fields.
  void LoadBar(const std::string& type = "InteractableSwingBar") {
    LoadRace({RacerJson({}),
              R"({"name": "Bar", "position": [0, 0, 15], "components": [{"type": ")" + type +
                  R"(", "fields": {"obstructionType": "SwingBar", "grabPoints": ["grab"],
                  "jumpLength": 3.2, "grabableRadius": 0.6, "barHoldPositionOffset": 1.45,
                  "interactionPathZonesInfo": [{"path": "main", "progressPointOnPathStart": 0.5,
                  "progressPointOnPathEnd": 0.6667}]}}],
                  "children": [{"name": "Grab", "id": "grab", "position": [0, 1.5, 1.4]}]})"});
    // Loading replaces the scene's objects, so these pointers must be fetched anew; a test that
    // loads the bar several times would otherwise hold the ones of the previous race.
    racer = Find<TestRacer>("Player");
    bar = Find<course::InteractableSwingBar>("Bar");
    grab = &bar->GetObject().GetTransform().Find("Grab")->GetTransform();
    Frames(1);
  }
  void GrabAt(float z, float y = 1.5f) { grab->SetPosition(Vector3(0.0f, y, z)); }
  // Runs to the bar's edge, holding.
  void RunToEdge() {
    HoldUntil(*racer, [&] { return racer->GetCharacterStatus() == Status::InteractingWithItem; });
    ASSERT_EQ(racer->GetCharacterStatus(), Status::InteractingWithItem);
  }
  const auto& Record() const { return racer->PathItemInteractionHandler(); }

  TestRacer* racer = nullptr;
  course::InteractableSwingBar* bar = nullptr;
  Transform* grab = nullptr;
};

TEST_F(SwingBarTest, AHeldRacerStopsAtTheEdgeAndStaysThere) {
  LoadBar();
  RunToEdge();
  const float edge = racer->DistanceTravelledOnCurrentPath();
  EXPECT_GE(edge, 15.0f);
  EXPECT_LT(edge, 15.2f);
  Frames(60 * 5);  // still holding
  EXPECT_EQ(racer->GetCharacterStatus(), Status::InteractingWithItem);
  EXPECT_EQ(Record().interactionState, ItemState::Starting);
  EXPECT_EQ(Record().localInteractionState, static_cast<int>(Phase::PreparingForJump));
  EXPECT_FLOAT_EQ(racer->DistanceTravelledOnCurrentPath(), edge) << "nothing pushes it on";
  EXPECT_TRUE(racer->kills.empty());
}

// What a fresh press at the edge leads to, by where the bar is and when the racer lets go.
TEST_F(SwingBarTest, TheJumpCatchesOnlyANearBarAndTheReleaseCarriesOnlyFromTheFarSide) {
  struct Case {
    const char* name;
    float grabZ;          // where the grab point is when the racer jumps
    bool reachedFarSide;  // the bar's clip said it is on the far side when it lets go
    bool crosses;         // it lands past the bar
  };
  // With the bar's start at 15 and its height at 1.5, a grab point at 16.4 is about 2.1 away,
  // inside the jump length of 3.2, while one at 19 is about 4.3 away. The first two cases differ
  // only in whether the bar has reported the far side.
  const Case cases[] = {
      {"caught, let go on the far side", 16.4f, true, true},
      {"caught, let go too early", 16.4f, false, false},
      {"the bar was away: the jump misses", 19.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadBar();
    GrabAt(c.grabZ);
    RunToEdge();
    Tap(*racer);
    EXPECT_EQ(Record().localInteractionState, static_cast<int>(Phase::Jumping));
    // Either outcome ends the wait: a catch takes the interaction from Starting to Moving, a miss
    // ends the InteractingWithItem status. After 40 frames the loop gives up, and the check of the
    // catch decides.
    for (int i = 0; i < 40 && Record().interactionState == ItemState::Starting &&
                    racer->GetCharacterStatus() == Status::InteractingWithItem;
         ++i)
      Frames(1);
    const bool caught = racer->GetCharacterStatus() == Status::InteractingWithItem &&
                        Record().interactionState == ItemState::Moving;
    EXPECT_EQ(caught, c.grabZ < 17.0f);
    if (caught) {
      // Hanging below the bar, and swinging with it.
      EXPECT_NEAR(racer->Position().y, 1.5f - 1.45f, 1e-3f);
      // Carries the bar past its middle at 17.5 in one step, in place of the swing. 18.6 is still
      // inside 15 to 20, so the racer's distance can follow without being clamped.
      GrabAt(18.6f);
      Frames(1);
      EXPECT_NEAR(racer->Position().z, 18.6f, 1e-3f) << "it swings with the bar";
      EXPECT_GT(racer->DistanceTravelledOnCurrentPath(), 18.0f);
      EXPECT_LT(racer->DistanceTravelledOnCurrentPath(), 20.0f) << "kept inside the bar's range";
      // The position alone does not make a release good: the bar is at 18.6 in both caught cases,
      // and only the one with this call lands beyond it.
      if (c.reachedFarSide) bar->OnSwingReachedSide();
      // Letting go is what drops the racer from the bar. The press that follows keeps it running
      // after it lands, which is why the crossing case expects Moving and not Idle.
      Tap(*racer);
      Frames(2);
    }
    if (c.crosses) {
      EXPECT_TRUE(racer->kills.empty());
      EXPECT_GT(racer->DistanceTravelledOnCurrentPath(), 20.0f) << "landed past the bar";
      EXPECT_EQ(racer->GetCharacterStatus(), Status::Moving) << "held, it runs on";
    } else {
      EXPECT_THAT(racer->kills, ::testing::ElementsAre(ObstructionDeathType::FallOffMap));
      EXPECT_EQ(racer->LastKillerType(), ObstructionType::SwingBar);
    }
  }
}

TEST_F(SwingBarTest, IsSafeToUseAndIsSafeToExitFollowTheGrabPoint) {
  LoadBar();
  RunToEdge();
  struct Case {
    float z, y;
    bool farSide;
    bool safeToUse, safeToExit;
  };
  // The bar's middle is at 17.5, so 17.4 still counts as near. The fourth row repeats the third
  // with only the side report changed, and that alone turns IsSafeToExit true. In the last row the
  // grab point is 4 above the start, past the jump length of 3.2.
  const Case cases[] = {
      {16.4f, 1.5f, false, true, false},   // near side
      {17.4f, 1.5f, false, true, false},   // right in the middle counts as near
      {18.6f, 1.5f, false, false, false},  // far, before its clip says so
      {18.6f, 1.5f, true, false, true},
      {15.0f, 4.0f, false, false, false},  // near the start but out of reach above
  };
  for (const Case& c : cases) {
    // No frame runs in this loop, so the racer stays waiting at the edge and the rows differ only
    // in the grab point and the side.
    GrabAt(c.z, c.y);
    c.farSide ? bar->OnSwingReachedSide() : bar->OnSwingLeftSide();
    // Starting from -1 shows that IsSafeToUse writes earliest: 0 is expected in every row, also
    // where the answer is false.
    float earliest = -1.0f, latest = -1.0f;
    EXPECT_EQ(bar->IsSafeToUse(*racer, earliest, latest), c.safeToUse) << c.z << ", " << c.y;
    EXPECT_EQ(earliest, 0.0f);
    EXPECT_EQ(bar->IsSafeToExit(*racer), c.safeToExit) << c.z << ", " << c.y;
  }
}

TEST_F(SwingBarTest, TheCornerBarLetsTheRacersDistanceFollowTheHangPastTheRange) {
  LoadBar("InteractableCornerSwingBar");
  GrabAt(16.4f);
  RunToEdge();
  Tap(*racer);
  for (int i = 0; i < 40 && Record().interactionState == ItemState::Starting; ++i) Frames(1);
  ASSERT_EQ(Record().interactionState, ItemState::Moving);
  // 22 is 2 past the bar's end. The plain bar keeps the racer's distance inside its range while it
  // hangs, whereas this one lets it go along.
  GrabAt(22.0f);  // beyond the bar's end
  Frames(1);
  EXPECT_NEAR(racer->DistanceTravelledOnCurrentPath(), 22.0f, 0.05f) << "not clamped to 15 … 20";
}

// ---------------------------------------------------------------- duck points

TEST_F(CourseItemsTest, LettingGoAtADuckPointCrouchesTheRacerWithTheDuckCapsule) {
  // The duck point covers 15 to 18 of the path. Its own capsule is 0.6 high, about half of the
  // racer's 1.1, so the height tells which of the two is in use.
  LoadRace(
      {RacerWithCapsule(),
       ItemJson(
           "Duck", "InteractableDuckPoint", 0.5f, 0.6f,
           R"("colliderCentre": [0, 0.3, 0.1], "colliderRadius": 0.3, "colliderHeight": 0.6,)")});
  auto* racer = Find<TestRacer>("Player");
  Frames(1);
  CapsuleCollider* capsule = racer->InteractionCollider();
  ASSERT_NE(capsule, nullptr);
  HoldUntil(*racer, [&] { return racer->DistanceTravelledOnCurrentPath() > 16.0f; });
  ASSERT_EQ(racer->GetCharacterStatus(), Status::InteractingWithItem);
  EXPECT_FLOAT_EQ(capsule->Height(), 1.1f) << "held, it runs upright";

  racer->SetPressed(false);
  Frames(2);
  const float crouchedAt = racer->DistanceTravelledOnCurrentPath();
  Frames(30);
  EXPECT_FLOAT_EQ(racer->DistanceTravelledOnCurrentPath(), crouchedAt) << "ducked where it is";
  EXPECT_FLOAT_EQ(capsule->Height(), 0.6f);
  EXPECT_FLOAT_EQ(capsule->Radius(), 0.3f);
  EXPECT_FLOAT_EQ(capsule->Center().y, 0.3f);
  EXPECT_EQ(racer->animationChanges.back(), Anim::DuckingState);

  racer->SetPressed(true);
  Frames(2);
  EXPECT_FLOAT_EQ(capsule->Height(), 1.1f) << "a fresh press stands it up";
  EXPECT_GT(racer->DistanceTravelledOnCurrentPath(), crouchedAt);
  // 19 is past the end of the duck point at 18, so from here on the racer must have its own
  // capsule back, centre included.
  HoldUntil(*racer, [&] { return racer->DistanceTravelledOnCurrentPath() > 19.0f; });
  EXPECT_EQ(racer->GetCharacterStatus(), Status::Moving);
  EXPECT_FLOAT_EQ(capsule->Height(), 1.1f);
  EXPECT_FLOAT_EQ(capsule->Center().y, 0.55f);
}

// ---------------------------------------------------------------- resistance objects

TEST_F(CourseItemsTest, AResistanceObjectKillsARacerThatGivesUpAndPushesOutOneThatBacksOff) {
  struct Case {
    const char* name;
    float enterDepth;  // how far into the object the racer lets go
    bool killed;
  };
  // The object spans 15 … 24; it pushes back at 2 units a second and grips for 1 second.
  const Case cases[] = {{"deep inside: overcome", 4.0f, true},
                        {"at the start: pushed out", 0.5f, false}};
  // The first racer lets go near 19 and is pushed back at 2 a second; when the grip ends after 1
  // second it is near 17, still inside, and dies. The second lets go near 15.5 and needs only
  // about a quarter of a second to get back past 15, well before the grip ends.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadRace({RacerJson({}), ItemJson("Wind", "InteractableResistanceObject", 0.5f, 0.8f,
                                      R"("gripDuration": 1.0, "pushBackWhenNotMoving": 2.0,)")});
    auto* racer = Find<TestRacer>("Player");
    Frames(1);
    HoldUntil(*racer,
              [&] { return racer->DistanceTravelledOnCurrentPath() > 15.0f + c.enterDepth; });
    ASSERT_EQ(racer->GetCharacterStatus(), Status::InteractingWithItem);
    racer->SetPressed(false);
    const float letGoAt = racer->DistanceTravelledOnCurrentPath();
    Frames(10);
    EXPECT_LT(racer->DistanceTravelledOnCurrentPath(), letGoAt) << "pushed back";
    Frames(60);
    if (c.killed) {
      EXPECT_THAT(racer->kills, ::testing::ElementsAre(ObstructionDeathType::Resistance));
    } else {
      EXPECT_TRUE(racer->kills.empty());
      EXPECT_EQ(racer->GetCharacterStatus(), Status::Idle);
      EXPECT_LT(racer->DistanceTravelledOnCurrentPath(), 15.0f) << "out before the start";
    }
  }
}

// ---------------------------------------------------------------- auto-move sections

TEST_F(CourseItemsTest, AnAutoMoveSectionCarriesTheRacerAndAJumpPadWaitsForAFreshPress) {
  struct Case {
    const char* name;
    bool wait;
  };
  for (const Case& c : {Case{"carried at once", false}, Case{"waits for a press", true}}) {
    SCOPED_TRACE(c.name);
    LoadRace({RacerJson({}),
              ItemJson("Pad", "InteractableAutoMoveCharacterForward", 0.5f, 0.7f,
                       std::string(R"("isJumpPad": true, "moveSpeedOverrideFlag": "SetMoveSpeed",
                         "moveSpeedOverride": 12, "waitForPlayerInput": )") +
                           (c.wait ? "true" : "false") + ",")});
    auto* racer = Find<TestRacer>("Player");
    Frames(1);
    // Clears the play record, so the launches counted at the end are those of this case only.
    Audio::Reset();
    // The press that brings the racer here is held on, and does not count as a fresh one. That is
    // why the waiting pad keeps it until the Tap.
    HoldUntil(*racer, [&] { return racer->GetCharacterStatus() == Status::InteractingWithItem; });
    Frames(20);
    const float after = racer->DistanceTravelledOnCurrentPath();
    if (c.wait) {
      EXPECT_LT(after, 15.2f) << "held at the start";
      EXPECT_FALSE(Audio::IsPlaying("Hero_SFX_JumpPad")) << "no launch while waiting";
      Tap(*racer);
      Frames(5);
      EXPECT_GT(racer->DistanceTravelledOnCurrentPath(), 15.5f);
    } else {
      // 12 a second is 0.2 a frame, and 19 of the 20 frames make 3.8, so the racer should be past
      // 18.8 less the tolerance of 0.3.
      EXPECT_GT(after, 15.0f + 12.0f * 19.0f * kDt - 0.3f) << "at the set speed";
    }
    int launches = 0;
    for (const auto& record : Audio::RecentlyPlayed()) launches += record.id == "Hero_SFX_JumpPad";
    EXPECT_EQ(launches, 1) << "one launch per ride";
  }
}

// ---------------------------------------------------------------- gems

class GemRowTest : public CourseItemsTest {
 protected:
  GemRowTest() {
    WriteTemplate("GemMesh", R"({"name": "Gem Mesh", "components": [{"type": "MeshRenderer",
        "fields": {"primitive": "Box", "material": {"color": [0.3, 0.9, 1.0, 1.0]}}}]})");
    WriteTemplate("Gem", R"({"name": "Gem", "components": [{"type": "CollectibleItemVisual",
        "fields": {"visualTemplate": "GemMesh", "magnetismSpeed": 30, "distFromCharacterToCollect": 0.4}}]})");
  }
  static std::string Row(const std::string& name, float start, float end) {
    // Three gems share the total of 30, so each pays 10. Start and end are fractions of the
    // 30-unit path: 0.2 to 0.4 is 6 to 12.
    return ItemJson(name, "InteractableCollectibleOnPathBase", start, end,
                    R"("collectibleTemplate": "Gem", "heightOffset": 1.0, "magnetismRadius": 1.5,
                       "numberOfCollectiblesToSpawn": 3, "totalAmountEarned": 30,)");
  }
  std::vector<course::CollectibleItemVisual*> Gems(const std::string& row) {
    std::vector<course::CollectibleItemVisual*> out;
    for (const auto& ref :
         Find<course::InteractableCollectibleOnPathBase>(row)->GetCollectibleItemVisuals())
      out.push_back(ref.Get());
    return out;
  }
};

TEST_F(GemRowTest, GemsAreLaidOutEvenlyAndNumberedOnAcrossTheRows) {
  LoadRace({RacerJson({}), Row("First", 0.2f, 0.4f), Row("Second", 0.6f, 0.8f)});
  Frames(1);
  const auto first = Gems("First");
  const auto second = Gems("Second");
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  // 6 … 12 in four steps: no gem at either end.
  const float expected[] = {7.5f, 9.0f, 10.5f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(first[i]->OriginalPosition().z, expected[i], 1e-3f);
    EXPECT_NEAR(first[i]->OriginalPosition().y, 1.0f, 1e-3f);
  }
  std::vector<std::string> ids;
  for (auto* gem : first) ids.push_back(gem->InstanceId());
  for (auto* gem : second) ids.push_back(gem->InstanceId());
  const std::string scene = first[0]->GetObject().GetScene()->Name();
  // The number runs on from one row to the next: First has 0 to 2 and Second 3 to 5. Starting
  // again at 0 would give two gems one stored key, and collecting one would mark both.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(ids[i], "GemInstance_" + scene + "_" + std::to_string(i)) << "one key per gem";
}

TEST_F(GemRowTest, ThePlayerIsPaidOncePerGemAndLaterPlaysShowThemFadedAndPayNothing) {
  for (int play = 0; play < 2; ++play) {
    SCOPED_TRACE(play == 0 ? "first play" : "second play");
    // The same scene file both times: the stored keys are the scene's.
    if (play == 0)
      LoadRace({RacerJson({}), Row("Gems", 0.2f, 0.4f)});
    else
      ASSERT_EQ(engine->LoadSceneNow("Race 1"), "");
    auto* racer = Find<TestRacer>("Player");
    Frames(1);
    for (auto* gem : Gems("Gems"))
      EXPECT_FLOAT_EQ(gem->Opacity(),
                      play == 0 ? 1.0f : course::CollectibleItemVisual::CollectedOpacity);
    HoldUntil(*racer, [&] { return racer->DistanceTravelledOnCurrentPath() > 20.0f; });
    Frames(5);
    if (play == 0)
      EXPECT_EQ(racer->touchedAmounts, (std::vector<int>{10, 10, 10}));
    else
      EXPECT_TRUE(racer->touchedAmounts.empty()) << "collected before: nothing paid";
    for (auto* gem : Gems("Gems")) {
      EXPECT_TRUE(core::PrefsValueHandler::GetBool(gem->InstanceId(), false)) << gem->InstanceId();
      EXPECT_NE(gem->Status(), GemStatus::Idle) << "it flew to the racer either way";
    }
  }
}

TEST_F(GemRowTest, BotsPassTheGemsAndADeathSendsFlyingGemsHome) {
  RacerSpec bot;
  bot.name = "Bot";
  bot.player = false;
  LoadRace({RacerJson({}), RacerJson(bot), Row("Gems", 0.2f, 0.4f)});
  auto* player = Find<TestRacer>("Player");
  auto* racerBot = Find<TestRacer>("Bot");
  Frames(1);
  // Only the bot is pressed. The player stays behind, so a gem that leaves Idle here could only
  // have reacted to the bot.
  racerBot->SetPressed(true);
  Frames(90);
  EXPECT_TRUE(racerBot->touchedAmounts.empty());
  for (auto* gem : Gems("Gems")) EXPECT_EQ(gem->Status(), GemStatus::Idle) << "left for the player";

  // The last gem, at 10.5, is far from the waiting player. At speed 30 it covers 1 unit in two
  // frames, so it is still in flight for the checks that follow.
  auto* gem = Gems("Gems")[2];
  gem->StartMagnetism(*player);
  Frames(2);
  EXPECT_EQ(gem->Status(), GemStatus::MagnetisingTowardsCharacter);
  gem->StoptMagnetism(*racerBot);
  EXPECT_EQ(gem->Status(), GemStatus::MagnetisingTowardsCharacter) << "not flying to that one";
  // The death goes through the row, which passes it to its gems. Unlike the bot before, this is
  // the character the gem flies to, so it turns back.
  Find<course::InteractableCollectibleOnPathBase>("Gems")->MarkCharacterAsDead(*player);
  EXPECT_EQ(gem->Status(), GemStatus::MagnetisingTowardsOrigPosition);
  // One second at speed 30 is far more than the way home. The gem must end exactly at its place,
  // with nothing stored, since it was not collected.
  Frames(60);
  EXPECT_EQ(gem->Status(), GemStatus::Idle);
  EXPECT_EQ(gem->GetTransform().Position(), gem->OriginalPosition());
  EXPECT_FALSE(core::PrefsValueHandler::GetBool(gem->InstanceId(), false));
}

TEST_F(GemRowTest, ARunTimeRowIsLaidOutOnThePathAndRemembersNothing) {
  WriteTemplate(
      "VisionRow",
      R"({"name": "Vision Row", "components": [{"type": "InteractableCollectibleOnPathBase",
      "fields": {"collectibleTemplate": "Gem", "heightOffset": 1.0, "numberOfCollectiblesToSpawn": 4}}]})");
  LoadRace({RacerJson({})});
  auto* racer = Find<TestRacer>("Player");
  Frames(1);
  paths::PathHandler* path = racer->CurrentPath();
  EXPECT_EQ(course::InteractableCollectibleOnPathBase::CreateRunTimeRow(TemplateRef("VisionRow"),
                                                                        path, 20.0f, 10.0f),
            nullptr)
      << "a backwards range";
  auto* row = course::InteractableCollectibleOnPathBase::CreateRunTimeRow(TemplateRef("VisionRow"),
                                                                          path, 10.0f, 20.0f);
  ASSERT_NE(row, nullptr);
  Frames(1);
  ASSERT_EQ(row->GetCollectibleItemVisuals().size(), 4u);
  // Four gems divide 10 to 20 into five steps of 2, with no gem at either end, so the first is at
  // 12.
  EXPECT_NEAR(row->GetCollectibleItemVisuals()[0]->OriginalPosition().z, 12.0f, 1e-3f);
  HoldUntil(*racer, [&] { return racer->DistanceTravelledOnCurrentPath() > 25.0f; });
  EXPECT_EQ(racer->touchedAmounts.size(), 4u);
  for (const auto& gem : row->GetCollectibleItemVisuals())
    EXPECT_FALSE(core::PrefsValueHandler::GetBool(gem->InstanceId(), false));
  course::InteractableCollectibleOnPathBase::RemoveRunTimeRow(row, path);
  Frames(1);
  // The race was loaded without items of its own, so the count is 0 only if the removal also took
  // the row off the path, not just out of the scene.
  EXPECT_EQ(
      path->GetTotalItemsOnPath(paths::PathItemCategory::Collectible, paths::PathParseType::Global),
      0);
}

}  // namespace
}  // namespace courseitemstest
