// Playing one state: curves on child transforms, looping and clamped clips, and events
// fired exactly once per crossing.
#include <gtest/gtest.h>

#include "animation_fixture.h"
#include "platform/animation/animation_system.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/math/quaternion.h"
#include "support/test_name.h"

namespace animtest {
using namespace platform;

// A controller of one state "Main" playing `clip`, and a second state "Other" without one.
std::string OneState(const std::string& clip) {
  // The clip text is inserted as it stands, so it must be a complete JSON value, such as an object
  // in braces. No "defaultState" is given; the tests rely on playback starting in Main, the first
  // state.
  return R"({"layers": [{"states": [{"name": "Main", "clip": )" + clip +
         R"(}, {"name": "Other"}]}]})";
}

class AnimatorPlaybackTest : public AnimationTest {};

// ---- curves ----

struct CurveCase {
  bool loop;
  float time;      // seconds played, in one frame
  float progress;  // where in the clip's 0 ... 1 s that lands
};
void PrintTo(const CurveCase& c, std::ostream* os) {
  *os << (c.loop ? "looping" : "clamped") << " at " << c.time << " s";
}

class CurveTest : public AnimationTest, public ::testing::WithParamInterface<CurveCase> {};

// Plays the clip for a single frame of the given length and compares position, rotation and scale
// with straight-line values. For the looping case at 1.25 s, progress is 0.25: y is 0.5, the
// rotation 22.5 and the x scale 1.5.
TEST_P(CurveTest, DriveTheChildTransformAtTheClipTime) {
  // The last two numbers of each key below match the curve's rise over its one second (2, 90 and
  // 2). That keeps the curves straight, so each expected value is a plain multiple of progress.
  const CurveCase& c = GetParam();
  // Straight lines over one second: y 0 → 2, rotation z 0 → 90, scale x 1 → 3.
  WriteAnimation(
      "arm", OneState(std::string(R"({"length": 1, "loop": )") + (c.loop ? "true" : "false") + R"(,
    "curves": [{"path": "Arm/Hand", "position": {"y": {"keys": [[0, 0, 2, 2], [1, 2, 2, 2]]}},
                "rotation": {"z": {"keys": [[0, 0, 90, 90], [1, 90, 90, 90]]}},
                "scale": {"x": {"keys": [[0, 1, 2, 2], [1, 3, 2, 2]]}}}]})"));
  // The clip's path "Arm/Hand" is followed from the object that holds the Animator, so these names
  // and this nesting have to match it.
  Object* rig = Object::Create("Rig");
  Object* arm = Object::Create("Arm", &rig->GetTransform());
  Object* hand = Object::Create("Hand", &arm->GetTransform());
  // Values other than zero on the parent and on the axes without keys, so that an unwanted write
  // of a default 0 would show.
  arm->GetTransform().SetLocalPosition({0, 5, 0});
  hand->GetTransform().SetLocalPosition({7, 0, -1});
  Animator* a = MakeAnimated("arm", rig);

  engine->Frame(c.time);
  const Transform& h = hand->GetTransform();
  EXPECT_NEAR(h.LocalPosition().y, 2.0f * c.progress, 1e-4f);
  EXPECT_NEAR(h.LocalPosition().x, 7.0f, 1e-6f) << "axes the clip does not key keep their values";
  EXPECT_NEAR(h.LocalPosition().z, -1.0f, 1e-6f);
  // Compares the angle between the two rotations, which needs one tolerance instead of one for
  // each quaternion component.
  EXPECT_LT(Quaternion::Angle(h.LocalRotation(), Quaternion::Euler(0, 0, 90.0f * c.progress)),
            0.01f);
  EXPECT_NEAR(h.LocalScale().x, 1.0f + 2.0f * c.progress, 1e-4f);
  EXPECT_NEAR(h.LocalScale().y, 1.0f, 1e-6f);
  EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 5.0f, 1e-6f) << "the parent is not animated";
  // Compared with c.time and not c.progress. The clip is 1 s long, so seconds and normalised time
  // are the same number; the clamped case at 1.5 s reads 1.5 although its pose stays at the end.
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), c.time, 1e-5f)
      << "normalised time counts on past 1";
}

INSTANTIATE_TEST_SUITE_P(
    Animation, CurveTest,
    ::testing::Values(CurveCase{false, 0.25f, 0.25f}, CurveCase{false, 0.5f, 0.5f},
                      CurveCase{false, 1.5f, 1.0f},  // a clamped clip holds its end
                      CurveCase{true, 0.75f, 0.75f}, CurveCase{true, 1.25f, 0.25f},
                      CurveCase{true, 2.5f, 0.5f}));

// ---- events ----

struct EventCase {
  const char* what;
  bool loop;
  // Needs exactly as many entries as `expected`: frame i runs for steps[i] and must yield
  // expected[i].
  std::vector<float> steps;           // frame lengths
  // Written the way FrameEvents returns them: names separated by single spaces, in firing order,
  // and "" for a frame without events.
  std::vector<const char*> expected;  // the events of each frame
  float speed = 1.0f;
  float timeScale = 1.0f;
  // Negative means that Play is not called and the state starts normally. 0 is a real start time,
  // which is why the test compares with >=.
  float playAt = -1.0f;  // >= 0: Play("Main", 0, playAt) first
};
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.what; }

class EventTimingTest : public AnimationTest, public ::testing::WithParamInterface<EventCase> {};

// The events are written out of time order, so the expected strings also depend on their being
// sorted. Each case then runs its frames one by one on the same animator, so a later frame starts
// where the one before it stopped.
TEST_P(EventTimingTest, EachEventFiresOncePerCrossingInOrder) {
  const EventCase& c = GetParam();
  // Events at the start, a quarter, half way and the end of a 1 s clip.
  WriteAnimation("ticks", OneState(std::string(R"({"length": 1, "loop": )") +
                                   (c.loop ? "true" : "false") + R"(,
    "events": [{"time": 0.5, "name": "B"}, {"time": 1, "name": "End"}, {"time": 0, "name": "Start"},
               {"time": 0.25, "name": "A"}]})"));
  Animator* a = MakeAnimated("ticks");
  a->SetSpeed(c.speed);
  Time::SetTimeScale(c.timeScale);
  if (c.playAt >= 0.0f) a->Play("Main", 0, c.playAt);
  // Must stop the test here, since the loop indexes `expected` by the number of steps.
  ASSERT_EQ(c.steps.size(), c.expected.size());
  for (size_t i = 0; i < c.steps.size(); ++i)
    EXPECT_EQ(FrameEvents(a, c.steps[i]), c.expected[i]) << "frame " << i + 1;
}

// An event exactly at a frame's end belongs to that frame and does not fire again in the next. The
// very start of a state counts too, so Start fires in the first frame. On a wrap End comes before
// Start: frames of 0.3 s reach 0.3, 0.6, 0.9 and 1.2, and the last gives "End Start" but not A,
// which is due at 1.25. Play at 0.5 fires B, the event at that very time, while Play at 1.0 in a
// loop begins a new cycle and does not fire End.
INSTANTIATE_TEST_SUITE_P(
    Animation, EventTimingTest,
    ::testing::Values(
        EventCase{"frames landing exactly on event times",
                  true,
                  {0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
                  {"Start A", "B", "", "End Start", "A"}},
        EventCase{"frames stepping over event times",
                  true,
                  {0.3f, 0.3f, 0.3f, 0.3f},
                  {"Start A", "B", "", "End Start"}},
        EventCase{
            "a loop wrapping inside a frame", true, {0.75f, 0.5f}, {"Start A B", "End Start A"}},
        EventCase{"a frame longer than the clip",
                  true,
                  {2.5f},
                  {"Start A B End Start A B End Start A B"}},
        EventCase{"a clamped clip", false, {0.75f, 0.5f, 0.5f}, {"Start A B", "End", ""}},
        EventCase{"a clamped clip in one long frame", false, {5.0f, 1.0f}, {"Start A B End", ""}},
        EventCase{"half speed", true, {0.5f, 0.5f}, {"Start A", "B"}, 0.5f},
        EventCase{"speed 0", true, {0.5f, 0.5f}, {"", ""}, 0.0f},
        EventCase{"time scale 0", true, {0.5f, 0.5f}, {"", ""}, 1.0f, 0.0f},
        EventCase{
            "play at an event's time", true, {0.1f, 0.5f}, {"B", "End Start"}, 1.0f, 1.0f, 0.5f},
        EventCase{"play between events", true, {0.1f, 0.1f}, {"", "B"}, 1.0f, 1.0f, 0.3f},
        EventCase{"play at the end of a loop", true, {0.25f}, {"Start A"}, 1.0f, 1.0f, 1.0f}),
    [](const ::testing::TestParamInfo<EventCase>& info) {
      return testsupport::TestName(info.param.what);
    });

// Stops the animator in three ways: speed 0, disabled, and time scale 0. In each, time must stand
// still, and resuming must continue from the same point without losing or repeating events.
TEST_F(AnimatorPlaybackTest, FreezingAndResumingFiresWhatWasWaiting) {
  WriteAnimation(
      "ticks",
      OneState(
          R"({"length": 1, "loop": true, "events": [{"time": 0, "name": "Start"}, {"time": 0.25, "name": "A"}]})"));
  Animator* a = MakeAnimated("ticks");
  a->SetSpeed(0.0f);
  EXPECT_EQ(FrameEvents(a, 0.5f), "");
  a->SetSpeed(1.0f);
  EXPECT_EQ(FrameEvents(a, 0.3f), "Start A") << "the start of the state had not been played yet";
  a->SetEnabled(false);
  EXPECT_EQ(FrameEvents(a, 2.0f), "") << "a disabled animator is paused";
  a->SetEnabled(true);
  // The 2 s spent disabled do not count. Time goes from 0.3 to 1.3 and passes Start at 1.0 and A
  // at 1.25.
  EXPECT_EQ(FrameEvents(a, 1.0f), "Start A");
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 1.3f, 1e-5f);
  Time::SetTimeScale(0.0f);
  EXPECT_EQ(FrameEvents(a, 1.0f), "");
  // The time scale is still 0 here, so only unscaled time can move the clip: from 1.3 to 2.3, past
  // Start at 2.0 and A at 2.25.
  a->SetUsesUnscaledTime(true);
  EXPECT_EQ(FrameEvents(a, 1.0f), "Start A")
      << "an animator on unscaled time plays through a pause";
}

// Checks who receives an event: each component on the animator's object with a handler of that
// name, but no component on a child.
TEST_F(AnimatorPlaybackTest, EventsReachEveryHandlerOfTheObjectOnly) {
  WriteAnimation("ticks", OneState(R"({"length": 0.5, "loop": true, "events": [
    {"time": 0.1, "name": "A"}, {"time": 0.2, "name": "Nobody"},
    {"time": 0.3, "name": "Say", "argument": "Swoosh"}, {"time": 0.4, "name": "Hit", "argument": 0.25}]})"));
  Object* rig = Object::Create("Rig");
  auto* other = rig->AddComponent<OtherReceiver>();
  Object* child = Object::Create("Child", &rig->GetTransform());
  // The same recorder type on the child handles all the names that the rig's recorder does, so an
  // empty list proves that nothing was sent to the child.
  auto* childRecorder = child->AddComponent<EventRecorder>();
  Animator* a = MakeAnimated("ticks", rig);

  // Created before the first frame, because the warning about "Nobody" is expected when that event
  // first fires.
  LogCapture log;
  EXPECT_EQ(FrameEvents(a, 0.45f), "A Say(Swoosh) Hit(0.25)");
  // Time goes from 0.45 to 0.95. With a 0.5 s clip the second cycle's events fall at 0.6, 0.7, 0.8
  // and 0.9, so all four fire again, and "Nobody" goes unhandled a second time without a second
  // warning.
  EXPECT_EQ(FrameEvents(a, 0.5f), "A Say(Swoosh) Hit(0.25)");
  EXPECT_EQ(other->count, 2) << "every component with a handler of that name";
  EXPECT_TRUE(childRecorder->received.empty())
      << "children's components are not the animated object's";
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "an unhandled event warns once";
  EXPECT_TRUE(log.Contains(
      LogLevel::Warning,
      "Animator on \"Rig\" (controller \"animation/ticks\"): animation event \"Nobody\" "
      "of state \"Main\" has no receiver"));
}

TEST_F(AnimatorPlaybackTest, AHandlerThatSwitchesStateDropsTheRestOfTheFrame) {
  WriteAnimation("ticks", OneState(R"({"length": 1, "loop": true, "events": [
    {"time": 0.1, "name": "A"}, {"time": 0.2, "name": "Call"}, {"time": 0.3, "name": "B"}]})"));
  Animator* a = MakeAnimated("ticks");
  // Call runs this function but records nothing, which is why the expected result is "A" and not
  // "A Call".
  Recorder(a)->onCall = [a] { a->Play("Other"); };
  EXPECT_EQ(FrameEvents(a, 0.5f), "A");
  EXPECT_EQ(a->GetCurrentStateName(), "Other");
  Recorder(a)->onCall = [a] { a->SetEnabled(false); };
  a->Play("Main");
  EXPECT_EQ(FrameEvents(a, 0.5f), "A");
  EXPECT_FALSE(a->Enabled());
  Recorder(a)->onCall = [a] { DestroyImmediate(&a->GetObject()); };
  // The previous handler left the animator disabled, so it has to be enabled again before the clip
  // can reach Call.
  a->SetEnabled(true);
  a->Play("Main");
  // FrameEvents cannot be used here: it reads the recorder after the frame, and the recorder is
  // destroyed together with the object. From here on `a` must not be used either.
  engine->Frame(0.5f);  // the animator is gone mid-step; nothing may touch it afterwards
  EXPECT_EQ(FindObjectOfType<Animator>(true), nullptr);
}

// An obstruction-like component: reads its kill-zone window from the clip's events
// when it is created, and follows the events afterwards.
class KillZoneProbe : public Component {
 public:
  // The names must equal the event names in the clip, since they are what links an event to its
  // handler.
  static void DescribeMessages(MessageTable<KillZoneProbe>& m) {
    m.Add("ActivateKillZone", &KillZoneProbe::ActivateKillZone)
        .Add("DeactivateKillZone", &KillZoneProbe::DeactivateKillZone);
  }
  void ActivateKillZone() { active = true; }
  void DeactivateKillZone() { active = false; }
  // Filled once in Awake, in seconds of clip time. They describe the window ahead of time, whereas
  // `active` changes only when the events arrive.
  std::vector<float> activationTimes, deactivationTimes;
  float length = 0.0f;
  bool active = false;

 protected:
  // Reads layer 0 of the Animator on the same object and copies what it needs. Without an Animator
  // the lists stay empty and the length stays 0.
  void Awake() override {
    auto* animator = GetComponent<Animator>();
    if (!animator) return;
    length = animator->GetCurrentStateLength(0);
    for (const AnimationEvent& e : animator->GetCurrentClip(0)->events) {
      if (e.name == "ActivateKillZone") activationTimes.push_back(e.time);
      if (e.name == "DeactivateKillZone") deactivationTimes.push_back(e.time);
    }
  }
};
// The scene below names this component by its type string, "KillZoneProbe".
SK_REGISTER_COMPONENT(KillZoneProbe);

// Follows one laser through its life: what the probe reads at creation, the events over two and a
// half cycles, and a restart in the middle of a cycle.
TEST_F(AnimatorPlaybackTest, AnObstructionReadsItsWindowAtCreationAndFollowsTheEvents) {
  WriteAnimation("laser_clip", R"({"length": 2, "loop": true,
    "curves": [{"path": "Beam", "position": {"x": [[0, -1], [1, 1], [2, -1]]}}],
    "events": [{"time": 1.5, "name": "DeactivateKillZone"}, {"time": 0.5, "name": "ActivateKillZone"}]})");
  WriteAnimation(
      "laser", R"({"layers": [{"states": [{"name": "Sweep", "clip": "animation/laser_clip"}]}]})");
  // The probe comes first, so it asks the animator before the animator's own Awake.
  WriteScene("S", R"({"objects": [{"name": "Laser", "components": [{"type": "KillZoneProbe"},
      {"type": "Animator", "fields": {"controller": "animation/laser"}}], "children": [{"name": "Beam"}]}]})");
  ASSERT_EQ(engine->LoadSceneNow("S"), "");
  auto* probe = FindObjectOfType<KillZoneProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_FLOAT_EQ(probe->length, 2.0f);
  EXPECT_EQ(probe->activationTimes, std::vector<float>{0.5f});
  EXPECT_EQ(probe->deactivationTimes, std::vector<float>{1.5f});

  // 0.1 s frames: the zone is on from the frame reaching 0.5 s of each 2 s cycle to the
  // frame before 1.5 s.
  for (int frame = 1; frame <= 50; ++frame) {
    engine->Frame(0.1f);
    // Tenths of a second into the current 2 s cycle. Frame 25 gives 5, so the zone must come on a
    // second time there; frame 35 gives 15 and it must be off again.
    const int tenth = frame % 20;
    EXPECT_EQ(probe->active, tenth >= 5 && tenth < 15) << "frame " << frame;
  }
  Animator* a = probe->GetComponent<Animator>();
  // At frame 50 the clip is half way through its third cycle. Playing the state that is already
  // current must still restart it, and the new time can be read at once, before a frame has run.
  a->Play(a->GetCurrentStateName(), 0, 0.0f);  // the countdown restart
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.0f, 1e-6f);
  engine->Frame(0.1f);
  // The expected value comes from a curve built with the clip's own three points, so the test does
  // not depend on how the curve runs between them.
  EXPECT_NEAR(probe->GetTransform().Find("Beam")->LocalPosition().x,
              AnimationCurve::FromPoints({{0, -1}, {1, 1}, {2, -1}}).Evaluate(0.1f), 1e-5f);
}

// The system exists only while at least one animator is active, so ForCurrentEngine returning null
// is a normal result that callers have to expect.
TEST_F(AnimatorPlaybackTest, TheSystemComesAndGoesWithItsAnimators) {
  WriteAnimation("ticks", OneState(R"({"length": 1})"));
  EXPECT_EQ(AnimationSystem::ForCurrentEngine(), nullptr);
  Animator* a = MakeAnimated("ticks");
  ASSERT_NE(AnimationSystem::ForCurrentEngine(), nullptr);
  EXPECT_EQ(AnimationSystem::ForCurrentEngine()->AnimatorCount(), 1u);
  a->GetObject().SetActive(false);
  EXPECT_EQ(AnimationSystem::ForCurrentEngine(), nullptr)
      << "an inactive object's animator is not stepped";
  // Activating the object brings the system back, and the next frame steps the animator as usual:
  // 0.25 s of a 1 s clip.
  a->GetObject().SetActive(true);
  engine->Frame(0.25f);
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.25f, 1e-6f);
  Destroy(&a->GetObject());
  // The object was passed to Destroy, not DestroyImmediate, so a frame runs before the check.
  engine->Frame(0.25f);
  EXPECT_EQ(AnimationSystem::ForCurrentEngine(), nullptr);
}

}  // namespace animtest

namespace animtest {
namespace {
using namespace platform;

// Headless, a cosmetic pose is not written while it plays, yet states and events go on;
// disabling the animator writes the pose it reached. Other animators pose as always.
TEST_F(AnimatorPlaybackTest, HeadlessACosmeticPoseIsWrittenOnlyWhenTheAnimatorStops) {
  // A straight line from 0 to 2 over 1 s, so the arm's y is twice the time played.
  WriteAnimation("lift", OneState(R"({"length": 1, "loop": false,
    "curves": [{"path": "Arm", "position": {"y": {"keys": [[0, 0, 2, 2], [1, 2, 2, 2]]}}}],
    "events": [{"time": 0.5, "name": "B"}]})"));
  // The setting is static and would carry over into later tests. The destructor puts it back
  // however the test body is left.
  struct Headless {
    Headless() { Animator::SetHeadless(true); }
    ~Headless() { Animator::SetHeadless(false); }
  } headless;
  Object* bean = Object::Create("Bean");
  Object* beanArm = Object::Create("Arm", &bean->GetTransform());
  Animator* cosmetic = MakeAnimated("lift", bean);
  cosmetic->SetPoseIsCosmetic(true);
  // The control: the same clip on an animator without the cosmetic mark, which must be posed each
  // frame even when headless.
  Object* door = Object::Create("Door");
  Object* doorArm = Object::Create("Arm", &door->GetTransform());
  MakeAnimated("lift", door);

  EXPECT_EQ(FrameEvents(cosmetic, 0.25f), "");
  EXPECT_EQ(FrameEvents(cosmetic, 0.5f), "B") << "events fire as ever";
  // FrameEvents runs the whole engine, so the door has advanced too: 0.25 + 0.5 = 0.75 s, which
  // gives y = 1.5.
  EXPECT_NEAR(doorArm->GetTransform().LocalPosition().y, 1.5f, 1e-4f);
  // Compared exactly, because the arm must still have its untouched starting value and not one
  // close to it.
  EXPECT_EQ(beanArm->GetTransform().LocalPosition().y, 0.0f) << "not written while playing";
  EXPECT_NEAR(cosmetic->GetCurrentStateNormalizedTime(), 0.75f, 1e-5f);

  // No frame runs between this and the check, so the pose has to be written by the call itself.
  cosmetic->SetEnabled(false);
  EXPECT_NEAR(beanArm->GetTransform().LocalPosition().y, 1.5f, 1e-4f)
      << "written once disabled, where the animation had got to";
}

// Drawn front-ends (not headless) pose a cosmetic animator every frame.
TEST_F(AnimatorPlaybackTest, WithADrawnFrontEndACosmeticPoseIsWrittenEveryFrame) {
  WriteAnimation("lift", OneState(R"({"length": 1, "loop": false,
    "curves": [{"path": "Arm", "position": {"y": {"keys": [[0, 0, 2, 2], [1, 2, 2, 2]]}}}]})"));
  Object* bean = Object::Create("Bean");
  Object* arm = Object::Create("Arm", &bean->GetTransform());
  // The cosmetic mark is set but headless is not. This relies on headless being off, as the guard
  // in the test above leaves it.
  MakeAnimated("lift", bean)->SetPoseIsCosmetic(true);
  engine->Frame(0.25f);
  // One frame of 0.25 s on the line from 0 to 2 gives 0.5.
  EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 0.5f, 1e-4f);
}
}  // namespace
}  // namespace animtest
