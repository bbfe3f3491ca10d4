// The camera rig: virtual cameras following and aiming at targets, which one is live, and
// the brain that moves the output camera there and blends between them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "platform/render/camera_rig.h"
#include "support/engine_fixture.h"

namespace camerarigtest {
using namespace platform;

// Moves its object in LateUpdate, the last thing game code does in a frame.
class LateMover : public Component {
 public:
  // Passed to Translate once per LateUpdate, so after n frames an unrotated object that started at
  // the origin stands at n times this step.
  Vector3 step;
  void LateUpdate() override { GetTransform().Translate(step); }
};

// Shared set-up for the rig tests. The helpers build virtual cameras, targets and an output camera
// with its brain; Frames then runs the engine, and the tests read the result from the virtual
// camera's transform, from the output camera and from the recorded live-camera changes.
class CameraRigTest : public testsupport::EngineTest {
 protected:
  // The component is enabled as soon as it is added, so the order of calls to this helper decides
  // ties between cameras of equal priority. Priority and field of view are set afterwards, before
  // the next frame runs.
  VirtualCamera* MakeVirtual(const std::string& name, int priority, Vector3 position = {},
                             Vector3 euler = {}, float fieldOfView = 60.0f) {
    Object* o = Object::Create(name);
    o->GetTransform().SetPositionAndRotation(position, Quaternion::Euler(euler));
    auto* v = o->AddComponent<VirtualCamera>();
    v->priority = priority;
    v->fieldOfView = fieldOfView;
    return v;
  }
  // Each call points output at the newly made camera, so a test with several brains must keep the
  // earlier objects itself. The default blend is a cut, which lets tests compare the output with
  // the live camera's pose after a single frame.
  CameraBrain* MakeBrain(CameraBlend blend = {CameraBlend::Style::Cut, 0.0f}) {
    Object* o = Object::Create("Output");
    output = o->AddComponent<Camera>();
    auto* brain = o->AddComponent<CameraBrain>();
    brain->defaultBlend = blend;
    // Every brain made by a test appends to the same list, incoming camera first. Either side may
    // be nullptr: the incoming one when no camera is left, the outgoing one when there was none or
    // it was destroyed.
    brain->LiveCameraChanged.Subscribe([this](VirtualCamera* incoming, VirtualCamera* outgoing) {
      changes.emplace_back(incoming, outgoing);
    });
    return brain;
  }
  Transform* MakeTarget(Vector3 position, Vector3 euler = {}) {
    Object* o = Object::Create("Target");
    o->GetTransform().SetPositionAndRotation(position, Quaternion::Euler(euler));
    return &o->GetTransform();
  }
  // Reads through output, so MakeBrain must have run first, and again after a loop has destroyed
  // the previous output object.
  Vector3 OutputPosition() const { return output->GetTransform().Position(); }
  Quaternion OutputRotation() const { return output->GetTransform().Rotation(); }

  // Not owned. It dangles between the DestroyImmediate that ends a table row and the MakeBrain of
  // the next one.
  Camera* output = nullptr;
  // Pairs of incoming and outgoing camera, in the order announced. The pointers are only compared,
  // not followed, since a camera in the list may already be destroyed. Nothing here empties the
  // list between the rows of a table.
  std::vector<std::pair<VirtualCamera*, VirtualCamera*>> changes;
};

// ---- following and aiming ----

TEST_F(CameraRigTest, FollowWithoutDampingIsExactlyAtTheTargetPlusOffset) {
  struct Case {
    const char* name;
    VirtualCamera::OffsetSpace space;
    Vector3 offset;
    Vector3 targetEuler;
    Vector3 turnPerFrame;  // the target's yaw/pitch change each frame
    Vector3 moveEachFrame;
  };
  // With the target yawed by 90 degrees, the offset (0, 2, -5) stays as it is in World space but
  // becomes (-5, 2, 0) in Target space, because the yaw turns +Z into +X. The last row turns the
  // target every frame, so an offset rotated once at the start would drift away.
  const Case cases[] = {
      {"world offset",
       VirtualCamera::OffsetSpace::World,
       {0, 2, -5},
       {0, 90, 0},
       {0, 0, 0},
       {0.3f, 0, 1}},
      {"target offset, target turned",
       VirtualCamera::OffsetSpace::Target,
       {0, 2, -5},
       {0, 90, 0},
       {0, 0, 0},
       {1, 0, 0}},
      {"target offset, target turning",
       VirtualCamera::OffsetSpace::Target,
       {1, 3, -6},
       {0, 0, 0},
       {2, 7, 0},
       {0, 0.2f, 0.5f}},
  };
  for (const Case& c : cases) {
    Transform* target = MakeTarget({4, 0, 2}, c.targetEuler);
    VirtualCamera* cam = MakeVirtual(c.name, 10);
    cam->follow = target;
    cam->followOffset = c.offset;
    cam->followOffsetSpace = c.space;
    MakeBrain();
    for (int frame = 0; frame < 20; ++frame) {
      // The target moves and turns before the frame runs, so the expected position below uses the
      // very pose the rig sees in that frame.
      target->Translate(c.moveEachFrame);
      // Multiplying on the right applies the turn about the target's own current axes, so pitch
      // and yaw build up into a general rotation over the 20 frames.
      target->SetRotation(target->Rotation() * Quaternion::Euler(c.turnPerFrame));
      Frames(1);
      const Vector3 offset =
          c.space == VirtualCamera::OffsetSpace::Target ? target->Rotation() * c.offset : c.offset;
      const Vector3 expected = target->Position() + offset;
      // Checked at both stages: first that the virtual camera was placed correctly, then that the
      // brain carried its pose to the output in the same frame.
      ASSERT_TRUE(Vector3::Approximately(cam->GetTransform().Position(), expected, 1e-4f))
          << c.name << ", frame " << frame;
      ASSERT_TRUE(Vector3::Approximately(OutputPosition(), expected, 1e-4f))
          << c.name << ", frame " << frame;
    }
    // Live selection looks across all enabled virtual cameras, so each row removes its own objects
    // before the next row creates a camera of the same priority.
    DestroyImmediate(&target->GetObject());
    DestroyImmediate(&cam->GetObject());
    DestroyImmediate(&output->GetObject());
  }
}

// Passes only if the rig is evaluated after LateUpdate. In frame 1 the target reaches z = 1 and
// the output must be at (0, 1, -2); a rig that ran earlier would still be at (0, 1, -3), one step
// behind.
TEST_F(CameraRigTest, FollowingSeesTargetsMovedInLateUpdateTheSameFrame) {
  Transform* target = MakeTarget({0, 0, 0});
  target->GetObject().AddComponent<LateMover>()->step = {0, 0, 1};
  VirtualCamera* cam = MakeVirtual("Cam", 10);
  cam->follow = target;
  cam->followOffset = {0, 1, -3};
  MakeBrain();
  for (int frame = 1; frame <= 5; ++frame) {
    Frames(1);
    EXPECT_EQ(target->Position(), Vector3(0, 0, static_cast<float>(frame)));
    EXPECT_TRUE(Vector3::Approximately(OutputPosition(), target->Position() + Vector3(0, 1, -3)));
  }
}

// The first frame after enabling snaps; after a jump of the target the camera closes in
// without ever passing it, 99% of the way by the damping time.
TEST_F(CameraRigTest, DampedFollowConvergesWithoutOvershoot) {
  const float dampings[] = {0.05f, 0.25f, 1.0f, 2.5f};
  const float dt = loop->FrameStep();
  for (float damping : dampings) {
    Transform* target = MakeTarget({0, 0, 0});
    VirtualCamera* cam = MakeVirtual("Cam", 10);
    cam->follow = target;
    cam->followOffset = {0, 0, -5};
    cam->followDamping = {damping, damping, damping};
    MakeBrain();
    // This frame runs with damping already set, yet the camera must land on the offset position at
    // once instead of gliding there from the origin.
    Frames(1);
    ASSERT_EQ(cam->GetTransform().Position(), Vector3(0, 0, -5)) << damping;
    target->SetPosition({10, -4, 0});
    // From (0, 0, -5) to here x only has to rise and y only has to fall, which is why overshoot is
    // tested with an upper bound on x and a lower bound on y. The distance to cover is about
    // 10.77.
    const Vector3 goal{10, -4, -5};
    float previousLeft = (goal - cam->GetTransform().Position()).Magnitude();
    // Rounded up, so the check at this frame happens at or just after the damping time, not before
    // it.
    const int framesToDampingTime = static_cast<int>(std::ceil(damping / dt));
    // Runs for three damping times. If each one leaves 1% of the distance, 10.77 shrinks to about
    // 0.00001, well under the final limit of 0.001.
    for (int frame = 1; frame <= 3 * framesToDampingTime; ++frame) {
      Frames(1);
      const Vector3 p = cam->GetTransform().Position();
      const float left = (goal - p).Magnitude();
      ASSERT_LE(p.x, goal.x) << "damping " << damping << ", frame " << frame;
      ASSERT_GE(p.y, goal.y) << "damping " << damping << ", frame " << frame;
      // Equality is allowed because near the goal a step can become too small to change a float.
      ASSERT_LE(left, previousLeft) << "damping " << damping << ", frame " << frame;
      previousLeft = left;
      // Guards against damping being ignored: a camera that snapped would pass every other check
      // in this loop.
      if (frame == 1) {
        EXPECT_GT(left, 0.0f) << "damping " << damping << " did not lag";
      }
      if (frame == framesToDampingTime) {
        // The allowed remainder is 1% of 10.77 plus a small tolerance, about 0.109.
        EXPECT_LE(left, 0.01f * (goal - Vector3(0, 0, -5)).Magnitude() + 1e-3f) << damping;
      }
    }
    EXPECT_LT(previousLeft, 1e-3f) << damping;
    EXPECT_TRUE(Vector3::Approximately(OutputPosition(), cam->GetTransform().Position()));
    DestroyImmediate(&target->GetObject());
    DestroyImmediate(&cam->GetObject());
    DestroyImmediate(&output->GetObject());
  }
}

// The target jumps equally on all three axes, but only x has damping. After one frame x has
// covered less than 1 of its 6 units, while y and z must be exactly at 6.
TEST_F(CameraRigTest, DampingIsPerAxisAndZeroSnapsThatAxis) {
  Transform* target = MakeTarget({0, 0, 0});
  VirtualCamera* cam = MakeVirtual("Cam", 10);
  cam->follow = target;
  cam->followOffset = {0, 0, 0};
  cam->followDamping = {1.0f, 0.0f, 0.0f};
  MakeBrain();
  // Uses up the initial snap while the target is still at the origin; otherwise the jump below
  // would be snapped to on x as well.
  Frames(1);
  target->SetPosition({6, 6, 6});
  Frames(1);
  const Vector3 p = cam->GetTransform().Position();
  EXPECT_GT(p.x, 0.0f);
  EXPECT_LT(p.x, 1.0f);
  EXPECT_EQ(p.y, 6.0f);
  EXPECT_EQ(p.z, 6.0f);
}

// Two brains must not move the damped camera twice a frame.
TEST_F(CameraRigTest, DampingStepsOnceAFrameWhateverTheNumberOfBrains) {
  // One path per number of brains: index 0 for one brain, index 1 for two.
  std::vector<Vector3> paths[2];
  for (int brains = 1; brains <= 2; ++brains) {
    Transform* target = MakeTarget({0, 0, 0});
    VirtualCamera* cam = MakeVirtual("Cam", 10);
    cam->follow = target;
    cam->followDamping = {0.5f, 0.5f, 0.5f};
    std::vector<Object*> made;
    for (int i = 0; i < brains; ++i) {
      MakeBrain();
      // MakeBrain overwrites output, so each output object is remembered here to be destroyed at
      // the end of the pass.
      made.push_back(&output->GetObject());
    }
    Frames(1);
    target->SetPosition({10, 0, 0});
    for (int frame = 0; frame < 10; ++frame) {
      Frames(1);
      paths[brains - 1].push_back(cam->GetTransform().Position());
    }
    DestroyImmediate(&target->GetObject());
    DestroyImmediate(&cam->GetObject());
    for (Object* o : made) DestroyImmediate(o);
  }
  // Compared without a tolerance. If each brain advanced the damping, the camera in the second
  // path would be further along from the first frame after the jump.
  EXPECT_EQ(paths[0], paths[1]);
}

// The dot product of two unit vectors is 1 only when they point the same way, so the forward axis
// is checked and roll about it is not.
TEST_F(CameraRigTest, LookAtTurnsTheCameraToFaceTheTarget) {
  struct Case {
    const char* name;
    Vector3 cameraPosition;
    Vector3 target;
    Vector3 targetEuler;
    Vector3 lookAtOffset;  // in the target's axes
  };
  // In the last row the target's yaw of 90 degrees turns the offset (0, 0, 4) into (4, 0, 0), so
  // the camera at (-6, 3, 0) has to look along (10, -3, 0). The second row needs a half turn from
  // the starting direction.
  const Case cases[] = {
      {"ahead and to the side", {0, 0, 0}, {5, 0, 10}, {0, 0, 0}, {0, 0, 0}},
      {"behind", {0, 0, 0}, {0, 0, -10}, {0, 0, 0}, {0, 0, 0}},
      {"below", {3, 10, 3}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"offset above the target", {0, 2, -8}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}},
      {"offset ahead of a turned target", {-6, 3, 0}, {0, 0, 0}, {0, 90, 0}, {0, 0, 4}},
  };
  for (const Case& c : cases) {
    Transform* target = MakeTarget(c.target, c.targetEuler);
    VirtualCamera* cam = MakeVirtual(c.name, 10, c.cameraPosition, {0, 0, 0});
    cam->lookAt = target;
    cam->lookAtOffset = c.lookAtOffset;
    MakeBrain();
    Frames(1);
    const Vector3 point = target->Position() + target->Rotation() * c.lookAtOffset;
    const Vector3 direction = (point - c.cameraPosition).Normalized();
    EXPECT_NEAR(Vector3::Dot(cam->GetTransform().Forward(), direction), 1.0f, 1e-5f) << c.name;
    EXPECT_NEAR(Vector3::Dot(output->GetTransform().Forward(), direction), 1.0f, 1e-5f) << c.name;
    EXPECT_EQ(cam->GetTransform().Position(), c.cameraPosition)
        << c.name;  // no follow target: it stays
    DestroyImmediate(&target->GetObject());
    DestroyImmediate(&cam->GetObject());
    DestroyImmediate(&output->GetObject());
  }
}

TEST_F(CameraRigTest, DampedLookAtTurnsSteadilyTowardsTheTarget) {
  Transform* target = MakeTarget({0, 0, 10});
  VirtualCamera* cam = MakeVirtual("Cam", 10);
  cam->lookAt = target;
  cam->lookAtDamping = 0.5f;
  MakeBrain();
  Frames(1);
  // The first frame has aimed the camera along +Z. The target now lies along +X, so the angle
  // still to turn starts at 90 degrees, measured before another frame runs.
  target->SetPosition({10, 0, 0});
  float previous = Vector3::Angle(cam->GetTransform().Forward(), Vector3::Right());
  EXPECT_NEAR(previous, 90.0f, 1e-3f);
  for (int frame = 0; frame < 60; ++frame) {
    Frames(1);
    const float angle = Vector3::Angle(cam->GetTransform().Forward(), Vector3::Right());
    // Strictly less each time: the camera may not pause, turn back or swing past the target and
    // out again.
    ASSERT_LT(angle, previous) << frame;
    previous = angle;
  }
  EXPECT_LT(previous, 0.5f);
}

// The camera follows a target and aims at it: following first, then aiming from there.
TEST_F(CameraRigTest, FollowAndLookAtTogetherKeepTheTargetCentred) {
  // Aiming before moving would use last frame's camera position. With the target moving by (1, 0,
  // 0.5) a frame, it would then sit off centre in each frame checked here.
  Transform* target = MakeTarget({0, 0, 0});
  VirtualCamera* cam = MakeVirtual("Cam", 10);
  cam->follow = cam->lookAt = target;
  cam->followOffset = {0, 4, -6};
  MakeBrain();
  for (int frame = 0; frame < 10; ++frame) {
    target->Translate({1, 0, 0.5f});
    Frames(1);
    // The centre of a 1080 by 1920 screen is (540, 960), and a target that is looked at without
    // damping must project there.
    const Vector3 screen = output->WorldToScreenPoint(target->Position(), {1080, 1920});
    EXPECT_NEAR(screen.x, 540.0f, 0.05f) << frame;
    EXPECT_NEAR(screen.y, 960.0f, 0.05f) << frame;
  }
}

TEST_F(CameraRigTest, WithoutTargetsTheOutputTakesTheVirtualCamerasOwnTransform) {
  VirtualCamera* cam = MakeVirtual("Cam", 10, {3, 4, 5}, {10, 20, 0}, 45.0f);
  MakeBrain();
  // Several frames, so that a rig which changed the pose a little on each evaluation would show
  // up.
  Frames(3);
  EXPECT_EQ(cam->GetTransform().Position(), Vector3(3, 4, 5));
  EXPECT_EQ(OutputPosition(), Vector3(3, 4, 5));
  EXPECT_TRUE(Quaternion::Approximately(OutputRotation(), Quaternion::Euler(10, 20, 0)));
  EXPECT_EQ(output->fieldOfView, 45.0f);
}

// Stopped (unwatched play) the rig leaves the output camera where it is and announces
// nothing; started again it takes up the live camera.
TEST_F(CameraRigTest, AStoppedRigMovesNothingUntilStartedAgain) {
  // The running flag is static, shared by all brains. The destructor puts the old value back
  // however the test is left, so later tests do not inherit a stopped rig.
  struct Restore {
    bool was = CameraBrain::Running();
    ~Restore() { CameraBrain::SetRunning(was); }
  } restore;
  MakeVirtual("Cam", 10, {3, 4, 5});
  MakeBrain();
  // Stopped before the first frame, so the output is still at the origin where it was created and
  // no camera has been taken up yet.
  CameraBrain::SetRunning(false);
  Frames(3);
  EXPECT_EQ(OutputPosition(), Vector3(0, 0, 0));
  EXPECT_TRUE(changes.empty());
  CameraBrain::SetRunning(true);
  Frames(1);
  EXPECT_EQ(OutputPosition(), Vector3(3, 4, 5));
  // A single entry for taking up the camera; the stopped frames leave no backlog of changes.
  EXPECT_EQ(changes.size(), 1u);
}

// ---- which camera is live ----

TEST_F(CameraRigTest, LiveIsTheHighestPriorityThenTheMostRecentlyEnabled) {
  enum class Op { Disable, Enable, Deactivate, Activate, MoveToTop };
  struct Step {
    Op op;
    int camera;
  };
  struct Case {
    const char* name;
    std::vector<int> priorities;  // created (and enabled) in this order
    std::vector<Step> steps;
    int live;  // -1: none
  };
  // In a tie the camera enabled last wins, so with two cameras at 10 index 1 is live. Disabling
  // and enabling index 0 makes it the latest and therefore live. Recency settles ties only: index
  // 1 at priority 10 stays behind index 0 at 20 even when moved to the top.
  const Case cases[] = {
      {"highest priority", {10, 20, 15}, {}, 1},
      {"tie goes to the newest", {10, 10}, {}, 1},
      {"tie, older one moved to the top", {10, 10}, {{Op::MoveToTop, 0}}, 0},
      {"tie, older one enabled again", {10, 10}, {{Op::Disable, 0}, {Op::Enable, 0}}, 0},
      {"tie, older one's object activated again",
       {10, 10},
       {{Op::Deactivate, 0}, {Op::Activate, 0}},
       0},
      {"moving to the top does not beat a higher priority", {20, 10}, {{Op::MoveToTop, 1}}, 0},
      {"highest disabled", {10, 30, 20}, {{Op::Disable, 1}}, 2},
      {"highest's object deactivated", {10, 30, 20}, {{Op::Deactivate, 1}}, 2},
      {"all disabled", {10, 30}, {{Op::Disable, 0}, {Op::Disable, 1}}, -1},
      {"negative priorities", {-5, -1}, {}, 1},
  };
  for (const Case& c : cases) {
    std::vector<VirtualCamera*> cams;
    for (size_t i = 0; i < c.priorities.size(); ++i)
      cams.push_back(
          MakeVirtual("Cam" + std::to_string(i), c.priorities[i], {static_cast<float>(i), 0, 0}));
    // The steps run before this row's brain exists and before any frame, so the ranking has to
    // come from the cameras' own state and not from a brain watching the changes.
    for (const Step& s : c.steps) {
      VirtualCamera* cam = cams[static_cast<size_t>(s.camera)];
      switch (s.op) {
        case Op::Disable:
          cam->SetEnabled(false);
          break;
        case Op::Enable:
          cam->SetEnabled(true);
          break;
        case Op::Deactivate:
          cam->GetObject().SetActive(false);
          break;
        case Op::Activate:
          cam->GetObject().SetActive(true);
          break;
        case Op::MoveToTop:
          cam->MoveToTopOfPrioritySubqueue();
          break;
      }
    }
    CameraBrain* brain = MakeBrain();
    Frames(1);
    VirtualCamera* expected = c.live < 0 ? nullptr : cams[static_cast<size_t>(c.live)];
    EXPECT_EQ(VirtualCamera::FindLive(), expected) << c.name;
    EXPECT_EQ(brain->ActiveVirtualCamera(), expected) << c.name;
    // When live is -1 no index matches, so each camera must say it is not live.
    for (size_t i = 0; i < cams.size(); ++i)
      EXPECT_EQ(cams[i]->IsLive(), static_cast<int>(i) == c.live) << c.name;
    for (VirtualCamera* cam : cams) DestroyImmediate(&cam->GetObject());
    DestroyImmediate(&output->GetObject());
  }
}

// The player's switch: deactivate the old camera's object, activate the new one's; the
// newest of equal priority is live, even when the new one was live long ago.
TEST_F(CameraRigTest, SwitchingByActivatingObjectsMakesTheNewOneLive) {
  VirtualCamera* first = MakeVirtual("First", 10, {0, 0, 0});
  VirtualCamera* second = MakeVirtual("Second", 10, {5, 0, 0});
  // Being the newest at equal priority, the second camera would otherwise be live from the start.
  second->GetObject().SetActive(false);
  CameraBrain* brain = MakeBrain();
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), first);
  for (VirtualCamera* next : {second, first, second}) {
    VirtualCamera* previous = brain->ActiveVirtualCamera();
    // Both activations change before the frame runs, so the brain goes straight from one camera to
    // the other. A frame in between would leave it with no camera, and the outgoing side of the
    // change would be nullptr.
    previous->GetObject().SetActive(false);
    next->GetObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), next);
    EXPECT_EQ(OutputPosition(), next->GetTransform().Position());
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), std::make_pair(next, previous));
  }
}

// ---- the brain's blends ----

struct BlendCase {
  const char* name;
  CameraBlend::Style style;
  float shares[6];  // the incoming camera's share at 0, 0.25, ... 1.25 s of a 1 s blend
};

class CameraBlendTest : public CameraRigTest, public ::testing::WithParamInterface<BlendCase> {};

// Switches between two fixed cameras and compares position, rotation and field of view with the
// expected share at each frame. All three must use the same share.
TEST_P(CameraBlendTest, OutputFollowsTheBlendCurve) {
  const BlendCase& c = GetParam();
  // Quarter-second frames put a 1 s blend at 0, 0.25, 0.5, 0.75 and 1 s on successive frames,
  // because the frame of the switch counts as time 0.
  loop->SetFrameStep(0.25f);
  const Vector3 fromPosition{0, 0, 0}, toPosition{10, 4, -2};
  const Quaternion fromRotation = Quaternion::Euler(0, 0, 0),
                   toRotation = Quaternion::Euler(20, 90, 0);
  VirtualCamera* from = MakeVirtual("From", 10, fromPosition, {0, 0, 0}, 60.0f);
  VirtualCamera* to = MakeVirtual("To", 5, toPosition, {20, 90, 0}, 40.0f);
  CameraBrain* brain = MakeBrain({c.style, 1.0f});
  Frames(1);
  ASSERT_EQ(brain->ActiveVirtualCamera(), from);
  EXPECT_FALSE(brain->IsBlending());  // the first camera is cut to
  EXPECT_EQ(OutputPosition(), fromPosition);

  // Raising the priority of a camera that is already enabled is enough; the next frame picks it
  // up.
  to->priority = 20;
  for (int step = 0; step < 6; ++step) {
    Frames(1);
    const float share = c.shares[step];
    SCOPED_TRACE(std::string(c.name) + ", step " + std::to_string(step));
    EXPECT_EQ(brain->ActiveVirtualCamera(), to);
    // The blend is over in the frame where the share reaches 1, which is step 4 for the two timed
    // styles and step 0 for a cut.
    EXPECT_EQ(brain->IsBlending(), share < 1.0f);
    if (share == 0.0f || share == 1.0f) {
      // Exactly at either end.
      EXPECT_EQ(OutputPosition(), share == 0.0f ? fromPosition : toPosition);
      EXPECT_EQ(output->fieldOfView, share == 0.0f ? 60.0f : 40.0f);
    } else {
      EXPECT_TRUE(Vector3::Approximately(OutputPosition(),
                                         Vector3::Lerp(fromPosition, toPosition, share), 1e-4f));
      // For EaseInOut at step 1 the share is 0.15625, giving 60 - 20 * 0.15625 = 56.875 degrees.
      EXPECT_NEAR(output->fieldOfView, 60.0f + (40.0f - 60.0f) * share, 1e-4f);
    }
    EXPECT_TRUE(Quaternion::Approximately(
        OutputRotation(), Quaternion::Slerp(fromRotation, toRotation, share), 1e-4f));
  }
  EXPECT_EQ(changes.size(), 2u);  // the first camera, then the switch
}

// The EaseInOut shares follow 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, and at
// 0.75 it is 0.84375. The lambda turns each name into part of the test name, so names must be
// unique and made of characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Styles, CameraBlendTest,
    ::testing::Values(
        BlendCase{"EaseInOut", CameraBlend::Style::EaseInOut, {0, 0.15625f, 0.5f, 0.84375f, 1, 1}},
        BlendCase{"Linear", CameraBlend::Style::Linear, {0, 0.25f, 0.5f, 0.75f, 1, 1}},
        BlendCase{"Cut", CameraBlend::Style::Cut, {1, 1, 1, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

// A timed style with no duration must finish in the frame of the switch, without showing a frame
// at the old camera.
TEST_F(CameraRigTest, BlendOfZeroDurationCuts) {
  VirtualCamera* from = MakeVirtual("From", 10, {0, 0, 0});
  VirtualCamera* to = MakeVirtual("To", 5, {10, 0, 0});
  CameraBrain* brain = MakeBrain({CameraBlend::Style::EaseInOut, 0.0f});
  Frames(1);
  to->priority = 20;
  Frames(1);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(OutputPosition(), Vector3(10, 0, 0));
  (void)from;
}

// The blend goes to where the incoming camera is now, not where it was when it began.
TEST_F(CameraRigTest, BlendTracksAMovingIncomingCamera) {
  loop->SetFrameStep(0.25f);
  MakeVirtual("From", 10, {0, 0, 0});
  Transform* target = MakeTarget({10, 0, 0});
  VirtualCamera* to = MakeVirtual("To", 5);
  to->follow = target;
  to->followOffset = {0, 0, 0};
  MakeBrain({CameraBlend::Style::Linear, 1.0f});
  Frames(1);
  to->priority = 20;
  Frames(1);
  // Moved after the switch frame, when no blend time has passed. Two more frames make 0.5 s, so
  // the output is halfway from 0 to 20, at 10; a blend towards the position recorded at the switch
  // would be at 5.
  target->SetPosition({20, 0, 0});
  Frames(2);
  EXPECT_TRUE(Vector3::Approximately(OutputPosition(), {10, 0, 0}, 1e-4f));  // halfway to 20
}

TEST_F(CameraRigTest, InterruptedBlendStartsFromTheCurrentOutputPose) {
  loop->SetFrameStep(0.25f);
  MakeVirtual("A", 10, {0, 0, 0}, {0, 0, 0});
  VirtualCamera* b = MakeVirtual("B", 5, {8, 0, 0}, {0, 90, 0});
  VirtualCamera* c = MakeVirtual("C", 5, {0, 20, 0}, {45, 0, 0});
  CameraBrain* brain = MakeBrain({CameraBlend::Style::Linear, 1.0f});
  Frames(1);
  b->priority = 20;
  Frames(3);  // the switch frame, then 0.5 s
  const Vector3 midPosition = OutputPosition();
  const Quaternion midRotation = OutputRotation();
  // Halfway from A at the origin to B at x = 8.
  ASSERT_TRUE(Vector3::Approximately(midPosition, {4, 0, 0}, 1e-4f));

  // Interrupts the blend at its midpoint. The frame of the switch is time 0 of a new blend, so the
  // output must repeat the pose just recorded.
  c->priority = 30;
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), c);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_EQ(OutputPosition(), midPosition);  // no jump back to A or on to B
  EXPECT_TRUE(Quaternion::Approximately(OutputRotation(), midRotation));
  Frames(2);
  // Halfway from (4, 0, 0) to (0, 20, 0) is (2, 10, 0), so the recorded pose is the start of the
  // new blend for its whole length.
  EXPECT_TRUE(Vector3::Approximately(OutputPosition(), Vector3::Lerp(midPosition, {0, 20, 0}, 0.5f),
                                     1e-4f));
  EXPECT_TRUE(Quaternion::Approximately(
      OutputRotation(), Quaternion::Slerp(midRotation, Quaternion::Euler(45, 0, 0), 0.5f), 1e-4f));
  Frames(2);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(OutputPosition(), Vector3(0, 20, 0));
  ASSERT_EQ(changes.size(), 3u);
  // The outgoing camera is B, which was live from the moment of its switch although the output
  // never reached it.
  EXPECT_EQ(changes[2], std::make_pair(c, b));
}

TEST_F(CameraRigTest, WhenTheLiveCameraGoesTheNextOneTakesOver) {
  enum class Way { DisableComponent, DeactivateObject, DestroyObject };
  struct Case {
    const char* name;
    Way way;
    bool outgoingKnown;  // a destroyed camera is reported as nullptr
  };
  const Case cases[] = {
      {"component disabled", Way::DisableComponent, true},
      {"object deactivated", Way::DeactivateObject, true},
      {"object destroyed", Way::DestroyObject, false},
  };
  for (const Case& c : cases) {
    // The count and the index 1 used below belong to this row alone: entry 0 is the live camera
    // being taken up, entry 1 the takeover.
    changes.clear();
    VirtualCamera* next = MakeVirtual("Next", 10, {1, 0, 0});
    VirtualCamera* live = MakeVirtual("Live", 20, {9, 0, 0});
    CameraBrain* brain = MakeBrain({CameraBlend::Style::Cut, 0.0f});
    Frames(1);
    ASSERT_EQ(brain->ActiveVirtualCamera(), live) << c.name;
    switch (c.way) {
      case Way::DisableComponent:
        live->SetEnabled(false);
        break;
      case Way::DeactivateObject:
        live->GetObject().SetActive(false);
        break;
      case Way::DestroyObject:
        Destroy(&live->GetObject());
        break;
    }
    Frames(1);
    // During the first frame after Destroy the camera still exists, so the brain can only notice
    // its absence in the following one.
    if (c.way == Way::DestroyObject) Frames(1);  // destroyed at the end of the frame
    EXPECT_EQ(brain->ActiveVirtualCamera(), next) << c.name;
    EXPECT_EQ(OutputPosition(), Vector3(1, 0, 0)) << c.name;
    ASSERT_EQ(changes.size(), 2u) << c.name;
    EXPECT_EQ(changes[1].first, next) << c.name;
    EXPECT_EQ(changes[1].second, c.outgoingKnown ? live : nullptr) << c.name;
    DestroyImmediate(&next->GetObject());
    // A destroyed object is already gone by now, and its pointer must not be used again.
    if (c.way != Way::DestroyObject) DestroyImmediate(&live->GetObject());
    DestroyImmediate(&output->GetObject());
  }
}

TEST_F(CameraRigTest, WithNoCameraLeftTheOutputHoldsAndTheNextOneBlendsFromThere) {
  loop->SetFrameStep(0.25f);
  VirtualCamera* only = MakeVirtual("Only", 10, {2, 3, 4});
  CameraBrain* brain = MakeBrain({CameraBlend::Style::Linear, 1.0f});
  Frames(1);
  // With nothing enabled the brain reports no active camera, but the output keeps its last pose
  // instead of returning to the origin.
  only->GetObject().SetActive(false);
  Frames(2);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(OutputPosition(), Vector3(2, 3, 4));
  ASSERT_EQ(changes.size(), 2u);
  // The cast gives the pair the element type used in changes; a bare nullptr would make it a
  // std::nullptr_t.
  EXPECT_EQ(changes[1], std::make_pair(static_cast<VirtualCamera*>(nullptr), only));

  // Unlike a brain's very first camera, which is cut to, this one is blended to from the held
  // pose: (2, 3, 4) in the frame of the switch and (4, 3, 4) half a second later.
  MakeVirtual("Later", 10, {6, 3, 4});
  Frames(1);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_EQ(OutputPosition(), Vector3(2, 3, 4));
  Frames(2);
  EXPECT_TRUE(Vector3::Approximately(OutputPosition(), {4, 3, 4}, 1e-4f));
}

TEST_F(CameraRigTest, BlendsWaitWhileTimeIsStopped) {
  loop->SetFrameStep(0.25f);
  MakeVirtual("From", 10, {0, 0, 0});
  VirtualCamera* to = MakeVirtual("To", 5, {8, 0, 0});
  CameraBrain* brain = MakeBrain({CameraBlend::Style::Linear, 1.0f});
  Frames(1);
  to->priority = 20;
  // The switch frame and one quarter of the blend, which leaves the output at x = 2 of 8.
  Frames(2);
  Time::SetTimeScale(0.0f);
  // Ten frames would be 2.5 s at normal speed, more than enough to end the blend if it ignored the
  // time scale.
  Frames(10);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_TRUE(Vector3::Approximately(OutputPosition(), {2, 0, 0}, 1e-4f));
  Time::SetTimeScale(1.0f);
  // The remaining 0.75 s: the blend resumes from where it stopped and ends exactly on the camera.
  Frames(3);
  EXPECT_EQ(OutputPosition(), Vector3(8, 0, 0));
}

// ---- the offset hook for effects ----

TEST_F(CameraRigTest, CameraOffsetIsAddedInTheOutputsAxesAndLeavesBlendsAlone) {
  loop->SetFrameStep(0.25f);
  MakeVirtual("From", 10, {0, 0, 0}, {0, 90, 0});  // looking along +X: its right is -Z
  VirtualCamera* to = MakeVirtual("To", 5, {8, 0, 0}, {0, 90, 0});
  CameraBrain* brain = MakeBrain({CameraBlend::Style::Linear, 1.0f});
  // The offset (1, 0.5, 0) is along the output's right and up, so with right at -Z it becomes (0,
  // 0.5, -1) in the world. The rotation is multiplied on the right and so rolls the camera about
  // its own forward axis.
  brain->SetCameraOffset({1, 0.5f, 0}, Quaternion::Euler(0, 0, 5));
  Frames(1);
  EXPECT_TRUE(Vector3::Approximately(OutputPosition(), {0, 0.5f, -1}, 1e-5f));
  EXPECT_TRUE(Quaternion::Approximately(OutputRotation(),
                                        Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 5)));

  to->priority = 20;
  Frames(3);  // halfway: measured from the pose without the offset
  // The blend alone gives (4, 0, 0), and the offset is added once on top. Starting the blend from
  // the pose that includes the offset would count part of it twice and give (4, 0.75, -1.5).
  EXPECT_TRUE(Vector3::Approximately(OutputPosition(), {4, 0.5f, -1}, 1e-4f));
  // Clearing the offset must leave no trace: the next frame is 0.75 s into the blend, at x = 6
  // with y and z back at 0.
  brain->SetCameraOffset({}, Quaternion::Identity());
  Frames(1);
  EXPECT_TRUE(Vector3::Approximately(OutputPosition(), {6, 0, 0}, 1e-4f));
  EXPECT_TRUE(Quaternion::Approximately(OutputRotation(), Quaternion::Euler(0, 90, 0)));
}

// ---- content ----

TEST_F(CameraRigTest, RigFromASceneFile) {
  // Objects refer to each other by id, and styles and offset spaces are given by name. The racer
  // at (0, 0, 10) is yawed by 90 degrees, so the Target-space offset (0, 3, -6) turns into (-6, 3,
  // 0).
  WriteScene("Rig", R"({"objects": [
    {"name": "Racer", "id": "racer", "position": [0, 0, 10], "rotation": [0, 90, 0]},
    {"name": "NodeCam", "components": [{"type": "VirtualCamera", "fields": {
      "priority": 15, "follow": "racer", "lookAt": "racer", "followOffset": [0, 3, -6],
      "followOffsetSpace": "Target", "followDamping": [0, 0, 0], "lookAtOffset": [0, 1, 0],
      "lookAtDamping": 0, "fieldOfView": 50}}]},
    {"name": "GameCamera", "components": [
      {"type": "Camera", "fields": {"isMain": true}},
      {"type": "CameraBrain", "fields": {"defaultBlend": {"style": "Linear", "duration": 0.5}}}]}]})");
  // An empty string means the scene loaded; otherwise the text returned describes the problem.
  ASSERT_EQ(engine->LoadSceneNow("Rig"), "");
  Frames(1);
  Camera* main = Camera::Main();
  ASSERT_NE(main, nullptr);
  auto* brain = main->GetComponent<CameraBrain>();
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(brain->defaultBlend.style, CameraBlend::Style::Linear);
  EXPECT_FLOAT_EQ(brain->defaultBlend.duration, 0.5f);
  ASSERT_NE(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(brain->ActiveVirtualCamera()->GetObject().Name(), "NodeCam");
  // Behind the racer's back (it faces +X), above it, looking at a point above it.
  EXPECT_TRUE(Vector3::Approximately(main->GetTransform().Position(), {-6, 3, 10}, 1e-4f));
  // From the camera to the point one unit above the racer, which is the racer's position plus
  // lookAtOffset.
  const Vector3 toLookPoint = (Vector3(0, 1, 10) - Vector3(-6, 3, 10)).Normalized();
  EXPECT_NEAR(Vector3::Dot(main->GetTransform().Forward(), toLookPoint), 1.0f, 1e-5f);
  EXPECT_EQ(main->fieldOfView, 50.0f);
}

// Each row puts one bad value in an otherwise minimal scene and expects the load to fail with a
// message naming the field or the accepted values, and the component it belongs to.
TEST_F(CameraRigTest, BadRigSettingsStopTheSceneLoading) {
  struct Case {
    const char* component;
    const char* fields;
    const char* problem;
  };
  // Exactly 180 degrees is refused, so the upper limit is exclusive. For a vector the message
  // names the single bad axis, and for a nested setting the whole path, as in
  // defaultBlend.duration.
  const Case cases[] = {
      {"VirtualCamera", R"({"fieldOfView": 180})",
       "field \"fieldOfView\": 180 is not between 0 and 180 degrees"},
      {"VirtualCamera", R"({"followDamping": [0, -1, 0]})",
       "field \"followDamping.y\": damping -1 must be 0 (snap) or more seconds"},
      {"VirtualCamera", R"({"lookAtDamping": -0.5})",
       "field \"lookAtDamping\": damping -0.5 must be 0 (snap) or more seconds"},
      {"VirtualCamera", R"({"followOffsetSpace": "Local"})", "expected one of World, Target"},
      {"CameraBrain", R"({"defaultBlend": {"duration": -2}})",
       "field \"defaultBlend.duration\": -2 must be 0 or more seconds"},
      {"CameraBrain", R"({"defaultBlend": {"style": "Smooth"}})",
       "expected one of Cut, EaseInOut, Linear"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string scene = "BadRig" + std::to_string(++n);  // scene files are read once per name
    // The closing text ends, in order, the component, the component list, the object, the object
    // list and the scene, so the row's fields must be a complete JSON object.
    WriteScene(scene, std::string(R"({"objects": [{"name": "Cam", "components": [{"type": ")") +
                          c.component + R"(", "fields": )" + c.fields + "}]}]}");
    const std::string error = engine->LoadSceneNow(scene);
    // A substring search, because the message also carries context around the problem text.
    EXPECT_NE(error.find(c.problem), std::string::npos)
        << c.component << " " << c.fields << ": " << error;
    EXPECT_NE(error.find(std::string("component ") + c.component), std::string::npos) << error;
  }
}

}  // namespace camerarigtest
