// Colliders, rigid bodies and joints declared in scene files: their fields, and bad
// fields reported with the file, the object and the field.
#include <gtest/gtest.h>

#include <string>

#include "physics_fixture.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "support/test_name.h"

namespace physicstest {
namespace {
using namespace platform;

// Adds lookup by name to the physics fixture, since objects made by a scene file are not handed
// back to the test.
class PhysicsSceneTest : public PhysicsTest {
 protected:
  // A root object of the loaded scenes by name.
  Object* Find(const std::string& name) {
    // Looks at root objects only, so a nested child is not found. The first match wins, and null
    // means that no loaded scene has the name.
    for (Scene* scene : engine->LoadedScenes())
      for (Object* o : scene->RootObjects())
        if (o->Name() == name) return o;
    return nullptr;
  }
};

// Writes a scene, loads it and reads each value back through the components' getters. Most values
// differ from the defaults, so a field that was skipped in loading would show.
TEST_F(PhysicsSceneTest, ReadsEveryFieldOfEveryPhysicsComponent) {
  // The id "crate" is what both joints of the Lid refer to. Constraints appear in both accepted
  // forms, a list on the Crate and a single name on the Lid.
  WriteScene("Physics", R"({"objects": [
    {"name": "Ground", "layer": 3,
     "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10], "center": [0, -0.5, 0]}}]},
    {"name": "Zone",
     "components": [{"type": "SphereCollider", "fields": {"radius": 0.25, "isTrigger": true, "center": [0, 1, 0]}}]},
    {"name": "Crate", "id": "crate", "position": [0, 2, 0],
     "components": [
       {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.5, "direction": 2}},
       {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0.5, "angularDrag": 1, "useGravity": false,
                                        "isKinematic": true, "sleepThreshold": 0.01,
                                        "constraints": ["FreezeRotationX", "FreezePositionY"]}}]},
    {"name": "Lid", "position": [0, 3, 0],
     "components": [
       {"type": "BoxCollider"},
       {"type": "Rigidbody", "fields": {"constraints": "FreezeAll"}},
       {"type": "FixedJoint", "fields": {"connectedBody": "crate"}},
       {"type": "CharacterJoint", "fields": {"connectedBody": "crate", "anchor": [0, -0.5, 0], "axis": [0, 1, 0],
                                             "swingAxis": [0, 0, 1], "swingLimit": 30, "twistLimit": null,
                                             "damping": 1}}]}
  ]})");
  // An empty string means the load succeeded; otherwise the result is the error text, which the
  // failed assertion prints.
  ASSERT_EQ(engine->LoadSceneNow("Physics"), "");

  // Stops here if an object is missing, because the code below uses the results of Find without
  // checking them.
  for (const char* name : {"Ground", "Zone", "Crate", "Lid"})
    ASSERT_NE(Find(name), nullptr) << name;
  auto* ground = Find("Ground")->GetComponent<BoxCollider>();
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->Size(), Vector3(10, 1, 10));
  EXPECT_EQ(ground->Center(), Vector3(0, -0.5f, 0));
  EXPECT_FALSE(ground->IsTrigger());
  EXPECT_EQ(ground->ShapeType(), Collider::Shape::Box);

  auto* zone = Find("Zone")->GetComponent<SphereCollider>();
  ASSERT_NE(zone, nullptr);
  EXPECT_FLOAT_EQ(zone->Radius(), 0.25f);
  EXPECT_TRUE(zone->IsTrigger());
  // Zone gives no position, so its local centre is also its world centre.
  EXPECT_TRUE(Vector3::Approximately(zone->WorldCenter(), {0, 1, 0}));

  Object* crate = Find("Crate");
  auto* capsule = crate->GetComponent<CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_FLOAT_EQ(capsule->Radius(), 0.3f);
  EXPECT_FLOAT_EQ(capsule->Height(), 1.5f);
  EXPECT_EQ(capsule->Direction(), 2);
  auto* body = crate->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->Mass(), 3.0f);
  EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
  EXPECT_FLOAT_EQ(body->AngularDrag(), 1.0f);
  EXPECT_FALSE(body->UseGravity());
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FLOAT_EQ(body->SleepThreshold(), 0.01f);
  // The names in the list are combined as flags.
  EXPECT_EQ(body->GetConstraints(),
            Rigidbody::Constraints::FreezeRotationX | Rigidbody::Constraints::FreezePositionY);
  // The capsule shares its object with a Rigidbody and reports that one; the Ground has none, so
  // its collider reports null.
  EXPECT_EQ(capsule->AttachedRigidbody(), body);
  EXPECT_EQ(ground->AttachedRigidbody(), nullptr);

  Object* lid = Find("Lid");
  EXPECT_EQ(lid->GetComponent<Rigidbody>()->GetConstraints(), Rigidbody::Constraints::FreezeAll);
  // The file names the Crate object by its id, and the joint ends up holding that object's
  // Rigidbody.
  EXPECT_EQ(lid->GetComponent<FixedJoint>()->ConnectedBody(), body);
  auto* joint = lid->GetComponent<CharacterJoint>();
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(joint->ConnectedBody(), body);
  EXPECT_EQ(joint->Anchor(), Vector3(0, -0.5f, 0));
  EXPECT_EQ(joint->Axis(), Vector3(0, 1, 0));
  EXPECT_EQ(joint->SwingAxis(), Vector3(0, 0, 1));
  EXPECT_EQ(joint->SwingLimit(), std::optional<float>(30.0f));
  // A null in the file means no limit, which differs from 0, a locked joint.
  EXPECT_EQ(joint->TwistLimit(), std::nullopt);
  EXPECT_FLOAT_EQ(joint->GetDamping(), 1.0f);

  // Defaults for what the file leaves out.
  auto* lidBox = lid->GetComponent<BoxCollider>();
  // The Lid's BoxCollider has no "fields" entry at all, and its Rigidbody sets only the
  // constraints, so the values below come from the components themselves.
  EXPECT_EQ(lidBox->Size(), Vector3::One());
  EXPECT_FLOAT_EQ(lid->GetComponent<Rigidbody>()->Mass(), 1.0f);
  EXPECT_TRUE(lid->GetComponent<Rigidbody>()->UseGravity());
  EXPECT_FLOAT_EQ(lid->GetComponent<Rigidbody>()->SleepThreshold(), 0.005f);
  EXPECT_FLOAT_EQ(lid->GetComponent<Rigidbody>()->AngularDrag(), 0.05f);

  // And they run: nothing here moves (kinematic and frozen bodies).
  Steps(10);
  // Compared exactly, not within a tolerance: even a tiny drift in 0.2 s is a failure. The Lid
  // still has gravity on and two joints to the Crate, so its frozen constraints must win over
  // both.
  EXPECT_EQ(crate->GetTransform().Position(), Vector3(0, 2, 0));
  EXPECT_EQ(lid->GetTransform().Position(), Vector3(0, 3, 0));
}

// One faulty component and the message it must cause. The label also becomes the test's name
// through TestName.
struct BadCase {
  const char* what;
  // Pasted as it stands into the "components" array, so it must be a complete JSON object; only
  // the field's value or name should be at fault.
  const char* component;  // a component object of the file
  // Looked for in both the returned error and the log, so it can be just the telling part of the
  // message.
  const char* fragment;   // in the error
};

// Takes Find and the scene helpers from PhysicsSceneTest, and one BadCase for each run.
class BadPhysicsFieldTest : public PhysicsSceneTest,
                            public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadPhysicsFieldTest, IsReportedWithTheFileObjectAndField) {
  const BadCase& c = GetParam();
  // Has to exist before the load, or the error would be logged with nothing capturing it.
  LogCapture log;
  WriteScene("Bad", std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component +
                        "]}]}");
  // The same failure is reported twice, as the returned text and as an Error in the log, and both
  // are checked. The text must name the file, the object and the fault.
  const std::string error = engine->LoadSceneNow("Bad");
  EXPECT_NE(error.find("scenes/Bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find("object \"Thing\""), std::string::npos) << error;
  EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, c.fragment));
  // The object itself is well formed and only its component is bad, yet the object must not remain
  // in a loaded scene.
  EXPECT_EQ(Find("Thing"), nullptr) << "a bad file makes nothing";
}

// The cases cover a wrong type, an unknown field, values out of range and an id that matches
// nothing. List positions count from 0: in ["FreezeAll", 3] the first entry is fine and the 3 is
// reported as constraints[1]. Zero is refused for a mass but allowed for a swing limit, hence
// "more than 0" against "0 or more". The fragment listing the constraint names stops after two, so
// names added after those do not break it.
INSTANTIATE_TEST_SUITE_P(
    Physics, BadPhysicsFieldTest,
    ::testing::Values(
        BadCase{"radius not a number", R"({"type": "SphereCollider", "fields": {"radius": "big"}})",
                "field \"radius\": expected"},
        BadCase{"unknown field", R"({"type": "BoxCollider", "fields": {"colour": 1}})",
                "field \"colour\": no such field"},
        BadCase{"unknown constraint",
                R"({"type": "Rigidbody", "fields": {"constraints": "Sideways"}})",
                "field \"constraints\": expected a constraint name or a list of them"},
        BadCase{"bad constraint in a list",
                R"({"type": "Rigidbody", "fields": {"constraints": ["FreezeAll", 3]}})",
                "field \"constraints[1]\": expected one of None, FreezePositionX"},
        BadCase{"capsule direction", R"({"type": "CapsuleCollider", "fields": {"direction": 5}})",
                "field \"direction\": must be 0 (x), 1 (y) or 2 (z), got 5"},
        BadCase{"no mass", R"({"type": "Rigidbody", "fields": {"mass": 0}})",
                "field \"mass\": must be more than 0"},
        BadCase{"negative radius", R"({"type": "SphereCollider", "fields": {"radius": -1}})",
                "field \"radius\": must be more than 0"},
        BadCase{"negative limit", R"({"type": "CharacterJoint", "fields": {"swingLimit": -5}})",
                "field \"swingLimit\": must be 0 or more degrees"},
        BadCase{"unknown connected body",
                R"({"type": "FixedJoint", "fields": {"connectedBody": "nobody"}})",
                "no object or component has the id \"nobody\""}),
    [](const auto& info) { return testsupport::TestName(info.param.what); });

}  // namespace
}  // namespace physicstest
