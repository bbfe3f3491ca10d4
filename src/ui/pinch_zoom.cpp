/*
 * Turns touches into camera movement and zoom once per frame. Update runs either a snapping step
 * or the wheel, the two-finger step and then the one-finger step. Each gesture goes from None to
 * Down to RecentlyUp and back: while Down it records its per-frame changes in a ring, on release
 * their average becomes the momentum, and RecentlyUp plays that out. Both gestures share
 * oldTouchPositions, so resetting either one also clears the other's last positions. PinchZoomLock
 * components stop new input by counting blockers on the rig.
 */
#include "ui/pinch_zoom.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"

namespace ui {

SK_REGISTER_COMPONENT(PinchZoom);
SK_REGISTER_COMPONENT(PinchZoomLock);

using platform::Input;
using platform::Vector2;
using platform::Vector3;

PinchZoom* PinchZoom::instance = nullptr;

void PinchZoom::DescribeFields(platform::FieldTable<PinchZoom>& t) {
  // The decay rates stay below 1 so that momentum dies out. snapToZoomSpeed stays above 0 because
  // SnapStep finishes a zoom only when the remaining distance is less than one step.
  t.Add("childCamera", &PinchZoom::childCamera)
      .Add("panPlane", &PinchZoom::panPlane)
      .Add("panSpeed", &PinchZoom::panSpeed)
      .Add("panDecelRate", &PinchZoom::panDecelRate)
      .InRange(0, 0.999)
      .Add("minZoom", &PinchZoom::minZoom)
      .InRange(0.01, 179)
      .Add("maxZoom", &PinchZoom::maxZoom)
      .InRange(0.01, 179)
      .Add("zoomDecelRate", &PinchZoom::zoomDecelRate)
      .InRange(0, 0.999)
      .Add("snapToPanSpeed", &PinchZoom::snapToPanSpeed)
      .InRange(0, 1000)
      .Add("snapToZoomSpeed", &PinchZoom::snapToZoomSpeed)
      .InRange(0.001, 1000)
      .Add("snapToThreshold", &PinchZoom::snapToThreshold)
      .InRange(0, 1)
      .Add("panLimitsLeft", &PinchZoom::panLimitsLeft)
      .Add("panLimitsRight", &PinchZoom::panLimitsRight)
      .Add("panLimitsTop", &PinchZoom::panLimitsTop)
      .Add("panLimitsBottom", &PinchZoom::panLimitsBottom);
}

void PinchZoom::CheckConfiguration(std::vector<std::string>& problems) const {
  if (!childCamera) problems.push_back("field \"childCamera\": the rig needs the camera it zooms");
  if (minZoom > maxZoom) problems.push_back("field \"minZoom\": above maxZoom");
  if (panLimitsLeft > panLimitsRight)
    problems.push_back("field \"panLimitsLeft\": right of panLimitsRight");
  // Top is the lower z bound in LimitPos, so it must not exceed bottom; equal values are allowed
  // and pin the axis.
  if (panLimitsTop > panLimitsBottom)
    problems.push_back("field \"panLimitsTop\": below panLimitsBottom");
}

void PinchZoom::Awake() {
  if (instance && instance != this) {
    platform::Log::Error("Singleton instance already exists");
    return;
  }
  instance = this;
  orthographic = false;  // the engine's cameras are perspective
  ResetPanMomentum();
  ResetZoomMomentum();
}

void PinchZoom::OnDestroy() {
  if (instance == this) instance = nullptr;
}

float PinchZoom::CurrentZoom() const {
  const platform::Camera* camera = childCamera.Get();
  // The 0 also stops panning on a rig without a camera, since PanBy scales its movement by the
  // zoom.
  return camera ? camera->fieldOfView : 0.0f;
}

void PinchZoom::SetCurrentZoom(float zoom) {
  if (!std::isfinite(zoom)) {
    platform::Log::Error(Name() + ": a zoom that is not a finite number");
    return;
  }
  // The minZoom to maxZoom range is not applied here; the wheel, the pinch and the zoom momentum
  // clamp before calling.
  if (platform::Camera* camera = childCamera.Get()) camera->fieldOfView = zoom;
}

void PinchZoom::Reset() {
  ResetPanMomentum();
  ResetZoomMomentum();
}

void PinchZoom::StartSnappingTo(std::optional<Vector3> pos, float zoom) {
  // An infinite or NaN target would never come within one step of the current zoom, so snapping
  // would never end and touches would stay overridden.
  if (!std::isfinite(zoom)) {
    platform::Log::Error(Name() + ": StartSnappingTo given a zoom that is not a finite number");
    return;
  }
  snapToDestination = pos;
  snapToZoom = zoom;
  zoomBeforeSnapping = CurrentZoom();
}

void PinchZoom::RestorePreSnapZoom(std::optional<Vector3> snapToPos) {
  snapToDestination = snapToPos;
  snapToZoom = zoomBeforeSnapping;
  // The remembered zoom is used up: a second call without a new StartSnappingTo gets 0, which
  // leaves the zoom as it is.
  zoomBeforeSnapping = 0.0f;
}

void PinchZoom::SetCameraLimits(const CameraLimits& limits, bool overrideOnly) {
  (void)overrideOnly;
  // All four values are checked before any is stored, so a rejected call leaves the old limits
  // whole.
  for (float v : {limits.left, limits.right, limits.top, limits.bottom})
    if (!std::isfinite(v)) {
      platform::Log::Error(Name() + ": SetCameraLimits given a limit that is not a finite number");
      return;
    }
  panLimitsLeft = limits.left;
  panLimitsRight = limits.right;
  panLimitsTop = limits.top;
  panLimitsBottom = limits.bottom;
}

Vector3 PinchZoom::LimitPos(Vector3 pos) const {
  // std::clamp is undefined when the upper bound is below the lower one. The max turns a reversed
  // pair into a single point: left 5 and right 2 give x = 5.
  pos.x = std::clamp(pos.x, panLimitsLeft, std::max(panLimitsLeft, panLimitsRight));
  pos.z = std::clamp(pos.z, panLimitsTop, std::max(panLimitsTop, panLimitsBottom));
  return pos;
}

void PinchZoom::Update() {
  if (instance != this) return;  // a refused second rig stays still
  // While snapping, the gesture states and momentum stand still; they resume from where they were
  // once it is done.
  if (IsSnapping()) {
    SnapStep();
    return;
  }
  const int touches = Input::TouchCount();
  const bool locked = inputBlockers > 0;
  // On the desktop the mouse wheel pinches: each notch away zooms in by a tenth.
  if (const float wheel = Input::MouseScrollDelta(); wheel != 0.0f && !locked)
    SetCurrentZoom(
        std::clamp(CurrentZoom() * std::pow(kWheelZoomPerNotch, wheel), minZoom, maxZoom));
  TwoFingerStep(touches, locked);
  OneFingerStep(touches, locked);
}

void PinchZoom::TwoFingerStep(int touches, bool locked) {
  // A lock or any touch count but two ends the pinch. The release frame only computes the
  // momentum; it first moves the zoom on the next frame, and it keeps running under a lock.
  if (touches != 2 || locked) {
    if (touchStateTwoFingers == TouchStates::RecentlyUp)
      RunZoomMomentum();
    else if (touchStateTwoFingers == TouchStates::Down)
      StartZoomMomentum();
    return;
  }
  const Vector2 p0 = Input::GetTouch(0).position;
  const Vector2 p1 = Input::GetTouch(1).position;
  if (touchStateTwoFingers == TouchStates::Down) {
    const Vector2 v = p0 - p1;
    const float d = v.Magnitude();
    // Fingers at the same point would divide by zero below, so such a frame is skipped and the old
    // distance kept.
    if (oldTouchPositions[0] && oldTouchPositions[1] && d > 0.0f) {
      // The midpoint of last frame's fingers: the drag follows one frame late.
      const Vector2 m = (*oldTouchPositions[0] + *oldTouchPositions[1]) * 0.5f;
      PanBy(oldTouchMidPos - m);
      oldTouchMidPos = m;
      // Fingers spreading from 100 to 125 pixels at zoom 25 give 25 * 100 / 125 = 20, a narrower
      // field of view and so a closer picture.
      const float z0 = CurrentZoom();
      SetCurrentZoom(std::clamp(z0 * oldTouchDistance / d, minZoom, maxZoom));
      // Records the change after clamping, here -5. At a zoom limit it records 0, so the momentum
      // does not push against the limit.
      zoomVels[static_cast<size_t>(zoomVelsSaved)] = CurrentZoom() - z0;
      zoomVelsSaved = (zoomVelsSaved + 1) % kHistory;
      zoomVelsCount = std::min(zoomVelsCount + 1, kHistory);
      oldTouchPositions = {p0, p1};
      oldTouchDistance = d;
      oldTouchVector = v;
    }
    return;
  }
  // The pinch begins.
  panVels.fill({});
  // Drags from before the pinch are forgotten, so the pan momentum after it comes from movement
  // made since it began.
  panVelsSaved = 0;
  panVelsCount = 0;
  // Must come before the assignments below, as it sets the state to None and clears the old
  // positions.
  ResetZoomMomentum();
  touchStateTwoFingers = TouchStates::Down;
  oldTouchPositions = {p0, p1};
  oldTouchVector = p0 - p1;
  oldTouchDistance = oldTouchVector.Magnitude();
  oldTouchMidPos = (p0 + p1) * 0.5f;
}

void PinchZoom::OneFingerStep(int touches, bool locked) {
  switch (touchStateOneFinger) {
    case TouchStates::None:
      if (locked) return;
      if (touches == 1 && Input::GetMouseButtonDown(0)) {
        ResetPanMomentum();
        touchStateOneFinger = TouchStates::Down;
      }
      return;
    case TouchStates::Down:
      // A lock taken in mid-drag ends it just as lifting the finger does. With a second finger
      // down the state stays Down, but panning is left to the pinch.
      if (!Input::GetMouseButton(0) || locked) {
        StartPanMomentum();
        return;
      }
      if (touches == 1) {
        const Vector2 q = Input::MousePosition();
        // The position is empty on the first frame of a drag and after zoom momentum has run out
        // under a held finger; starting from the current point gives a zero step instead of a
        // jump.
        if (!oldTouchPositions[0]) oldTouchPositions[0] = q;
        PanBy(*oldTouchPositions[0] - q);
        oldTouchPositions[0] = q;
      }
      return;
    case TouchStates::RecentlyUp:
      if (Input::GetMouseButtonDown(0)) {
        ResetPanMomentum();
        touchStateOneFinger = TouchStates::Down;
      } else {
        RunPanMomentum();
      }
      return;
  }
}

void PinchZoom::PanBy(Vector2 delta) {
  const float pixelHeight = static_cast<float>(std::max(1, Input::ScreenHeight()));
  // Scales pixels by zoom and screen height, so a closer view pans more slowly. At zoom 30 and
  // height 1200 the factor is 0.05: 10 pixels sideways with panSpeed.x 1 move the rig 0.5 units.
  const float s = CurrentZoom() / pixelHeight * 2.0f;
  Vector3 local(panSpeed.x * delta.x * s, 0.0f, 0.0f);
  if (panPlane == PanPlanes::LocalXZRelative)
    local.z = panSpeed.y * delta.y * s;
  else
    local.y = panSpeed.y * delta.y * s;
  MoveRig(GetTransform().TransformDirection(local), true);
}

void PinchZoom::MoveRig(Vector3 worldDelta, bool record) {
  platform::Transform& rig = GetTransform();
  const Vector3 before = rig.Position();
  const Vector3 after = LimitPos(before + worldDelta);
  rig.SetPosition(after);
  if (!record) return;
  // Stores the distance really travelled after limiting, so dragging against a limit builds up no
  // momentum. Momentum steps pass record as false to keep them out of the average.
  panVels[static_cast<size_t>(panVelsSaved)] = after - before;
  panVelsSaved = (panVelsSaved + 1) % kHistory;
  panVelsCount = std::min(panVelsCount + 1, kHistory);
}

Vector3 PinchZoom::PanAverage() const {
  if (panVelsCount == 0) return {};
  Vector3 sum;
  // The ring fills from index 0, so the first panVelsCount entries are valid, and their order does
  // not matter to a mean. Frames with a still finger count as zeros: ten of them before lifting
  // leave no momentum.
  for (int i = 0; i < panVelsCount; ++i) sum += panVels[static_cast<size_t>(i)];
  return sum / static_cast<float>(panVelsCount);
}

float PinchZoom::ZoomAverage() const {
  if (zoomVelsCount == 0) return 0.0f;
  float sum = 0.0f;
  for (int i = 0; i < zoomVelsCount; ++i) sum += zoomVels[static_cast<size_t>(i)];
  return sum / static_cast<float>(zoomVelsCount);
}

void PinchZoom::StartPanMomentum(std::optional<Vector3> localVelocity) {
  // The velocity is in world units per frame, not per second, as RunPanMomentum applies it once
  // per Update without a time step.
  avePanVel = localVelocity ? GetTransform().TransformDirection(*localVelocity) : PanAverage();
  touchStateOneFinger = TouchStates::RecentlyUp;
}

void PinchZoom::RunPanMomentum() {
  avePanVel *= panDecelRate;
  MoveRig(avePanVel, false);
  // Compares the squared length, so it stops below 0.1 units per frame. Starting from 1 at the
  // default rate of 0.85, that takes 15 frames.
  if (avePanVel.SqrMagnitude() < 0.01f) ResetPanMomentum();
}

void PinchZoom::StartZoomMomentum() {
  aveZoomVel = ZoomAverage();
  touchStateTwoFingers = TouchStates::RecentlyUp;
}

void PinchZoom::RunZoomMomentum() {
  aveZoomVel *= zoomDecelRate;
  SetCurrentZoom(std::clamp(CurrentZoom() + aveZoomVel, minZoom, maxZoom));
  if (std::fabs(aveZoomVel) < 0.001f) ResetZoomMomentum();
}

void PinchZoom::ResetPanMomentum() {
  oldTouchPositions = {};
  panVels.fill({});
  panVelsSaved = 0;
  panVelsCount = 0;
  avePanVel = {};
  touchStateOneFinger = TouchStates::None;
}

void PinchZoom::ResetZoomMomentum() {
  zoomVelsSaved = 0;
  zoomVelsCount = 0;
  aveZoomVel = 0.0f;
  oldTouchPositions = {};
  // The fill value never reaches an average, since ZoomAverage reads only as many entries as
  // zoomVelsCount, now 0.
  zoomVels.fill(1.0f);
  touchStateTwoFingers = TouchStates::None;
}

void PinchZoom::SnapStep() {
  if (snapToDestination) {
    const platform::Camera* camera = childCamera.Get();
    const Vector2 screen(static_cast<float>(std::max(1, Input::ScreenWidth())),
                         static_cast<float>(std::max(1, Input::ScreenHeight())));
    // Stays zero without a camera, which is below any positive threshold, so the destination is
    // dropped and snapping can end.
    Vector3 offset;
    if (camera) {
      const Vector3 p = camera->WorldToScreenPoint(*snapToDestination, screen);
      // Gives the destination's distance from the screen centre as a fraction of the screen. At a
      // quarter of the height vy is -0.25, and snapToPanSpeed 10 moves the rig 2.5 units this
      // frame; the steps shrink as the destination nears the centre.
      const float vx = p.x / screen.x - 0.5f;
      const float vy = p.y / screen.y - 0.5f;
      // A view-centred offset on the plane the rig pans on.
      offset =
          panPlane == PanPlanes::LocalXZRelative ? Vector3(vx, 0.0f, vy) : Vector3(vx, vy, 0.0f);
    }
    if (offset.SqrMagnitude() < snapToThreshold)
      snapToDestination.reset();
    else
      GetTransform().SetPosition(GetTransform().Position() +
                                 GetTransform().TransformDirection(offset) * snapToPanSpeed);
  }
  if (snapToZoom != 0.0f) {
    const float zoom = CurrentZoom();
    // The last step lands exactly on the target: from 28.5 to 30 at speed 1 the zoom goes 29.5,
    // then 30. Setting snapToZoom to 0 marks the zoom as done.
    if (std::fabs(snapToZoom - zoom) < snapToZoomSpeed) {
      SetCurrentZoom(snapToZoom);
      snapToZoom = 0.0f;
    } else {
      SetCurrentZoom(zoom + (snapToZoom > zoom ? snapToZoomSpeed : -snapToZoomSpeed));
    }
  }
}

void PinchZoomLock::OnEnable() {
  if (PinchZoom* rig = PinchZoom::Instance()) {
    rig->BlockInput();
    // Remembers that this lock was counted. Without a rig nothing was blocked, and OnDisable must
    // then not release a block held by another lock.
    locked = true;
  }
}

void PinchZoomLock::OnDisable() {
  if (!locked) return;
  locked = false;
  // The rig may have been destroyed since OnEnable, so it is looked up again rather than kept as a
  // pointer.
  if (PinchZoom* rig = PinchZoom::Instance()) rig->UnblockInput();
}

}  // namespace ui
