// The pinch-zoom camera rig: two fingers zoom within the limits, one finger drags the rig
// and stops at its pan limits, momentum after release decays and ends, locks, snapping to
// a zoom, and one rig at a time.
#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "support/game_fixture.h"
#include "ui/pinch_zoom.h"

namespace pinchzoomtest {
namespace {
using namespace platform;
using ui::PinchZoom;
using State = PinchZoom::TouchStates;

// A rig with its camera as a child, driven by submitted touches. Dragging moves the rig, while
// zooming changes CurrentZoom, which starts from the camera's field of view. The tests show its
// limits to be 12 and 30 with the rig's own settings.
class PinchZoomTest : public testsupport::GameTest {
 protected:
  PinchZoomTest() {
    Input::Reset();
    Object* rigObject = Object::Create("Rig");
    Object* cameraObject = Object::Create("Camera", &rigObject->GetTransform());
    camera = cameraObject->AddComponent<Camera>();
    // The starting zoom. The worked numbers in the tests, for pinch, wheel and drag alike, rest on
    // this 20.
    camera->fieldOfView = 20.0f;
    rig = rigObject->AddComponent<PinchZoom>();
    rig->childCamera = camera;
    Frames(1);
  }

  // Fingers for the next frame.
  static void Finger(int id, TouchPhase phase, Vector2 at) { Input::SubmitTouch(id, phase, at); }
  // The rig's own position, not the camera's: panning moves the parent and the camera follows as
  // its child.
  Vector3 At() const { return rig->GetTransform().Position(); }

  Camera* camera = nullptr;
  PinchZoom* rig = nullptr;
};

TEST_F(PinchZoomTest, SpreadingTwoFingersZoomsInWithinTheLimitsAndPinchingZoomsOut) {
  // The fingers begin 100 pixels apart. Zoom then changes by the last gap over the new gap, so the
  // first frame just records a gap.
  Finger(0, TouchPhase::Began, {400, 900});
  Finger(1, TouchPhase::Began, {500, 900});
  Frames(1);
  EXPECT_EQ(rig->TwoFingerState(), State::Down);
  EXPECT_FLOAT_EQ(rig->CurrentZoom(), 20.0f) << "the pinch only begins";
  Finger(0, TouchPhase::Moved, {350, 900});
  Finger(1, TouchPhase::Moved, {550, 900});
  Frames(1);
  EXPECT_FLOAT_EQ(rig->CurrentZoom(), 12.0f) << "20 × 100 / 200 = 10, held at the minimum";
  // Pinching back in to 150 pixels apart: 12 × 200 / 150 = 16.
  Finger(0, TouchPhase::Moved, {375, 900});
  // The step starts from the held 12, not from the 10 before the limit, which would have given 10
  // × 200 / 150 = 13.3.
  Finger(1, TouchPhase::Moved, {525, 900});
  Frames(1);
  EXPECT_FLOAT_EQ(rig->CurrentZoom(), 16.0f);
  // One pixel apart asks for 16 × 150 / 1 = 2400, far beyond the upper limit. The gap is kept
  // above zero because it is the divisor.
  Finger(0, TouchPhase::Moved, {450, 900});
  Finger(1, TouchPhase::Moved, {451, 900});
  Frames(1);
  EXPECT_FLOAT_EQ(rig->CurrentZoom(), 30.0f) << "held at the maximum";

  // Released, the zoom runs on a little and settles inside the limits.
  Finger(0, TouchPhase::Ended, {450, 900});
  Finger(1, TouchPhase::Ended, {451, 900});
  Frames(3);
  // Three frames after the release the momentum may be running or already spent, so the check just
  // rules out Down.
  EXPECT_NE(rig->TwoFingerState(), State::Down);
  Frames(120);
  EXPECT_EQ(rig->TwoFingerState(), State::None) << "the momentum is spent";
  EXPECT_GE(rig->CurrentZoom(), 12.0f);
  EXPECT_LE(rig->CurrentZoom(), 30.0f);
}

TEST_F(PinchZoomTest, TheMouseWheelZoomsLikeAPinchWithinTheLimits) {
  Input::SubmitMouseScroll(1.0f);
  Frames(1);
  // One notch takes 20 to 20 × 0.9 = 18.
  EXPECT_FLOAT_EQ(rig->CurrentZoom(), 18.0f) << "a notch away zooms in by a tenth";
  Frames(1);
  EXPECT_FLOAT_EQ(rig->CurrentZoom(), 18.0f) << "once per notch";
  // A NaN compares false with both limits, so clamping by comparison could let it through and
  // spoil the zoom for good.
  Input::SubmitMouseScroll(std::numeric_limits<float>::quiet_NaN());
  Frames(1);
  EXPECT_FLOAT_EQ(rig->CurrentZoom(), 18.0f) << "a wheel value that is no number is dropped";
  Input::SubmitMouseScroll(-50.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(rig->CurrentZoom(), 30.0f) << "held at the maximum";
  rig->BlockInput();
  // Scrolled inwards on purpose: from 30 an unlocked rig would zoom in, so staying at 30 is due to
  // the lock and not to the upper limit.
  Input::SubmitMouseScroll(3.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(rig->CurrentZoom(), 30.0f) << "a locked rig ignores the wheel";
}

TEST_F(PinchZoomTest, OneFingerDragsTheRigUpToItsLimitsAndItsMomentumDecaysAndEnds) {
  // The second value is the right-hand limit, set close at 1 so that the drag soon meets it. The
  // others are far enough away not to matter.
  rig->SetCameraLimits({-100.0f, 1.0f, -100.0f, 100.0f}, false);
  Finger(0, TouchPhase::Began, {540, 960});
  Frames(1);
  EXPECT_EQ(rig->OneFingerState(), State::Down);
  Frames(1);  // the finger's first place held is where the drag counts from
  // Dragging the finger left pulls the view right: the rig moves +x. One pixel is
  // 20 / 1920 × 2 world units, so 24 pixels are half a unit.
  Finger(0, TouchPhase::Moved, {516, 960});
  Frames(1);
  EXPECT_NEAR(At().x, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(At().z, 0.0f);
  float x = 516.0f;
  // Ten more steps of half a unit would reach 5.5 without the limit. The limit is checked after
  // every frame, so even a brief overshoot fails.
  for (int i = 0; i < 10; ++i) {
    x -= 24.0f;
    Finger(0, TouchPhase::Moved, {x, 960});
    Frames(1);
    ASSERT_LE(At().x, 1.0f) << "never past the right limit";
  }
  EXPECT_FLOAT_EQ(At().x, 1.0f);
  // Upwards on the screen moves the rig along its z, at twice the speed.
  Finger(0, TouchPhase::Moved, {x, 984});
  // The finger went up 24 pixels with x unchanged, so z takes 24 × 20 / 1920 × 4 = 1 unit.
  Frames(1);
  EXPECT_NEAR(At().z, -1.0f, 1e-4f);

  // Another upward move just before the finger lifts, so that the release has a drag to carry on.
  Finger(0, TouchPhase::Moved, {x, 1008});
  Frames(1);
  Finger(0, TouchPhase::Ended, {x, 1008});
  Frames(2);
  EXPECT_EQ(rig->OneFingerState(), State::RecentlyUp);
  // The drag was taking z downwards, so a run-on shows as a smaller z than this one.
  const float released = At().z;
  Frames(2);
  EXPECT_LT(At().z, released) << "the drag runs on";
  Frames(120);
  EXPECT_EQ(rig->OneFingerState(), State::None);
  // Exactly zero, not merely small: the momentum has to end, or the rig would creep on.
  EXPECT_EQ(rig->PanMomentum().SqrMagnitude(), 0.0f);
}

TEST_F(PinchZoomTest, AMomentumBelowItsFloorAfterDecayStopsAtOnce) {
  rig->StartPanMomentum(Vector3(0.1f, 0.0f, 0.0f));  // 0.085 after decay: 0.0072 squared
  EXPECT_EQ(rig->OneFingerState(), State::RecentlyUp);
  // The step is 0.085 and not 0.1, so decay comes before the move. Falling below the floor ends
  // the momentum but does not take back that last step.
  Frames(1);
  EXPECT_EQ(rig->OneFingerState(), State::None);
  EXPECT_NEAR(At().x, 0.085f, 1e-6f) << "it moved once";
  Frames(5);
  EXPECT_NEAR(At().x, 0.085f, 1e-6f);
}

TEST_F(PinchZoomTest, LocksHoldTheRigWhileAnyIsEnabled) {
  Object* a = Object::Create("LockA");
  Object* b = Object::Create("LockB");
  // Each lock adds itself to the rig's count when it is enabled and takes itself off when switched
  // off, so no call on the rig is needed here.
  a->AddComponent<ui::PinchZoomLock>();
  b->AddComponent<ui::PinchZoomLock>();
  EXPECT_EQ(rig->InputBlockers(), 2);
  a->SetActive(false);
  EXPECT_EQ(rig->InputBlockers(), 1);
  // One lock is still on and must be enough. The finger moves 240 pixels, which would shift an
  // unlocked rig by 5 units.
  Finger(0, TouchPhase::Began, {540, 960});
  Frames(1);
  Finger(0, TouchPhase::Moved, {300, 960});
  Frames(2);
  EXPECT_EQ(rig->OneFingerState(), State::None) << "locked: the touch is ignored";
  EXPECT_FLOAT_EQ(At().x, 0.0f);
  b->SetActive(false);
  EXPECT_EQ(rig->InputBlockers(), 0);
  // One release too many. A count of -1 would make the next BlockInput bring it to 0 and leave the
  // rig unlocked.
  rig->UnblockInput();
  EXPECT_EQ(rig->InputBlockers(), 0) << "never below none";
}

TEST_F(PinchZoomTest, SnappingToAZoomStepsThereAndEndsExactlyOnIt) {
  // At this speed the zoom moves by 1 a frame, so going from 20 to 15 takes five frames. A sixth
  // notices the arrival and ends the snapping.
  rig->snapToZoomSpeed = 1.0f;
  rig->StartSnappingTo(std::nullopt, 15.0f);
  Frames(5);
  EXPECT_FLOAT_EQ(rig->CurrentZoom(), 15.0f);
  EXPECT_TRUE(rig->IsSnapping());
  Frames(1);
  EXPECT_FALSE(rig->IsSnapping());
  EXPECT_FLOAT_EQ(rig->CurrentZoom(), 15.0f);
  // Starting the snap kept the zoom of that moment, 20. Ten frames leave room to spare for the
  // five units back.
  rig->RestorePreSnapZoom(std::nullopt);
  Frames(10);
  EXPECT_FLOAT_EQ(rig->CurrentZoom(), 20.0f) << "back to the zoom before snapping";
}

TEST_F(PinchZoomTest, ASecondRigIsRefusedAndTheFirstStaysInCharge) {
  LogCapture log;
  auto* second = Object::Create("Rig2")->AddComponent<PinchZoom>();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Singleton instance already exists"));
  EXPECT_EQ(PinchZoom::Instance(), rig);
  // Removing the refused rig must not clear the instance, which belongs to the first.
  // DestroyImmediate acts at once, so no frame is needed before looking.
  engine->DestroyImmediate(&second->GetObject());
  EXPECT_EQ(PinchZoom::Instance(), rig);
  engine->DestroyImmediate(&rig->GetObject());
  EXPECT_EQ(PinchZoom::Instance(), nullptr);
}

}  // namespace
}  // namespace pinchzoomtest
