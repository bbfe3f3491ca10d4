// The racer's animation handler: its state per animation driving the shipped bean body's
// animator, the animation each course item puts the racer in and what ends it, the
// finish pose, the idle dances, the spawn's hold and the cape's spring bone.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "course/interactable_swing_bar.h"
#include "platform/animation/animator.h"
#include "platform/animation/spring_bone.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "racers/path_follower_animation_handler.h"
#include "racers/player_body.h"
#include "racers/racers_test_support.h"
#include "support/shipped_content.h"

namespace racerstest {
namespace {
using namespace platform;
using Handler = racers::PathFollowerAnimationHandler;

using testsupport::ReadShipped;

// The animator's state, or the one it is fading into.
std::string ShownState(const Animator& animator) {
  return animator.IsInTransition() ? animator.GetNextStateName() : animator.GetCurrentStateName();
}

class PathFollowerAnimationHandlerTest : public RacerTest {
 protected:
  // The shipped bean body and its animation assets, copied into the test content.
  void CopyBean() {
    content.Write("templates/beans/Bean.json", ReadShipped("templates/beans/Bean.json"));
    const std::filesystem::path dir =
        std::filesystem::path(SKEDADDLE_TEST_CONTENT_DIR) / "data/animation";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      content.Write("data/animation/" + entry.path().filename().string(),
                    ReadShipped("data/animation/" + entry.path().filename().string()));
    }
  }

  // A racer wearing the bean body whose animation hooks reach its handler.
  static std::string BodyRacerJson(const std::string& name = "Player", bool player = true) {
    RacerSpec spec;
    spec.name = name;
    spec.player = player;
    spec.extraFields = R"("realAnimation": true,)";
    std::string racerJson = RacerJson(spec);
    racerJson.replace(racerJson.size() - 1, 1, R"(, "children": [{"template": "beans/Bean"}]})");
    return racerJson;
  }

  // The racer with its body, and `objects` on the course.
  void LoadRacerWithBody(const std::vector<std::string>& objects = {}) {
    CopyBean();
    std::vector<std::string> all{BodyRacerJson()};
    all.insert(all.end(), objects.begin(), objects.end());
    LoadRace(all);
    racer = Find<TestRacer>("Player");
    handler = &racer->AnimationHandler();
    Frames(1);
    animator = handler->GetAnimator();
    ASSERT_NE(animator, nullptr) << "the handler finds the body's animator";
  }

  // Holds the press until the racer has run `distance`.
  void HoldTo(float distance) {
    racer->SetPressed(true);
    for (int i = 0; i < 600 && racer->DistanceTravelledOnCurrentPath() < distance; ++i) Frames(1);
  }

  TestRacer* racer = nullptr;
  Handler* handler = nullptr;
  Animator* animator = nullptr;
};

TEST_F(PathFollowerAnimationHandlerTest, RunningAndStoppingSwitchesIdleAndRunWithSpeedAndIdleTime) {
  LogCapture log;
  LoadRacerWithBody();
  EXPECT_TRUE(animator->GetBool("IsInDefaultAnimState"));
  EXPECT_EQ(handler->MachineState(), Anim::DefaultState);

  // Standing: idle time counts up, no speed, the Idle state.
  Frames(30);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), 0.0f);
  const float idled = animator->GetFloat("TimeSpentIdling");
  EXPECT_GT(idled, 0.4f);
  EXPECT_FLOAT_EQ(idled, handler->TimeSpentIdling());

  // Running: the speed follows the racer, idle time is 0, Run after the fade.
  racer->SetPressed(true);
  Frames(30);
  EXPECT_EQ(racer->GetCharacterStatus(), Status::Moving);
  EXPECT_NEAR(animator->GetFloat("MoveSpeed"), racer->CurrentMomentumSpeed(), 1e-4f);
  EXPECT_NEAR(animator->GetFloat("MoveSpeed"), 9.0f, 0.01f);
  EXPECT_FLOAT_EQ(animator->GetFloat("TimeSpentIdling"), 0.0f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Run");

  // Stopping again: back to Idle, idle time restarts from 0.
  racer->SetPressed(false);
  Frames(30);
  EXPECT_EQ(racer->GetCharacterStatus(), Status::Idle);
  EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), 0.0f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_GT(animator->GetFloat("TimeSpentIdling"), 0.0f);
  EXPECT_LT(animator->GetFloat("TimeSpentIdling"), idled);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "every parameter the handler sets exists";
}

TEST_F(PathFollowerAnimationHandlerTest, EachAnimationIsAStateThatOwnsItsParameterAndBodyState) {
  LoadRacerWithBody();
  struct Row {
    Anim animation;
    const char* parameter;
    const char* state;
  };
  const Row rows[] = {{Anim::Crawling, "IsCrawling", "Crawl"},
                      {Anim::Climbing, "IsClimbing", "Climb"},
                      {Anim::JumpingNormal, "IsJumpingNormal", "JumpNormal"},
                      {Anim::JumpingAndGrabbing, "IsJumpingForGrab", "JumpGrab"},
                      {Anim::Flying, "IsFlying", "Fly"},
                      {Anim::Balancing, "IsBalancing", "Balance"},
                      {Anim::OnMonkeyBars, "IsOnMonkeyBars", "MonkeyBars"},
                      {Anim::DuckingState, "InDuckingState", "Duck"},
                      {Anim::Spawn, "ShowSuperHeroSpawn", "Spawn"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    // Shown through the sub-state, as an animation change point asks for it.
    handler->SetAnimationSubState(row.animation);
    ASSERT_EQ(handler->CurrentAnimation(), row.animation);
    EXPECT_EQ(handler->MachineState(), row.animation);
    EXPECT_TRUE(animator->GetBool(row.parameter));
    EXPECT_FALSE(animator->GetBool("IsInDefaultAnimState"));
    Frames(1);  // the animator takes the transition
    EXPECT_EQ(ShownState(*animator), row.state);

    // Back to default: the flag clears and the body returns to Idle.
    handler->RevertAnimationSubStateToDefault();
    EXPECT_FALSE(animator->GetBool(row.parameter));
    EXPECT_TRUE(animator->GetBool("IsInDefaultAnimState"));
    Frames(30);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  }
}

TEST_F(PathFollowerAnimationHandlerTest, ChangingToTheCurrentAnimationKeepsItsTimers) {
  LoadRacerWithBody();
  Frames(20);
  const float inAnim = handler->TimeSpentInCurrentAnim();
  const float idling = handler->TimeSpentIdling();
  ASSERT_GT(inAnim, 0.0f);
  handler->ChangeAnimation(Anim::DefaultState);
  EXPECT_FLOAT_EQ(handler->TimeSpentInCurrentAnim(), inAnim);
  EXPECT_FLOAT_EQ(handler->TimeSpentIdling(), idling);

  handler->ChangeAnimation(Anim::Crawling);
  EXPECT_FLOAT_EQ(handler->TimeSpentInCurrentAnim(), 0.0f);
  EXPECT_FLOAT_EQ(handler->TimeSpentIdling(), 0.0f);
  EXPECT_EQ(handler->PreviousAnimSubState(), Anim::DefaultState);
  handler->RevertToPreviousAnimation();
  EXPECT_EQ(handler->CurrentAnimation(), Anim::DefaultState);
  EXPECT_FALSE(handler->PreviousAnimSubState().has_value()) << "forgotten once used";
  handler->RevertToPreviousAnimation();
  EXPECT_EQ(handler->CurrentAnimation(), Anim::DefaultState) << "nothing left to revert to";
}

TEST_F(PathFollowerAnimationHandlerTest, BindingAgainStartsAFreshMachineInTheSubState) {
  LoadRacerWithBody();
  handler->SetAnimationSubState(Anim::Balancing);
  handler->ChangeAnimation(Anim::JumpingNormal);
  ASSERT_TRUE(animator->GetBool("IsJumpingNormal"));
  handler->Initialise(*racer);  // as a change of body does, here finding the same animator
  EXPECT_EQ(handler->CurrentAnimation(), Anim::Balancing);
  EXPECT_EQ(handler->MachineState(), Anim::Balancing);
  EXPECT_FALSE(handler->PreviousAnimSubState().has_value());
  EXPECT_FALSE(animator->GetBool("IsJumpingNormal")) << "the old animation let go";
  EXPECT_TRUE(animator->GetBool("IsBalancing"));
  EXPECT_FALSE(animator->GetBool("IsInDefaultAnimState"));
}

TEST_F(PathFollowerAnimationHandlerTest, BindingAgainWritesTheFrameFloatsEvenWhenUnchanged) {
  LoadRacerWithBody();
  Frames(10);  // standing: the same speed and height every frame
  ASSERT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), 0.0f);
  const float height = racer->CurrentDistFromGroundSqr();
  // Someone else's values in the animator, then the body bound again: the next frame
  // writes the racer's own values though they did not change.
  animator->SetFloat("MoveSpeed", 7.0f);
  animator->SetFloat("DistSqrFromGround", height + 5.0f);
  handler->Initialise(*racer);
  Frames(1);
  EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), 0.0f);
  EXPECT_FLOAT_EQ(animator->GetFloat("DistSqrFromGround"), height);

  // Running: each change reaches the animator, and standing again writes the 0.
  racer->SetPressed(true);
  Frames(5);
  EXPECT_NEAR(animator->GetFloat("MoveSpeed"), racer->CurrentMomentumSpeed(), 1e-4f);
  EXPECT_GT(animator->GetFloat("MoveSpeed"), 0.0f);
  racer->SetPressed(false);
  Frames(2);
  EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), 0.0f);
}

TEST_F(PathFollowerAnimationHandlerTest, TheSpawnHoldsTheRacerForItsDurationThenEnds) {
  LoadRacerWithBody();
  handler->PlaySpawnAnimation();
  EXPECT_FALSE(handler->IsCharacterAllowedToMove());
  const float heldAt = racer->DistanceTravelledOnCurrentPath();
  // Tapping and holding: not even a press's first step.
  for (int i = 0; i < 5; ++i) {
    racer->SetPressed(true);
    Frames(2);
    racer->SetPressed(false);
    Frames(2);
  }
  racer->SetPressed(true);
  Frames(10);
  EXPECT_FLOAT_EQ(racer->DistanceTravelledOnCurrentPath(), heldAt) << "held while spawning";
  // Asking for the applicable animation early changes nothing.
  handler->CheckAndSetCurrentApplicableAnimSubState();
  EXPECT_EQ(handler->CurrentAnimation(), Anim::Spawn);

  Frames(75);  // past 1.5 s: the spawn's own update chooses the applicable animation
  EXPECT_EQ(handler->CurrentAnimation(), Anim::DefaultState);
  EXPECT_TRUE(handler->IsCharacterAllowedToMove());
  Frames(10);
  EXPECT_GT(racer->DistanceTravelledOnCurrentPath(), heldAt + 0.5f) << "free to run";
}

// Which course object puts a running racer in which animation, and what ends it. The
// master path runs 0 ... 30 along +z; each object's range is 12 ... 18.
TEST_F(PathFollowerAnimationHandlerTest, EachItemPutsTheRacerInItsAnimationUntilItEnds) {
  const auto changer = [](const char* animation, bool revert = true) {
    return ItemJson("Item", "InteractableAnimationModPointOnPath", 0.4f, 0.6f,
                    std::string(R"("animationStateWhilstInteracting": ")") + animation + R"(",)" +
                        (revert ? "" : R"("shouldRevertAnimChangesOnExit": false,)"));
  };
  struct Row {
    const char* name;
    std::string object;
    bool letGoInside;   // the racer releases the press inside the range (then presses on)
    Anim inside;        // the animation inside the range
    const char* state;  // the body's animator state inside
    Anim after;         // the animation once the racer has run past the range
  };
  const Row rows[] = {
      {"climb", changer("Climbing"), false, Anim::Climbing, "Climb", Anim::DefaultState},
      {"crawl", changer("Crawling"), false, Anim::Crawling, "Crawl", Anim::DefaultState},
      {"balance", changer("Balancing"), false, Anim::Balancing, "Balance", Anim::DefaultState},
      {"monkey bars", changer("OnMonkeyBars"), false, Anim::OnMonkeyBars, "MonkeyBars",
       Anim::DefaultState},
      {"a change kept past its range", changer("Crawling", false), false, Anim::Crawling, "Crawl",
       Anim::Crawling},
      {"duck point, held through", ItemJson("Item", "InteractableDuckPoint", 0.4f, 0.6f), false,
       Anim::DefaultState, "Run", Anim::DefaultState},
      {"duck point, let go", ItemJson("Item", "InteractableDuckPoint", 0.4f, 0.6f), true,
       Anim::DuckingState, "Duck", Anim::DefaultState},
      {"jump pad",
       ItemJson("Item", "InteractableAutoMoveCharacterForward", 0.4f, 0.6f,
                R"("isJumpPad": true, "animationToPlayWhenInteracting": "JumpingNormal",)"),
       false, Anim::JumpingNormal, "JumpNormal", Anim::DefaultState},
      {"zip line",
       ItemJson("Item", "InteractableAutoMoveCharacterForward", 0.4f, 0.6f,
                R"("animationToPlayWhenInteracting": "OnMonkeyBars",)"),
       false, Anim::OnMonkeyBars, "MonkeyBars", Anim::DefaultState},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LoadRacerWithBody({row.object});
    HoldTo(13.5f);
    if (row.letGoInside) {
      racer->SetPressed(false);
      Frames(3);
    }
    EXPECT_EQ(handler->CurrentAnimation(), row.inside);
    Frames(12);  // the animator's cross-fade
    EXPECT_EQ(ShownState(*animator), row.state);
    if (row.letGoInside) {
      Frames(30);
      EXPECT_EQ(handler->CurrentAnimation(), row.inside) << "stays while let go";
      racer->SetPressed(true);
      Frames(3);
      EXPECT_EQ(handler->CurrentAnimation(), Anim::DefaultState) << "pressing again ends it";
    }
    HoldTo(22.0f);
    ASSERT_GT(racer->DistanceTravelledOnCurrentPath(), 18.5f);
    EXPECT_EQ(handler->CurrentAnimation(), row.after);
    EXPECT_EQ(handler->CurrentAnimSubState(),
              row.after == Anim::DefaultState ? Anim::DefaultState : row.after);
  }
}

TEST_F(PathFollowerAnimationHandlerTest,
       AChangePointEnteredDuringAnItemsAnimationShowsOnceTheItemIsLeft) {
  // A jump pad over 12 ... 16.5 and a climb from 15 to 24.
  LoadRacerWithBody(
      {ItemJson("Pad", "InteractableAutoMoveCharacterForward", 0.4f, 0.55f,
                R"("isJumpPad": true, "animationToPlayWhenInteracting": "JumpingNormal",)"),
       ItemJson("Climb", "InteractableAnimationModPointOnPath", 0.5f, 0.8f,
                R"("animationStateWhilstInteracting": "Climbing",)")});
  HoldTo(15.5f);
  ASSERT_LT(racer->DistanceTravelledOnCurrentPath(), 16.4f);
  EXPECT_EQ(handler->CurrentAnimation(), Anim::JumpingNormal) << "the pad's animation shows";
  EXPECT_EQ(handler->CurrentAnimSubState(), Anim::Climbing) << "the climb is only recorded";
  HoldTo(18.0f);
  EXPECT_EQ(handler->CurrentAnimation(), Anim::Climbing) << "off the pad, the climb shows";
  HoldTo(25.0f);
  EXPECT_EQ(handler->CurrentAnimation(), Anim::DefaultState);
}

TEST_F(PathFollowerAnimationHandlerTest, TheSwingBarsJumpIsHeldWhileHangingAndEndsPastTheBar) {
  CopyBean();
  LoadRace(
      {BodyRacerJson(),
       R"({"name": "Bar", "position": [0, 0, 15], "components": [{"type": "InteractableSwingBar",
                "fields": {"obstructionType": "SwingBar", "grabPoints": ["grab"], "jumpLength": 3.2,
                "grabableRadius": 0.6, "barHoldPositionOffset": 1.45,
                "animationToPlayWhenInteracting": "JumpingAndGrabbing",
                "interactionPathZonesInfo": [{"path": "main", "progressPointOnPathStart": 0.5,
                "progressPointOnPathEnd": 0.6667}]}}],
                "children": [{"name": "Grab", "id": "grab", "position": [0, 1.5, 1.4]}]})"});
  racer = Find<TestRacer>("Player");
  handler = &racer->AnimationHandler();
  auto* bar = Find<course::InteractableSwingBar>("Bar");
  Transform& grab = bar->GetObject().GetTransform().Find("Grab")->GetTransform();
  Frames(1);
  grab.SetPosition(Vector3(0.0f, 1.5f, 16.4f));
  racer->SetPressed(true);
  for (int i = 0; i < 600 && racer->GetCharacterStatus() != Status::InteractingWithItem; ++i)
    Frames(1);
  Frames(5);
  EXPECT_EQ(handler->CurrentAnimation(), Anim::DefaultState) << "waiting at the edge";

  racer->SetPressed(false);
  Frames(1);
  racer->SetPressed(true);
  Frames(1);
  EXPECT_EQ(handler->CurrentAnimation(), Anim::JumpingAndGrabbing) << "the press jumps";
  for (int i = 0;
       i < 40 && racer->PathItemInteractionHandler().interactionState != ItemState::Moving; ++i)
    Frames(1);
  ASSERT_EQ(racer->PathItemInteractionHandler().interactionState, ItemState::Moving);
  Frames(20);
  EXPECT_EQ(handler->CurrentAnimation(), Anim::JumpingAndGrabbing) << "hanging";
  EXPECT_EQ(ShownState(*handler->GetAnimator()), "JumpGrab");

  grab.SetPosition(Vector3(0.0f, 1.5f, 18.6f));  // swung to the far side
  bar->OnSwingReachedSide();
  Frames(1);
  EXPECT_EQ(handler->CurrentAnimation(), Anim::JumpingAndGrabbing) << "swinging";
  racer->SetPressed(false);
  Frames(1);
  racer->SetPressed(true);
  Frames(1);
  for (int i = 0; i < 120 && racer->DistanceTravelledOnCurrentPath() < 22.0f; ++i) Frames(1);
  EXPECT_TRUE(racer->kills.empty());
  EXPECT_GT(racer->DistanceTravelledOnCurrentPath(), 20.5f);
  EXPECT_EQ(handler->CurrentAnimation(), Anim::DefaultState) << "running again past the bar";
}

TEST_F(PathFollowerAnimationHandlerTest, FinishingShowsTheSuperHeroPoseAtThePathsEnd) {
  LoadRacerWithBody();
  racer->SetPressed(true);
  for (int i = 0; i < 600 && !racer->HasFinishedRace(); ++i) Frames(1);
  ASSERT_TRUE(racer->HasFinishedRace());
  Frames(1);
  EXPECT_EQ(handler->CurrentAnimation(), Anim::ShowSuperHeroPose);
  EXPECT_TRUE(animator->GetBool("ShowSuperHeroPose"));
  EXPECT_FALSE(animator->GetBool("IsInDefaultAnimState"));
  const int fidget = animator->GetInteger("Fidget_Variation");
  EXPECT_GE(fidget, 0);
  EXPECT_LT(fidget, Handler::SuperHeroPosesCount);
  Frames(120);
  EXPECT_EQ(handler->CurrentAnimation(), Anim::ShowSuperHeroPose) << "held after the finish";
  EXPECT_EQ(animator->GetCurrentStateName(), "SuperHeroPose" + std::to_string(fidget));
}

TEST_F(PathFollowerAnimationHandlerTest, IdleRacersDanceDifferentDancesWhileFourAreFree) {
  CopyBean();
  std::vector<std::string> racers;
  for (int i = 0; i < 5; ++i) racers.push_back(BodyRacerJson("Racer " + std::to_string(i), i == 0));
  LoadRace(racers);
  std::vector<TestRacer*> all;
  for (int i = 0; i < 5; ++i) all.push_back(Find<TestRacer>("Racer " + std::to_string(i)));
  Frames(2);
  // Everyone runs: no one has a dance.
  for (TestRacer* r : all) r->SetPressed(true);
  Frames(2);
  for (TestRacer* r : all) EXPECT_EQ(r->AnimationHandler().SelectedDanceId(), -1);

  // They stop one after another: the first four take four different dances, the fifth
  // one of the four.
  std::set<int> taken;
  for (int i = 0; i < 4; ++i) {
    all[static_cast<size_t>(i)]->SetPressed(false);
    Frames(2);
    const int dance = all[static_cast<size_t>(i)]->AnimationHandler().SelectedDanceId();
    EXPECT_GE(dance, 0);
    EXPECT_LT(dance, Handler::DancesCount);
    EXPECT_TRUE(taken.insert(dance).second) << "racer " << i << " took a dance already taken";
  }
  all[4]->SetPressed(false);
  Frames(2);
  EXPECT_TRUE(taken.count(all[4]->AnimationHandler().SelectedDanceId()));

  // The first runs again and frees its dance; the fifth, stopping once more, takes it.
  const int freed = all[0]->AnimationHandler().SelectedDanceId();
  all[0]->SetPressed(true);
  all[4]->SetPressed(true);
  Frames(2);
  EXPECT_EQ(all[0]->AnimationHandler().SelectedDanceId(), -1);
  all[4]->SetPressed(false);
  Frames(2);
  EXPECT_EQ(all[4]->AnimationHandler().SelectedDanceId(), freed);

  // Standing long enough, a body dances the dance it was given.
  Animator* body = all[1]->AnimationHandler().GetAnimator();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetInteger("DanceId"), all[1]->AnimationHandler().SelectedDanceId());
  Frames(60 * 3);
  EXPECT_EQ(body->GetCurrentStateName(),
            "Dance" + std::to_string(all[1]->AnimationHandler().SelectedDanceId()));
  all[1]->SetPressed(true);
  Frames(20);
  EXPECT_EQ(body->GetCurrentStateName(), "Run") << "running ends the dance";
}

TEST_F(PathFollowerAnimationHandlerTest, TheCapeIsSweptBackWhileCrawlingAndHangsOtherwise) {
  LoadRacerWithBody();
  SpringBone* cape = racer->CapeBone();
  ASSERT_NE(cape, nullptr) << "the bean wears a cape";
  EXPECT_EQ(cape->springForce, Handler::CapeForceDefault);
  handler->SetAnimationSubState(Anim::Crawling);
  Frames(1);
  EXPECT_EQ(cape->springForce, Handler::CapeForceCrawling);
  handler->RevertAnimationSubStateToDefault();
  Frames(1);
  EXPECT_EQ(cape->springForce, Handler::CapeForceDefault);
}

// The shipped body, instantiated from the shipped content on its own.
class BeanTemplateTest : public testsupport::EngineTest {};

TEST_F(BeanTemplateTest, TheShippedBeanLoadsAndItsAnimatorPlays) {
  Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR);
  LogCapture log;
  Object* bean = Instantiate(TemplateRef{"beans/Bean"});
  ASSERT_NE(bean, nullptr);
  auto* body = bean->GetComponent<racers::PlayerBody>();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(body->spine.Get(), nullptr);
  EXPECT_EQ(body->spine->GetObject().Name(), "Spine");
  ASSERT_NE(body->capeBone.Get(), nullptr);
  auto* animator = bean->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);

  Transform* arm = body->spine->Find("ArmL");
  ASSERT_NE(arm, nullptr);
  animator->SetFloat("MoveSpeed", 5.0f);
  Frames(20);
  EXPECT_EQ(animator->GetCurrentStateName(), "Run");
  // The run swings the arm: its rotation changes from frame to frame.
  const Quaternion before = arm->LocalRotation();
  Frames(5);
  EXPECT_GT(Quaternion::Angle(before, arm->LocalRotation()), 1.0f);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace racerstest
