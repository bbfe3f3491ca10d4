/*
 * Turns a camera's transform and lens fields into view and projection matrices, and maps points
 * between world and screen in both directions. Projection and picking rays pass the lens fields
 * through the same clamping, so a ray agrees with the drawn image even when the settings are out
 * of range. Both directions also share the stored aspect, not the ratio of the given screen size,
 * so the two must match for pixels to line up.
 */
#include "platform/render/camera.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/math/mathf.h"

namespace platform {

SK_REGISTER_COMPONENT(Camera);

namespace {
// A number as content writes it: 200, 0.5, -1.
std::string Text(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}
constexpr float kMinFieldOfView = 0.01f;
constexpr float kMaxFieldOfView = 179.0f;
constexpr float kMinNear = 1e-4f;

// Holds the clamped copy; the component's own fields keep their values, so CheckConfiguration can
// still report them.
struct Frustum {
  float fieldOfView;
  float nearPlane;
  float farPlane;
};

// The camera's settings made safe to build a projection from.
Frustum UsableFrustum(float fieldOfView, float nearPlane, float farPlane) {
  Frustum f;
  f.fieldOfView = Mathf::Clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView);
  f.nearPlane = Mathf::Max(nearPlane, kMinNear);
  // Uses the already clamped near plane, so the depth range never collapses to zero: near 0.3 with
  // far 0.1 gives far 0.3004.
  f.farPlane = Mathf::Max(farPlane, f.nearPlane * 1.001f + kMinNear);
  return f;
}
}  // namespace

void Camera::SetAspect(float newAspect) {
  // NaN fails the first comparison and infinity the second, so the last good aspect stays.
  if (newAspect > 0.0f && std::isfinite(newAspect)) aspect = newAspect;
}

Matrix4x4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  const Vector3 eye = t.Position();
  const Quaternion rotation = t.Rotation();
  // Built from position and rotation alone, so the object's scale does not affect the view.
  return Matrix4x4::LookAt(eye, eye + rotation * Vector3::Forward(), rotation * Vector3::Up());
}

Matrix4x4 Camera::ProjectionMatrix() const {
  const Frustum f = UsableFrustum(fieldOfView, nearClipPlane, farClipPlane);
  return Matrix4x4::Perspective(f.fieldOfView, aspect, f.nearPlane, f.farPlane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint, Vector2 screenSize) const {
  const Vector4 clip = ProjectionMatrix() * (ViewMatrix() * Vector4(worldPoint, 1.0f));
  // Clip w is the view-space depth.
  const float depth = clip.w;
  if (std::fabs(depth) < 1e-12f) return {screenSize.x * 0.5f, screenSize.y * 0.5f, depth};
  const float ndcX = clip.x / depth;
  const float ndcY = clip.y / depth;
  // Maps -1..1 to 0..size: on a 1080 pixel wide screen, ndcX 0.5 lands at 810.
  return {(ndcX * 0.5f + 0.5f) * screenSize.x, (ndcY * 0.5f + 0.5f) * screenSize.y, depth};
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint, Vector2 screenSize) const {
  const Frustum f = UsableFrustum(fieldOfView, nearClipPlane, farClipPlane);
  const float ndcX = screenSize.x > 0.0f ? screenPoint.x / screenSize.x * 2.0f - 1.0f : 0.0f;
  const float ndcY = screenSize.y > 0.0f ? screenPoint.y / screenSize.y * 2.0f - 1.0f : 0.0f;
  const float halfHeight = std::tan(f.fieldOfView * 0.5f * Mathf::Deg2Rad);
  // The point at view depth 1 that projects onto the screen point.
  const Vector3 viewDirection(ndcX * halfHeight * aspect, ndcY * halfHeight, 1.0f);
  const Transform& t = GetTransform();
  const Quaternion rotation = t.Rotation();
  // Because viewDirection has depth 1, scaling it by the near distance puts the origin exactly on
  // the near plane.
  return Ray(t.Position() + rotation * (viewDirection * f.nearPlane), rotation * viewDirection);
}

Camera* Camera::Main() {
  // The engine keeps its cameras found between calls (in creation order).
  for (Camera* camera : Engine::Current().FindObjectsOfType<Camera>(true)) {
    if (camera->isMain && !camera->IsDestroyPending() && camera->IsActiveAndEnabled())
      return camera;
  }
  return nullptr;
}

void Camera::CheckConfiguration(std::vector<std::string>& problems) const {
  // Negating the valid range makes NaN count as a problem too.
  if (!(fieldOfView > 0.0f && fieldOfView < 180.0f))
    problems.push_back("field \"fieldOfView\": " + Text(fieldOfView) +
                       " is not between 0 and 180 degrees");
  if (!(nearClipPlane > 0.0f))
    problems.push_back("field \"nearClipPlane\": " + Text(nearClipPlane) + " must be above 0");
  if (!(farClipPlane > nearClipPlane))
    problems.push_back("field \"farClipPlane\": " + Text(farClipPlane) +
                       " must be beyond nearClipPlane (" + Text(nearClipPlane) + ")");
}

}  // namespace platform
