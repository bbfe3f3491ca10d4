#pragma once
// PathSurface: the running surface of a master path, drawn. Once its path (the
// PathHandler on the same object) is measured, it samples the path's Global view every
// `sampleSpacing` units and gives its object a MeshRenderer with a ribbon spanning the
// racers' lanes, from `left` to `right` units beside the path.
//
// Scenes do not carry it: a front-end that draws (the window, screenshots) calls
// AddToMasterPaths once a race scene is loaded. Headless nothing needs it.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace paths {
class PathHandler;
}

namespace course {

class PathSurface : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<PathSurface>& t) {
    t.Add("left", &PathSurface::left)
        .Add("right", &PathSurface::right)
        .Add("thickness", &PathSurface::thickness)
        .Add("sampleSpacing", &PathSurface::sampleSpacing)
        .Add("color", &PathSurface::color);
  }

  // Sideways extent from the path (positive to the right of travel); the lanes of eight
  // racers run from -2.8 to +2.1.
  float left = -3.4f;
  float right = 2.7f;
  float thickness = 0.6f;
  float sampleSpacing = 0.5f;
  platform::Color color{0.72f, 0.9f, 0.62f, 1.0f};  // a soft pastel green

  // The points the ribbon follows: the path's Global view sampled every `spacing` units
  // from its start to its end (both included), in world space.
  static std::vector<platform::Vector3> SamplePath(const paths::PathHandler& path, float spacing);

  // Adds a PathSurface to each master path of the loaded race (PathsManager) that has
  // none. Returns how many were added.
  static int AddToMasterPaths();

  bool IsBuilt() const { return built_; }

 protected:
  void LateUpdate() override;

 private:
  bool built_ = false;
};

}  // namespace course
