// The racer's animation handler driving the shipped bean body's animator.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/animation/animator.h"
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

// The tests share the three pointers at the bottom. They stay null until LoadRacerWithBody has
// run, so a test calls it before touching racer, handler or animator.
class PathFollowerAnimationHandlerTest : public RacerTest {
 protected:
  // The shipped bean body and its animation assets, copied into the test content.
  void CopyBean() {
    content.Write("templates/beans/Bean.json", ReadShipped("templates/beans/Bean.json"));
    const std::filesystem::path dir =
        std::filesystem::path(SKEDADDLE_TEST_CONTENT_DIR) / "data/animation";
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      content.Write("data/animation/" + entry.path().filename().string(),
                    ReadShipped("data/animation/" + entry.path().filename().string()));
  }

  // A racer wearing the bean body.
  void LoadRacerWithBody() {
    CopyBean();
    std::string racerJson = RacerJson(RacerSpec{});
    // Swaps the last character of the racer's JSON, its closing brace, for a children list and a
    // new closing brace, so {...} becomes {..., "children": [...]}. This holds as long as
    // RacerJson ends exactly in that brace.
    racerJson.replace(racerJson.size() - 1, 1, R"(, "children": [{"template": "beans/Bean"}]})");
    LoadRace({racerJson});
    racer = Find<TestRacer>("Player");
    handler = &racer->AnimationHandler();
    // The handler is asked for the body's animator after one frame has run, not straight after
    // loading.
    Frames(1);
    animator = handler->GetAnimator();
    ASSERT_NE(animator, nullptr) << "the handler finds the body's animator";
  }

  TestRacer* racer = nullptr;
  Handler* handler = nullptr;
  Animator* animator = nullptr;
};

TEST_F(PathFollowerAnimationHandlerTest, RunningAndStoppingSwitchesIdleAndRunWithSpeedAndIdleTime) {
  LogCapture log;
  LoadRacerWithBody();
  EXPECT_TRUE(animator->GetBool("IsInDefaultAnimState"));

  // Standing: idle time counts up, no speed, the Idle state.
  Frames(30);
  // At 60 frames a second the 30 frames here and the one in the loader make about half a second,
  // so the 0.4 s bound below leaves room for a late start of the timer.
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), 0.0f);
  const float idled = animator->GetFloat("TimeSpentIdling");
  EXPECT_GT(idled, 0.4f);
  EXPECT_FLOAT_EQ(idled, handler->TimeSpentIdling());

  // Running: the speed follows the racer, idle time is 0, Run after the fade.
  racer->SetPressed(true);
  Frames(30);
  EXPECT_EQ(racer->GetCharacterStatus(), Status::Moving);
  // Compared with the racer's own speed first and with the plain number after that, so a failure
  // shows whether the handler or the racer is off.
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
  // The same 30 frames now also hold the slowing down, so the new idle time must be shorter than
  // the first one. A timer that went on from its old value would end up longer.
  EXPECT_LT(animator->GetFloat("TimeSpentIdling"), idled);
  // The capture was created before the race was loaded, so errors logged during loading count here
  // as well.
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "every parameter the handler sets exists";
}

TEST_F(PathFollowerAnimationHandlerTest, SpecialAnimationsSwitchTheirParameterAndState) {
  LoadRacerWithBody();
  struct Row {
    Anim animation;
    const char* parameter;
    const char* state;
  };
  // Each row pairs an animation with the bool the handler sets for it and the animator state that
  // bool must lead to.
  const Row rows[] = {{Anim::Crawling, "IsCrawling", "Crawl"},
                      {Anim::Climbing, "IsClimbing", "Climb"},
                      {Anim::JumpingNormal, "IsJumpingNormal", "JumpNormal"},
                      {Anim::Balancing, "IsBalancing", "Balance"},
                      {Anim::DuckingState, "InDuckingState", "Duck"}};
  for (const Row& row : rows) {
    // Shown through the sub-state, as an animation change point asks for it.
    handler->SetAnimationSubState(row.animation);
    ASSERT_EQ(handler->CurrentAnimation(), row.animation) << row.state;
    // No frame has run since the change, so the handler must write its parameters inside the call
    // itself. The default flag and the special one swap together.
    EXPECT_TRUE(animator->GetBool(row.parameter)) << row.state;
    EXPECT_FALSE(animator->GetBool("IsInDefaultAnimState")) << row.state;
    Frames(1);  // the animator takes the transition
    // After one frame the animator may still be fading, and then the wanted state is the next one
    // and not yet the current one. Without a fade it is already the current one.
    EXPECT_EQ(
        animator->IsInTransition() ? animator->GetNextStateName() : animator->GetCurrentStateName(),
        std::string(row.state));

    // Back to default: the flag clears and the body returns to Idle.
    handler->RevertAnimationSubStateToDefault();
    EXPECT_FALSE(animator->GetBool(row.parameter)) << row.state;
    EXPECT_TRUE(animator->GetBool("IsInDefaultAnimState")) << row.state;
    // Half a second lets the fade back finish, so the next row starts from a settled Idle again.
    Frames(30);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << row.state;
  }
}

TEST_F(PathFollowerAnimationHandlerTest, ChangingToTheCurrentAnimationKeepsItsTimers) {
  LoadRacerWithBody();
  Frames(20);
  const float inAnim = handler->TimeSpentInCurrentAnim();
  const float idling = handler->TimeSpentIdling();
  ASSERT_GT(inAnim, 0.0f);
  // Asking for the animation that is already showing must be a no-op: a restart would set both
  // timers back to 0.
  handler->ChangeAnimation(Anim::DefaultState);
  EXPECT_FLOAT_EQ(handler->TimeSpentInCurrentAnim(), inAnim);
  EXPECT_FLOAT_EQ(handler->TimeSpentIdling(), idling);

  // A real change restarts the timer at once, and Spawn also holds the character in place until
  // the animation is left again.
  handler->ChangeAnimation(Anim::Spawn);
  EXPECT_FLOAT_EQ(handler->TimeSpentInCurrentAnim(), 0.0f);
  EXPECT_FALSE(handler->IsCharacterAllowedToMove());
  handler->RevertToPreviousAnimation();
  EXPECT_EQ(handler->CurrentAnimation(), Anim::DefaultState);
  EXPECT_TRUE(handler->IsCharacterAllowedToMove());
}

TEST_F(PathFollowerAnimationHandlerTest, FinishingShowsTheSuperHeroPose) {
  LoadRacerWithBody();
  racer->SetPressed(true);
  // The limit of 600 frames, 10 s, ends the loop if the racer never arrives. At about 9 units a
  // second it covers far more than the course needs.
  for (int i = 0; i < 600 && !racer->HasFinishedRace(); ++i) Frames(1);
  ASSERT_TRUE(racer->HasFinishedRace());
  Frames(1);
  EXPECT_EQ(handler->CurrentAnimation(), Anim::ShowSuperHeroPose);
  EXPECT_TRUE(animator->GetBool("ShowSuperHeroPose"));
  // The variation is an index into the poses, so it runs from 0 to SuperHeroPosesCount - 1. Its
  // exact value is left open.
  const int fidget = animator->GetInteger("Fidget_Variation");
  EXPECT_GE(fidget, 0);
  EXPECT_LT(fidget, Handler::SuperHeroPosesCount);
  Frames(20);
  EXPECT_EQ(animator->GetCurrentStateName(), "SuperHeroPose");
}

// The shipped body, instantiated from the shipped content on its own.
class BeanTemplateTest : public testsupport::EngineTest {};

TEST_F(BeanTemplateTest, TheShippedBeanLoadsAndItsAnimatorPlays) {
  // Points the content root at the shipped folder itself, so this test reads the real files and
  // needs no copies. It has to come before Instantiate.
  Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR);
  LogCapture log;
  Object* bean = Instantiate(TemplateRef{"beans/Bean"});
  ASSERT_NE(bean, nullptr);
  auto* body = bean->GetComponent<racers::PlayerBody>();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(body->spine.Get(), nullptr);
  EXPECT_EQ(body->spine->GetObject().Name(), "Spine");
  auto* animator = bean->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);

  Transform* arm = body->spine->Find("ArmL");
  ASSERT_NE(arm, nullptr);
  // No racer or handler drives this body, so the test sets the parameter by hand to make the
  // animator leave Idle.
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
