#pragma once
// Camera: a perspective view from its object's transform, looking along the transform's
// forward (+Z) with its up (+Y). The renderer draws each enabled camera; a CameraBrain
// on the same object drives it from the camera rig.
//
// Screen points are in pixels with the origin at the bottom-left corner of the screen,
// x to the right and y up. The screen's aspect should match the camera's Aspect(); the
// renderer and the backends set it to the window's.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/render/ray.h"

namespace platform {

class Camera : public Component {
 public:
  // A portrait phone screen until the renderer says otherwise.
  static constexpr float DEFAULT_ASPECT = 9.0f / 16.0f;

  static void DescribeFields(FieldTable<Camera>& t) {
    t.Add("fieldOfView", &Camera::fieldOfView)
        .Add("nearClipPlane", &Camera::nearClipPlane)
        .Add("farClipPlane", &Camera::farClipPlane)
        .Add("backgroundColor", &Camera::backgroundColor)
        .Add("isMain", &Camera::isMain);
  }

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};  // the clear colour behind the scene
  bool isMain = false;                              // Main() picks cameras marked so

  // Width / height of the view. Set by the renderer; values <= 0 are ignored.
  float Aspect() const { return aspect; }
  void SetAspect(float aspect);

  // World -> view space (view space: camera at the origin looking down +Z, +X right).
  Matrix4x4 ViewMatrix() const;
  // View -> clip space (OpenGL clip space, see matrix4x4.h). Out-of-range settings are
  // clamped to usable ones (field of view 0.01..179 degrees, near > 0, far > near).
  Matrix4x4 ProjectionMatrix() const;

  // The screen position in pixels of a world point, for a screen of `screenSize` pixels;
  // z is the point's distance in front of the camera along its forward. x and y mean
  // something only for z > 0: a point behind the camera (z < 0) comes out mirrored, and a
  // point level with the camera (z == 0) at the screen centre.
  Vector3 WorldToScreenPoint(Vector3 worldPoint, Vector2 screenSize) const;
  // The ray from the near plane through a screen point (pixels, bottom-left origin) into
  // the scene.
  Ray ScreenPointToRay(Vector2 screenPoint, Vector2 screenSize) const;

  // The first camera (in creation order) that is marked main, enabled and on an active
  // object; nullptr when there is none. It searches every component: keep the result
  // rather than calling it every frame.
  static Camera* Main();

  void CheckConfiguration(std::vector<std::string>& problems) const override;

 private:
  float aspect = DEFAULT_ASPECT;
};

}  // namespace platform
