#include "platform/render/camera_rig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"

namespace platform {

SK_REGISTER_COMPONENT(VirtualCamera);
SK_REGISTER_COMPONENT(CameraBrain);

void VirtualCamera::DescribeFields(FieldTable<VirtualCamera>& t) {
  t.Add("priority", &VirtualCamera::priority)
      .Add("follow", &VirtualCamera::follow)
      .Add("followOffset", &VirtualCamera::followOffset)
      .Add("followOffsetSpace", &VirtualCamera::followOffsetSpace)
      .Add("followDamping", &VirtualCamera::followDamping)
      .Add("lookAt", &VirtualCamera::lookAt)
      .Add("lookAtOffset", &VirtualCamera::lookAtOffset)
      .Add("lookAtDamping", &VirtualCamera::lookAtDamping)
      .Add("fieldOfView", &VirtualCamera::fieldOfView)
      .Add("warpDistance", &VirtualCamera::warpDistance);
}

void CameraBlend::DescribeFields(FieldTable<CameraBlend>& t) {
  t.Add("style", &CameraBlend::style).Add("duration", &CameraBlend::duration);
}

void CameraBrain::DescribeFields(FieldTable<CameraBrain>& t) {
  t.Add("defaultBlend", &CameraBrain::defaultBlend);
}

namespace {
// A number as content writes it: 200, 0.5, -1.
std::string Text(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}
// The enabled virtual cameras, in the order they were enabled.
std::vector<VirtualCamera*>& EnabledCameras() {
  static std::vector<VirtualCamera*> cameras;
  return cameras;
}

uint64_t NextActivationOrder() {
  static uint64_t counter = 0;
  return ++counter;
}

// Damping times are the time to cover 99% of the distance: the share of what is left
// that one step covers is 1 - e^(-ln(100) * dt / damping). Always within 0..1, so the
// camera never passes its goal.
constexpr float kLn100 = 4.605170186f;

float DampFraction(float damping, float deltaTime) {
  if (!(damping > 0.0f)) return 1.0f;
  if (!(deltaTime > 0.0f)) return 0.0f;
  return 1.0f - std::exp(-kLn100 * deltaTime / damping);
}

void CheckDamping(const char* field, float value, std::vector<std::string>& problems) {
  if (!(value >= 0.0f))
    problems.push_back(std::string("field \"") + field + "\": damping " + Text(value) +
                       " must be 0 (snap) or more seconds");
}
}  // namespace

// ---- VirtualCamera ----

void VirtualCamera::OnEnable() {
  auto& cameras = EnabledCameras();
  if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
  activationOrder = NextActivationOrder();
  snapNext = true;
  hasWatched = false;
}

void VirtualCamera::OnDisable() { std::erase(EnabledCameras(), this); }

void VirtualCamera::MoveToTopOfPrioritySubqueue() { activationOrder = NextActivationOrder(); }

VirtualCamera* VirtualCamera::FindLive() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : EnabledCameras()) {
    if (!camera->IsActiveAndEnabled()) continue;
    if (!best || camera->priority > best->priority ||
        (camera->priority == best->priority && camera->activationOrder > best->activationOrder))
      best = camera;
  }
  return best;
}

bool VirtualCamera::IsLive() const { return FindLive() == this; }

void VirtualCamera::UpdateAllPoses(float deltaTime) {
  // Moving a transform calls no game code, so the list cannot change under the loop.
  for (VirtualCamera* camera : EnabledCameras()) camera->UpdatePose(deltaTime);
}

void VirtualCamera::UpdatePose(float deltaTime) {
  const int64_t frame = Time::FrameCount();
  if (lastPoseFrame == frame) return;
  lastPoseFrame = frame;
  Transform* followTarget = follow.Get();
  Transform* aimTarget = lookAt.Get();
  if (!followTarget && !aimTarget) return;  // keeps its own transform
  // A target that jumped (a respawn, a teleport) is not chased across the course.
  const Transform* watched = followTarget ? followTarget : aimTarget;
  const Vector3 watchedAt = watched->Position();
  const bool warped =
      hasWatched && warpDistance > 0.0f && (watchedAt - watchedPosition).Magnitude() > warpDistance;
  watchedPosition = watchedAt;
  hasWatched = true;
  const bool snap = snapNext || warped;
  snapNext = false;

  Transform& self = GetTransform();
  Vector3 position = self.Position();
  if (followTarget) {
    const bool targetSpace = followOffsetSpace == OffsetSpace::Target;
    const Quaternion axes = targetSpace ? followTarget->Rotation() : Quaternion::Identity();
    const Vector3 desired =
        followTarget->Position() + (targetSpace ? axes * followOffset : followOffset);
    if (snap) {
      position = desired;
    } else {
      // What is left to go, per axis of the offset space, shrinks by each axis' share.
      const Vector3 toGo = desired - position;
      Vector3 left = targetSpace ? Quaternion::Inverse(axes) * toGo : toGo;
      left.x *= 1.0f - DampFraction(followDamping.x, deltaTime);
      left.y *= 1.0f - DampFraction(followDamping.y, deltaTime);
      left.z *= 1.0f - DampFraction(followDamping.z, deltaTime);
      position = desired - (targetSpace ? axes * left : left);
    }
  }

  Quaternion rotation = self.Rotation();
  Vector3 point;
  if (AimPoint(point)) {
    const Vector3 direction = point - position;
    // Standing on the look-at point there is no direction to face: keep the rotation.
    if (direction.SqrMagnitude() > 1e-10f) {
      const Quaternion desired = Quaternion::LookRotation(direction, Vector3::Up());
      const float share = snap ? 1.0f : DampFraction(lookAtDamping, deltaTime);
      rotation = share >= 1.0f ? desired : Quaternion::Slerp(rotation, desired, share);
    }
  }
  self.SetPositionAndRotation(position, rotation);
}

bool VirtualCamera::AimPoint(Vector3& point) const {
  const Transform* aimTarget = lookAt.Get();
  if (!aimTarget) return false;
  point = aimTarget->Position() + aimTarget->Rotation() * lookAtOffset;
  return true;
}

void VirtualCamera::CheckConfiguration(std::vector<std::string>& problems) const {
  if (!(fieldOfView > 0.0f && fieldOfView < 180.0f))
    problems.push_back("field \"fieldOfView\": " + Text(fieldOfView) +
                       " is not between 0 and 180 degrees");
  CheckDamping("followDamping.x", followDamping.x, problems);
  CheckDamping("followDamping.y", followDamping.y, problems);
  CheckDamping("followDamping.z", followDamping.z, problems);
  CheckDamping("lookAtDamping", lookAtDamping, problems);
  if (!(warpDistance >= 0.0f))
    problems.push_back("field \"warpDistance\": " + Text(warpDistance) +
                       " must be 0 or more units");
}

// ---- CameraBlend ----

float CameraBlend::Evaluate(float elapsed) const {
  if (IsCut()) return 1.0f;
  const float t = Mathf::Clamp01(elapsed / duration);
  switch (style) {
    case Style::Linear:
      return t;
    case Style::EaseInOut:
      return t * t * (3.0f - 2.0f * t);
    case Style::Cut:
      break;
  }
  return 1.0f;
}

// ---- CameraBrain ----

void CameraBrain::OnEnable() {
  engine = &Engine::Current();
  hook = engine->AddFrameHook(FramePhase::Tweens, [this] { RigStep(); });
  active.Reset();
  activeSet = false;
  hasPose = false;
  blending = false;
}

void CameraBrain::OnDisable() {
  if (engine) engine->RemoveFrameHook(FramePhase::Tweens, hook);
  engine = nullptr;
  hook = {};
  active.Reset();
  activeSet = false;
  hasPose = false;
  blending = false;
}

Camera* CameraBrain::OutputCamera() const { return GetComponent<Camera>(); }

void CameraBrain::SetCameraOffset(Vector3 newPositionOffset, Quaternion newRotationOffset) {
  positionOffset = newPositionOffset;
  rotationOffset = newRotationOffset.Normalized();
}

CameraBrain::Pose CameraBrain::PoseOf(const VirtualCamera& camera) const {
  const Transform& t = camera.GetTransform();
  Pose newPose;
  newPose.position = t.Position();
  newPose.rotation = t.Rotation();
  newPose.fieldOfView = camera.fieldOfView;
  newPose.aims = camera.AimPoint(newPose.aimPoint) &&
                 (newPose.aimPoint - newPose.position).SqrMagnitude() > 1e-6f;
  return newPose;
}

CameraBrain::Pose CameraBrain::BlendPoses(const Pose& from, const Pose& to, float share) {
  Pose pose;
  pose.fieldOfView = Mathf::Lerp(from.fieldOfView, to.fieldOfView, share);
  if (!from.aims || !to.aims) {
    pose.position = Vector3::Lerp(from.position, to.position, share);
    pose.rotation = Quaternion::Slerp(from.rotation, to.rotation, share);
    return pose;
  }
  // Each camera as seen from its aim point: a heading around Y, a flat distance and a
  // height. Easing those moves the camera around the target, the short way round.
  const Vector3 a = from.position - from.aimPoint, b = to.position - to.aimPoint;
  const float yawA = std::atan2(a.x, a.z), yawB = std::atan2(b.x, b.z);
  float turn = yawB - yawA;
  while (turn > Mathf::PI) turn -= 2.0f * Mathf::PI;
  while (turn < -Mathf::PI) turn += 2.0f * Mathf::PI;
  const float yaw = yawA + turn * share;
  const float flat = Mathf::Lerp(std::hypot(a.x, a.z), std::hypot(b.x, b.z), share);
  pose.aims = true;
  pose.aimPoint = Vector3::Lerp(from.aimPoint, to.aimPoint, share);
  pose.position = pose.aimPoint +
                  Vector3{std::sin(yaw) * flat, Mathf::Lerp(a.y, b.y, share), std::cos(yaw) * flat};
  // Face the aim point, keeping each camera's own difference from facing it exactly (its
  // look-at damping) so the blend starts and ends on the cameras' real rotations.
  auto facing = [](Vector3 direction) {
    return Quaternion::LookRotation(direction, Vector3::Up());
  };
  const Quaternion fromOwn = from.rotation * Quaternion::Inverse(facing(-a));
  const Quaternion toOwn = to.rotation * Quaternion::Inverse(facing(-b));
  const Vector3 direction = pose.aimPoint - pose.position;
  const Quaternion face = direction.SqrMagnitude() > 1e-10f
                              ? facing(direction)
                              : Quaternion::Slerp(from.rotation, to.rotation, share);
  pose.rotation = Quaternion::Slerp(fromOwn, toOwn, share) * face;
  return pose;
}

void CameraBrain::Apply(const Pose& newPose) {
  GetTransform().SetPositionAndRotation(newPose.position + newPose.rotation * positionOffset,
                                        newPose.rotation * rotationOffset);
  if (Camera* camera = OutputCamera()) camera->fieldOfView = newPose.fieldOfView;
}

namespace {
bool g_brainsRunning = true;
}  // namespace

bool CameraBrain::Running() { return g_brainsRunning; }
void CameraBrain::SetRunning(bool running) { g_brainsRunning = running; }

void CameraBrain::RigStep() {
  if (!g_brainsRunning) return;
  const float deltaTime = Time::DeltaTime();
  VirtualCamera::UpdateAllPoses(deltaTime);
  if (blending) blendElapsed += deltaTime;

  VirtualCamera* live = VirtualCamera::FindLive();
  VirtualCamera* shown = active.Get();
  // A destroyed camera reads as nullptr: that too is a change, even with none to follow.
  if (live != shown || (!shown && activeSet)) {
    active = live;
    activeSet = live != nullptr;
    // The first camera after enabling is cut to; later ones blend from where the output is.
    blending = live && hasPose && !defaultBlend.IsCut();
    if (blending) {
      blend = defaultBlend;
      blendFrom = pose;
      blendElapsed = 0.0f;
    }
    LiveCameraChanged.Invoke(live, shown);
  }

  VirtualCamera* camera = active.Get();
  if (!camera) return;  // nothing live: the output camera stays where it is
  const Pose target = PoseOf(*camera);
  if (blending && blendElapsed >= blend.duration) blending = false;
  if (blending) {
    const float share = blend.Evaluate(blendElapsed);
    if (share <= 0.0f) {
      pose = blendFrom;
    } else {
      pose = BlendPoses(blendFrom, target, share);
    }
  } else {
    pose = target;
  }
  hasPose = true;
  Apply(pose);
}

void CameraBrain::CheckConfiguration(std::vector<std::string>& problems) const {
  if (!(defaultBlend.duration >= 0.0f))
    problems.push_back("field \"defaultBlend.duration\": " + Text(defaultBlend.duration) +
                       " must be 0 or more seconds");
}

}  // namespace platform
