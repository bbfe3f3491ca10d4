// Contacts: which pairs raise which events, their order and data, exits when colliders go
// away (also from inside a callback), the layer matrix, what takes no part, queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_fixture.h"
#include "support/test_name.h"

namespace physicstest {
namespace {
using namespace platform;

// Static means a collider without a Rigidbody. Frozen is a dynamic body with all its constraints
// set; it cannot move, yet the table below expects it to raise events just as a dynamic one does.
enum class Kind { Static, Kinematic, Dynamic, Frozen };
// What both sides of a pair should hear; the test expects the same kind of event on each.
enum class Expect { Nothing, Collision, Trigger };

struct Side {
  Kind kind;
  bool trigger;
};

// The text in what becomes the name of the test, so it has to differ from row to row.
struct RuleCase {
  const char* what;
  Side a, b;
  Expect expect;
};

class ContactRuleTest : public PhysicsTest, public ::testing::WithParamInterface<RuleCase> {
 protected:
  // A ball of radius 0.5, 0.99 m from the other: they overlap by 1 cm.
  ContactRecorder* MakeSide(const std::string& name, Side side, float x) {
    Object* o = Make(name, {x, 0.0f, 0.0f});
    AddSphere(o, 0.5f)->SetIsTrigger(side.trigger);
    // The missing body is what makes a side static, so a Rigidbody is added only for the other
    // kinds.
    if (side.kind != Kind::Static) {
      Rigidbody* body = AddBody(o, side.kind == Kind::Kinematic);
      if (side.kind == Kind::Frozen) body->SetConstraints(Rigidbody::Constraints::FreezeAll);
    }
    return o->AddComponent<ContactRecorder>();
  }
};

TEST_P(ContactRuleTest, RaisesTheEventsOfItsKindOfPair) {
  const RuleCase& c = GetParam();
  // With gravity off the overlap alone acts on the pair, so the counts depend on the two kinds and
  // not on a fall.
  Physics::SetGravity(Vector3::Zero());
  ContactRecorder* a = MakeSide("A", c.a, 0.0f);
  ContactRecorder* b = MakeSide("B", c.b, 0.99f);
  // The first step raises the enter and each of the other three a stay, hence the factor of 3 in
  // the counts below. Changing the number of steps means changing that factor.
  Steps(4);
  for (ContactRecorder* r : {a, b}) {
    const std::string other = r == a ? "B" : "A";
    const int collisions = c.expect == Expect::Collision ? 1 : 0;
    const int triggers = c.expect == Expect::Trigger ? 1 : 0;
    EXPECT_EQ(r->Count("CollisionEnter"), collisions) << r->Name();
    EXPECT_EQ(r->Count("TriggerEnter"), triggers) << r->Name();
    EXPECT_EQ(r->Count("CollisionStay"), 3 * collisions) << r->Name() << ": one each later step";
    EXPECT_EQ(r->Count("TriggerStay"), 3 * triggers) << r->Name();
    if (c.expect != Expect::Nothing) {
      // Reading front() of an empty vector is undefined, so the test stops here if nothing was
      // recorded.
      ASSERT_FALSE(r->events.empty());
      EXPECT_EQ(r->events.front(),
                (c.expect == Expect::Collision ? "CollisionEnter " : "TriggerEnter ") + other);
    }
  }
}

constexpr Side StaticSolid{Kind::Static, false}, StaticTrigger{Kind::Static, true};
constexpr Side KinematicSolid{Kind::Kinematic, false}, KinematicTrigger{Kind::Kinematic, true};
constexpr Side DynamicSolid{Kind::Dynamic, false}, DynamicTrigger{Kind::Dynamic, true};
constexpr Side FrozenSolid{Kind::Frozen, false};

// Two solid colliders collide when at least one side is dynamic, frozen or not. Once a trigger is
// involved, a body on either side is enough, even a kinematic one. Two static sides raise nothing,
// trigger or not.
INSTANTIATE_TEST_SUITE_P(
    Physics, ContactRuleTest,
    ::testing::Values(
        RuleCase{"static static", StaticSolid, StaticSolid, Expect::Nothing},
        RuleCase{"static kinematic", StaticSolid, KinematicSolid, Expect::Nothing},
        RuleCase{"kinematic kinematic", KinematicSolid, KinematicSolid, Expect::Nothing},
        RuleCase{"static dynamic", StaticSolid, DynamicSolid, Expect::Collision},
        RuleCase{"kinematic dynamic", KinematicSolid, DynamicSolid, Expect::Collision},
        RuleCase{"dynamic dynamic", DynamicSolid, DynamicSolid, Expect::Collision},
        RuleCase{"static frozen dynamic", StaticSolid, FrozenSolid, Expect::Collision},
        RuleCase{"kinematic frozen dynamic", KinematicSolid, FrozenSolid, Expect::Collision},
        RuleCase{"static trigger static", StaticTrigger, StaticSolid, Expect::Nothing},
        RuleCase{"static trigger static trigger", StaticTrigger, StaticTrigger, Expect::Nothing},
        RuleCase{"static trigger kinematic", StaticTrigger, KinematicSolid, Expect::Trigger},
        RuleCase{"kinematic trigger static", KinematicTrigger, StaticSolid, Expect::Trigger},
        RuleCase{"kinematic trigger kinematic", KinematicTrigger, KinematicSolid, Expect::Trigger},
        RuleCase{"kinematic trigger kinematic trigger", KinematicTrigger, KinematicTrigger,
                 Expect::Trigger},
        RuleCase{"static trigger dynamic", StaticTrigger, DynamicSolid, Expect::Trigger},
        RuleCase{"dynamic trigger static", DynamicTrigger, StaticSolid, Expect::Trigger},
        RuleCase{"dynamic trigger dynamic trigger", DynamicTrigger, DynamicTrigger,
                 Expect::Trigger}),
    [](const auto& info) { return testsupport::TestName(info.param.what); });

TEST_F(PhysicsTest, AFallingBallReportsTheImpactToBothSides) {
  Object* floor = Floor(0.0f);
  auto* floorEvents = floor->AddComponent<ContactRecorder>();
  // The offset of 0.3 in x sets the expected contact point apart from the origin, so a point
  // reported as the default zero would be noticed.
  Object* ball = Ball({0.3f, 2.0f, 0.0f});
  auto* ballEvents = ball->AddComponent<ContactRecorder>();
  Seconds(1.5f);
  ASSERT_GE(ballEvents->Count("CollisionEnter"), 1) << "(and again after a small bounce)";
  // Only the first impact is examined, because a later bounce arrives with less speed. The record
  // describes the other party: the ball is told about the floor's collider.
  const Collision& hit = ballEvents->collisions.front();
  EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, nullptr) << "the floor has no body";
  EXPECT_TRUE(Vector3::Approximately(hit.normal, Vector3::Up(), 1e-3f))
      << "from the floor towards the ball";
  EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
  EXPECT_NEAR(hit.point.x, 0.3f, 0.02f);
  EXPECT_LT(hit.relativeVelocity.y, -5.0f) << "the ball was falling at about 6 m/s";

  ASSERT_GE(floorEvents->Count("CollisionEnter"), 1);
  const Collision& seen = floorEvents->collisions.front();
  EXPECT_EQ(seen.collider, ball->GetComponent<SphereCollider>());
  EXPECT_EQ(seen.rigidbody, ball->GetComponent<Rigidbody>());
  // The same impact seen from the other side: both the normal and the relative velocity change
  // sign.
  EXPECT_TRUE(Vector3::Approximately(seen.normal, Vector3::Down(), 1e-3f));
  EXPECT_GT(seen.relativeVelocity.y, 5.0f);
}

TEST_F(PhysicsTest, EventsGoToTheCollidersObjectAndToItsBodysObjectOnly) {
  Floor(0.0f);
  Object* root = Make("Bean", {0.0f, 1.0f, 0.0f});
  AddBody(root);
  auto* rootEvents = root->AddComponent<ContactRecorder>();
  // The sphere sits on a child while the body sits on the root, so the collider's object and the
  // body's object are two different ones, and each has to hear the enter once.
  Object* part = Make("Part", {0.0f, 1.0f, 0.0f}, &root->GetTransform());
  AddSphere(part, 0.3f);
  auto* partEvents = part->AddComponent<ContactRecorder>();
  // A second recorder on the same object shows that each enabled component is told, not just the
  // first one found.
  auto* secondOnPart = part->AddComponent<ContactRecorder>();
  auto* disabled = part->AddComponent<ContactRecorder>();
  disabled->SetEnabled(false);
  // This object shares the parent with the body but has no collider, so being in the same
  // hierarchy is not enough to be told.
  Object* sibling = Make("Sibling", {0.0f, 1.0f, 0.0f}, &root->GetTransform());
  auto* siblingEvents = sibling->AddComponent<ContactRecorder>();
  Seconds(1.0f);
  EXPECT_EQ(rootEvents->Count("CollisionEnter"), 1);
  EXPECT_EQ(partEvents->Count("CollisionEnter"), 1);
  EXPECT_EQ(secondOnPart->Count("CollisionEnter"), 1);
  EXPECT_TRUE(disabled->events.empty());
  EXPECT_TRUE(siblingEvents->events.empty());
}

TEST_F(PhysicsTest, EnterComesFirstThenStaysThenOneExit) {
  Object* floor = Floor(0.0f);
  auto* floorEvents = floor->AddComponent<ContactRecorder>();
  // The test needs a single enter, so the drop is kept to 1 m: a ball that bounced clear of the
  // floor would add another enter and exit to the list.
  Object* ball = Ball({0.0f, 1.0f, 0.0f});
  auto* ballEvents = ball->AddComponent<ContactRecorder>();
  Seconds(1.0f);
  // Without gravity nothing pulls the lifted ball back to the floor, so the exit stays the last
  // event.
  ball->GetComponent<Rigidbody>()->SetUseGravity(false);
  ball->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
  Seconds(0.5f);
  for (ContactRecorder* r : {floorEvents, ballEvents}) {
    const std::string other = r == floorEvents ? "Ball" : "Floor";
    // The number of stays depends on how many steps the contact lasts, so they are filtered out of
    // the exact comparison and only given a lower bound below.
    EXPECT_EQ(r->WithoutStays(),
              (std::vector<std::string>{"CollisionEnter " + other, "CollisionExit " + other}));
    ASSERT_GE(r->events.size(), 10u);
    // First and last are read from the full list, stays included. This proves that no stay came
    // before the enter or after the exit.
    EXPECT_EQ(r->events.front(), "CollisionEnter " + other);
    EXPECT_EQ(r->events.back(), "CollisionExit " + other);
  }
}

// One way for a collider to disappear. The action is applied to two objects in turn, the ball
// resting on the floor and the kinematic sphere inside the zone, so it may use only what both
// have, such as a SphereCollider.
struct GoneCase {
  const char* what;
  std::function<void(Object* mover)> act;
};

class ColliderGoneTest : public PhysicsTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(ColliderGoneTest, SendsTheExitOnceAtOnceForContactsAndTriggers) {
  const GoneCase& c = GetParam();
  Object* floor = Floor(0.0f);
  auto* floorEvents = floor->AddComponent<ContactRecorder>();
  Object* zone = Make("Zone", {5.0f, 0.5f, 0.0f});
  AddBox(zone, {2.0f, 2.0f, 2.0f})->SetIsTrigger(true);
  auto* zoneEvents = zone->AddComponent<ContactRecorder>();
  // The centre is placed one radius above the floor, so the ball touches from the start and needs
  // no time to fall.
  Object* ball = Ball({0.0f, 0.5f, 0.0f});
  Object* kinematic = Make("Kinematic", {5.0f, 0.5f, 0.0f});
  AddSphere(kinematic, 0.5f);
  AddBody(kinematic, true);
  Steps(3);
  // These checks end the test early if the contacts never began, since a missing exit would then
  // say nothing about the removal.
  ASSERT_EQ(floorEvents->WithoutStays(), std::vector<std::string>{"CollisionEnter Ball"});
  ASSERT_EQ(zoneEvents->WithoutStays(), std::vector<std::string>{"TriggerEnter Kinematic"});

  // No fixed step runs between these actions and the checks, so the exits have to come from the
  // removal itself and not from the next step finding the pair apart.
  c.act(ball);
  c.act(kinematic);
  engine->Frame(0.0f);  // a frame without a fixed step: deferred destroys happen here
  EXPECT_EQ(floorEvents->WithoutStays(),
            (std::vector<std::string>{"CollisionEnter Ball", "CollisionExit Ball"}));
  EXPECT_EQ(zoneEvents->WithoutStays(),
            (std::vector<std::string>{"TriggerEnter Kinematic", "TriggerExit Kinematic"}));
  // The totals include stays, so even a single stray stay during the five further steps would be
  // caught.
  const size_t floorCount = floorEvents->events.size(), zoneCount = zoneEvents->events.size();
  Steps(5);
  EXPECT_EQ(floorEvents->events.size(), floorCount) << "nothing after the exit";
  EXPECT_EQ(zoneEvents->events.size(), zoneCount);
}

// The rows cover reversible changes as well as destruction, both deferred and immediate.
// Destroying just the collider leaves the object and its body alive, so the exit cannot depend on
// the whole object going away.
INSTANTIATE_TEST_SUITE_P(
    Physics, ColliderGoneTest,
    ::testing::Values(
        GoneCase{"collider disabled",
                 [](Object* o) { o->GetComponent<SphereCollider>()->SetEnabled(false); }},
        GoneCase{"object deactivated", [](Object* o) { o->SetActive(false); }},
        GoneCase{"object destroyed", [](Object* o) { Destroy(o); }},
        GoneCase{"collider destroyed at once",
                 [](Object* o) { DestroyImmediate(o->GetComponent<SphereCollider>()); }},
        GoneCase{"parent destroyed at once",
                 [](Object* o) {
                   // The object is moved under a new parent and that parent is destroyed, so the
                   // collider goes as part of a hierarchy and is never named directly.
                   Object* parent = Object::Create("Parent");
                   o->GetTransform().SetParent(&parent->GetTransform());
                   DestroyImmediate(parent);
                 }}),
    [](const auto& info) { return testsupport::TestName(info.param.what); });

// A change made from inside the floor's own CollisionEnter, while the event for that very contact
// is being handled.
struct CallbackCase {
  const char* what;
  std::function<void(Object* floor, Object* ball)> inFloorsEnter;
};

class CallbackChangeTest : public PhysicsTest,
                           public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(CallbackChangeTest, ACallbackMayEndTheContactItIsToldAbout) {
  const CallbackCase& c = GetParam();
  Object* floor = Floor(0.0f);
  auto* floorEvents = floor->AddComponent<ContactRecorder>();
  Object* ball = Ball({0.0f, 1.0f, 0.0f});
  auto* ballEvents = ball->AddComponent<ContactRecorder>();
  // Two of the cases destroy the ball, which leaves the plain pointers to it and to its recorder
  // unusable. The Ref tests false once the object is gone and so guards the read of ballEvents at
  // the end.
  const Ref<Object> ballRef(ball);
  bool done = false;
  floorEvents->onEvent = [&](const std::string& kind) {
    // The change is made once, on the first enter. Stays, the exit and any later enter pass
    // through here without effect.
    if (kind != "CollisionEnter" || done) return;
    done = true;
    c.inFloorsEnter(floor, ball);
  };
  Seconds(1.0f);
  // Had the callback never run, the checks below would describe an ordinary contact, so the test
  // stops instead.
  ASSERT_TRUE(done);
  EXPECT_EQ(floorEvents->WithoutStays(),
            (std::vector<std::string>{"CollisionEnter Ball", "CollisionExit Ball"}));
  if (ballRef) {
    // Whatever the ball heard, it heard in pairs.
    EXPECT_EQ(ballEvents->Count("CollisionEnter"), ballEvents->Count("CollisionExit"));
  }
}

// The rows act on either side of the contact. The ball is destroyed later or at once or is
// deactivated, and the floor switches off its own collider while its own callback is still
// running.
INSTANTIATE_TEST_SUITE_P(
    Physics, CallbackChangeTest,
    ::testing::Values(CallbackCase{"destroys the ball",
                                   [](Object*, Object* ball) { Destroy(ball); }},
                      CallbackCase{"destroys the ball at once",
                                   [](Object*, Object* ball) { DestroyImmediate(ball); }},
                      CallbackCase{"disables its own collider",
                                   [](Object* floor, Object*) {
                                     floor->GetComponent<BoxCollider>()->SetEnabled(false);
                                   }},
                      CallbackCase{"deactivates the ball",
                                   [](Object*, Object* ball) { ball->SetActive(false); }}),
    [](const auto& info) { return testsupport::TestName(info.param.what); });

TEST_F(PhysicsTest, TheLayerMatrixDecidesWhichLayersTouch) {
  struct Case {
    const char* what;
    bool ignore;
    bool rests;
  } cases[] = {{"layers touch", false, true}, {"layers ignore each other", true, false}};
  // Both passes share one world and one layer matrix. The first pass clears the flag and the
  // second sets it, so neither relies on the initial state.
  for (const auto& c : cases) {
    Physics::IgnoreLayerCollision(8, 9, c.ignore);
    // Set as (8, 9) and read as (9, 8): the order of the two layers must not matter.
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), c.ignore) << c.what;
    Object* floor = Floor(0.0f);
    floor->SetLayer(9);
    Object* zone = Make("Zone", {3.0f, 0.0f, 0.0f});
    zone->SetLayer(9);
    AddBox(zone, {1.0f, 4.0f, 1.0f})->SetIsTrigger(true);
    auto* zoneEvents = zone->AddComponent<ContactRecorder>();
    Object* ball = Ball({0.0f, 1.0f, 0.0f});
    ball->SetLayer(8);
    // The dropper starts inside the zone, 3 m away from the ball, so the trigger result is
    // observed apart from the solid contact with the floor.
    Object* dropper = Ball({3.0f, 1.0f, 0.0f});
    dropper->SetLayer(8);
    Seconds(1.0f);
    // A ball at rest has its centre at 0.5, above the limit of 0.4. If the layers ignore each
    // other, it has dropped far below that after a second.
    EXPECT_EQ(ball->GetTransform().Position().y > 0.4f, c.rests) << c.what;
    EXPECT_EQ(zoneEvents->Count("TriggerEnter"), c.rests ? 1 : 0) << c.what;
    for (Object* o : {floor, zone, ball, dropper}) Destroy(o);
    // Destroy is deferred, so a step is run to let the old objects go before the next pass builds
    // new ones in the same places.
    Steps(1);
  }
}

TEST_F(PhysicsTest, ChangesUnderASleepingBodyEndItsContact) {
  // Each change touches only the floor or the layers. The ball is asleep and is not told anything
  // by the test, so the physics has to end the contact and wake it.
  struct Case {
    const char* what;
    std::function<void(Object* floor)> change;
  } cases[] = {
      {"floor made a trigger",
       [](Object* f) { f->GetComponent<BoxCollider>()->SetIsTrigger(true); }},
      {"floor shrunk",
       [](Object* f) {
         f->GetComponent<BoxCollider>()->SetSize({0.1f, 1.0f, 0.1f});
       }},
      {"layers ignore each other",
       [](Object* f) {
         f->SetLayer(4);
         Physics::IgnoreLayerCollision(0, 4);
       }},
  };
  for (const auto& c : cases) {
    // One of the cases alters the layer matrix, which outlives the objects, so the settings are
    // reset before each pass.
    Physics::ResetSettings();
    Object* floor = Floor(0.0f);
    auto* floorEvents = floor->AddComponent<ContactRecorder>();
    // At x = 1 the ball spans 0.5 to 1.5, so a floor shrunk to a width of 0.1 no longer reaches
    // under it.
    Object* ball = Ball({1.0f, 0.5f, 0.0f});
    Seconds(2.0f);
    // The ball must really be asleep before the change; on a body still awake the test would prove
    // nothing about waking.
    ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping()) << c.what;
    const size_t stays = floorEvents->events.size();
    Seconds(0.5f);
    EXPECT_GT(floorEvents->events.size(), stays) << c.what << ": still touching while asleep";
    c.change(floor);
    Seconds(2.0f);
    const auto events = floorEvents->WithoutStays();
    // The two reads by index below need at least two entries. More are allowed, since only the
    // first enter and exit matter here.
    ASSERT_GE(events.size(), 2u) << c.what;
    EXPECT_EQ(events[0], "CollisionEnter Ball") << c.what;
    EXPECT_EQ(events[1], "CollisionExit Ball") << c.what;
    EXPECT_LT(ball->GetTransform().Position().y, -1.0f) << c.what << ": woken, it fell";
    Destroy(floor);
    Destroy(ball);
    Steps(1);
  }
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsTakeNoPart) {
  struct Case {
    const char* what;
    std::function<void(Object* floor)> off;
    std::function<void(Object* floor)> on;
  } cases[] = {
      {"collider disabled", [](Object* f) { f->GetComponent<BoxCollider>()->SetEnabled(false); },
       [](Object* f) { f->GetComponent<BoxCollider>()->SetEnabled(true); }},
      {"object inactive", [](Object* f) { f->SetActive(false); },
       [](Object* f) { f->SetActive(true); }},
  };
  for (const auto& c : cases) {
    Object* floor = Floor(0.0f);
    // The floor is switched off before the ball exists, so no contact ever begins. This checks
    // absence, where the earlier tests check the exit.
    c.off(floor);
    Object* ball = Ball({0.0f, 1.0f, 0.0f});
    Seconds(1.0f);
    EXPECT_LT(ball->GetTransform().Position().y, -1.0f) << c.what << ": fell through";
    c.on(floor);
    // The ball has been falling for a second, so its velocity is cleared along with the position.
    // Otherwise it would strike the restored floor at the speed of that fall.
    ball->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3::Zero());
    Seconds(1.0f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f)
        << c.what << ": back, it holds the ball";
    Destroy(floor);
    Destroy(ball);
    Steps(1);
  }
}

TEST_F(PhysicsTest, NoTimeNoPhysics) {
  Object* ball = Ball({0.0f, 3.0f, 0.0f});
  Time::SetTimeScale(0.0f);
  // Frames go on at a time scale of 0 but no game time passes, so the position has to stay exactly
  // the same and not just close.
  Frames(30);
  EXPECT_EQ(ball->GetTransform().Position(), Vector3(0.0f, 3.0f, 0.0f));
  Time::SetTimeScale(1.0f);
  Frames(30);
  EXPECT_LT(ball->GetTransform().Position().y, 3.0f);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderOnTheMask) {
  Floor(0.0f)->SetLayer(1);
  Object* ball = Make("Ball", {0.0f, 2.0f, 0.0f});
  AddSphere(ball, 0.5f);
  ball->SetLayer(2);
  Object* zone = Make("Zone", {0.0f, 4.0f, 0.0f});
  AddBox(zone, Vector3::One())->SetIsTrigger(true);
  struct Case {
    const char* what;
    uint32_t mask;
    bool triggers;
    float maxDistance;
    const char* hit;  // nullptr: nothing
    // Distances are measured from the start at y = 10: the top of the ball is at 2.5, so 7.5 away,
    // the top of the zone at 4.5, so 5.5 away, and the floor at 0. The limit of 7 stops short of
    // the ball.
    float distance;
  } cases[] = {
      {"everything", Physics::AllLayers, false, 100.0f, "Ball", 7.5f},
      {"triggers too", Physics::AllLayers, true, 100.0f, "Zone", 5.5f},
      {"floor layer only", 1u << 1, false, 100.0f, "Floor", 10.0f},
      {"too short", Physics::AllLayers, false, 7.0f, nullptr, 0.0f},
      {"no layer", 1u << 5, false, 100.0f, nullptr, 0.0f},
  };
  Steps(1);
  for (const auto& c : cases) {
    RaycastHit hit;
    // The direction has length 2 on purpose. Distances are still expected in world units, so a ray
    // that did not normalise it would report 3.75 for the ball instead of 7.5.
    const bool found = Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, c.maxDistance,
                                        hit, c.mask, c.triggers);
    ASSERT_EQ(found, c.hit != nullptr) << c.what;
    // A miss was already confirmed by the check above, and the hit must not be read in that case.
    if (!found) continue;
    EXPECT_EQ(hit.collider->GetObject().Name(), c.hit) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
    EXPECT_TRUE(Vector3::Approximately(hit.normal, Vector3::Up(), 1e-4f)) << c.what;
    EXPECT_NEAR(hit.point.y, 10.0f - c.distance, 1e-4f) << c.what;
  }
  std::vector<Collider*> found;
  // The sphere reaches from y = -0.1 to 1.7, past the floor at 0 and the underside of the ball at
  // 1.5, but not up to the zone at 3.5.
  EXPECT_EQ(Physics::OverlapSphere({0.0f, 0.8f, 0.0f}, 0.9f, found), 2);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->GetObject().Name(), "Floor");
  EXPECT_EQ(found[1]->GetObject().Name(), "Ball");
  // A mask has one bit per layer, so 1u << 2 leaves only the ball. The vector is used again, and
  // its two earlier entries must not add to the count.
  EXPECT_EQ(Physics::OverlapSphere({0.0f, 0.8f, 0.0f}, 0.9f, found, 1u << 2), 1);
}

}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {
// A dormant kinematic body (a ragdoll bone while animated) takes no part in the steps: a
// ball falls through it and a trigger never hears of it. Once dynamic it is stepped again
// from where its transform stands, and pushes back.
TEST_F(PhysicsTest, ADormantKinematicBodyIsLeftOutUntilItBecomesDynamic) {
  Object* bone = Make("Bone", {0.0f, 0.0f, 0.0f});
  AddBox(bone, {2.0f, 0.4f, 2.0f});
  Rigidbody* body = AddBody(bone, true);
  // Gravity is off so that the body stays at y = 0 after it becomes dynamic, which the last
  // position check relies on.
  body->SetUseGravity(false);
  // The mark works only while the body is kinematic, and it stays set throughout. That is why a
  // change of SetIsKinematic alone is enough to bring the body into the steps and take it out
  // again.
  body->SetDormantWhileKinematic(true);
  auto* boneEvents = bone->AddComponent<ContactRecorder>();
  // The ball is dropped straight at the middle of the box, so ending below -1 means that it went
  // through and not past it.
  Object* ball = Ball({0.0f, 1.5f, 0.0f}, 0.3f);
  auto* ballEvents = ball->AddComponent<ContactRecorder>();
  Object* zone = Make("Zone", {3.0f, 0.0f, 0.0f});
  AddSphere(zone, 0.5f)->SetIsTrigger(true);
  auto* zoneEvents = zone->AddComponent<ContactRecorder>();
  Seconds(1.0f);
  EXPECT_TRUE(ballEvents->events.empty()) << "fell through the dormant box";
  EXPECT_TRUE(boneEvents->events.empty());
  EXPECT_LT(ball->GetTransform().Position().y, -1.0f);

  // Moved while dormant, onto the trigger; it starts there once dynamic.
  bone->GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
  // The box now overlaps the trigger, and two steps go by without an event: a dormant body is not
  // even seen by triggers.
  Steps(2);
  EXPECT_TRUE(zoneEvents->events.empty());
  body->SetIsKinematic(false);
  Steps(1);
  EXPECT_EQ(zoneEvents->Count("TriggerEnter"), 1);
  // The position came from the transform while the body was out of the steps. Had the body kept
  // its own older position, x would have jumped back to 0.
  EXPECT_NEAR(bone->GetTransform().Position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(bone->GetTransform().Position().y, 0.0f, 1e-4f) << "no gravity, at rest";

  // Kinematic and dormant again: out of the steps, so the trigger hears it leave.
  body->SetIsKinematic(true);
  Steps(1);
  EXPECT_EQ(zoneEvents->Count("TriggerExit"), 1);
}

// Without the mark a kinematic body collides as before.
TEST_F(PhysicsTest, AKinematicBodyNotMarkedDormantStillStopsABall) {
  Object* bone = Make("Bone", {0.0f, 0.0f, 0.0f});
  AddBox(bone, {2.0f, 0.4f, 2.0f});
  AddBody(bone, true);
  Object* ball = Ball({0.0f, 1.5f, 0.0f}, 0.3f);
  auto* ballEvents = ball->AddComponent<ContactRecorder>();
  Seconds(1.0f);
  EXPECT_GE(ballEvents->Count("CollisionEnter"), 1);
  // The box is 0.4 high and centred on 0, so its top is at 0.2 and a ball of radius 0.3 rests with
  // its centre at 0.5.
  EXPECT_GT(ball->GetTransform().Position().y, 0.4f);
}
}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {
// A move asked of a dormant body is carried out in the next step; then it rests again.
TEST_F(PhysicsTest, ADormantBodyAskedToMoveIsSteppedOnceThenRestsAgain) {
  Object* bone = Make("Bone", {0.0f, 0.0f, 0.0f});
  AddBox(bone, {2.0f, 0.4f, 2.0f});
  Rigidbody* body = AddBody(bone, true);
  body->SetDormantWhileKinematic(true);
  // These steps pass first so that the move is asked of a body that is already dormant, not of one
  // just created.
  Steps(2);
  body->MovePosition({0.0f, 1.0f, 0.0f});
  Steps(1);
  // The whole metre is covered in the single step, and the transform has been updated with it.
  EXPECT_NEAR(bone->GetTransform().Position().y, 1.0f, 1e-5f);
  // The ball starts above the body's new place at y = 1, so falling below 0 without an event means
  // it passed through the box there.
  Object* ball = Ball({0.0f, 3.0f, 0.0f}, 0.3f);
  auto* ballEvents = ball->AddComponent<ContactRecorder>();
  Seconds(1.0f);
  EXPECT_TRUE(ballEvents->events.empty()) << "dormant again: the ball falls through";
  EXPECT_LT(ball->GetTransform().Position().y, 0.0f);
}
}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {
// A cosmetic bone (a ragdoll's) gone dynamic falls and meets the floor while cosmetic
// bodies are simulated; with them off (unwatched play) it rests where its transform is,
// out of the steps, and a body not marked cosmetic still falls.
TEST_F(PhysicsTest, ACosmeticBodyGoneDynamicRestsWhileCosmeticBodiesAreNotSimulated) {
  // The switch is global and outlives the test. Its old value is read when this object is created
  // and put back by the destructor, however the test ends.
  struct SimulationSwitch {
    bool was = Physics::SimulateCosmeticBodies();
    ~SimulationSwitch() { Physics::SetSimulateCosmeticBodies(was); }
  } restore;
  for (const bool simulate : {true, false}) {
    SCOPED_TRACE(simulate ? "simulated" : "not simulated");
    Physics::SetSimulateCosmeticBodies(simulate);
    Object* bone = Ball({0.0f, 2.0f, 0.0f}, 0.3f);
    Rigidbody* body = bone->GetComponent<Rigidbody>();
    // Ball() makes a dynamic body, so it is first turned into a dormant kinematic one. The two
    // steps below then pass in that state before it goes dynamic.
    body->SetIsKinematic(true);
    body->SetDormantWhileKinematic(true);
    body->SetCosmetic(true);
    Object* plain = Ball({5.0f, 2.0f, 0.0f}, 0.3f);
    Steps(2);
    body->SetIsKinematic(false);
    // With cosmetic bodies switched off, neither gravity nor a direct push may move the bone. The
    // impulse makes the check stricter than letting it hang there.
    body->AddForce({0.0f, -3.0f, 0.0f}, Rigidbody::ForceMode::Impulse);
    Seconds(0.5f);
    if (simulate)
      EXPECT_LT(bone->GetTransform().Position().y, 1.0f);
    else
      EXPECT_FLOAT_EQ(bone->GetTransform().Position().y, 2.0f);
    EXPECT_LT(plain->GetTransform().Position().y, 1.5f) << "not cosmetic: always simulated";
    // Both passes use the same positions, so the bodies of the first have to be gone before the
    // second begins.
    Destroy(bone);
    Destroy(plain);
    Steps(1);
  }
}
}  // namespace
}  // namespace physicstest
