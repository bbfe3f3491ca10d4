// Clips and controllers as data: what loads, and how bad files are reported.
#include <gtest/gtest.h>

#include "animation_fixture.h"
#include "platform/engine/engine.h"
#include "support/test_name.h"

namespace animtest {
using namespace platform;

// Adds nothing to the shared fixture; the separate name only groups these tests in the report. The
// cases that check one bad file each use BadControllerTest instead, because they need a parameter.
class AnimationDataTest : public AnimationTest {};

// Loads one controller that uses each way of giving a state its clip (none, by asset name, written
// inline), checks the loaded data first, and then checks what an Animator started from the same
// file reports.
TEST_F(AnimationDataTest, LoadsClipsControllersAndDefaults) {
  // The clip has no "length", so the expected 2 s can only come from the last key, at time 2. The
  // events are written out of order (1.5, 0.5, 1.0) so that the checks on events[0] to events[2]
  // fail if loading does not sort them.
  WriteAnimation("swing", R"({"loop": true,
    "curves": [{"path": "Arm", "rotation": {"z": [[0, -30], [1, 30], [2, -30]]}}],
    "events": [{"time": 1.5, "name": "DeactivateKillZone"}, {"time": 0.5, "name": "ActivateKillZone"},
               {"time": 1.0, "name": "Say", "argument": "Swoosh"}]})");
  // The default state is the second in the list. A loader that ignored "defaultState" and took the
  // first one would start in Rest, and the state name check further down would catch it.
  WriteAnimation("rig", R"({
    "parameters": [{"name": "Speed", "type": "Float", "default": 1.5}, {"name": "Go", "type": "Trigger"},
                   {"name": "Lane", "type": "Int", "default": 2}, {"name": "On", "type": "Bool", "default": true}],
    "layers": [{"name": "Base", "defaultState": "Swing",
      "states": [{"name": "Rest"}, {"name": "Swing", "clip": "animation/swing"},
                 {"name": "Pop", "clip": {"length": 0.5, "events": [{"time": 0.5, "name": "End"}]}}],
      "transitions": [{"from": "Any State", "to": "Pop", "conditions": [{"parameter": "Go"}]},
                      {"from": "Pop", "to": "Swing", "exitTime": 1}]}]})");
  auto controller = LoadController("rig");
  // Must be an ASSERT: the lines below dereference the controller, and a failed load gives a ref
  // that tests false.
  ASSERT_TRUE(controller);

  const AnimationClip* swing = controller->FindClip("animation/swing");
  ASSERT_NE(swing, nullptr);
  EXPECT_FLOAT_EQ(swing->length, 2.0f) << "without a length, the last key's time";
  EXPECT_TRUE(swing->loop);
  ASSERT_EQ(swing->events.size(), 3u);
  EXPECT_EQ(swing->events[0].name, "ActivateKillZone") << "events are sorted by time";
  EXPECT_EQ(swing->events[1].argument.text, "Swoosh");
  EXPECT_EQ(swing->events[2].name, "DeactivateKillZone");
  ASSERT_NE(controller->FindClip("Pop"), nullptr)
      << "a clip written in a state goes by the state's name";
  EXPECT_FLOAT_EQ(controller->FindClip("Pop")->length, 0.5f);
  // Rest has no clip, so looking it up by state name must give null rather than an empty clip.
  EXPECT_EQ(controller->FindClip("Rest"), nullptr);

  Animator* a = MakeAnimated("rig");
  EXPECT_EQ(a->GetCurrentStateName(), "Swing");
  EXPECT_FLOAT_EQ(a->GetCurrentStateLength(), 2.0f);
  // Compares addresses, not contents. MakeAnimated loads the controller a second time, so this
  // passes only if both loads end up at the same clip object; `controller` is still in scope, so
  // `swing` can be compared here.
  EXPECT_EQ(a->GetCurrentClip(), swing);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.5f);
  EXPECT_EQ(a->GetInteger("Lane"), 2);
  EXPECT_TRUE(a->GetBool("On"));
  // Go is a Trigger with no default. It can be read through GetBool and starts out false.
  EXPECT_FALSE(a->GetBool("Go"));
  // The id equals the parameter's place in the file, counted from zero over all types together:
  // Speed 0, Go 1, Lane 2, On 3.
  EXPECT_EQ(a->ParameterId("Lane"), 2);
}

// One broken controller file and the error it must give. The members are plain pointers, which is
// enough because the cases below are built from string literals that live as long as the program.
struct BadController {
  // Printed when a case fails and also turned into the test's name, so no two cases may share a
  // description: GoogleTest needs distinct names within a suite.
  const char* what;
  const char* json;
  const char* field;    // the field named in the error
  const char* message;  // the message after it (a fragment)
};
// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as
// BadController. Without it a failure would print the struct as raw bytes.
void PrintTo(const BadController& c, std::ostream* os) { *os << c.what; }

class BadControllerTest : public AnimationTest,
                          public ::testing::WithParamInterface<BadController> {};

// Each case is written as "animation/bad" and loaded twice: once to collect the error text, and
// once to check that the result itself is false.
TEST_P(BadControllerTest, FailsNamingFileAndField) {
  const BadController& c = GetParam();
  // The event at 5 s lies outside the 1 s clip, so this file is bad on its own. It is written for
  // every case, though only "bad clip asset" refers to it.
  WriteAnimation("short", R"({"length": 1, "events": [{"time": 5, "name": "Late"}]})");
  WriteAnimation("bad", c.json);
  const std::string errors = ControllerErrors("bad");
  // Builds the full prefix, so a right message on the wrong field fails. For the first case it is
  // the display path of animation/bad followed by: , field "layers[0].transitions[0].to": and a
  // space.
  const std::string where =
      detail::DataDisplayPath("animation/bad") + ", field \"" + c.field + "\": ";
  EXPECT_NE(errors.find(where + c.message), std::string::npos)
      << "expected: " << where << c.message << "\ngot: " << errors;
  // Load needs somewhere to put its errors; they were checked above, so these are ignored. Only
  // the returned ref matters here, and it must be false on a repeated load too.
  std::vector<std::string> again;
  EXPECT_FALSE(DataRef<AnimatorController>::Load("animation/bad", again))
      << "a bad controller is not loaded";
}

// Two states and one parameter of each kind, for the cases below.
#define SK_PARAMS \
  R"("parameters": [{"name": "Speed", "type": "Float"}, {"name": "On", "type": "Bool"}],)"
// Both macros are string literals that the compiler joins with their neighbours into one JSON
// text. SK_PARAMS ends in a comma, so another key has to follow it. SK_STATES does not, so a case
// that adds transitions must begin its next piece with a comma.
#define SK_STATES R"("states": [{"name": "Idle"}, {"name": "Run"}])"

// Indices in the field paths count from zero. For an axis keyed twice the error sits on the later
// curve, curves[1], and its message points back to curves[0]. The two clip asset cases check only
// the start of the message, up to the asset's name; the rest is checked by
// ABadClipNamesItsOwnFileToo.
INSTANTIATE_TEST_SUITE_P(
    Animation, BadControllerTest,
    ::testing::Values(
        BadController{
            "unknown destination state",
            "{" SK_PARAMS R"("layers": [{"name": "Base", )" SK_STATES
            R"(, "transitions": [{"from": "Idle", "to": "Jump", "conditions": [{"parameter": "On"}]}]}]})",
            "layers[0].transitions[0].to",
            "no state \"Jump\" in layer \"Base\" (states: Idle, Run)"},
        BadController{"unknown source state",
                      "{" SK_PARAMS R"("layers": [{"name": "Base", )" SK_STATES
                      R"(, "transitions": [{"from": "Fly", "to": "Run", "exitTime": 1}]}]})",
                      "layers[0].transitions[0].from",
                      "no state \"Fly\" in layer \"Base\" (states: Idle, Run; or \"Any State\")"},
        BadController{"clip asset that does not exist",
                      R"({"layers": [{"states": [{"name": "Idle", "clip": "animation/nope"}]}]})",
                      "layers[0].states[0].clip", "data asset \"animation/nope\": "},
        BadController{"bad clip asset",
                      R"({"layers": [{"states": [{"name": "Idle", "clip": "animation/short"}]}]})",
                      "layers[0].states[0].clip", "data asset \"animation/short\": "},
        BadController{
            "unknown parameter in a condition",
            "{" SK_PARAMS R"("layers": [{"name": "Base", )" SK_STATES
            R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Fast", "mode": "If"}]}]}]})",
            "layers[0].transitions[0].conditions[0].parameter",
            "no parameter \"Fast\" (parameters: Speed, On)"},
        BadController{
            "mode that does not suit the parameter",
            "{" SK_PARAMS R"("layers": [{"name": "Base", )" SK_STATES
            R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "On", "mode": "Greater"}]}]}]})",
            "layers[0].transitions[0].conditions[0].mode",
            "mode Greater does not apply to the Bool parameter \"On\" (use If or IfNot)"},
        BadController{"transition that never waits",
                      "{" SK_PARAMS R"("layers": [{"name": "Base", )" SK_STATES
                      R"(, "transitions": [{"from": "Idle", "to": "Run"}]}]})",
                      "layers[0].transitions[0]",
                      "a transition needs an exit time or at least one condition"},
        BadController{"unknown default state",
                      R"({"layers": [{"name": "Base", "defaultState": "Sleep", )" SK_STATES "}]}",
                      "layers[0].defaultState",
                      "no state \"Sleep\" in layer \"Base\" (states: Idle, Run)"},
        BadController{"speed parameter that is not a float",
                      "{" SK_PARAMS
                      R"("layers": [{"states": [{"name": "Idle", "speedParameter": "On"}]}]})",
                      "layers[0].states[0].speedParameter",
                      "a speed parameter must be a Float; \"On\" is a Bool"},
        BadController{"axis keyed twice",
                      R"({"layers": [{"states": [{"name": "Idle", "clip": {"length": 1, "curves": [
                          {"path": "Arm", "position": {"x": [[0, 0], [1, 1]]}},
                          {"path": "Arm", "position": {"x": [[0, 2], [1, 3]]}}]}}]}]})",
                      "layers[0].states[0].clip.curves[1]",
                      "\"Arm\" position.x is keyed twice (also in curves[0])"},
        BadController{
            "event outside the clip",
            R"({"layers": [{"states": [{"name": "Idle", "clip": {"length": 1, "events": [{"time": 1.5, "name": "Hit"}]}}]}]})",
            "layers[0].states[0].clip.events[0].time", "an event's time must be within the clip"},
        BadController{
            "default of the wrong kind",
            R"({"parameters": [{"name": "On", "type": "Bool", "default": 1}], "layers": [{)" SK_STATES
            "}]}",
            "parameters[0].default", "the default of a Bool parameter must be true or false"},
        BadController{
            "parameter type that does not exist",
            R"({"parameters": [{"name": "On", "type": "Switch"}], "layers": [{)" SK_STATES "}]}",
            "parameters[0].type", "expected one of Float, Int, Bool, Trigger, got \"Switch\""},
        BadController{
            "state declared twice",
            R"({"layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Idle"}]}]})",
            "layers[0].states[1].name", "state \"Idle\" is declared twice in this layer"}),
    [](const ::testing::TestParamInfo<BadController>& info) {
      return testsupport::TestName(info.param.what);
    });

#undef SK_PARAMS
#undef SK_STATES

// BadControllerTest checks the outer half of such an error, the controller's file and its clip
// field. This checks the inner half, for a clip that is read but invalid and for one that has no
// file.
TEST_F(AnimationDataTest, ABadClipNamesItsOwnFileToo) {
  WriteAnimation("short", R"({"length": 1, "events": [{"time": 5, "name": "Late"}]})");
  WriteAnimation("bad",
                 R"({"layers": [{"states": [{"name": "Idle", "clip": "animation/short"}]}]})");
  const std::string errors = ControllerErrors("bad");
  EXPECT_NE(errors.find(detail::DataDisplayPath("animation/short") +
                        ", field \"events[0].time\": an event's time must be within the clip"),
            std::string::npos)
      << errors;
  // Nothing was written for "animation/nope". With no file there is no field to name, so the
  // expected text goes straight from the path to "cannot be read".
  WriteAnimation("missing",
                 R"({"layers": [{"states": [{"name": "Idle", "clip": "animation/nope"}]}]})");
  const std::string missing = ControllerErrors("missing");
  EXPECT_NE(missing.find(detail::DataDisplayPath("animation/nope") + ": cannot be read"),
            std::string::npos)
      << missing;
}

// The controller's only fault is the transition to "Jump", a state the layer lacks. The scene
// refers to that controller, so the fault has to surface through the scene's own error.
TEST_F(AnimationDataTest, ASceneWithABadControllerDoesNotLoad) {
  WriteAnimation("bad", R"({"layers": [{"name": "Base", "states": [{"name": "Idle"}],
    "transitions": [{"from": "Idle", "to": "Jump", "exitTime": 1}]}]})");
  WriteScene(
      "S",
      R"({"objects": [{"name": "Laser", "components": [{"type": "Animator", "fields": {"controller": "animation/bad"}}]}]})");
  // LoadSceneNow returns the error text; an empty string means the scene loaded.
  const std::string error = engine->LoadSceneNow("S");
  // The whole chain is searched for as one string, so its order counts: scene, object, component
  // and field first, then the asset, its file and the field inside it.
  EXPECT_NE(error.find("scenes/S.json: object \"Laser\", component Animator, field \"controller\": "
                       "data asset \"animation/bad\": " +
                       detail::DataDisplayPath("animation/bad") +
                       ", field \"layers[0].transitions[0].to\": no state \"Jump\""),
            std::string::npos)
      << error;
  // The Laser object must not survive with an Animator that has no controller.
  EXPECT_EQ(engine->FindObjectOfType<Animator>(true), nullptr);
}

}  // namespace animtest
