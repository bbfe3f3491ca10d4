#pragma once
// PinchZoom: a touch camera rig. One finger drags the rig across a plane, two fingers pinch
// to zoom (the child camera's field of view) and drag their midpoint; both keep momentum
// after the fingers lift and decay each frame. It can glide to a destination and zoom by
// itself (snapping, which overrides touches until done), keeps the rig's world x and z
// inside its limits, and is locked while any PinchZoomLock is enabled. One rig at a time;
// no scene of the game carries one yet. On the desktop the mouse wheel zooms as a pinch.
//
// The engine's cameras are perspective only, so the zoom is the field of view (`orthographic`
// stays false).
#include <array>
#include <limits>
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/render/camera.h"

namespace ui {
enum class PinchZoomPanPlane { LocalXZRelative = 0, LocalXYRelative = 1 };
enum class PinchZoomTouchState { None = 0, Down = 1, RecentlyUp = 2 };
}  // namespace ui
SK_ENUM_NAMES(ui::PinchZoomPanPlane, SK_ENUM_VALUE(ui::PinchZoomPanPlane, LocalXZRelative),
              SK_ENUM_VALUE(ui::PinchZoomPanPlane, LocalXYRelative));

namespace ui {

class PinchZoom : public platform::Component {
 public:
  using PanPlanes = PinchZoomPanPlane;
  using TouchStates = PinchZoomTouchState;
  struct CameraLimits {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
  };
  static constexpr int kHistory = 10;
  // The zoom's factor per mouse-wheel notch turned away from the user.
  static constexpr float kWheelZoomPerNotch = 0.9f;

  static void DescribeFields(platform::FieldTable<PinchZoom>& t);

  // The rig in charge, or nullptr.
  static PinchZoom* Instance() { return instance; }

  // Configured.
  platform::Ref<platform::Camera> childCamera;
  PanPlanes panPlane = PanPlanes::LocalXZRelative;
  platform::Vector2 panSpeed{1.0f, 2.0f};
  float panDecelRate = 0.85f;
  float minZoom = 12.0f;
  float maxZoom = 30.0f;
  float zoomDecelRate = 0.85f;
  float snapToPanSpeed = 10.0f;
  float snapToZoomSpeed = 1.0f;
  float snapToThreshold = 0.001f;
  float panLimitsLeft = std::numeric_limits<float>::lowest();
  float panLimitsRight = std::numeric_limits<float>::max();
  float panLimitsTop = std::numeric_limits<float>::lowest();
  float panLimitsBottom = std::numeric_limits<float>::max();

  // The child camera's field of view (0 without a camera); setting it sets that.
  float CurrentZoom() const;
  void SetCurrentZoom(float zoom);

  int InputBlockers() const { return inputBlockers; }
  void BlockInput() { ++inputBlockers; }
  void UnblockInput() {
    if (inputBlockers > 0) --inputBlockers;
  }
  void SetEnabledRig(bool enable) { SetEnabled(enable); }
  void Reset();
  // Glides to `pos` (when given) and to `zoom` (0: keep the zoom).
  void StartSnappingTo(std::optional<platform::Vector3> pos, float zoom);
  void RestorePreSnapZoom(std::optional<platform::Vector3> snapToPos);
  bool IsSnapping() const { return snapToDestination.has_value() || snapToZoom != 0.0f; }
  void SetCameraLimits(const CameraLimits& limits, bool overrideOnly);
  platform::Vector3 LimitPos(platform::Vector3 pos) const;

  TouchStates OneFingerState() const { return touchStateOneFinger; }
  TouchStates TwoFingerState() const { return touchStateTwoFingers; }
  platform::Vector3 PanMomentum() const { return avePanVel; }
  float ZoomMomentum() const { return aveZoomVel; }
  // Starts the pan momentum, from `localVelocity` (rig space) when given, else from the
  // recent drags.
  void StartPanMomentum(std::optional<platform::Vector3> localVelocity = std::nullopt);

  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void TwoFingerStep(int touches, bool locked);
  void OneFingerStep(int touches, bool locked);
  void SnapStep();
  void PanBy(platform::Vector2 screenDelta);
  void MoveRig(platform::Vector3 worldDelta, bool record);
  void RunPanMomentum();
  void StartZoomMomentum();
  void RunZoomMomentum();
  void ResetPanMomentum();
  void ResetZoomMomentum();
  platform::Vector3 PanAverage() const;
  float ZoomAverage() const;

  static PinchZoom* instance;

  bool orthographic = false;
  TouchStates touchStateOneFinger = TouchStates::None;
  TouchStates touchStateTwoFingers = TouchStates::None;
  std::array<std::optional<platform::Vector2>, 2> oldTouchPositions;
  platform::Vector2 oldTouchVector;
  float oldTouchDistance = 0.0f;
  platform::Vector2 oldTouchMidPos;
  std::array<platform::Vector3, kHistory> panVels{};
  int panVelsSaved = 0;
  // Records in the ring (up to its size): the average is over these, also once the write
  // index has wrapped.
  int panVelsCount = 0;
  platform::Vector3 avePanVel;
  std::array<float, kHistory> zoomVels{};
  int zoomVelsSaved = 0;
  int zoomVelsCount = 0;
  float aveZoomVel = 0.0f;
  int inputBlockers = 0;
  std::optional<platform::Vector3> snapToDestination;
  float snapToZoom = 0.0f;
  float zoomBeforeSnapping = 0.0f;
};

// Locks the rig while enabled (an interface element that takes the touches).
class PinchZoomLock : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<PinchZoomLock>& t) { (void)t; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool locked = false;
};

}  // namespace ui
