// Scene files, templates and their errors.
#include <gtest/gtest.h>

#include "support/test_name.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_builder.h"
#include "platform/math/animation_curve.h"
#include "platform/math/color.h"
#include "support/engine_fixture.h"

namespace scenetest {
using namespace platform;

// Feeds JSON scenes and templates to the engine and checks what it builds or which error it gives.
// Probe is the component under load: its Awake appends the object's name to the shared g_awakeLog,
// which the SceneTest constructor empties for each test, so the log shows what came alive and in
// which order. Tests write their files through the fixture, load or instantiate them, then look up
// probes by object name and read their fields. BadSceneTest runs one body over a table of broken
// scenes. RichTemplateTest turns whole builds into text with Describe, so that a later build can
// be compared with the first by string equality.
enum class Mood { Calm = 0, Busy = 1 };
}  // namespace scenetest
// Placed at global scope with the type spelled in full, which is why the namespace is closed above
// and opened again below. The names listed are the ones a file may use, and a wrong value is
// answered with them: "expected one of Calm, Busy".
SK_ENUM_NAMES(scenetest::Mood, SK_ENUM_VALUE(scenetest::Mood, Calm),
              SK_ENUM_VALUE(scenetest::Mood, Busy));

namespace scenetest {

// A plain record rather than a component: it has no id or registration of its own and is read as
// an element of Probe's list. Members a file leaves out keep the initialisers given here.
struct Waypoint {
  Vector3 position;
  float speed = 1.0f;
  static void DescribeFields(FieldTable<Waypoint>& t) {
    t.Add("position", &Waypoint::position);
    // The limits are checked per element at load, so a speed of -1 in the second waypoint fails
    // with "field "waypoints[1].speed": expected a number from 0 to 100, got -1".
    t.Add("speed", &Waypoint::speed).InRange(0, 100);
  }
};

class Probe;
// Global because the engine creates the probes itself, leaving a test no chance to hand them a
// place to report to. A test that builds several times has to clear it again between builds.
std::vector<std::string> g_awakeLog;

// A component with one field of each kind the loader reads.
class Probe : public Component {
 public:
  int count = 0;
  float speed = 0.0f;
  bool flag = false;
  std::string label;
  Mood mood = Mood::Calm;
  Color tint;
  AnimationCurve curve;
  std::vector<Waypoint> waypoints;
  // A file may give either the id of a Probe or the id of an object, which then stands for that
  // object's Probe. An object without one is a load error.
  Ref<Probe> partner;
  Ref<Transform> anchor;
  Ref<Object> target;
  // A null in the file's list becomes an empty TemplateRef and keeps its place, so the indexes
  // match the file.
  std::vector<TemplateRef> spawns;
  // Left out of DescribeFields because it is a result, not input: Awake records here whether
  // partner was already set at that moment.
  bool partnerSetAtAwake = false;

  // The strings are the keys accepted under "fields" in a file. A member missing from this table
  // cannot be set from JSON, and an unlisted key such as "cuont" is refused with "no such field".
  static void DescribeFields(FieldTable<Probe>& t) {
    t.Add("count", &Probe::count)
        .Add("speed", &Probe::speed)
        .Add("flag", &Probe::flag)
        .Add("label", &Probe::label)
        .Add("mood", &Probe::mood)
        .Add("tint", &Probe::tint)
        .Add("curve", &Probe::curve)
        .Add("waypoints", &Probe::waypoints)
        .Add("partner", &Probe::partner)
        .Add("anchor", &Probe::anchor)
        .Add("target", &Probe::target)
        .Add("spawns", &Probe::spawns);
  }
  // Takes its snapshot of partner here because a later look could not tell a reference set before
  // Awake from one set after it.
  void Awake() override {
    partnerSetAtAwake = static_cast<bool>(partner);
    g_awakeLog.push_back(Name());
  }
  // Judges values that already have the right type. The text added here is only the tail of the
  // final message; the loader puts the object path and component name in front, giving "object
  // "Root/A", component Probe: field "count": must be 0 or more, got -2".
  void CheckConfiguration(std::vector<std::string>& problems) const override {
    if (count < 0)
      problems.push_back("field \"count\": must be 0 or more, got " + std::to_string(count));
  }
};
// Ties the class to the "type" string in files, which is plain "Probe" without the namespace.
SK_REGISTER_COMPONENT(Probe);

class SceneTest : public testsupport::EngineTest {
 protected:
  // The log outlives a single test, so names left by an earlier one would otherwise break the
  // exact comparisons below.
  SceneTest() { g_awakeLog.clear(); }
  // Loads a scene written from `json` and returns the error ("" on success).
  std::string Load(const std::string& json, const std::string& name = "Test") {
    // The file stays on disk after the load, so a test can load the same name again or pass it to
    // CheckScene.
    WriteScene(name, json);
    return engine->LoadSceneNow(name);
  }
  // Returns the first match, or null if there is none, which tests also use to prove that an
  // object is gone. Names need not be unique: two instances of one template both hold an "Other",
  // so those are reached through their parent instead.
  Probe* FindProbe(const std::string& name) {
    for (Probe* p : FindObjectsOfType<Probe>(true))
      if (p->Name() == name) return p;
    return nullptr;
  }
};

TEST_F(SceneTest, ReadsEveryKindOfFieldAndResolvesForwardReferences) {
  WriteTemplate("things/Crate", R"({"name": "Crate"})");
  // A's partner "pb" and target "b" are defined further down, so they can only be resolved once B
  // has been read. B points back at A, which makes the references a cycle.
  ASSERT_EQ(Load(R"({"objects": [
    {"name": "A", "id": "a", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Probe", "id": "pa", "fields": {
        "count": 3, "speed": 2.5, "flag": true, "label": "hello", "mood": "Busy",
        "tint": "#FF8000", "curve": [[0, 0], [1, 10]],
        "waypoints": [{"position": [0, 0, 5], "speed": 2}, {"position": [0, 0, 9]}],
        "partner": "pb", "anchor": "child", "target": "b", "spawns": ["things/Crate", null]}}],
     "children": [{"name": "Child", "id": "child"}]},
    {"name": "B", "id": "b", "components": [{"type": "Probe", "id": "pb", "fields": {"partner": "a"}}]}
  ]})"),
            "");
  Probe* a = FindProbe("A");
  Probe* b = FindProbe("B");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->count, 3);
  EXPECT_FLOAT_EQ(a->speed, 2.5f);
  EXPECT_TRUE(a->flag);
  EXPECT_EQ(a->label, "hello");
  EXPECT_EQ(a->mood, Mood::Busy);
  // The green byte is hex 80, which is 128, so the channel is 128 / 255, about 0.502.
  EXPECT_FLOAT_EQ(a->tint.g, 128.0f / 255.0f);
  EXPECT_NEAR(a->curve.Evaluate(1.0f), 10.0f, 1e-4f);
  ASSERT_EQ(a->waypoints.size(), 2u);
  EXPECT_FLOAT_EQ(a->waypoints[0].speed, 2.0f);
  EXPECT_FLOAT_EQ(a->waypoints[1].speed, 1.0f) << "unset record fields keep their defaults";
  EXPECT_EQ(a->partner.Get(), b);
  EXPECT_EQ(b->partner.Get(), a) << "an object id gives that object's component of the type";
  EXPECT_EQ(a->anchor.Get(), a->GetTransform().Find("Child"));
  EXPECT_EQ(a->target.Get(), &b->GetObject());
  EXPECT_EQ(a->spawns, (std::vector<TemplateRef>{{"things/Crate"}, {}}));
  EXPECT_NEAR(a->GetTransform().Position().y, 2.0f, 1e-5f);
  // Rotation is in degrees about x, y, z. A quarter turn about y carries the forward axis from +z
  // onto +x.
  EXPECT_NEAR(a->GetTransform().Forward().x, 1.0f, 1e-5f);
  EXPECT_TRUE(b->partnerSetAtAwake) << "references are set before any Awake";
  EXPECT_EQ(g_awakeLog, (std::vector<std::string>{"A", "B"}));
}

TEST_F(SceneTest, TemplateInstancesTakeOverridesAndScopeTheirIds) {
  // The ids "main" and "other" occur once per instance, so two instances in one scene would clash
  // if ids were shared. Inside the template the bare id is enough; from the scene an instance's
  // parts are reached as "left/main".
  WriteTemplate(
      "Pair",
      R"({"name": "Pair", "components": [{"type": "Probe", "id": "main", "fields": {"partner": "other", "count": 1}}],
    "children": [{"name": "Other", "components": [{"type": "Probe", "id": "other"}]}]})");
  ASSERT_EQ(Load(R"({"objects": [
    {"template": "Pair", "id": "left", "name": "Left"},
    {"template": "Pair", "id": "right", "position": [5, 0, 0],
     "overrides": [{"component": "Probe", "fields": {"count": 7}},
                   {"object": "Other", "component": "Probe", "fields": {"partner": "left/main"}}]}
  ]})"),
            "");
  Probe* left = FindProbe("Left");
  // The second entry gives no name, so its root keeps the template's own, "Pair".
  Probe* right = FindProbe("Pair");
  ASSERT_TRUE(left && right);
  // The count override belongs to the right instance alone; the left one must still show the
  // template's 1.
  EXPECT_EQ(left->count, 1);
  EXPECT_EQ(right->count, 7);
  // Each instance's "other" is its own child.
  EXPECT_EQ(&left->partner->GetObject(), &left->GetTransform().Find("Other")->GetObject());
  // The second override replaces the partner of the right instance's "Other", not of its root, so
  // the root's link to its own child has to survive.
  EXPECT_EQ(&right->partner->GetObject(), &right->GetTransform().Find("Other")->GetObject());
  // The override reached into the other instance by "left/main".
  EXPECT_EQ(right->GetTransform().Find("Other")->GetObject().GetComponent<Probe>()->partner.Get(),
            left);
  EXPECT_NEAR(right->GetTransform().Position().x, 5.0f, 1e-5f);
}

TEST_F(SceneTest, ATopLevelInstanceComesAliveOnceAndABadFileWithOneIsDiscardedWhole) {
  WriteTemplate("Pair", R"({"name": "Pair", "components": [{"type": "Probe"}],
    "children": [{"name": "Other", "components": [{"type": "Probe"}]}]})");
  ASSERT_EQ(
      Load(
          R"({"objects": [{"template": "Pair"}, {"name": "Plain", "components": [{"type": "Probe"}]}]})"),
      "");
  // A parent wakes before its child, and an instance is finished before the next top-level object.
  // A name appearing twice would mean the instance was woken both on its own and with the scene.
  EXPECT_EQ(g_awakeLog, (std::vector<std::string>{"Pair", "Other", "Plain"}));

  // The same instance in a file with a bad reference: nothing is made, nothing freed twice.
  g_awakeLog.clear();
  // The instance comes first and is valid, so it may already be built when the unknown id "ghost"
  // in the second object makes the load fail. It then has to be thrown away with the rest.
  const std::string bad =
      R"({"objects": [{"template": "Pair"}, {"name": "A", "components": [{"type": "Probe", "fields": {"partner": "ghost"}}]}]})";
  LogCapture capture;
  EXPECT_NE(Load(bad, "Bad"), "");
  EXPECT_TRUE(g_awakeLog.empty());
  const auto problems = SceneBuilder::CheckScene("Bad");
  // Exactly one: the sound instance must add no problem of its own.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("\"ghost\""), std::string::npos) << problems[0];
}

TEST_F(SceneTest, InstantiateMakesATemplateUnderAParent) {
  WriteTemplate("Pair",
                R"({"name": "Pair", "components": [{"type": "Probe", "fields": {"partner": "o"}}],
    "children": [{"name": "Other", "components": [{"type": "Probe", "id": "o"}]}]})");
  // Has no Probe, so it adds nothing to the log checked below.
  Object* holder = Object::Create("Holder");
  Object* made = Instantiate(TemplateRef{"Pair"}, &holder->GetTransform());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetTransform().Parent(), &holder->GetTransform());
  EXPECT_EQ(&made->GetComponent<Probe>()->partner->GetObject(),
            &made->GetTransform().Find("Other")->GetObject());
  EXPECT_EQ(g_awakeLog, (std::vector<std::string>{"Pair", "Other"}));
  // Starts here so that the count covers the missing template alone, which must log one error
  // rather than several.
  LogCapture capture;
  EXPECT_EQ(Instantiate(TemplateRef{"Missing"}), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrameAndReplacesTheScene) {
  WriteScene("One", R"({"objects": [{"name": "One", "components": [{"type": "Probe"}]}]})");
  WriteScene("Two", R"({"objects": [{"name": "Two", "components": [{"type": "Probe"}]}]})");
  ASSERT_EQ(engine->LoadSceneNow("One"), "");
  // Does two jobs: it shows that a marked object survives the load, and it hosts the routine that
  // asks for the load.
  Object* keeper = Object::Create("Keeper");
  keeper->AddComponent<Probe>();
  DontDestroyOnLoad(keeper);
  // Held as a Ref because it turns false once its object is destroyed, which a raw pointer could
  // not show.
  Ref<Probe> one(FindProbe("One"));

  // Asked for during a frame's update.
  std::shared_ptr<SceneLoadOperation> op;
  int completedEvents = 0;
  // Captures nothing and takes its outputs as parameters, because a coroutine's frame keeps its
  // parameters while captures stay behind in the lambda object. The references lead to locals of
  // the test, which live through both frames.
  auto ask = [](std::shared_ptr<SceneLoadOperation>& op, int& completed) -> Routine {
    // Puts the request inside a later frame's update instead of inside the StartRoutine call.
    co_await NextFrame();
    op = Engine::Current().LoadSceneAsync("Two");
    // Subscribing after the request loses nothing, since the load does not complete within the
    // call.
    op->Completed.Subscribe([&](SceneLoadOperation&) { ++completed; });
  };
  keeper->GetComponent<Probe>()->StartRoutine(ask(op, completedEvents));
  Frames(1);
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->IsDone()) << "a load asked for in a frame completes in a later one";
  // The old scene stays alive until the new one is ready to take its place.
  EXPECT_TRUE(one);
  Frames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Failed());
  EXPECT_EQ(completedEvents, 1);
  EXPECT_FALSE(one);
  EXPECT_NE(FindProbe("Two"), nullptr);
  EXPECT_NE(FindProbe("Keeper"), nullptr) << "marked to survive scene loads";
  EXPECT_EQ(engine->ActiveScene()->Name(), "Two");
  // A kept object is moved to a scene of its own, so it does not go down with the scene being
  // replaced.
  EXPECT_EQ(keeper->GetScene(), engine->DontDestroyOnLoadScene());
}

TEST_F(SceneTest, AdditiveLoadKeepsTheLoadedScene) {
  WriteScene("One", R"({"objects": [{"name": "One", "components": [{"type": "Probe"}]}]})");
  WriteScene("Extra", R"({"objects": [{"name": "Extra", "components": [{"type": "Probe"}]}]})");
  ASSERT_EQ(engine->LoadSceneNow("One"), "");
  ASSERT_EQ(engine->LoadSceneNow("Extra", LoadSceneMode::Additive), "");
  EXPECT_NE(FindProbe("One"), nullptr);
  EXPECT_NE(FindProbe("Extra"), nullptr);
  // An additive load does not change which scene is active.
  EXPECT_EQ(engine->ActiveScene()->Name(), "One");
  engine->UnloadScene(engine->FindScene("Extra"));
  EXPECT_EQ(FindProbe("Extra"), nullptr);
}

// One row of the table below. The first member names the test and labels its failures; the last is
// a piece of the expected message, found by substring search.
struct BadScene {
  const char* what;
  std::string json;
  const char* expectedFragment;
};

// A scene whose Probe has `fields` (a JSON object's members).
std::string ProbeScene(const std::string& fields) {
  // Pass the members without their braces. The closing text ends, in order, the fields, the
  // component, the component list, the object, the object list and the scene.
  return R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {)" + fields +
         "}}]}]}";
}

class BadSceneTest : public SceneTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, FailsWithAnErrorNamingFileObjectAndFieldAndMakesNothing) {
  const BadScene& c = GetParam();
  // Gives the engine a living scene first, so its single entry in the log is the baseline against
  // which a leaked object would show.
  WriteScene("Keep", R"({"objects": [{"name": "Survivor", "components": [{"type": "Probe"}]}]})");
  ASSERT_EQ(engine->LoadSceneNow("Keep"), "");
  LogCapture capture;
  // Asked for before the file is written: the load must read it when its turn comes in a later
  // frame, or the error would say that the scene does not exist.
  auto op = engine->LoadSceneAsync("Bad");
  WriteScene("Bad", c.json);
  Frames(2);
  ASSERT_TRUE(op->IsDone());
  ASSERT_TRUE(op->Failed()) << c.what;
  EXPECT_NE(op->Error().find(c.expectedFragment), std::string::npos) << c.what << "\n"
                                                                     << op->Error();
  EXPECT_NE(op->Error().find("scenes/Bad.json"), std::string::npos) << op->Error();
  EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, c.expectedFragment));
  EXPECT_TRUE(g_awakeLog.size() == 1 && g_awakeLog[0] == "Survivor")
      << "nothing of the bad file came alive";
  // The validator reports the same problem without loading.
  const auto problems = SceneBuilder::CheckScene("Bad");
  ASSERT_FALSE(problems.empty());
}

// Paths in messages run by name from the root, as in "Root/Kid", and list indexes count from 0.
// Some rows differ only in where they fail: 1e400 overflows a double while parsing, 1e308 parses
// but does not fit a float, and -1 fits a float but not the declared range. The row with two
// Probes checks that the path of the first one's nested fields does not linger in the second one's
// message.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(
        BadScene{
            "unknown component type",
            R"({"objects": [{"name": "Root", "children": [{"name": "Kid", "components": [{"type": "NoSuchThing"}]}]}]})",
            "object \"Root/Kid\": unknown component type \"NoSuchThing\""},
        BadScene{
            "missing reference id",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"partner": "ghost"}}]}]})",
            "object \"A\", component Probe, field \"partner\": no object or component has the id "
            "\"ghost\""},
        BadScene{
            "field of the wrong type",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": "three"}}]}]})",
            "object \"A\", component Probe, field \"count\": expected a whole number, got "
            "\"three\""},
        BadScene{
            "nested field of the wrong type",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"waypoints": [{}, {"speed": true}]}}]}]})",
            "field \"waypoints[1].speed\": expected a number, got true"},
        BadScene{
            "a field after another component's nested fields",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"waypoints": [{"speed": 5}, {"speed": 6}]}}, {"type": "Probe", "fields": {"count": "three"}}]}]})",
            "object \"A\", component Probe, field \"count\": expected a whole number, got "
            "\"three\""},
        BadScene{
            "unknown enumeration value",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"mood": "Angry"}}]}]})",
            "field \"mood\": expected one of Calm, Busy, got \"Angry\""},
        BadScene{
            "unknown field",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"cuont": 1}}]}]})",
            "field \"cuont\": no such field"},
        BadScene{
            "reference to the wrong type",
            R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "Probe", "fields": {"partner": "b"}}]}, {"name": "B", "id": "b"}]})",
            "reference \"b\" names object \"B\", which has no Probe"},
        BadScene{"missing template", R"({"objects": [{"template": "Nope"}]})",
                 "no template named \"Nope\""},
        BadScene{
            "a component's own check",
            R"({"objects": [{"name": "Root", "children": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": -2}}]}]}]})",
            "object \"Root/A\", component Probe: field \"count\": must be 0 or more, got -2"},
        BadScene{"duplicate id",
                 R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
                 "id \"x\" is used twice"},
        BadScene{"broken JSON", R"({"objects": [{"name": )", "not valid JSON"},
        BadScene{"a number beyond the range of a double", ProbeScene(R"("speed": 1e400)"),
                 "number overflow parsing '1e400'"},
        BadScene{"a float field beyond the range of a float", ProbeScene(R"("speed": 1e308)"),
                 "field \"speed\": expected a number from -3.40282e+38 to 3.40282e+38, got 1e+308"},
        BadScene{"a number outside the field's declared range",
                 ProbeScene(R"("waypoints": [{"speed": 50}, {"speed": -1}])"),
                 "field \"waypoints[1].speed\": expected a number from 0 to 100, got -1"},
        BadScene{"a vector coordinate beyond the bound on positions",
                 ProbeScene(R"("waypoints": [{"position": [0, 3e38, 0]}])"),
                 "field \"waypoints[0].position\": expected a number from -1e+06 to 1e+06, got "
                 "[0,3e+38,0]"},
        BadScene{"an object placed beyond the bound on positions",
                 R"({"objects": [{"name": "Far", "position": [3e38, 0, 0]}]})",
                 "object \"Far\", field \"position\": expected numbers from -1e+06 to 1e+06, got "
                 "[3e+38,0,0]"},
        BadScene{"a value nested absurdly deep",
                 ProbeScene("\"label\": " + std::string(100000, '[') + std::string(100000, ']')),
                 "lists and objects nest deeper than 256 levels (at line 1)"},
        BadScene{
            "a huge value of the wrong type is shown in short",
            ProbeScene("\"label\": [" + std::string(200, '[') + std::string(200, ']') + "," +
                       [] {
                         // Yields "1," a hundred thousand times, and the "2" after it ends the
                         // list without a stray comma. The 200 brackets sit within seven outer
                         // levels, making 207, which stays under the limit of 256. The value
                         // therefore reaches the type check, where the message has to cut it
                         // short.
                         std::string many;
                         for (int i = 0; i < 100000; ++i) many += "1,";
                         return many;
                       }() +
                       "2]"),
            "field \"label\": expected a string, got [[[[...]]],1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,"},
        BadScene{"not a scene", R"([1, 2, 3])", "a scene is {\"objects\": [...]}"}),
    [](const ::testing::TestParamInfo<BadScene>& info) {
      // Test names may hold only letters, digits and underscores and must be unique, so the
      // descriptions are converted and no two rows may come out the same.
      return testsupport::TestName(info.param.what);
    });

TEST_F(SceneTest, LoadingAMissingSceneFails) {
  auto op = engine->LoadSceneAsync("Nowhere");
  Frames(2);
  ASSERT_TRUE(op->IsDone());
  EXPECT_NE(op->Error().find("Scene \"Nowhere\" does not exist"), std::string::npos);
  // Checks just that the load fails, not the wording.
  auto sneaky = engine->LoadSceneAsync("../outside");
  Frames(2);
  EXPECT_TRUE(sneaky->Failed()) << "scene names stay inside the scenes folder";
}

// ---- building a file again ----

// Where `t` lies under `root`, or "elsewhere".
std::string PathUnder(const Transform* t, const Transform& root) {
  std::string path;
  // Climbs from the object to the root, putting each name in front: Tip gives "/Tip", then
  // "/Branch/Tip", and on meeting the root "~/Branch/Tip". The result names no particular
  // instance, so equal builds give equal text.
  for (const Transform* at = t; at; at = at->Parent()) {
    // Compared by address before the name is added, so the root itself is "~" and its own name is
    // left out.
    if (at == &root) return "~" + path;
    path = "/" + at->GetObject().Name() + path;
  }
  // A null start skips the loop and gives "none"; running out of parents without meeting the root
  // gives "elsewhere".
  return t ? "elsewhere" : "none";
}

// A picture of what a build made: each object's name, placement, components and the
// probes' fields, with references shown as paths under the build's root.
void Describe(const Transform& t, const Transform& root, std::ostringstream& out) {
  const Object& o = t.GetObject();
  // Local values, so a build placed under a holder prints the same as one without a parent.
  const Vector3 p = t.LocalPosition(), s = t.LocalScale();
  const Quaternion q = t.LocalRotation();
  out << o.Name() << " active=" << o.ActiveSelf() << " layer=" << o.Layer() << " at " << p.x << ","
      << p.y << "," << p.z << " turned " << q.x << "," << q.y << "," << q.z << "," << q.w
      << " scaled " << s.x << "," << s.y << "," << s.z << "\n";
  for (const auto& c : o.Components()) {
    out << "  " << c->TypeName() << " enabled=" << c->Enabled();
    // Other component types show just their type name and enabled state. Partner and target are
    // tested before being followed because many probes leave them unset; PathUnder then prints
    // "none".
    if (const auto* probe = dynamic_cast<const Probe*>(c.get())) {
      out << " count=" << probe->count << " speed=" << probe->speed << " flag=" << probe->flag
          << " label=" << probe->label << " mood=" << static_cast<int>(probe->mood)
          << " tint=" << probe->tint.r << "," << probe->tint.g
          << " curve(1)=" << probe->curve.Evaluate(1.0f) << " waypoints=" << probe->waypoints.size()
          << " partner="
          << PathUnder(probe->partner ? &probe->partner->GetTransform() : nullptr, root)
          << " anchor=" << PathUnder(probe->anchor.Get(), root)
          << " target=" << PathUnder(probe->target ? &probe->target->GetTransform() : nullptr, root)
          << " spawns=" << probe->spawns.size();
      for (const Waypoint& w : probe->waypoints)
        out << " (" << w.position.z << "," << w.speed << ")";
    }
    out << "\n";
  }
  // The root is passed on unchanged so that references deep in the tree are still shown from the
  // top. Children print in their stored order, so a changed order counts as a difference.
  for (const Transform* child : t.Children()) Describe(*child, root, out);
}
// The object is its own root here, so a reference that leaves its tree prints as "elsewhere"
// without saying where it leads. Such links need a check of their own.
std::string Describe(const Object& root) {
  std::ostringstream out;
  Describe(root.GetTransform(), root.GetTransform(), out);
  return out.str();
}

// A template with every kind of thing a build sets: placement, names, active, layers,
// enabled, every field kind, references within the file, a nested instance ("Leaf", written
// by each test) with overrides reaching into it, and ids scoped by instance.
class RichTemplateTest : public SceneTest {
 protected:
  // Any "Leaf" written to go with this needs a Probe on its root and a child "Tip" with the id
  // "tip" and a Probe; otherwise the overrides and the anchor "branch/tip" have nothing to land
  // on.
  void WriteRich() {
    WriteTemplate("Rich", R"({"name": "Rich", "id": "root", "position": [1, 2, 3],
    "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [{"type": "Probe", "id": "main", "enabled": false, "fields": {
        "count": 3, "speed": 2.5, "flag": true, "label": "hello", "mood": "Busy",
        "tint": "#FF8000", "curve": [[0, 0], [1, 10]],
        "waypoints": [{"position": [0, 0, 5], "speed": 2}, {"position": [0, 0, 9]}],
        "partner": "second", "anchor": "branch/tip", "target": "branch", "spawns": ["Leaf", null]}}],
    "children": [
      {"template": "Leaf", "id": "branch", "name": "Branch", "position": [0, 1, 0],
       "overrides": [{"component": "Probe", "fields": {"count": 8, "partner": "main"}},
                     {"object": "Tip", "component": "Probe", "fields": {"label": "tip"}}]},
      {"name": "Second", "active": false, "layer": 5,
       "components": [{"type": "Probe", "id": "second", "fields": {"target": "root"}}]}
    ]})");
  }
};

TEST_F(RichTemplateTest, EveryLaterInstanceOfATemplateIsMadeAsTheFirstWas) {
  WriteRich();
  WriteTemplate("Leaf", R"({"name": "Leaf", "layer": 3,
    "components": [{"type": "Probe", "id": "leafProbe", "fields": {"count": 1, "anchor": "tip"}}],
    "children": [{"name": "Tip", "id": "tip", "active": false, "components": [{"type": "Probe"}]}]})");
  std::vector<std::string> pictures;
  std::vector<Object*> made;
  std::vector<Object*> holders;
  for (int i = 0; i < 3; ++i) {
    holders.push_back(Object::Create("Holder" + std::to_string(i)));
    // Cleared on each pass so that a picture ends with the awakenings of its own build, which puts
    // their order into the comparison too.
    g_awakeLog.clear();
    Object* rich =
        Instantiate(TemplateRef{"Rich"}, i == 1 ? nullptr : &holders.back()->GetTransform());
    ASSERT_NE(rich, nullptr) << "build " << i;
    made.push_back(rich);
    std::string awoke;
    for (const std::string& name : g_awakeLog) awoke += " " + name;
    pictures.push_back(Describe(*rich) + "came alive:" + awoke);
  }
  EXPECT_EQ(pictures[1], pictures[0]);
  EXPECT_EQ(pictures[2], pictures[0]);
  // What the first build made is what the file says (so equal pictures mean right ones).
  const Probe* main = made[0]->GetComponent<Probe>();
  EXPECT_EQ(main->count, 3);
  EXPECT_FALSE(main->Enabled());
  EXPECT_EQ(PathUnder(&main->partner->GetTransform(), made[0]->GetTransform()), "~/Second");
  EXPECT_EQ(PathUnder(main->anchor.Get(), made[0]->GetTransform()), "~/Branch/Tip");
  const Probe* branch = made[0]->GetTransform().Find("Branch")->GetObject().GetComponent<Probe>();
  EXPECT_EQ(branch->count, 8) << "the instance's override wins over the template's value";
  // The override says "main", an id of the outer template and not of the leaf, so ids in an
  // override are looked up in the file that writes it.
  EXPECT_EQ(branch->partner.Get(), main);
  // The pictures leave out the parent of the root, so it is checked separately.
  EXPECT_EQ(made[1]->GetTransform().Parent(), nullptr);
  EXPECT_EQ(made[2]->GetTransform().Parent(), &holders[2]->GetTransform());
  // Each build's references stay inside its own objects.
  EXPECT_EQ(made[2]->GetComponent<Probe>()->partner->GetTransform().Parent(),
            &made[2]->GetTransform());
}

TEST_F(RichTemplateTest, ASceneLoadedAgainIsMadeAsTheFirstTimeAndAnEditedFileIsReadAgain) {
  WriteRich();
  WriteTemplate(
      "Leaf",
      R"({"name": "Leaf", "components": [{"type": "Probe"}], "children": [{"name": "Tip", "id": "tip",
    "components": [{"type": "Probe", "fields": {"count": 1}}]}]})");
  // The Watcher reaches into the instance through "r/main", a reference from one top-level object
  // to another.
  const std::string scene = R"({"objects": [{"template": "Rich", "id": "r"},
    {"name": "Watcher", "components": [{"type": "Probe", "fields": {"partner": "r/main", "count": 4}}]}]})";
  ASSERT_EQ(Load(scene), "");
  // Looks the probes up afresh on each call because a reload destroys the objects that earlier
  // pointers led to.
  auto picture = [&] {
    return Describe(FindProbe("Rich")->GetObject()) + Describe(FindProbe("Watcher")->GetObject());
  };
  const std::string first = picture();
  // The picture shows this link just as "elsewhere", since it leaves the Watcher's tree, so its
  // real end is checked here and again after the reload.
  EXPECT_EQ(FindProbe("Watcher")->partner.Get(), FindProbe("Rich"));
  ASSERT_EQ(engine->LoadSceneNow("Test"), "");
  EXPECT_EQ(picture(), first);
  EXPECT_EQ(FindProbe("Watcher")->partner.Get(), FindProbe("Rich"));

  // An edit of a template inside the scene, of the same length, told by its write time.
  const std::filesystem::path leaf = content / "templates/Leaf.json";
  // Read before the rewrite, to have the old time to count from.
  const auto written = std::filesystem::last_write_time(leaf);
  WriteTemplate(
      "Leaf",
      R"({"name": "Leaf", "components": [{"type": "Probe"}], "children": [{"name": "Tip", "id": "tip",
    "components": [{"type": "Probe", "fields": {"count": 7}}]}]})");
  // The count goes from 1 to 7, so the size does not change. Setting the time two seconds past the
  // old one makes the edit visible even if both writes fall in the same tick of the file clock. It
  // has to follow the write, which sets a time of its own.
  std::filesystem::last_write_time(leaf, written + std::chrono::seconds(2));
  ASSERT_EQ(engine->LoadSceneNow("Test"), "");
  const Transform* tip = FindProbe("Branch")->GetTransform().Find("Tip");
  ASSERT_NE(tip, nullptr);
  // The outer template overrides only the label of this probe, so the edited count comes through.
  EXPECT_EQ(tip->GetObject().GetComponent<Probe>()->count, 7);
  EXPECT_EQ(tip->GetObject().GetComponent<Probe>()->label, "tip") << "the override still applies";
  EXPECT_NE(picture(), first);
  // An edit of the scene itself, of another length.
  WriteScene(
      "Test",
      R"({"objects": [{"name": "Watcher", "components": [{"type": "Probe", "fields": {"count": 12}}]}]})");
  ASSERT_EQ(engine->LoadSceneNow("Test"), "");
  EXPECT_EQ(FindProbe("Watcher")->count, 12);
  EXPECT_EQ(FindProbe("Rich"), nullptr);
}

TEST_F(SceneTest, AnEditedTemplateIsReadAgainByTheNextInstance) {
  WriteTemplate("Inner",
                R"({"name": "Inner", "components": [{"type": "Probe", "fields": {"count": 1}}]})");
  WriteTemplate("Outer", R"({"name": "Outer", "children": [{"template": "Inner"}]})");
  // Builds a new Outer on each call and leaves it in place. The -1 turns a failed build into a
  // plain mismatch instead of a null access.
  auto innerCount = [&] {
    Object* outer = Instantiate(TemplateRef{"Outer"});
    if (!outer) return -1;
    return outer->GetTransform().Find("Inner")->GetObject().GetComponent<Probe>()->count;
  };
  EXPECT_EQ(innerCount(), 1);
  // Repeated with the files untouched, so that a remembered build is in play before the edit.
  EXPECT_EQ(innerCount(), 1);
  WriteTemplate(
      "Inner", R"({"name": "Inner", "components": [{"type": "Probe", "fields": {"count": 250}}]})");
  // Going from 1 to 250 lengthens the file by two characters, so the edit shows in its size even
  // if the write times are equal. Outer itself has not changed.
  EXPECT_EQ(innerCount(), 250) << "a template inside another is read again too";
  WriteTemplate("Outer", R"({"name": "Outer", "children": [{"template": "Inner", "overrides": [
    {"component": "Probe", "fields": {"count": 3}}]}]})");
  // The override in the new Outer wins over the 250 still in Inner.
  EXPECT_EQ(innerCount(), 3);
}

TEST_F(SceneTest, ABadFileReportsItsProblemsOnEveryBuild) {
  struct Case {
    const char* what;
    const char* file;
    const char* problem;
  };
  // The three cases break at different points: reading a value, resolving an id, and the
  // component's own check after both.
  const Case cases[] = {
      {"a field of the wrong type",
       R"({"name": "T", "components": [{"type": "Probe", "fields": {"count": "many"}}]})",
       "templates/T.json: object \"T\", component Probe, field \"count\": expected a whole "
       "number, got \"many\""},
      {"a reference to nothing",
       R"({"name": "T", "components": [{"type": "Probe", "fields": {"partner": "ghost"}}]})",
       "no object or component has the id \"ghost\""},
      {"a component's own check",
       R"({"name": "T", "components": [{"type": "Probe", "fields": {"count": -1}}]})",
       "component Probe: field \"count\": must be 0 or more, got -1"},
  };
  const std::string good =
      R"({"name": "T", "components": [{"type": "Probe", "fields": {"count": 2}}]})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> failures;
    // The handler writes into a vector that lives for one pass of the loop, so it is unsubscribed
    // at the end of the pass.
    const auto listening = engine->InstantiateFailed.Subscribe(
        [&](const std::string& message) { failures.push_back(message); });
    // The good builds of earlier cases stay alive, two per case, so the check is made against this
    // count and not against zero.
    const size_t before = FindObjectsOfType<Probe>(true).size();
    LogCapture capture;
    // Bad from the start, then good, then bad again after a good build was remembered.
    WriteTemplate("T", c.file);
    EXPECT_EQ(Instantiate(TemplateRef{"T"}), nullptr);
    // Built a second time from the same bad file, which must fail with the full message again and
    // not quietly return null.
    EXPECT_EQ(Instantiate(TemplateRef{"T"}), nullptr);
    WriteTemplate("T", good);
    ASSERT_NE(Instantiate(TemplateRef{"T"}), nullptr);
    ASSERT_NE(Instantiate(TemplateRef{"T"}), nullptr);
    WriteTemplate("T", c.file);
    EXPECT_EQ(Instantiate(TemplateRef{"T"}), nullptr);
    // Two failures before the good file and one after it; the two good builds must report nothing.
    ASSERT_EQ(failures.size(), 3u);
    for (const std::string& failure : failures) {
      EXPECT_NE(failure.find(c.problem), std::string::npos) << failure;
      EXPECT_EQ(failure, failures[0]);
    }
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), before + 2) << "only good builds make objects";
    engine->InstantiateFailed.Unsubscribe(listening);
  }
}

}  // namespace scenetest
