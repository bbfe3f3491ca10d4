// The player's racer: the primary pointer as its press, the interface taking presses
// that begin on a selected element, and the camera switches at path nodes.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/render/camera_rig.h"
#include "racers/path_follower_player.h"
#include "racers/racers_test_support.h"
#include "ui/event_system.h"

namespace racerstest {
namespace {
using namespace platform;
using racers::PathFollowerPlayer;

// std::to_string writes 9 as "9.000000", which is still a valid JSON number.
std::string PlayerJson(float speed = 9.0f) {
  return R"({"name": "Player", "components": [{"type": "PathFollowerPlayer", "fields": {"beanData": )"
         R"({"baseMovementSpeed": )" +
         std::to_string(speed) + R"(, "deathLingerDuration": 0.5}, "baseMovementAcceleration": )" +
         kFlatCurve +
         R"(, "baseMovementDeceleration": {"keys": [[0, 1, 0, 0], [0.25, 0, 0, 0]]}}}]})";
}

// An event system and a button covering the lower half of the screen (y < 960).
constexpr const char* kInterface =
    R"({"name": "Events", "components": [{"type": "EventSystem"}]},
       {"name": "Button", "components": [{"type": "RaycastTarget", "fields": {"position": [0, 0], "size": [1080, 960]}}]})";

// The id is what a path node refers to, while the name is what Active and the tests compare; both
// get the same text. The camera starts inactive, so finding it active later means something
// switched it on.
std::string CameraJson(const std::string& id) {
  return R"({"name": ")" + id + R"(", "id": ")" + id +
         R"(", "active": false, "components": [{"type": "VirtualCamera"}]})";
}
// Starts with a comma because it is spliced in after a node's last field. An empty string in its
// place therefore leaves the node valid and without a camera.
std::string CameraNode(const std::string& id) {
  return R"(, "cameraSwitchType": "NewCamera", "cameraToSwitchToWhenReached": ")" + id + "\"";
}

class PathFollowerPlayerTest : public RacerTest {
 protected:
  // The pointer's state is shared by every engine: each test starts with it up.
  PathFollowerPlayerTest() { platform::Input::Reset(); }
  ~PathFollowerPlayerTest() override { platform::Input::Reset(); }
  // The player is put ahead of the extra objects, and the frame run before returning means a
  // test's first press meets a race already under way.
  PathFollowerPlayer* LoadPlayer(std::vector<std::string> extra = {},
                                 const std::string& nodes = StraightNodes(), float speed = 9.0f) {
    extra.insert(extra.begin(), PlayerJson(speed));
    LoadRace(extra, nodes);
    auto* player = Find<PathFollowerPlayer>("Player");
    Frames(1);  // the race is on
    return player;
  }
  // A press or release of the pointer at a screen height, taken in next frame.
  static void Press(bool down, float y = 1500.0f) {
    // The position is submitted before the button, so a press begins at the new place. The default
    // height of 1500 lies above the button in kInterface, which ends at 960.
    platform::Input::SubmitMousePosition(540.0f, y);
    platform::Input::SubmitMouseButton(0, down);
  }
  static bool Active(const char* name) {
    // The argument true brings inactive cameras into the search, which is needed because they all
    // start inactive and some are expected to stay so.
    for (VirtualCamera* camera : Engine::Current().FindObjectsOfType<VirtualCamera>(true))
      if (camera->GetObject().Name() == name) return camera->GetObject().ActiveSelf();
    // A wrong name fails the test here; returning false alone would satisfy a check that a camera
    // is off.
    ADD_FAILURE() << "no camera " << name;
    return false;
  }
};

TEST_F(PathFollowerPlayerTest, APressRunsTheRacerAndTheReleaseStopsIt) {
  auto* player = LoadPlayer();
  ASSERT_TRUE(player->IsPlayer());
  EXPECT_FLOAT_EQ(player->baseMovementSpeed, 9.0f) << "the bean's speed";

  Press(true);
  Frames(1);
  // Triggered and ReleasedTriggered each last one frame, so the state is read straight after the
  // frame that takes in the change.
  EXPECT_EQ(player->GetInputState(), Input::Triggered);
  EXPECT_TRUE(player->ShouldAccelerate()) << "a tap starts with acceleration";
  EXPECT_EQ(player->GetCharacterStatus(), Status::Moving);
  Frames(10);
  EXPECT_EQ(player->GetInputState(), Input::Held);
  const float whileHeld = player->DistanceTravelledOnCurrentPath();
  // Eleven frames have run since the press, but only nine tenths of ten frames at full speed is
  // demanded, leaving room for the start.
  EXPECT_GT(whileHeld, 9.0f * 10 * kDt * 0.9f);

  Press(false);
  Frames(1);
  EXPECT_EQ(player->GetInputState(), Input::ReleasedTriggered);
  EXPECT_EQ(player->GetCharacterStatus(), Status::Idle);
  Frames(1);
  EXPECT_EQ(player->GetInputState(), Input::NotPressed);
  // Measured two frames after the release, then compared 20 frames later, so only movement after
  // the stop would fail.
  const float afterRelease = player->DistanceTravelledOnCurrentPath();
  Frames(20);
  EXPECT_FLOAT_EQ(player->DistanceTravelledOnCurrentPath(), afterRelease)
      << "stopped while released";

  Press(true);
  Frames(5);
  EXPECT_GT(player->DistanceTravelledOnCurrentPath(), afterRelease) << "a second press runs again";
}

// An input source a test switches by hand.
class HandSource : public racers::PlayerInputSource {
 public:
  bool press = false;
  int asked = 0;
  bool WantsPress(PathFollowerPlayer&) override {
    // Counts how often the racer polls. With one frame per step, the six steps must give exactly
    // six calls.
    ++asked;
    return press;
  }
};

TEST_F(PathFollowerPlayerTest, AnInputSourcePressesThroughTheSameStepsAsATouch) {
  auto* player = LoadPlayer();
  // The source is a component on the player's own object, and the racer is handed a pointer to it.
  auto* source = player->GetObject().AddComponent<HandSource>();
  player->SetInputSource(source);
  Press(true);  // the pointer is ignored while a source is set
  struct Step {
    bool press;
    Input expected;
  };
  // Each change of press gives a one-frame edge state, Triggered or ReleasedTriggered, and a
  // repeated value gives the steady one. The last row presses again after a full release, so the
  // acceleration check below concerns a fresh press.
  const Step steps[] = {{false, Input::NotPressed}, {true, Input::Triggered},
                        {true, Input::Held},        {false, Input::ReleasedTriggered},
                        {false, Input::NotPressed}, {true, Input::Triggered}};
  for (const Step& step : steps) {
    source->press = step.press;
    Frames(1);
    EXPECT_EQ(player->GetInputState(), step.expected);
  }
  EXPECT_TRUE(player->ShouldAccelerate()) << "a fresh press accelerates, as a tap does";
  EXPECT_EQ(source->asked, 6);

  // With no source set the pointer counts again. It has been down since before the steps, so no
  // new press is submitted.
  player->SetInputSource(nullptr);
  Frames(2);
  EXPECT_EQ(player->GetInputState(), Input::Held) << "back to the pointer, which is held";
}

TEST_F(PathFollowerPlayerTest, APressThatBeginsOnASelectedElementDoesNotMoveTheRacer) {
  auto* player = LoadPlayer({kInterface});
  // Height 100 is inside the button, which covers 0 to 960, and the pointer's x of 540 is inside
  // its width of 1080.
  Press(true, 100.0f);  // on the button
  Frames(1);
  ASSERT_NE(ui::EventSystem::Current(), nullptr);
  // Without a selection the checks below would prove nothing about the interface taking the press,
  // hence the ASSERT.
  ASSERT_TRUE(ui::EventSystem::Current()->HasSelection());
  Frames(20);
  EXPECT_EQ(player->GetInputState(), Input::NotPressed);
  EXPECT_EQ(player->GetCharacterStatus(), Status::Idle);
  EXPECT_FLOAT_EQ(player->DistanceTravelledOnCurrentPath(), 0.0f);

  // The element lets go of the selection while the finger stays down: the press is still
  // the interface's.
  ui::EventSystem::Current()->SetSelectedGameObject(nullptr);
  Frames(20);
  EXPECT_EQ(player->GetInputState(), Input::NotPressed);
  EXPECT_EQ(player->GetCharacterStatus(), Status::Idle);
  EXPECT_FLOAT_EQ(player->DistanceTravelledOnCurrentPath(), 0.0f)
      << "a press that began on the button never runs the racer";

  // The release is still the racer's.
  Press(false, 100.0f);
  Frames(1);
  // The release is reported although this press never gave Triggered, so code reading the states
  // must not assume that they come in pairs.
  EXPECT_EQ(player->GetInputState(), Input::ReleasedTriggered);

  // A press off the button clears the selection and runs the racer.
  Press(true, 1500.0f);
  Frames(5);
  EXPECT_FALSE(ui::EventSystem::Current()->HasSelection());
  EXPECT_GT(player->DistanceTravelledOnCurrentPath(), 0.0f);
}

TEST_F(PathFollowerPlayerTest, WhileDeadTouchesChangeNothingAndAfterTheRespawnAHeldTouchRuns) {
  auto* player = LoadPlayer();
  player->Kill(course::ObstructionDeathType::Crushed);
  ASSERT_EQ(player->GetCharacterStatus(), Status::Dead);
  // The touch begins during the linger and is never lifted, so the running after the respawn comes
  // from this same press.
  Press(true);
  Frames(1);
  EXPECT_EQ(player->GetInputState(), Input::NotPressed);
  EXPECT_EQ(player->GetCharacterStatus(), Status::Dead);
  EXPECT_EQ(player->Deaths(), 1);

  // After the linger the held touch runs the racer again.
  for (int i = 0; i < 60 && player->GetCharacterStatus() == Status::Dead; ++i) Frames(1);
  // The linger of 0.5 seconds is about 30 frames and the loop allows 60. The loop may also end by
  // running out, so the respawn itself is checked.
  EXPECT_EQ(player->Respawns(), 1);
  // Movement is measured from wherever the respawn put the racer, not from zero.
  const float respawnedAt = player->DistanceTravelledOnCurrentPath();
  Frames(10);
  EXPECT_EQ(player->GetCharacterStatus(), Status::Moving);
  EXPECT_GT(player->DistanceTravelledOnCurrentPath(), respawnedAt);
}

struct CameraCase {
  const char* what;
  const char* node1Camera;  // "" for none
  const char* node2Camera;
  // At 60 frames a second, 9 moves the racer 0.15 units a frame and 1200 moves it 20.
  float speed;  // 9: a frame at a time; 1200: past both nodes in one step
  const char* expectedLive;
};

// Joins the player fixture with gtest's parameter interface, so the test below has both LoadPlayer
// and GetParam.
class PlayerCameraTest : public PathFollowerPlayerTest,
                         public ::testing::WithParamInterface<CameraCase> {};

TEST_P(PlayerCameraTest, ReachingACameraNodeMakesItsCameraLive) {
  const CameraCase& c = GetParam();
  // Tests the first character: for "" that is the terminator, so the node gets no camera fields.
  const std::string n1 = *c.node1Camera ? CameraNode(c.node1Camera) : "";
  const std::string n2 = *c.node2Camera ? CameraNode(c.node2Camera) : "";
  auto* player =
      LoadPlayer({CameraJson("camA"), CameraJson("camB")}, StraightNodes(n1, n2), c.speed);
  EXPECT_EQ(player->CurrentLiveCamera(), nullptr);
  Press(true);
  // At 0.15 units a frame, 200 frames allow up to 30 units, the length of the whole path. At speed
  // 1200 the loop ends almost at once.
  for (int i = 0; i < 200 && player->CurrentNodeId() < 2; ++i) Frames(1);
  ASSERT_GE(player->CurrentNodeId(), 2);
  ASSERT_NE(player->CurrentLiveCamera(), nullptr);
  EXPECT_EQ(player->CurrentLiveCamera()->GetObject().Name(), c.expectedLive);
  // The live camera must both follow and look at this player, though the JSON sets neither.
  EXPECT_EQ(player->CurrentLiveCamera()->follow.Get(), &player->GetTransform());
  EXPECT_EQ(player->CurrentLiveCamera()->lookAt.Get(), &player->GetTransform());
  // In the rows with a single camera node the other camera is never switched on, so the last check
  // then shows that it stays off.
  const std::string other = std::string(c.expectedLive) == "camA" ? "camB" : "camA";
  EXPECT_TRUE(Active(c.expectedLive));
  EXPECT_FALSE(Active(other.c_str())) << "the previous camera is switched off";
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, PlayerCameraTest,
    ::testing::Values(CameraCase{"each node in turn", "camA", "camB", 9.0f, "camB"},
                      CameraCase{"one camera node", "camA", "", 9.0f, "camA"},
                      CameraCase{"a step past both: the later wins", "camA", "camB", 1200.0f,
                                 "camB"},
                      CameraCase{"a step past a camera node", "camA", "", 1200.0f, "camA"}),
    [](const auto& info) {
      // gtest accepts only letters, digits and underscores in parameter names, so spaces and
      // punctuation are dropped: "one camera node" becomes "onecameranode". The shortened names
      // must stay distinct.
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

TEST_F(PathFollowerPlayerTest, ResetCameraTakesTheFirstNodesCameraOrLogsItsAbsence) {
  {
    // The camera sits on node 1, not on the first node, so the path has a camera and ResetCamera
    // must still report that none is there.
    auto* player =
        LoadPlayer({CameraJson("camA"), CameraJson("camB")}, StraightNodes(CameraNode("camB")));
    // Capturing starts after the load, so only what ResetCamera logs can match.
    LogCapture log;
    player->ResetCamera();
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "This level doesn't have a camera deployed on the first node on the path."));
    EXPECT_EQ(player->CurrentLiveCamera(), nullptr);
  }
  // The path is written out by hand to put the camera on the first node, since the fragments given
  // to StraightNodes elsewhere go to nodes 1 and 2.
  const std::string nodes = R"([{"localPosition": [0, 0, 0])" + CameraNode("camA") +
                            R"(}, {"localPosition": [0, 0, 10]}, {"localPosition": [0, 0, 20]}])";
  auto* player = LoadPlayer({CameraJson("camA"), CameraJson("camB")}, nodes);
  player->ResetCamera();
  ASSERT_NE(player->CurrentLiveCamera(), nullptr);
  EXPECT_EQ(player->CurrentLiveCamera()->GetObject().Name(), "camA");
  EXPECT_TRUE(Active("camA"));
}

TEST_F(PathFollowerPlayerTest, ReachingTheEndFinishesTheRaceAndRaisesTheFinishLine) {
  auto* player = LoadPlayer();
  int raised = 0;
  // Subscribed before the press, so the event cannot be missed.
  player->OnFinishedLineReached.Subscribe([&] { ++raised; });
  Press(true);
  for (int i = 0; i < 600 && !player->HasFinishedRace(); ++i) Frames(1);
  ASSERT_TRUE(player->HasFinishedRace());
  // The pointer stays down for these 30 frames, so they show that the event is raised once rather
  // than every frame, that the finish timer runs to half a second, and that the distance stays at
  // the path's end of 30.
  Frames(30);
  EXPECT_EQ(raised, 1);
  EXPECT_NEAR(player->TimeSinceFinishedRace(), 30 * kDt, 1e-3f);
  EXPECT_FLOAT_EQ(player->DistanceTravelledOnCurrentPath(), 30.0f);
}

}  // namespace
}  // namespace racerstest
