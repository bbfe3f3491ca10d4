// The camera: its projection to the screen, rays from the screen, the main camera and
// its configuration checks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "support/engine_fixture.h"

namespace cameratest {
using namespace platform;

// Places cameras in several poses and checks that points project to the right pixels, that pixels
// turn back into the right rays, and which camera counts as the main one. Expected points are
// written in the camera's own axes and carried to world space by World, so one table of pixels
// serves several poses. Rays are tested against the projection itself: a point is projected, and
// its pixel must give a ray back through it. The later tests write camera fields directly or
// through a scene file, because out-of-range values are tolerated by the projection but rejected
// when a scene loads.
constexpr Vector2 kScreen{1080.0f, 1920.0f};  // portrait, matching the default 9/16 aspect

struct CameraPose {
  const char* name;
  Vector3 position;
  // Degrees about x, y and z: a positive x pitches down, and a y of 90 turns +Z onto +X.
  Vector3 euler;
};
// Tests also pick poses by index, and several rely on entry 0 being unturned at the origin, so add
// new poses at the end.
const CameraPose kPoses[] = {
    {"at the origin looking down +Z", {0, 0, 0}, {0, 0, 0}},
    {"turned to look along +X", {1, 2, 3}, {0, 90, 0}},
    {"pitched down, turned and rolled", {-4, 1, 7}, {30, -45, 10}},
};

class CameraTest : public testsupport::EngineTest {
 protected:
  // Each call creates another object, so cameras from earlier loop passes are still around. Tests
  // therefore use the returned pointer and not Camera::Main, which ignores these cameras until
  // isMain is set.
  Camera* MakeCamera(const CameraPose& pose, float fieldOfView = 60.0f) {
    Object* o = Object::Create(pose.name);
    o->GetTransform().SetPositionAndRotation(pose.position, Quaternion::Euler(pose.euler));
    auto* camera = o->AddComponent<Camera>();
    camera->fieldOfView = fieldOfView;
    return camera;
  }
  // A point given in the camera's own axes (x right, y up, z ahead), in world space.
  static Vector3 World(const Camera& camera, Vector3 view) {
    // Rotates first, then moves, with no scale, so view distances stay world distances. For the
    // second pose, (0, 0, 10) turns to (10, 0, 0) and lands at (11, 2, 3).
    return camera.GetTransform().Position() + camera.GetTransform().Rotation() * view;
  }
};

// With a 90 degree view the screen edges are where |x| = aspect * z and |y| = z.
TEST_F(CameraTest, PointsLandWhereThePerspectiveSaysForEveryPose) {
  struct Case {
    const char* name;
    Vector3 view;
    Vector2 pixel;
  };
  const float aspect = Camera::DEFAULT_ASPECT;
  // Pixels count from the bottom left, with y upwards. Halfway right and down: x is 5/10 of the
  // half width, 540 + 270 = 810, and y is -5/10 of the half height, 960 - 480 = 480.
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, {540, 960}},
      {"straight ahead, far", {0, 0, 900}, {540, 960}},
      {"right edge", {aspect * 10, 0, 10}, {1080, 960}},
      {"left edge", {-aspect * 4, 0, 4}, {0, 960}},
      {"top edge", {0, 10, 10}, {540, 1920}},
      {"halfway right, halfway down", {aspect * 5, -5, 10}, {810, 480}},
      {"top-left corner", {-aspect * 2, 2, 2}, {0, 1920}},
  };
  for (const CameraPose& pose : kPoses) {
    Camera* camera = MakeCamera(pose, 90.0f);
    for (const Case& c : cases) {
      const Vector3 screen = camera->WorldToScreenPoint(World(*camera, c.view), kScreen);
      EXPECT_NEAR(screen.x, c.pixel.x, 0.05f) << pose.name << ", " << c.name;
      EXPECT_NEAR(screen.y, c.pixel.y, 0.05f) << pose.name << ", " << c.name;
      // The returned z is the distance along the camera's forward axis, not a 0 to 1 depth value.
      // The tolerance grows with it: 0.01 at 10, 0.9 at 900.
      EXPECT_NEAR(screen.z, c.view.z, 1e-3f * c.view.z) << pose.name << ", " << c.name;
    }
  }
}

// Left-handed: looking down +Z, +X is to the right; turned to look along +X, the right
// is -Z.
TEST_F(CameraTest, WorldDirectionsLandOnTheExpectedSide) {
  struct Case {
    const char* name;
    CameraPose pose;
    Vector3 world;
    int side;    // -1 left of centre, 1 right of centre
    int height;  // -1 below, 0 level, 1 above
  };
  // The pitched camera stands 10 up and looks 45 degrees down, so its line of sight meets the
  // ground at z = 10. That point is dead centre, and z = 20 lies above the line.
  const Case cases[] = {
      {"+X seen down +Z", kPoses[0], {3, 0, 10}, 1, 0},
      {"-X seen down +Z", kPoses[0], {-3, 0, 10}, -1, 0},
      {"+Y seen down +Z", kPoses[0], {0, 3, 10}, 0, 1},
      {"-Z seen along +X", {"along +X", {0, 0, 0}, {0, 90, 0}}, {10, 0, -3}, 1, 0},
      {"+Z seen along +X", {"along +X", {0, 0, 0}, {0, 90, 0}}, {10, 0, 3}, -1, 0},
      {"ahead seen pitched down", {"pitched", {0, 10, 0}, {45, 0, 0}}, {0, 0, 10}, 0, 0},
      {"further ahead seen pitched down", {"pitched", {0, 10, 0}, {45, 0, 0}}, {0, 0, 20}, 0, 1},
  };
  for (const Case& c : cases) {
    const Vector3 screen = MakeCamera(c.pose)->WorldToScreenPoint(c.world, kScreen);
    // Offsets under a hundredth of a pixel count as centred, since rounding in the turned poses
    // rarely gives exactly 540 or 960.
    const auto sign = [](float v) { return std::fabs(v) < 0.01f ? 0 : (v > 0 ? 1 : -1); };
    EXPECT_EQ(sign(screen.x - kScreen.x / 2), c.side) << c.name << ": x " << screen.x;
    EXPECT_EQ(sign(screen.y - kScreen.y / 2), c.height) << c.name << ": y " << screen.y;
    EXPECT_GT(screen.z, 0.0f) << c.name;
  }
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
  for (const CameraPose& pose : kPoses) {
    Camera* camera = MakeCamera(pose);
    for (Vector3 view : {Vector3(0, 0, -5), Vector3(2, -1, -0.5f), Vector3(-30, 4, -100)}) {
      const Vector3 screen = camera->WorldToScreenPoint(World(*camera, view), kScreen);
      // The sign of z is what tells a caller that a point is behind; x and y are not checked here.
      EXPECT_NEAR(screen.z, view.z, 1e-3f * std::fabs(view.z)) << pose.name;
      EXPECT_LT(screen.z, 0.0f) << pose.name;
    }
    // Level with the camera there is no projection: the centre, depth 0, nothing infinite.
    const Vector3 level = camera->WorldToScreenPoint(World(*camera, {5, 0, 0}), kScreen);
    EXPECT_TRUE(std::isfinite(level.x) && std::isfinite(level.y)) << pose.name;
    // Turning the point into world space and back leaves a little rounding, so the depth is
    // compared with a tolerance and not with exactly 0.
    EXPECT_NEAR(level.z, 0.0f, 1e-4f) << pose.name;
  }
}

TEST_F(CameraTest, RayThroughTheCentreIsTheForwardRayFromTheNearPlane) {
  for (const CameraPose& pose : kPoses) {
    Camera* camera = MakeCamera(pose);
    const Ray ray = camera->ScreenPointToRay({kScreen.x / 2, kScreen.y / 2}, kScreen);
    const Transform& t = camera->GetTransform();
    EXPECT_TRUE(Vector3::Approximately(ray.direction, t.Forward(), 1e-5f)) << pose.name;
    // The origin lies on the near plane and not at the camera, so a distance measured along this
    // ray starts nearClipPlane ahead of the camera.
    EXPECT_TRUE(Vector3::Approximately(ray.origin,
                                       t.Position() + t.Forward() * camera->nearClipPlane, 1e-5f))
        << pose.name;
  }
}

// The ray through the pixel a point projects to passes through that point.
TEST_F(CameraTest, RayThroughAProjectedPointPassesThroughIt) {
  // Some of these fall off the screen at narrow views: at 30 degrees, (0.5, 0, 1) projects to x of
  // about 960 on an 800 wide screen. The ray must still lead back to the point.
  const Vector3 views[] = {{1, 2, 10}, {-3, -5, 8}, {0.5f, 0, 1}, {20, -30, 200}};
  for (const CameraPose& pose : kPoses) {
    for (float fieldOfView : {30.0f, 60.0f, 100.0f}) {
      Camera* camera = MakeCamera(pose, fieldOfView);
      camera->SetAspect(4.0f / 3.0f);
      const Vector2 screen{800, 600};
      for (Vector3 view : views) {
        const Vector3 point = World(*camera, view);
        const Vector3 pixel = camera->WorldToScreenPoint(point, screen);
        const Ray ray = camera->ScreenPointToRay({pixel.x, pixel.y}, screen);
        const Vector3 toPoint = point - ray.origin;
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
        EXPECT_GT(Vector3::Dot(toPoint, ray.direction), 0.0f) << pose.name;
        // With a unit direction, the length of the cross product is the point's distance from the
        // ray, which is why the length is checked first. The allowance scales with how far away
        // the point is.
        EXPECT_LT(Vector3::Cross(toPoint, ray.direction).Magnitude(), 1e-3f * view.Magnitude())
            << pose.name << ", fov " << fieldOfView;
      }
    }
  }
}

TEST_F(CameraTest, AspectIsPortraitUntilSetAndIgnoresNonsense) {
  Camera* camera = MakeCamera(kPoses[0]);
  EXPECT_FLOAT_EQ(camera->Aspect(), 9.0f / 16.0f);
  camera->SetAspect(2.0f);
  // Starting from 2 and not the default shows that a refused value keeps the previous aspect
  // instead of resetting it.
  for (float bad : {0.0f, -1.0f, NAN, INFINITY}) camera->SetAspect(bad);
  EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
  // A wider aspect squeezes the same point towards the centre horizontally only.
  const Vector3 point{1, 1, 10};
  // The aspect comes from the camera, not from the screen size passed in. At 60 degrees the point
  // is 17.3 pixels right of centre with aspect 1 and 8.7 with aspect 2, while y stays at about
  // 58.7.
  const Vector3 wide = camera->WorldToScreenPoint(point, {200, 100});
  camera->SetAspect(1.0f);
  const Vector3 square = camera->WorldToScreenPoint(point, {200, 100});
  EXPECT_NEAR(wide.x - 100, (square.x - 100) / 2, 1e-3f);
  EXPECT_NEAR(wide.y, square.y, 1e-3f);
}

TEST_F(CameraTest, ProjectionStaysFiniteForOutOfRangeSettings) {
  struct Case {
    float fieldOfView, nearPlane, farPlane;
  };
  // The extremes of a perspective formula: the tangent of half the view is 0 at 0 degrees and
  // unbounded at 180, and equal near and far planes divide by zero. The last case has the planes
  // swapped.
  const Case cases[] = {{0, 0.3f, 1000}, {180, 0.3f, 1000}, {-20, 0, 10}, {60, 5, 5}, {60, 10, 1}};
  Camera* camera = MakeCamera(kPoses[1]);
  for (const Case& c : cases) {
    camera->fieldOfView = c.fieldOfView;
    camera->nearClipPlane = c.nearPlane;
    camera->farClipPlane = c.farPlane;
    const Matrix4x4 p = camera->ProjectionMatrix();
    for (float v : p.m)
      EXPECT_TRUE(std::isfinite(v)) << c.fieldOfView << " " << c.nearPlane << " " << c.farPlane;
    const Vector3 screen = camera->WorldToScreenPoint(World(*camera, {1, 1, 20}), kScreen);
    EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y));
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraMarkedMain) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* unmarked = MakeCamera(kPoses[0]);
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* first = MakeCamera(kPoses[1]);
  Camera* second = MakeCamera(kPoses[2]);
  // Both are marked, so the next check shows that the one made first wins.
  first->isMain = second->isMain = true;
  EXPECT_EQ(Camera::Main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), second);
  // Enabled again before its object is switched off, so that the inactive object alone explains
  // why it is passed over.
  first->SetEnabled(true);
  first->GetObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), second);
  second->GetObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  // Setting the plain field is enough: the next call to Main sees it.
  unmarked->isMain = true;
  EXPECT_EQ(Camera::Main(), unmarked);
}

TEST_F(CameraTest, BadSettingsStopTheSceneLoadingAndSayWhich) {
  struct Case {
    const char* fields;
    const char* problem;
  };
  // The last case has two valid distances in the wrong order, and the error is reported against
  // farClipPlane.
  const Case cases[] = {
      {R"({"fieldOfView": 0})", "field \"fieldOfView\": 0 is not between 0 and 180 degrees"},
      {R"({"fieldOfView": 200})", "field \"fieldOfView\": 200 is not between 0 and 180 degrees"},
      {R"({"nearClipPlane": 0})", "field \"nearClipPlane\": 0 must be above 0"},
      {R"({"nearClipPlane": 5, "farClipPlane": 2})",
       "field \"farClipPlane\": 2 must be beyond nearClipPlane (5)"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string scene = "Cam" + std::to_string(++n);  // scene files are read once per name
    WriteScene(
        scene,
        std::string(
            R"({"objects": [{"name": "View", "components": [{"type": "Camera", "fields": )") +
            c.fields + "}]}]}");
    const std::string error = engine->LoadSceneNow(scene);
    // Looks for the text within the error, so the message may say more around it, but object,
    // component, field and value must appear together.
    EXPECT_NE(error.find(std::string("object \"View\", component Camera: ") + c.problem),
              std::string::npos)
        << error;
  }
  WriteScene("Good", R"({"objects": [{"name": "View", "components": [{"type": "Camera", "fields":
      {"fieldOfView": 45, "nearClipPlane": 0.1, "farClipPlane": 50, "backgroundColor": "#102030", "isMain": true}}]}]})");
  ASSERT_EQ(engine->LoadSceneNow("Good"), "");
  // Finding the camera through Main also proves that isMain was read from the scene.
  Camera* loaded = Camera::Main();
  ASSERT_NE(loaded, nullptr);
  EXPECT_FLOAT_EQ(loaded->fieldOfView, 45.0f);
  EXPECT_FLOAT_EQ(loaded->farClipPlane, 50.0f);
  // A six-digit colour is read as fully opaque, hence the added FF.
  EXPECT_EQ(loaded->backgroundColor.ToHex(), "#102030FF");
}

}  // namespace cameratest
