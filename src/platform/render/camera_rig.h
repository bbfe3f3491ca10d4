#pragma once
// The camera rig: virtual cameras that work out where a view should be, and a brain that
// puts the real (output) camera there, blending when the choice changes.
//
//   VirtualCamera  a candidate view: its own transform, or placed by a follow target plus
//                  an offset and turned towards a look-at target, each with damping.
//   CameraBrain    on the object with the output Camera: each frame it takes the live
//                  virtual camera's pose and field of view, blending from where the
//                  output camera was when the live camera changes.
//
// Which camera is live: the highest `priority` among the enabled virtual cameras on
// active objects; among equal priorities the one enabled (or moved to the top with
// MoveToTopOfPrioritySubqueue) most recently. So switching to a camera is "activate its
// object": with equal priorities the newest one wins.
//
// When it runs: each enabled brain steps in the Tweens phase of the frame, i.e. after
// every Update, routine, animation and LateUpdate (so it sees where the game put the
// targets and the offsets set in LateUpdate), and always before the Render phase, whose
// hooks (the renderer, screenshots) then draw the poses the rig wrote. Hooks of a phase
// run in the order they were added and the renderer's is added at start-up, before any
// brain exists, so a rig step in the Render phase would draw last frame's view. Within the
// Tweens phase, tween hooks added before the brain was enabled run first; a target moved
// by one added later is followed a frame late. The step first moves every enabled virtual
// camera (each once a frame, however many brains there are), then applies the live one.
// With no enabled brain the virtual cameras hold still. Time is the frame's scaled time:
// at time scale 0 damping and blends wait.
//
// Per-frame work allocates nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace platform {

class Camera;
class CameraBrain;
class Engine;

class VirtualCamera : public Component {
 public:
  // The axes `followOffset` and the follow damping are measured in.
  enum class OffsetSpace {
    World = 0,   // world axes
    Target = 1,  // the follow target's rotation (its scale is not applied)
  };

  // Defined in the .cpp, where the enumerations' names are known.
  static void DescribeFields(FieldTable<VirtualCamera>& t);

  int priority = 10;
  // With a follow target the camera goes to target position + offset; without one it
  // stays where its transform is.
  Ref<Transform> follow;
  Vector3 followOffset{0.0f, 0.0f, -10.0f};
  OffsetSpace followOffsetSpace = OffsetSpace::World;
  // Seconds to cover 99% of the way to the followed position, per axis of the offset
  // space; 0 snaps. The camera never passes the position it is going to.
  Vector3 followDamping;
  // With a look-at target the camera turns to face target position + offset (the offset
  // in the target's own axes); without one it keeps its transform's rotation.
  Ref<Transform> lookAt;
  Vector3 lookAtOffset;
  // Seconds to turn 99% of the way to facing the look-at point; 0 snaps.
  float lookAtDamping = 0.0f;
  float fieldOfView = 60.0f;  // vertical, degrees: given to the output camera
  // A target that moves farther than this in one step has jumped (a respawn): the camera
  // snaps to it instead of sweeping across everything between. 0: never.
  float warpDistance = 0.0f;

  // The point it turns to face (look-at target plus offset), when it has a look-at target.
  bool AimPoint(Vector3& point) const;
  // Makes this camera the newest of its priority, so it wins ties (enabling does the same).
  void MoveToTopOfPrioritySubqueue();
  // The next pose step goes straight to the followed position and look-at rotation,
  // ignoring damping (enabling does the same).
  void SnapToTargets() { snapNext = true; }
  // Whether this is the camera the rig shows now (FindLive() == this).
  bool IsLive() const;
  // The live camera, or nullptr when no virtual camera is enabled.
  static VirtualCamera* FindLive();

  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CameraBrain;
  // Moves every enabled virtual camera by this frame's step, each at most once a frame.
  static void UpdateAllPoses(float deltaTime);
  void UpdatePose(float deltaTime);

  uint64_t activationOrder = 0;
  int64_t lastPoseFrame = -1;
  bool snapNext = true;
  bool hasWatched = false;  // watchedPosition holds the target's position at the last step
  Vector3 watchedPosition;
};

// How the brain goes from one live camera to the next.
struct CameraBlend {
  enum class Style {
    Cut = 0,        // at once
    EaseInOut = 1,  // smoothstep: slow, fast, slow
    Linear = 2,
  };

  static void DescribeFields(FieldTable<CameraBlend>& t);

  Style style = Style::EaseInOut;
  float duration = 2.0f;  // seconds; 0 or less cuts

  // The incoming camera's share, 0..1, after `elapsed` seconds of the blend.
  float Evaluate(float elapsed) const;
  bool IsCut() const { return style == Style::Cut || !(duration > 0.0f); }
};

class CameraBrain : public Component {
 public:
  static void DescribeFields(FieldTable<CameraBrain>& t);

  CameraBlend defaultBlend;

  // The virtual camera the brain shows (or blends to); nullptr before the first one or
  // after the live one went away with none to take over.
  VirtualCamera* ActiveVirtualCamera() const { return active.Get(); }
  bool IsBlending() const { return blending; }
  // The Camera on this object, if any (the brain still moves the transform without one).
  Camera* OutputCamera() const;

  // Raised in the rig step when the live camera changes: (incoming, outgoing), either may
  // be nullptr (no camera any more; the outgoing one was destroyed). The blend has begun.
  Event<VirtualCamera*, VirtualCamera*> LiveCameraChanged;

  // An extra offset on top of the rig's pose, for effects such as camera shake: the
  // position offset is in the output camera's own axes, the rotation is applied after the
  // rig's rotation. It stays until set again; blends are measured without it.
  void SetCameraOffset(Vector3 positionOffset, Quaternion rotationOffset = Quaternion::Identity());
  Vector3 PositionOffset() const { return positionOffset; }
  Quaternion RotationOffset() const { return rotationOffset; }

  // A view the brain shows or blends between.
  struct Pose {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f;
    bool aims = false;  // the camera looks at a target: the point it aims at
    Vector3 aimPoint;
  };
  // The view `share` (0..1) of the way from `from` to `to`. Between two views that both
  // aim, the camera swings around the aim points (heading the short way round, height and
  // distance eased) so the target stays in view, instead of cutting across beside it;
  // otherwise position and rotation are interpolated directly.
  static Pose BlendPoses(const Pose& from, const Pose& to, float share);

  void CheckConfiguration(std::vector<std::string>& problems) const override;

  // Whether brains move their cameras each frame; on to start with. Off (play nobody
  // watches: headless `sim`) the rig step does nothing: no virtual camera is followed,
  // no blend runs, the output camera stays where it is.
  static bool Running();
  static void SetRunning(bool running);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RigStep();
  Pose PoseOf(const VirtualCamera& camera) const;
  void Apply(const Pose& pose);

  Engine* engine = nullptr;  // the engine the frame hook is on
  EventToken hook;
  Ref<VirtualCamera> active;
  bool activeSet = false;  // active was set to a camera (it may since have been destroyed)
  bool hasPose = false;    // the brain has shown a virtual camera since it was enabled
  Pose pose;               // the rig's output before the offset
  bool blending = false;
  Pose blendFrom;
  CameraBlend blend;
  float blendElapsed = 0.0f;
  Vector3 positionOffset;
  Quaternion rotationOffset;
};

}  // namespace platform

SK_ENUM_NAMES(platform::VirtualCamera::OffsetSpace,
              SK_ENUM_VALUE(platform::VirtualCamera::OffsetSpace, World),
              SK_ENUM_VALUE(platform::VirtualCamera::OffsetSpace, Target));
SK_ENUM_NAMES(platform::CameraBlend::Style, SK_ENUM_VALUE(platform::CameraBlend::Style, Cut),
              SK_ENUM_VALUE(platform::CameraBlend::Style, EaseInOut),
              SK_ENUM_VALUE(platform::CameraBlend::Style, Linear));
