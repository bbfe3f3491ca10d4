// The state machine: parameters, transitions, cross-fades, layers, activation and float
// channels, and what happens with names the controller does not have.
#include <gtest/gtest.h>

#include <functional>

#include "animation_fixture.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/math/quaternion.h"
#include "support/test_name.h"

namespace animtest {
using namespace platform;

// States without clips last 1 s and do not loop; "Jump" lasts 0.5 s; "Wait" loops.
constexpr const char* kBean = R"({
  "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Crawl", "type": "Bool"},
                 {"name": "Dance", "type": "Int"}, {"name": "Jump", "type": "Trigger"},
                 {"name": "Ready", "type": "Bool"}],
  "layers": [{"name": "Base", "defaultState": "Idle",
    "states": [{"name": "Wait", "clip": {"length": 1, "loop": true}}, {"name": "Idle"}, {"name": "Run"},
               {"name": "Crawl"}, {"name": "Dance2"}, {"name": "Jump", "clip": {"length": 0.5}}],
    "transitions": [
      {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
      {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]},
      {"from": "Idle", "to": "Crawl", "conditions": [{"parameter": "Crawl", "mode": "If"}]},
      {"from": "Crawl", "to": "Idle", "conditions": [{"parameter": "Crawl", "mode": "IfNot"}]},
      {"from": "Idle", "to": "Dance2", "conditions": [{"parameter": "Dance", "mode": "Equals", "threshold": 2}]},
      {"from": "Any State", "to": "Jump", "conditions": [{"parameter": "Jump"}]},
      {"from": "Jump", "to": "Idle", "exitTime": 1},
      {"from": "Wait", "to": "Idle", "exitTime": 0.5, "conditions": [{"parameter": "Ready", "mode": "If"}]},
      {"from": "Dance2", "to": "Run", "conditions": [{"parameter": "Ready", "mode": "If"},
                                                     {"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]}]}]})";

// One move in a scripted run: `act` changes the animator, then the frames are played, then the
// state name is compared. Nothing is checked between the frames of a step, so a case that needs to
// see an earlier frame splits it into two steps.
struct Step {
  std::function<void(Animator&)> act;
  int frames;         // of 0.1 s
  const char* state;  // the current state afterwards
};
// The steps share one animator, so state, parameters and played time carry over from one to the
// next. `what` is used both for printing and for the test's name, so it must stay distinct among
// the cases.
struct TransitionCase {
  const char* what;
  std::vector<Step> steps;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter. It has to stay in
// the namespace of TransitionCase, otherwise a failure shows the raw bytes of the struct.
void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.what; }

class TransitionTest : public AnimationTest,
                       public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTest, TakesTheTransitionWhenItsConditionsHold) {
  WriteAnimation("bean", kBean);
  // The run starts in Idle, the layer's defaultState, although Wait is listed first.
  Animator* a = MakeAnimated("bean");
  const auto& steps = GetParam().steps;
  for (size_t i = 0; i < steps.size(); ++i) {
    // The action comes before the frames, so what it sets is seen by the first of them. Steps made
    // by Wait have an empty function, and calling that would throw.
    if (steps[i].act) steps[i].act(*a);
    for (int f = 0; f < steps[i].frames; ++f) engine->Frame(0.1f);
    EXPECT_EQ(a->GetCurrentStateName(), steps[i].state) << "step " << i + 1;
  }
}

Step Do(std::function<void(Animator&)> act, int frames, const char* state) {
  return {std::move(act), frames, state};
}
// Plays on without touching the animator, which shows that a state holds or that an exit time or a
// waiting trigger acts by itself.
Step Wait(int frames, const char* state) { return {nullptr, frames, state}; }

// In the exit time cases the frame that enters a state also plays 0.1 s of it. Jump, 0.5 s long,
// is entered in one frame and reaches its end after four more; the exit is taken in the frame
// after that. A count that is one off here changes what the case proves.
INSTANTIATE_TEST_SUITE_P(
    Animation, TransitionTest,
    ::testing::Values(
        TransitionCase{"a float above and below its threshold",
                       {Do([](Animator& a) { a.SetFloat("Speed", 0.05f); }, 1, "Idle"),
                        Do([](Animator& a) { a.SetFloat("Speed", 0.5f); }, 1, "Run"),
                        Do([](Animator& a) { a.SetFloat("Speed", 0.05f); }, 1, "Idle")}},
        TransitionCase{
            "a bool set and cleared",
            {Do([](Animator& a) { a.SetBool("Crawl", true); }, 1, "Crawl"), Wait(3, "Crawl"),
             Do([](Animator& a) { a.SetBool("Crawl", false); }, 1, "Idle")}},
        TransitionCase{"an int equal to its threshold",
                       {Do([](Animator& a) { a.SetInteger("Dance", 1); }, 1, "Idle"),
                        Do([](Animator& a) { a.SetInteger("Dance", 2); }, 1, "Dance2")}},
        TransitionCase{"a trigger, used up, then an exit time",
                       {Do([](Animator& a) { a.SetTrigger("Jump"); }, 1, "Jump"),
                        Do(
                            [](Animator& a) {
                              // Runs at the start of the second step, one frame after Jump was
                              // entered. Triggers can be read with GetBool.
                              EXPECT_FALSE(a.GetBool("Jump")) << "the transition used the trigger";
                            },
                            4,
                            "Jump"),  // 0.5 s played: the exit time is reached now
                        Wait(1, "Idle")}},
        TransitionCase{"a trigger set when no transition can use it waits",
                       {Do([](Animator& a) { a.SetTrigger("Jump"); }, 1, "Jump"),
                        Do([](Animator& a) { a.SetTrigger("Jump"); }, 4,
                           "Jump"),  // no restart of Jump from Jump
                        Wait(1, "Idle"), Wait(1, "Jump")}},
        TransitionCase{"any state before the state's own transitions",
                       {Do(
                           [](Animator& a) {
                             // Both Idle to Run and Any State to Jump hold in the same frame. Jump
                             // wins although its transition comes later in the controller's list,
                             // so list order does not decide between the two kinds.
                             a.SetFloat("Speed", 0.5f);
                             a.SetTrigger("Jump");
                           },
                           1, "Jump")}},
        TransitionCase{
            "an exit time in a looping state waits for its point of the loop",
            {Do([](Animator& a) { a.Play("Wait"); }, 2, "Wait"),
             Do([](Animator& a) { a.SetBool("Ready", true); }, 3, "Wait"), Wait(1, "Idle")}},
        TransitionCase{"an exit time comes round again in a later loop",
                       {Do(
                            [](Animator& a) {
                              // Time 1.2 is 0.2 into the second loop, and the exit point 0.5 next
                              // comes at 1.5. Three frames go through 1.3 and 1.4 to 1.5, and the
                              // fourth takes the exit. Having passed 0.5 in the first loop does
                              // not count.
                              a.Play("Wait", 0, 1.2f);
                              a.SetBool("Ready", true);
                            },
                            3, "Wait"),
                        Wait(1, "Idle")}},
        // A transition that failed is asked again as soon as any of its parameters changes,
        // whichever condition failed it first.
        TransitionCase{"two conditions: the first failing one changes last",
                       {Do([](Animator& a) { a.Play("Dance2"); }, 1, "Dance2"),
                        Do([](Animator& a) { a.SetFloat("Speed", 0.5f); }, 3, "Dance2"),
                        Do([](Animator& a) { a.SetBool("Ready", true); }, 1, "Run")}},
        TransitionCase{"two conditions: the second failing one changes last",
                       {Do(
                            [](Animator& a) {
                              // Speed is still 0 here, so the transition fails on its second
                              // condition. The next step changes Speed to 0.05, which is asked
                              // again but stays below 0.1, and 0.5 finally lets it through.
                              a.Play("Dance2");
                              a.SetBool("Ready", true);
                            },
                            3, "Dance2"),
                        Do([](Animator& a) { a.SetFloat("Speed", 0.05f); }, 2, "Dance2"),
                        Do([](Animator& a) { a.SetFloat("Speed", 0.5f); }, 1, "Run")}},
        TransitionCase{"a value changed and changed back between steps is asked again",
                       {Do([](Animator& a) { a.Play("Dance2"); }, 1, "Dance2"),
                        Do(
                            [](Animator& a) {
                              a.SetBool("Ready", true);
                              a.SetFloat("Speed", 0.5f);
                              // Ready is cleared before a frame runs, so the two conditions do not
                              // hold together at any step of the machine. Speed stays at 0.5, and
                              // setting Ready later is enough by itself.
                              a.SetBool("Ready", false);
                            },
                            2, "Dance2"),
                        Do([](Animator& a) { a.SetBool("Ready", true); }, 1, "Run")}},
        TransitionCase{"an exit time already passed in this loop",
                       {Do(
                           [](Animator& a) {
                             // The exit point of this loop, 1.5, lies behind 1.7, so the first
                             // frame leaves at once instead of waiting for 2.5. Compare the start
                             // at 1.2, which has to wait.
                             a.Play("Wait", 0, 1.7f);
                             a.SetBool("Ready", true);
                           },
                           1, "Idle")}}),
    [](const ::testing::TestParamInfo<TransitionCase>& info) {
      // GoogleTest names may not hold spaces or punctuation, so the phrase is turned into a valid
      // one.
      return testsupport::TestName(info.param.what);
    });

// For tests that look at poses, events, timing or log lines, which a Step cannot check as it
// compares just the state name. Each test writes its own controller.
class AnimatorStateTest : public AnimationTest {};

TEST_F(AnimatorStateTest, CrossFadesLinearlyAndOnlyTheIncomingStateFiresEvents) {
  // The curves are held constant, so a blended value depends on the fade alone: Idle stays at y 0
  // and yaw 0, Run at y 2 and yaw 90. Flame is off in Idle and on in Run, and the fade takes 0.5
  // s.
  WriteAnimation("fade", R"({"parameters": [{"name": "Go", "type": "Trigger"}],
    "layers": [{"states": [
      {"name": "Idle", "clip": {"length": 1, "loop": true, "events": [{"time": 0.3, "name": "IdleTick"}],
        "curves": [{"path": "", "position": {"y": [[0, 0], [1, 0]]}, "rotation": {"y": [[0, 0], [1, 0]]}}],
        "activation": [{"path": "Flame", "keys": [[0, false]]}]}},
      {"name": "Run", "clip": {"length": 1, "loop": true, "events": [{"time": 0, "name": "RunStart"}],
        "curves": [{"path": "", "position": {"y": [[0, 2], [1, 2]]}, "rotation": {"y": [[0, 90], [1, 90]]}}],
        "activation": [{"path": "Flame", "keys": [[0, true]]}]}}],
    "transitions": [{"from": "Idle", "to": "Run", "duration": 0.5, "conditions": [{"parameter": "Go"}]}]}]})");
  Object* rig = Object::Create("Rig");
  Object* flame = Object::Create("Flame", &rig->GetTransform());
  Animator* a = MakeAnimated("fade", rig);
  const Transform& t = rig->GetTransform();

  // Stops at 0.2 s, short of IdleTick at 0.3 s, so that the event falls due during the fade.
  EXPECT_EQ(FrameEvents(a, 0.2f), "");
  EXPECT_FALSE(flame->ActiveSelf());
  a->SetTrigger("Go");
  EXPECT_EQ(FrameEvents(a, 0.1f), "RunStart") << "the incoming state starts at once";
  EXPECT_TRUE(a->IsInTransition());
  // The fade is 0.1 / 0.5 = 0.2 done, so y is 0.2 of the way from 0 to 2.
  EXPECT_NEAR(t.LocalPosition().y, 0.4f, 1e-5f);
  EXPECT_FALSE(flame->ActiveSelf()) << "activation follows the outgoing state before halfway";

  EXPECT_EQ(FrameEvents(a, 0.15f), "") << "the outgoing state passes 0.3 s without its event";
  // The outgoing state counts as the current one until the fade ends; the incoming one is reported
  // as next.
  EXPECT_EQ(a->GetCurrentStateName(), "Idle");
  EXPECT_EQ(a->GetNextStateName(), "Run");
  EXPECT_NEAR(a->GetTransitionProgress(), 0.5f, 1e-5f);
  // Run has played the 0.1 s and 0.15 s of the fade, 0.25 of its 1 s clip.
  EXPECT_NEAR(a->GetNextStateNormalizedTime(), 0.25f, 1e-5f);
  EXPECT_NEAR(t.LocalPosition().y, 1.0f, 1e-5f) << "halfway: halfway between the two poses";
  EXPECT_LT(Quaternion::Angle(t.LocalRotation(), Quaternion::Euler(0, 45, 0)), 0.01f);
  EXPECT_TRUE(flame->ActiveSelf()) << "and from halfway the incoming state's activation";

  // Brings the fade to 0.1 + 0.15 + 0.25 = 0.5 s, its full length, and Run takes over as the
  // current state.
  engine->Frame(0.25f);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_EQ(a->GetCurrentStateName(), "Run");
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.5f, 1e-5f)
      << "the destination kept its time from the fade";
  EXPECT_NEAR(t.LocalPosition().y, 2.0f, 1e-5f);
  // Run goes from 0.5 to 1.0 and wraps, so its event at time 0 fires again for the new loop.
  EXPECT_EQ(FrameEvents(a, 0.5f), "RunStart");
}

TEST_F(AnimatorStateTest, StatesThatDoNotKeyAChannelShowItsRestValue) {
  WriteAnimation("flicker", R"({"layers": [{"states": [
    {"name": "Flicker", "clip": {"length": 1, "loop": true,
      "activation": [{"path": "Flame", "keys": [[0, false], [0.5, true]]}],
      "floats": [{"path": "Flame", "property": "Glow", "curve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}}]}},
    {"name": "Still"}]}]})");
  Object* rig = Object::Create("Rig");
  Object* flame = Object::Create("Flame", &rig->GetTransform());
  // The probe answers restGlow, 0.25, when asked for its value and keeps what is written to it in
  // glow. Since glow starts at -1, a channel that was not written would show.
  auto* glow = flame->AddComponent<FloatProbe>();
  Animator* a = MakeAnimated("flicker", rig);

  struct Expect {
    float step;
    bool active;
    float glow;
  };
  // The running time is 0.25, 0.75 and 1.25 s. Flame turns on at 0.5 and the glow rises in a
  // straight line from 0 to 1, so the third row, 0.25 into the second loop, repeats the first.
  for (const Expect& e :
       {Expect{0.25f, false, 0.25f}, Expect{0.5f, true, 0.75f}, Expect{0.5f, false, 0.25f}}) {
    engine->Frame(e.step);
    EXPECT_EQ(flame->ActiveSelf(), e.active) << a->GetCurrentStateNormalizedTime();
    EXPECT_NEAR(glow->glow, e.glow, 1e-5f);
  }
  // Flame is off at this point, at 0.25 of the loop. Still keys nothing, so Flame coming back on
  // shows that the rest value is written rather than the last one left standing.
  a->Play("Still");
  engine->Frame(0.1f);
  EXPECT_TRUE(flame->ActiveSelf()) << "the object's own state when the animator bound";
  EXPECT_FLOAT_EQ(glow->glow, glow->restGlow);
}

TEST_F(AnimatorStateTest, ALaterLayerOverridesByItsWeight) {
  WriteAnimation("face", R"({"layers": [
    {"name": "Base", "states": [{"name": "Idle", "clip": {"length": 1, "curves": [{"path": "Body", "position": {"y": [[0, 1], [1, 1]]}}]}}]},
    {"name": "Face", "weight": 0.5, "states": [{"name": "Look", "clip": {"length": 1,
      "curves": [{"path": "Head", "position": {"y": [[0, 4], [1, 4]]}}]}}]}]})");
  Object* rig = Object::Create("Rig");
  Object* body = Object::Create("Body", &rig->GetTransform());
  Object* head = Object::Create("Head", &rig->GetTransform());
  Animator* a = MakeAnimated("face", rig);
  engine->Frame(0.1f);
  // The Face layer has no curve for Body, so its weight does not pull Body towards anything.
  EXPECT_NEAR(body->GetTransform().LocalPosition().y, 1.0f, 1e-5f);
  // The base layer does not key Head, so the blend starts from rest: 0 + 0.5 * (4 - 0) = 2.
  EXPECT_NEAR(head->GetTransform().LocalPosition().y, 2.0f, 1e-5f)
      << "half of the way from the base pose (rest 0) to 4";
  a->SetLayerWeight(1, 1.0f);
  engine->Frame(0.1f);
  EXPECT_NEAR(head->GetTransform().LocalPosition().y, 4.0f, 1e-5f);
  a->SetLayerWeight(0, 0.0f);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1.0f) << "the base layer always counts fully";
}

TEST_F(AnimatorStateTest, UnknownNamesAreReportedOnceAndIgnored) {
  WriteAnimation("bean", kBean);
  Animator* a = MakeAnimated("bean");
  // Capturing starts after the animator is made, so the list compared below holds what the calls
  // in this test log.
  LogCapture log;
  a->SetFloat("Nope", 1.0f);
  a->SetFloat("Nope", 2.0f);
  // Reading an unknown float gives 0, and the name has been reported already, so no line is added.
  EXPECT_FLOAT_EQ(a->GetFloat("Nope"), 0.0f);
  a->SetFloat("Crawl", 1.0f);
  EXPECT_FALSE(a->GetBool("Crawl")) << "a value of the wrong type changes nothing";
  a->SetTrigger("Crawl");
  a->Play("Fly");
  a->Play("Fly");
  EXPECT_EQ(a->GetCurrentStateName(), "Idle");
  // A layer that does not exist gives an empty name as well as its own error.
  EXPECT_EQ(a->GetCurrentStateName(3), "");
  const std::string who = "Animator on \"Rig\" (controller \"animation/bean\"): ";
  // The whole list is compared, in the order of first use, so a repeated or extra error fails as
  // surely as a missing one.
  EXPECT_EQ(log.Messages(LogLevel::Error),
            (std::vector<std::string>{
                who + "no parameter \"Nope\"", who + "parameter \"Crawl\" is a Bool, not a Float",
                who + "no state \"Fly\" in layer 0 (\"Base\")", who + "no layer 3 (it has 1)"}))
      << "each name once; SetTrigger on the same bool is the same kind of mistake";

  // The id and the name reach the same value: what is set through one is read through the other,
  // and it drives transitions as usual.
  const int speed = a->ParameterId("Speed");
  a->SetFloat(speed, 0.7f);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.7f);
  engine->Frame(0.1f);
  EXPECT_EQ(a->GetCurrentStateName(), "Run");
}

TEST_F(AnimatorStateTest, StateSpeedsAndTheAnimatorSpeedMultiply) {
  WriteAnimation("speeds", R"({"parameters": [{"name": "Mult", "type": "Float", "default": 0.5}],
    "layers": [{"states": [{"name": "Go", "speed": 2, "speedParameter": "Mult", "clip": {"length": 2, "loop": true}}]}]})");
  Animator* a = MakeAnimated("speeds");
  // The animator speed is still 1, and Mult is at its default of 0.5. So 0.5 s plays 0.5 s of the
  // clip, a quarter of its 2 s.
  engine->Frame(0.5f);
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.25f, 1e-6f) << "2 × 0.5 over a 2 s clip";
  a->SetSpeed(3.0f);
  // The product is 2 * -1 * 3 = -6. It counts as 0, so the clip does not run backwards.
  a->SetFloat("Mult", -1.0f);
  engine->Frame(0.5f);
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.25f, 1e-6f) << "a negative speed stands still";
  a->SetFloat("Mult", 1.0f);
  engine->Frame(0.5f);
  // 0.5 s at 2 * 1 * 3 plays 3 s, which is 1.5 of the clip, on top of the 0.25 already there. The
  // time is not wrapped at 1, so whole loops can be read from it.
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 1.75f, 1e-6f);
}

TEST_F(AnimatorStateTest, RebindRestartsTheDefaultStatesAndFindsNewChildren) {
  WriteAnimation("grow", R"({"parameters": [{"name": "Speed", "type": "Float"}],
    "layers": [{"states": [
      {"name": "Idle", "clip": {"length": 1, "curves": [{"path": "Bud", "scale": {"x": [[0, 2], [1, 2]]}}]}},
      {"name": "Run"}],
      "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]}]}]})");
  Object* rig = Object::Create("Rig");
  // Bound while the rig has no child, so the path "Bud" finds nothing.
  Animator* a = MakeAnimated("grow", rig);
  {
    LogCapture log;
    engine->Frame(0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Animator on \"Rig\" (controller \"animation/grow\"): animates "
                             "\"Bud\", which is not below its object"));
  }
  Object* bud = Object::Create("Bud", &rig->GetTransform());  // made after the animator bound
  engine->Frame(0.1f);
  // Bud now exists and Idle asks for scale 2, but the failed lookup is not tried again until
  // Rebind.
  EXPECT_FLOAT_EQ(bud->GetTransform().LocalScale().x, 1.0f) << "paths are resolved once";
  a->Rebind();
  engine->Frame(0.1f);
  EXPECT_FLOAT_EQ(bud->GetTransform().LocalScale().x, 2.0f);

  a->SetFloat("Speed", 1.0f);
  engine->Frame(0.1f);
  ASSERT_EQ(a->GetCurrentStateName(), "Run");
  a->Rebind();
  // Checked before another frame runs: Speed is still 1, so the next frame would go straight back
  // to Run.
  EXPECT_EQ(a->GetCurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(a->GetCurrentStateNormalizedTime(), 0.0f);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.0f) << "parameters keep their values";
}

}  // namespace animtest
