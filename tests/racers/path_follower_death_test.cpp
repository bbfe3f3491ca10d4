// Death with a real body: the shipped bean goes limp as a ragdoll, is thrown, rests on
// the ground, shows its death type's effect and callout, and is put back together at
// the respawn.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/template_ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "progression/bean_data.h"
#include "racers/death_pfx_manager.h"
#include "racers/path_follower_player.h"
#include "racers/player_body.h"
#include "racers/racers_test_support.h"
#include "racers/ragdoll_helper.h"
#include "support/shipped_content.h"

namespace racerstest {
namespace {
using namespace platform;
using racers::RagdollHelper;
using Death = course::ObstructionDeathType;

using testsupport::ReadShipped;

// Load builds the usual race for these tests. Those that need a different scene call WriteContent
// themselves and set up the rest, since the bean template has to be on disk before anything names
// it.
class PathFollowerDeathTest : public RacerTest {
 protected:
  // The shipped bean and its animations; an effect and a callout for Laser deaths only.
  void WriteContent() {
    content.Write("templates/beans/Bean.json", ReadShipped("templates/beans/Bean.json"));
    const std::filesystem::path dir =
        std::filesystem::path(SKEDADDLE_TEST_CONTENT_DIR) / "data/animation";
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.is_regular_file())
        content.Write("data/animation/" + entry.path().filename().string(),
                      ReadShipped("data/animation/" + entry.path().filename().string()));
    // The effect and the callout are bare named objects. The tests look at nothing but whether
    // they exist and are active.
    WriteTemplate("fx/Zap", R"({"name": "Zap"})");
    WriteTemplate("fx/ZapText", R"({"name": "Zap Text"})");
  }
  // A racer in the bean body on a course with a ground, and the given obstructions.
  TestRacer* Load(std::vector<std::string> extra = {}) {
    WriteContent();
    std::string racer = RacerJson(RacerSpec{});
    // Replaces the racer's closing brace with a children list and a new brace, which puts the bean
    // under the racer.
    racer.replace(racer.size() - 1, 1, R"(, "children": [{"template": "beans/Bean"}]})");
    extra.push_back(racer);
    extra.push_back(
        R"({"name": "Effects", "components": [{"type": "DeathPFXManager", "fields": {"deathPFXData": [
        {"deathType": "Laser", "pfxTemplate": ["fx/Zap"], "deathCallouts": ["fx/ZapText"]},
        {"deathType": "Crushed", "pfxTemplate": ["fx/Zap"], "deathCallouts": [null]}]}}]})");
    // The box is 1 high with its centre at -0.5, so its top lies at height 0. It is 60 long around
    // z 15, from -15 to 45, and so reaches well past both ends of the 30-unit path.
    extra.push_back(R"({"name": "Ground", "position": [0, -0.5, 15],
        "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 60]}}]})");
    LoadRace(extra);
    return Find<TestRacer>("Player");
  }
};

TEST_F(PathFollowerDeathTest, AKilledBeanTumblesRestsOnTheGroundAndIsWholeAgainAfterItsRespawn) {
  LogCapture log;
  TestRacer* racer =
      Load({ItemJson("Laser", "TestObstruction", 0.5f, 0.6f, R"("deathType": "Laser", )")});
  ASSERT_NE(racer, nullptr);
  Frames(1);
  RagdollHelper* ragdoll = racer->GetRagdollHelper();
  ASSERT_NE(ragdoll, nullptr) << "the body's ragdoll is the racer's";
  ASSERT_NE(racer->InteractionCollider(), nullptr);
  ASSERT_NE(racer->RagdollJoints(), nullptr);
  EXPECT_FLOAT_EQ(racer->DefaultColliderHeight(), 1.1f);
  EXPECT_EQ(racer->RagdollColliders().size(), 7u)
      << "every bone's collider, not the interaction capsule";
  // While the body is animated its bone colliders stay off. They are switched on by the death and
  // off again by the respawn, as checked further down.
  for (const auto& collider : racer->RagdollColliders()) EXPECT_FALSE(collider->Enabled());

  // Only the level's death types get effects; a type with no callout gets none.
  const auto* laser = racer->DeathEffectsOf(Death::Laser);
  // The effects are looked up before the death: they already exist and wait switched off. The same
  // pointer is used after the kill and after the respawn, so the objects must be kept through
  // both.
  ASSERT_NE(laser, nullptr);
  ASSERT_TRUE(laser->deathPFX && laser->deathCallout);
  EXPECT_FALSE(laser->deathPFX->ActiveSelf());
  EXPECT_EQ(racer->DeathEffectsOf(Death::Crushed), nullptr) << "no obstruction here crushes";

  // Killed standing still: thrown down at the hips, (1, 1, 1) above them.
  Rigidbody* hips = ragdoll->HipsRB();
  ASSERT_NE(hips, nullptr);
  // Three seconds are 180 frames. The 150 frames below end before that, with the racer still dead,
  // and the 40 after them go past it to 190.
  racer->deathLingerDuration = 3.0f;
  racer->Kill(Death::Laser);
  EXPECT_EQ(racer->GetCharacterStatus(), Status::Dead);
  EXPECT_EQ(ragdoll->State(), RagdollHelper::RagdollState::ragdolled);
  EXPECT_FALSE(hips->IsKinematic());
  // The blow is an impulse, and its effect on the velocity is the impulse divided by the mass. No
  // frame has run since the kill, so gravity has not added anything yet.
  EXPECT_NEAR(hips->Velocity().y, -50.0f / hips->Mass(), 1e-3f);
  EXPECT_TRUE(laser->deathPFX->ActiveSelf());
  EXPECT_TRUE(laser->deathCallout->ActiveSelf());
  for (const auto& collider : racer->RagdollColliders()) EXPECT_TRUE(collider->Enabled());

  Frames(150);  // thrown up off the ground by the blow, it lands and lies still
  ASSERT_EQ(racer->GetCharacterStatus(), Status::Dead);
  ASSERT_EQ(racer->GetCharacterStatus(), Status::Dead);
  // The ground's top is at height 0, so the hips' height shows directly whether the body lies on
  // it or has sunk through.
  const float restingY = hips->GetTransform().Position().y;
  EXPECT_GT(restingY, 0.0f) << "on the ground, not through it";
  EXPECT_LT(restingY, 0.6f) << "down on the ground";
  EXPECT_LT(hips->Velocity().Magnitude(), 0.5f) << "at rest";
  // The distance between head and hips tells whether the joints have held. A body that had come
  // apart would leave them farther from each other.
  const Vector3 head = ragdoll->head->Position();
  EXPECT_LT((head - hips->GetTransform().Position()).Magnitude(), 0.7f) << "in one piece";

  EXPECT_EQ(racer->Deaths(), 1);
  EXPECT_EQ(racer->LastKillerType(), course::ObstructionType::Invalid)
      << "killed by hand, not by an obstruction";
  Frames(40);  // the respawn, after the linger
  EXPECT_EQ(racer->GetCharacterStatus(), Status::Idle);
  EXPECT_EQ(racer->Respawns(), 1);
  EXPECT_TRUE(hips->IsKinematic());
  // The helper is switched off as soon as the racer respawns, so there is no blend from the lying
  // pose back to the animation.
  EXPECT_FALSE(ragdoll->Enabled()) << "the animation takes over at once";
  EXPECT_FALSE(laser->deathPFX->ActiveSelf());
  EXPECT_FALSE(laser->deathCallout->ActiveSelf());
  for (const auto& collider : racer->RagdollColliders()) EXPECT_FALSE(collider->Enabled());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PathFollowerDeathTest, ARespawnInsideAKillingRangeKillsAgainAtOnce) {
  // The trap covers 0 to 3 units of the 30, and the racer starts at 0, so it is killed without
  // moving.
  TestRacer* racer = Load({ItemJson("Trap", "TestObstruction", 0.0f, 0.1f, R"("kills": true, )")});
  ASSERT_NE(racer, nullptr);
  Frames(1);
  ASSERT_EQ(racer->kills.size(), 1u) << "placed at the start, inside the trap";
  Frames(40);  // past the linger: the respawn at the same checkpoint runs the check there
  EXPECT_EQ(racer->kills.size(), 2u);
  EXPECT_EQ(racer->GetCharacterStatus(), Status::Dead);
}

TEST_F(PathFollowerDeathTest, ARespawnIntoAKillingRangeThrowsTheBodyAsIfStandingStill) {
  // Killed by the wall halfway along, respawned at node 0 into the trap that has come on.
  TestRacer* racer = Load({ItemJson("Trap", "TestObstruction", 0.0f, 0.1f),
                           ItemJson("Wall", "TestObstruction", 0.5f, 0.6f, R"("kills": true, )")});
  ASSERT_NE(racer, nullptr);
  auto* trap = Find<TestObstruction>("Trap");
  ASSERT_NE(trap, nullptr);
  racer->SetPressed(true);
  for (int i = 0; i < 240 && racer->kills.empty(); ++i) Frames(1);
  ASSERT_EQ(racer->kills.size(), 1u) << "killed at the wall";
  ASSERT_GT(racer->DistanceTravelledOnCurrentPath(), 14.0f);
  // Switched on after the first death. Any earlier and the racer would die at the start and never
  // reach the wall.
  trap->kills = true;
  for (int i = 0; i < 120 && racer->kills.size() < 2; ++i) Frames(1);
  ASSERT_EQ(racer->kills.size(), 2u) << "killed again on arrival";
  EXPECT_EQ(racer->CheckpointInfo().checkpointNodeId, 0);

  // The jump back is no momentum: the hips get the standing-still throw, not 15 m in a frame.
  Rigidbody* hips = racer->GetRagdollHelper()->HipsRB();
  ASSERT_NE(hips, nullptr);
  // Taken as movement, a jump of 15 units in one frame of 1/60 s would be 900 units a second. The
  // limit is the plain throw, 50 divided by the mass, with a little room for the frame's own
  // physics.
  EXPECT_LT(hips->Velocity().Magnitude(), 50.0f / hips->Mass() + 0.5f);
  EXPECT_LT(std::abs(hips->Velocity().z), 0.5f) << "nothing of the run back to the checkpoint";
  Frames(20);
  EXPECT_GT(hips->GetTransform().Position().y, 0.0f) << "on the ground, not through it";
  EXPECT_LT(std::abs(hips->GetTransform().Position().z), 3.0f) << "at the checkpoint";
}

TEST_F(PathFollowerDeathTest, ResetBeanPutsADeadRacersBodyBackUnderItsAnimation) {
  TestRacer* racer = Load();
  ASSERT_NE(racer, nullptr);
  Frames(1);
  RagdollHelper* ragdoll = racer->GetRagdollHelper();
  ASSERT_NE(ragdoll, nullptr);
  // Ten seconds are 600 frames, so no respawn can come within this test and the changes below are
  // the work of ResetBean.
  racer->deathLingerDuration = 10.0f;
  racer->Kill(Death::Laser);
  Frames(10);
  ASSERT_EQ(ragdoll->State(), RagdollHelper::RagdollState::ragdolled);

  racer->ResetBean();
  EXPECT_EQ(racer->GetCharacterStatus(), Status::Idle);
  // No frame has run since the reset, so the body must be handed back to the animation within the
  // call.
  EXPECT_NE(ragdoll->State(), RagdollHelper::RagdollState::ragdolled);
  EXPECT_FALSE(ragdoll->Enabled()) << "the animation takes over at once";
  for (const auto& rb : ragdoll->RigidBodies()) EXPECT_TRUE(rb->IsKinematic());
  for (const auto& collider : racer->RagdollColliders()) EXPECT_FALSE(collider->Enabled());
  EXPECT_TRUE(racer->GetObject().GetComponentInChildren<Animator>()->Enabled());
}

TEST_F(PathFollowerDeathTest, ABeanBodyWornAfterTheStartBecomesThePlayersColliderBodyAndRagdoll) {
  WriteContent();
  // The bean names its body as a template, so putting on this bean also brings a new body. The
  // file must be there before DataRef loads it.
  content.Write("data/beans/Plain.json",
                R"({"character": "Clod", "baseMovementSpeed": 8, "playerBody": "beans/Bean"})");
  LoadRace({R"({"name": "Player", "components": [{"type": "PathFollowerPlayer", "fields": {)"
            R"("beanData": {"baseMovementSpeed": 9}, "baseMovementAcceleration": )" +
            std::string(kFlatCurve) + "}}]}"});
  auto* player = Find<racers::PathFollowerPlayer>("Player");
  ASSERT_NE(player, nullptr);
  Frames(1);  // started without a body
  ASSERT_EQ(player->InteractionCollider(), nullptr);

  std::vector<std::string> errors;
  const auto plain = DataRef<progression::BeanData>::Load("beans/Plain", errors);
  ASSERT_TRUE(errors.empty());
  // The player has already started, so what it normally takes from its body at the start has to be
  // found again here: collider, rigidbody, ragdoll and bone colliders.
  player->SetPlayerBody(plain);
  auto* body = player->GetObject().GetComponentInChildren<racers::PlayerBody>();
  ASSERT_NE(body, nullptr);
  // The capsule on the body's root is the one used for interactions. It does not count among the
  // seven bone colliders checked below.
  EXPECT_EQ(player->InteractionCollider(), body->GetObject().GetComponent<CapsuleCollider>());
  EXPECT_FLOAT_EQ(player->DefaultColliderHeight(), 1.1f);
  EXPECT_EQ(player->InteractionRigidBody(), body->GetObject().GetComponent<Rigidbody>());
  RagdollHelper* ragdoll = player->GetRagdollHelper();
  ASSERT_EQ(ragdoll, body->GetObject().GetComponent<RagdollHelper>());
  ASSERT_NE(player->RagdollJoints(), nullptr);
  EXPECT_EQ(player->RagdollJoints()->GetObject().Name(), "joints");
  EXPECT_EQ(player->RagdollColliders().size(), 7u) << "the new body's bones";
  for (const auto& collider : player->RagdollColliders()) EXPECT_FALSE(collider->Enabled());

  // The new body is the one that dies.
  player->Kill(Death::Laser);
  EXPECT_EQ(ragdoll->State(), RagdollHelper::RagdollState::ragdolled);
  EXPECT_FALSE(ragdoll->HipsRB()->IsKinematic());
  for (const auto& collider : player->RagdollColliders()) EXPECT_TRUE(collider->Enabled());
}

TEST_F(PathFollowerDeathTest, RunningIntoACollisionBasedObstructionsColliderKillsByItsDeathType) {
  // Both cases use the same obstruction and the same range on the path, and differ in where its
  // block stands.
  struct Case {
    const char* name;
    float blockX;  // where the obstruction's block stands across the path
    bool killed;
  };
  for (const Case c : {Case{"a block across the path", 0.0f, true},
                       Case{"a block beside the path", 6.0f, false}}) {
    // The zone runs from 0.4 to 0.6 of the path, 12 to 18 units. The block is 3 wide, so at x 0 it
    // covers -1.5 to 1.5 and stands in the way, while at x 6 it covers 4.5 to 7.5 and the racer
    // passes beside it.
    const std::string block =
        R"({"name": "Crusher", "components": [{"type": "SimpleAnimatorObstruction", "fields": {
        "killCheckType": "CollisionBased", "typeOfDeath": "Crushed", "obstructionType": "SpinningFloor",
        "interactionPathZonesInfo": [{"path": "main", "progressPointOnPathStart": 0.4, "progressPointOnPathEnd": 0.6}]}}],
        "children": [{"name": "Block", "position": [)" +
        std::to_string(c.blockX) +
        R"(, 1, 15], "components": [{"type": "BoxCollider", "fields": {"size": [3, 2, 1]}}]}]})";
    // Each round loads a new race, so the racer is taken from this load and not kept from the last
    // one.
    TestRacer* racer = Load({block});
    ASSERT_NE(racer, nullptr) << c.name;
    racer->SetPressed(true);
    bool colliderWasOn = false;
    for (int i = 0; i < 240 && racer->kills.empty() && !racer->HasFinishedRace(); ++i) {
      Frames(1);
      // Remembered over the frames, since the contact switches the collider off again and a look
      // after the loop would miss it.
      colliderWasOn = colliderWasOn || racer->IsInteractionColliderActive();
    }
    EXPECT_TRUE(colliderWasOn) << c.name
                               << ": in the obstruction's range the racer's collider is on";
    if (c.killed) {
      ASSERT_EQ(racer->kills.size(), 1u) << c.name;
      EXPECT_EQ(racer->kills[0], Death::Crushed);
      EXPECT_EQ(racer->LastKillerType(), course::ObstructionType::SpinningFloor);
      EXPECT_EQ(racer->Deaths(), 1);
      // The block is 1 deep around z 15, so its near face is at 14.5. The racer's own collider
      // reaches ahead of its position, so it stops a little before that, and 0.6 covers the size
      // of one frame's step.
      EXPECT_NEAR(racer->DistanceTravelledOnCurrentPath(), 14.2f, 0.6f)
          << "stopped at the block's face";
      EXPECT_FALSE(racer->IsInteractionColliderActive()) << "switched off by the contact";
    } else {
      EXPECT_TRUE(racer->kills.empty()) << c.name;
      // The collider was on here as well, so being in the range does not kill. It takes the touch.
      EXPECT_TRUE(racer->HasFinishedRace()) << c.name;
    }
  }
}

TEST_F(PathFollowerDeathTest, TheRagdollBlendsBackToItsAnimationAndSaysWhenItIsDone) {
  WriteContent();
  // The body stands alone, without a racer, so nothing but these calls changes the ragdoll's
  // state.
  Object* body = Instantiate(TemplateRef{"beans/Bean"});
  ASSERT_NE(body, nullptr);
  auto* ragdoll = body->GetComponent<RagdollHelper>();
  auto* animator = body->GetComponent<Animator>();
  ASSERT_TRUE(ragdoll && animator);
  EXPECT_EQ(ragdoll->RigidBodies().size(), 7u) << "the bones, not the body's own interaction body";
  for (const auto& rb : ragdoll->RigidBodies())
    EXPECT_TRUE(rb->IsKinematic()) << "animated until told";

  int onCompleteCalls = 0;
  // The blend time does not delay switching on: even with 1000 given, the callback has run by the
  // time the call returns.
  ragdoll->SetRagdolled(true, 1000.0f, [&] { ++onCompleteCalls; });
  EXPECT_EQ(onCompleteCalls, 1) << "switching on completes at once";
  EXPECT_FALSE(animator->Enabled());
  for (const auto& rb : ragdoll->RigidBodies()) EXPECT_FALSE(rb->IsKinematic());
  // Asking for the state it is already in does not run the new callback, so a caller cannot count
  // on being told in that case.
  ragdoll->SetRagdolled(true, 1000.0f, [&] { ++onCompleteCalls; });
  EXPECT_EQ(onCompleteCalls, 1) << "already a ragdoll: nothing more";

  Frames(30);
  ragdoll->SetRagdolled(false, 0.5f, [&] { ++onCompleteCalls; });
  EXPECT_EQ(ragdoll->State(), RagdollHelper::RagdollState::blendToAnim);
  // The animator comes back at the beginning of the blend and not at its end, and the bones turn
  // kinematic at the same time, so physics no longer moves them while the pose is blended.
  EXPECT_TRUE(animator->Enabled());
  for (const auto& rb : ragdoll->RigidBodies()) EXPECT_TRUE(rb->IsKinematic());
  Frames(20);
  EXPECT_EQ(ragdoll->State(), RagdollHelper::RagdollState::blendToAnim)
      << "a third of a second into half a second";
  EXPECT_EQ(onCompleteCalls, 1);
  // Half a second is 30 frames. The first 20 end inside the blend and these bring the count to 40,
  // past its end.
  Frames(20);
  EXPECT_EQ(ragdoll->State(), RagdollHelper::RagdollState::animated);
  EXPECT_EQ(onCompleteCalls, 2) << "the blend's end is reported once";
  Frames(5);
  // Further frames in the animated state must not report the end again.
  EXPECT_EQ(onCompleteCalls, 2);
}

TEST_F(PathFollowerDeathTest, APartKeptUprightStaysUprightOnlyWhileItsBodyIsARagdoll) {
  // Turned by 40 degrees about z, the quaternion's z is sin 20°, about 0.34, well above the 0.1
  // asked for below. Without gravity, the body does not fall once it is no longer kinematic.
  WriteScene("Upright", R"({"objects": [{"name": "Balloon", "rotation": [0, 0, 40], "components": [
      {"type": "Rigidbody", "id": "rb", "fields": {"isKinematic": true, "useGravity": false}},
      {"type": "ZeroRotationWhileRagdolling", "fields": {"rigidbody": "rb"}}]}]})");
  ASSERT_EQ(engine->LoadSceneNow("Upright"), "");
  auto* keeper = FindObjectOfType<racers::ZeroRotationWhileRagdolling>();
  ASSERT_NE(keeper, nullptr);
  Frames(1);
  EXPECT_GT(std::abs(keeper->GetTransform().Rotation().z), 0.1f) << "animated: left alone";
  // The part has no ragdoll of its own here. It takes its rigidbody no longer being kinematic as
  // the sign that the body is a ragdoll.
  keeper->rigidbody->SetIsKinematic(false);
  Frames(1);
  const Quaternion q = keeper->GetTransform().Rotation();
  // A w of 1 means no rotation at all. Left at 40 degrees it would be cos 20°, about 0.94.
  EXPECT_NEAR(q.w, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace racerstest
