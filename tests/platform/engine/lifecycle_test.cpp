// Objects, components and their lifecycle: the order of the engine's calls, activation,
// destruction and weak references.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "support/engine_fixture.h"
#include "support/test_name.h"

namespace lifecycletest {
using namespace platform;

// Shared by all Recorders, in the order the engine calls them. The fixture empties it for each
// test, and tests clear it again after their set-up so that exact comparisons see only the calls
// in question.
std::vector<std::string> g_calls;

// Records every engine call as "<name>.<step>".
class Recorder : public Component {
 public:
  std::string label = "r";
  Object* spawnOnUpdate = nullptr;
  bool destroySelfOnUpdate = false;
  std::function<void()> onNextUpdate;  // run once, after recording
  std::function<void()> onNextEnable;  // the same for OnEnable
  void Awake() override { g_calls.push_back(label + ".Awake"); }
  void OnEnable() override {
    g_calls.push_back(label + ".OnEnable");
    if (onNextEnable) std::exchange(onNextEnable, nullptr)();
  }
  void Start() override { g_calls.push_back(label + ".Start"); }
  void Update() override {
    g_calls.push_back(label + ".Update");
    if (destroySelfOnUpdate) Destroy(&GetObject());
    if (onNextUpdate) std::exchange(onNextUpdate, nullptr)();
  }
  void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
  void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
  void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
  void OnApplicationFocus(bool focus) override {
    g_calls.push_back(label + (focus ? ".Focus" : ".Unfocus"));
  }
  void OnApplicationQuit() override { g_calls.push_back(label + ".Quit"); }
};

// Adds a Recorder to a new object the first time it updates.
class Spawner : public Component {
 public:
  void Update() override {
    if (done) return;
    done = true;
    Object* o = Object::Create("spawned");
    // Awake and OnEnable have run by the time the label is set, so they are logged under "r" and
    // later steps under "s".
    o->AddComponent<Recorder>()->label = "s";
  }
  // A test can set this beforehand to keep the component from spawning.
  bool done = false;
};

class LifecycleTest : public testsupport::EngineTest {
 protected:
  LifecycleTest() { g_calls.clear(); }
  // Under an active parent, or none, Awake and OnEnable are logged as "r" before the label is set.
  // Under an inactive parent they wait, and so carry the given label.
  Recorder* Make(const std::string& label, Transform* parent = nullptr) {
    Object* o = Object::Create(label, parent);
    auto* r = o->AddComponent<Recorder>();
    r->label = label;
    return r;
  }
  // Picks the calls that end in step, in their logged order. Pass the leading dot: "Update" would
  // also match "a.LateUpdate" and "a.FixedUpdate", while ".Update" does not.
  std::vector<std::string> Calls(const std::string& step) const {
    std::vector<std::string> out;
    for (const auto& c : g_calls)
      if (c.size() > step.size() && c.compare(c.size() - step.size(), step.size(), step) == 0)
        out.push_back(c);
    return out;
  }
};

TEST_F(LifecycleTest, FirstFramesRunEveryStepInOrder) {
  // AddComponent on an active object: Awake (where Label is still the default), OnEnable.
  Object* o = Object::Create("a");
  o->AddComponent<Recorder>()->label = "a";
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  g_calls.clear();
  // A 1/60 s frame holds no whole 0.02 s fixed step; the second frame does.
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
  g_calls.clear();
  Frames(1);
  // Two frames make 0.0333 s, enough for one fixed step with 0.0133 s left over. Start is not
  // called again.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  Make("a");
  Frames(60);  // one second
  // 1 s / 0.02 s = 50 steps.
  EXPECT_EQ(Calls(".FixedUpdate").size(), 50u);
  g_calls.clear();
  Time::SetTimeScale(0.0f);
  Frames(30);
  EXPECT_TRUE(Calls(".FixedUpdate").empty());
  EXPECT_EQ(Calls(".Update").size(), 30u) << "frames go on while paused";
  Time::SetTimeScale(2.0f);
  g_calls.clear();
  Frames(60);
  // At double speed 60 frames count as 2 s, which gives 100 steps.
  EXPECT_EQ(Calls(".FixedUpdate").size(), 100u);
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrder) {
  Make("first");
  Make("second");
  Make("third");
  Frames(1);
  EXPECT_EQ(Calls(".Update"),
            (std::vector<std::string>{"first.Update", "second.Update", "third.Update"}));
}

TEST_F(LifecycleTest, ComponentMadeDuringUpdateStartsNextFrame) {
  Object::Create("spawner")->AddComponent<Spawner>();
  Frames(1);
  // The comparison is exact, so it also shows that the new Recorder got no Start, Update or
  // LateUpdate in the frame that made it.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  g_calls.clear();
  Frames(1);
  EXPECT_EQ(g_calls.front(), "s.Start");
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationToAwake) {
  Recorder* parent = Make("p");
  parent->GetObject().SetActive(false);
  // The parent awoke before it was switched off, but this child is created under an inactive
  // object and has not. That is why activation below gives "p" only OnEnable and "c" both steps.
  Recorder* child = Make("c", &parent->GetTransform());
  g_calls.clear();
  Frames(2);
  EXPECT_TRUE(Calls(".Update").empty());
  EXPECT_FALSE(child->HasAwoken());
  parent->GetObject().SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnEnable", "c.Awake", "c.OnEnable"}));
  g_calls.clear();
  parent->GetObject().SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  // The child's own flag stays set while its parent is off, so switching the parent on is enough
  // to bring it back.
  EXPECT_TRUE(child->GetObject().ActiveSelf());
  EXPECT_FALSE(child->GetObject().ActiveInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
  Recorder* r = Make("a");
  // Disabled before any frame has run, so Start is still owed. It comes once, after the component
  // is enabled.
  r->SetEnabled(false);
  Frames(3);
  EXPECT_TRUE(Calls(".Start").empty());
  r->SetEnabled(true);
  Frames(2);
  EXPECT_EQ(Calls(".Start").size(), 1u);
  // Once when the component was added and once when it was enabled again.
  EXPECT_EQ(Calls(".OnEnable").size(), 2u);
  EXPECT_EQ(Calls(".OnDisable").size(), 1u);
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
  Recorder* r = Make("a");
  Ref<Recorder> ref(r);
  Frames(1);
  g_calls.clear();
  r->destroySelfOnUpdate = true;
  // With the usual 0.02 s step, the second frame would bring the total to 0.0333 s and put
  // a.FixedUpdate into the list compared below.
  Time::SetFixedDeltaTime(1.0f);  // no fixed step in this frame
  Frames(1);
  Time::SetFixedDeltaTime(0.02f);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
  g_calls.clear();
  // A further frame makes no calls: the component has left the engine's update lists.
  Frames(1);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, DestroyingAParentEndsItsChildren) {
  Recorder* p = Make("p");
  Recorder* c = Make("c", &p->GetTransform());
  Ref<Object> childObject(&c->GetObject());
  Ref<Transform> childTransform(&c->GetTransform());
  g_calls.clear();
  // Acts within the call, with no frame needed. The whole tree is disabled first and then
  // destroyed, parent before child in both passes.
  DestroyImmediate(&p->GetObject());
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
  EXPECT_FALSE(childObject);
  EXPECT_FALSE(childTransform);
  EXPECT_EQ(engine->ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  Recorder* r = Make("a");
  Object& object = r->GetObject();
  auto* other = object.AddComponent<Spawner>();
  // Keeps the Spawner from creating another object in the frame below.
  other->done = true;
  Ref<Recorder> ref(r);
  // Given a component, Destroy removes only that; the object and its other component stay.
  Destroy(r);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(object.GetComponent<Spawner>(), other);
}

TEST_F(LifecycleTest, DelayedDestroyFollowsScaledTime) {
  Recorder* r = Make("a");
  Ref<Recorder> ref(r);
  Destroy(&r->GetObject(), 0.5f);
  // 29 frames are 0.483 s, short of the delay, and 31 are 0.517 s, past it. The test doesn't look
  // at frame 30, which falls on 0.5 s, where rounding could decide either way.
  Frames(29);
  EXPECT_TRUE(ref);
  Frames(2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, RefsOfSlotsReusedAfterDestroyStayEmpty) {
  Recorder* r = Make("a");
  Ref<Recorder> old(r);
  DestroyImmediate(&r->GetObject());
  // The freed handle slot is taken by a new component; the old Ref must not see it.
  for (int i = 0; i < 4; ++i) Make("b" + std::to_string(i));
  EXPECT_FALSE(old);
}

TEST_F(LifecycleTest, FindObjectsOfTypeSeesActiveObjectsUnlessAskedForInactive) {
  Make("a");
  Recorder* hidden = Make("b");
  hidden->GetObject().SetActive(false);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
  // A type with no instances gives null, not an error.
  EXPECT_EQ(FindObjectOfType<Spawner>(), nullptr);
}

TEST_F(LifecycleTest, ApplicationMessagesReachAwakeComponents) {
  Make("a");
  Recorder* asleep = Make("b");
  // Switched off after it awoke in Make, so it still gets the messages: what counts is having
  // awoken, not being active.
  asleep->GetObject().SetActive(false);
  Make("c", &asleep->GetTransform());  // never awoken: its parent is inactive
  g_calls.clear();
  loop->Shutdown();
  // Both components lose focus before either is told to quit.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Unfocus", "b.Unfocus", "a.Quit", "b.Quit"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
  Recorder* p = Make("p");
  p->GetObject().SetActive(false);
  Recorder* c = Make("c");
  g_calls.clear();
  // The move itself disables "c", with no frame run in between. It had been enabled at the root,
  // so there is an OnDisable to log.
  c->GetTransform().SetParent(&p->GetTransform());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
  EXPECT_EQ(c->GetObject().GetScene(), p->GetObject().GetScene());
}

// An OnEnable that activates another tree while its own is being activated: both trees
// come alive whole, parents before children.
TEST_F(LifecycleTest, ActivatingAnotherTreeFromOnEnableLeavesNoChildBehind) {
  Recorder* p = Make("p");
  Recorder* a = Make("a", &p->GetTransform());
  Make("a1", &a->GetTransform());
  Make("b", &p->GetTransform());
  Recorder* q = Make("q");
  Make("q1", &q->GetTransform());
  Make("q2", &q->GetTransform());
  p->GetObject().SetActive(false);
  q->GetObject().SetActive(false);
  Frames(1);
  a->onNextEnable = [q] { q->GetObject().SetActive(true); };
  g_calls.clear();
  p->GetObject().SetActive(true);
  EXPECT_EQ(Calls(".OnEnable"),
            (std::vector<std::string>{"p.OnEnable", "a.OnEnable", "q.OnEnable", "q1.OnEnable",
                                      "q2.OnEnable", "a1.OnEnable", "b.OnEnable"}));
}

}  // namespace lifecycletest

namespace lifecycletest {
// An interface a component may have besides its component type.
class Tagged {
 public:
  virtual ~Tagged() = default;
  // Tagged does not derive from Component, so a search for it has to go by what each component
  // really is.
  virtual std::string Tag() const = 0;
};
// A component with no steps of its own.
class Tagless : public Component {};
class TaggedRecorder : public Recorder, public Tagged {
 public:
  std::string Tag() const override { return label; }
};
// Registered, so lookups may reuse where Tagged sits in it (after Recorder) once found.
SK_REGISTER_COMPONENT(TaggedRecorder);

// The Find functions keep what they found between calls: later components are found
// too, in creation order, destroyed ones never, whatever the order of calls.
TEST_F(LifecycleTest, FindObjectsOfTypeFollowsNewAndDestroyedComponents) {
  auto tags = [] {
    std::string out;
    for (const Tagged* t : FindObjectsOfType<Tagged>(true)) out += t->Tag() + " ";
    return out;
  };
  auto make = [](const std::string& label) {
    auto* r = Object::Create(label)->AddComponent<TaggedRecorder>();
    r->label = label;
    return r;
  };
  make("a");
  TaggedRecorder* b = make("b");
  Make("plain");
  EXPECT_EQ(tags(), "a b ");
  make("c");
  EXPECT_EQ(tags(), "a b c ");
  DestroyImmediate(&b->GetObject());
  EXPECT_EQ(tags(), "a c ");
  make("d");
  EXPECT_EQ(tags(), "a c d ");
  Destroy(&FindObjectsOfType<TaggedRecorder>().front()->GetObject());  // "a"
  Frames(1);  // the destroy happens, the lists are compacted
  EXPECT_EQ(tags(), "c d ");
  ASSERT_NE(FindObjectOfType<Tagged>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Tagged>()->Tag(), "c");
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u) << "c, d and plain";
  // Destroys of found and of not yet looked-at components before the next look.
  TaggedRecorder* c = FindObjectOfType<TaggedRecorder>();
  TaggedRecorder* e = make("e");
  make("f");
  DestroyImmediate(&e->GetObject());
  DestroyImmediate(&c->GetObject());
  make("g");  // may reuse a freed component's memory
  EXPECT_EQ(tags(), "d f g ");
  Frames(1);
  EXPECT_EQ(tags(), "d f g ");
}

// Components without an Update of their own drop out of the update list; the others keep
// their creation order after some before them were destroyed.
TEST_F(LifecycleTest, UpdatesKeepTheirOrderAfterDestroysAndComponentsWithoutUpdate) {
  Make("first");
  Object::Create("idle")->AddComponent<Tagless>();
  Recorder* second = Make("second");
  Make("third");
  Frames(1);
  DestroyImmediate(&second->GetObject());
  Make("fourth");
  g_calls.clear();
  Frames(2);
  EXPECT_EQ(Calls(".Update"),
            (std::vector<std::string>{"first.Update", "third.Update", "fourth.Update",
                                      "first.Update", "third.Update", "fourth.Update"}));
}

// Disabled and inactive components sleep out of the update list and come back at their
// place in creation order: woken during the update phase, one made after the waking one
// still updates in that frame, one made before it waits for the next.
struct WakeCase {
  const char* what;
  // On a, b, c, d (made in that order, started), a frame before the second.
  std::function<void(std::vector<Recorder*>&)> beforeSleeping;
  std::function<void(std::vector<Recorder*>&)> inSecondFrame;  // given to one as its update
  std::vector<std::string> secondAndThirdFrames;
};
void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.what; }

class WakeTest : public LifecycleTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(WakeTest, WokenComponentsUpdateInCreationOrder) {
  std::vector<Recorder*> r{Make("a"), Make("b"), Make("c"), Make("d")};
  Frames(1);  // all started
  GetParam().beforeSleeping(r);
  Frames(1);
  GetParam().inSecondFrame(r);
  g_calls.clear();
  Frames(2);
  EXPECT_EQ(Calls(".Update"), GetParam().secondAndThirdFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, WakeTest,
    ::testing::Values(
        WakeCase{"enabled by one made before it: updates in the same frame",
                 [](auto& r) { r[2]->SetEnabled(false); },
                 [](auto& r) { r[1]->onNextUpdate = [&r] { r[2]->SetEnabled(true); }; },
                 {"a.Update", "b.Update", "c.Update", "d.Update", "a.Update", "b.Update",
                  "c.Update", "d.Update"}},
        WakeCase{
            "enabled by one made after it: waits for the next frame",
            [](auto& r) { r[0]->SetEnabled(false); },
            [](auto& r) { r[2]->onNextUpdate = [&r] { r[0]->SetEnabled(true); }; },
            {"b.Update", "c.Update", "d.Update", "a.Update", "b.Update", "c.Update", "d.Update"}},
        WakeCase{
            "its object made active again by the last one",
            [](auto& r) { r[1]->GetObject().SetActive(false); },
            [](auto& r) { r[3]->onNextUpdate = [&r] { r[1]->GetObject().SetActive(true); }; },
            {"a.Update", "c.Update", "d.Update", "a.Update", "b.Update", "c.Update", "d.Update"}},
        WakeCase{"woken twice in one update: listed once",
                 [](auto& r) { r[3]->SetEnabled(false); },
                 [](auto& r) {
                   r[0]->onNextUpdate = [&r] {
                     r[3]->SetEnabled(true);
                     r[3]->SetEnabled(false);
                     r[3]->SetEnabled(true);
                   };
                 },
                 {"a.Update", "b.Update", "c.Update", "d.Update", "a.Update", "b.Update",
                  "c.Update", "d.Update"}},
        WakeCase{"woken by one that destroyed itself first: an earlier one waits",
                 [](auto& r) { r[1]->SetEnabled(false); },
                 [](auto& r) {
                   r[2]->onNextUpdate = [&r] {
                     DestroyImmediate(&r[2]->GetObject());
                     r[1]->SetEnabled(true);
                   };
                 },
                 {"a.Update", "c.Update", "d.Update", "a.Update", "b.Update", "d.Update"}}),
    [](const ::testing::TestParamInfo<WakeCase>& info) {
      return testsupport::TestName(info.param.what);
    });
}  // namespace lifecycletest
