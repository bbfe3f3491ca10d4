#pragma once
// PathSurface: the running surface of a master path, drawn, with the land around it. Once
// its path (the PathHandler on the same object) is measured, it samples the path's Global
// view every `sampleSpacing` units and gives its object one MeshRenderer whose mesh holds:
//   - the track: a slab spanning the racers' lanes from `left` to `right` units beside the
//     path, reaching a little before the start and past the end;
//   - kerbs along both edges in two alternating colours, and a start line;
//   - gaps where the course objects bring their own floor or none (falling floors,
//     spinning floors, swing bars, balance beams, monkey bars, jump pads, zip lines): the
//     track stops at their range on the path and starts again after it;
//   - embankments under the track where the path climbs: the slab reaches down to the
//     lowest point of the course, so a hill is solid land, not a floating ribbon;
//   - scenery on the grass beside it (trees, bushes, rocks) and clouds, placed by its own
//     seeded generator clear of every master path, so it never stands on a course or in
//     the way of the camera behind a racer.
// One mesh with vertex colours: the whole course is one draw.
//
// Scenes do not carry it: a front-end that draws (the window, screenshots) calls
// AddToMasterPaths once a race scene is loaded. Headless nothing needs it.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/render/mesh.h"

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
        .Add("extendStart", &PathSurface::extendStart)
        .Add("extendEnd", &PathSurface::extendEnd)
        .Add("color", &PathSurface::color)
        .Add("kerbWidth", &PathSurface::kerbWidth)
        .Add("kerbHeight", &PathSurface::kerbHeight)
        .Add("kerbLength", &PathSurface::kerbLength)
        .Add("kerbColor", &PathSurface::kerbColor)
        .Add("kerbAltColor", &PathSurface::kerbAltColor)
        .Add("startLineDistance", &PathSurface::startLineDistance)
        .Add("scenery", &PathSurface::scenery)
        .Add("sceneryClearance", &PathSurface::sceneryClearance)
        .Add("sceneryReach", &PathSurface::sceneryReach)
        .Add("scenerySeed", &PathSurface::scenerySeed);
  }

  // Sideways extent from the path (positive to the right of travel). The lanes of eight
  // racers run from -2.8 to +2.1 and the course items' posts stand at -3.6 and +2.9.
  float left = -4.1f;
  float right = 3.4f;
  float thickness = 0.6f;
  float sampleSpacing = 0.5f;
  // Track before the path's start (under the racers' backs and the start camera) and
  // after its end.
  float extendStart = 4.0f;
  float extendEnd = 2.0f;
  platform::Color color{0.6f, 0.64f, 0.92f, 1.0f};  // a soft periwinkle (lit, it reads lighter)
  // Kerbs: raised strips inside both edges, in stripes of `kerbLength`; the track itself
  // in faint bands twice as long.
  float kerbWidth = 0.35f;
  float kerbHeight = 0.08f;
  float kerbLength = 1.5f;
  platform::Color kerbColor{1.0f, 0.45f, 0.55f, 1.0f};
  platform::Color kerbAltColor{1.0f, 1.0f, 1.0f, 1.0f};
  // A white line across the track this far along the path (< 0: none).
  float startLineDistance = 0.9f;
  bool scenery = true;
  // No scenery closer than this to any master path (tall trees keep twice as far).
  float sceneryClearance = 6.0f;
  // Nor farther than this beside the path it is placed along.
  float sceneryReach = 34.0f;
  int scenerySeed = 7;

  // The points the ribbon follows: the path's Global view sampled every `spacing` units
  // from its start to its end (both included), in world space.
  static std::vector<platform::Vector3> SamplePath(const paths::PathHandler& path, float spacing);
  // `points` lengthened by straight runs of `before` units ahead of the first point and
  // `after` beyond the last, along the first and last segments, at about `spacing`.
  static std::vector<platform::Vector3> Extend(const std::vector<platform::Vector3>& points,
                                               float before, float after, float spacing);
  // The smallest distance in the ground plane (x, z) from `point` to the polyline.
  static float GroundDistance(platform::Vector3 point, const std::vector<platform::Vector3>& line);

  // A stretch of the path, in distance along it, where the track has a gap.
  struct Gap {
    float from = 0.0f;
    float to = 0.0f;
  };
  // The gaps of `path`'s Global view: the ranges of its course objects of the kinds that
  // bring their own floor or none, merged where they overlap.
  static std::vector<Gap> FindGaps(const paths::PathHandler& path);

  // The track, kerbs and start line along `points` (in the mesh's space). `along` holds
  // each point's distance along the path (empty: no gaps); no track is laid on a segment
  // whose middle lies in one of `gaps`.
  platform::Mesh BuildTrack(const std::vector<platform::Vector3>& points,
                            const std::vector<float>& along = {},
                            const std::vector<Gap>& gaps = {}) const;
  // Scenery beside `points`, clear of every line in `keepClear` (the same space).
  platform::Mesh BuildScenery(const std::vector<platform::Vector3>& points,
                              const std::vector<std::vector<platform::Vector3>>& keepClear) const;

  // Adds a PathSurface to each master path of the loaded race (PathsManager) that has
  // none. Returns how many were added.
  static int AddToMasterPaths();

  bool IsBuilt() const { return built; }

 protected:
  void LateUpdate() override;

 private:
  bool built = false;
};

}  // namespace course
