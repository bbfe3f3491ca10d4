/*
 * Turns a measured path into one painted mesh of track, kerbs, start line and scenery. LateUpdate
 * drives it: it samples the path, lengthens the samples at both ends, works out each point's
 * distance along the path, moves everything into the object's own space, then hands the points to
 * BuildTrack and BuildScenery. Gaps are matched by distance along the path, so `along` has to stay
 * in step with the points. The build happens once, on the first update at which all the paths it
 * needs are initialised; until then each update starts over and leaves nothing behind.
 */
#include "course/path_surface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "course/interactable_on_path_base.h"
#include "paths/path_handler.h"
#include "paths/paths_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "platform/math/quaternion.h"
#include "platform/render/mesh_renderer.h"

namespace course {

SK_REGISTER_COMPONENT(PathSurface);

using platform::Color;
using platform::Matrix4x4;
using platform::Mesh;
using platform::Quaternion;
using platform::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;

// The level sideways direction at each point (to the right of travel), from the
// neighbouring points so that corners mitre.
std::vector<Vector3> Sides(const std::vector<Vector3>& line) {
  const size_t n = line.size();
  std::vector<Vector3> side(n);
  for (size_t i = 0; i < n; ++i) {
    // The indices are clamped, so the first and last points use their single neighbour. Up crossed
    // with travel along +z gives +x, which is the right-hand side.
    Vector3 s =
        Vector3::Cross(Vector3::Up(), line[std::min(i + 1, n - 1)] - line[i > 0 ? i - 1 : 0]);
    s.y = 0.0f;
    // A vertical stretch or coinciding neighbours give no sideways direction. Taking over the
    // previous side, or a fixed one at the first point, keeps the vector at unit length so the
    // slab never collapses to zero width.
    side[i] = s.SqrMagnitude() > 1e-12f ? s.Normalized() : (i > 0 ? side[i - 1] : Vector3::Right());
  }
  return side;
}

// A slab over points [from, to] of `line`: across from `a` to `b` along the sides, its top
// `lift` above the line and `depth` deep — or down to `floor` where that is lower — closed
// at both ends.
void AddStrip(Mesh& m, const std::vector<Vector3>& line, const std::vector<Vector3>& side,
              size_t from, size_t to, float a, float b, float lift, float depth,
              float floor = std::numeric_limits<float>::infinity()) {
  const Vector3 up{0.0f, lift, 0.0f};
  // The larger of the two depths wins. With a point at y = 3, lift 0, floor -0.6 and depth 0.6 the
  // wall drops 3.6; with the default infinite floor the second term is minus infinity and `depth`
  // stands.
  auto down = [&](size_t i) {
    return Vector3{0.0f, -std::max(depth, line[i].y + lift - floor), 0.0f};
  };
  auto left = [&](size_t i) { return line[i] + side[i] * a + up; };
  auto right = [&](size_t i) { return line[i] + side[i] * b + up; };
  for (size_t i = from; i < to; ++i) {
    const Vector3 l0 = left(i), r0 = right(i), l1 = left(i + 1), r1 = right(i + 1);
    const Vector3 d0 = down(i), d1 = down(i + 1);
    m.AddQuad(l0, l1, r1, r0);                      // top
    m.AddQuad(r0, r1, r1 + d1, r0 + d0);            // right side
    m.AddQuad(l1, l0, l0 + d0, l1 + d1);            // left side
    m.AddQuad(r0 + d0, r1 + d1, l1 + d1, l0 + d0);  // bottom
  }
  // Runs are separate slabs, so each closes its own ends; these faces are what shows at the edge
  // of a gap.
  m.AddQuad(left(from), right(from), right(from) + down(from), left(from) + down(from));
  m.AddQuad(right(to), left(to), left(to) + down(to), right(to) + down(to));
}

// The kinds of course object that bring their own floor or none.
bool LeavesAGap(ObstructionType type) {
  switch (type) {
    case ObstructionType::FallingFloor:
    case ObstructionType::SpinningFloor:
    case ObstructionType::SwingBar:
    case ObstructionType::CornerSwing:
    case ObstructionType::TightRope:
    case ObstructionType::MonkeyBars:
    case ObstructionType::TorusJump:
    case ObstructionType::ZipLine:
      return true;
    default:
      return false;
  }
}

// Low-poly unit shapes the scenery is made of.
const Mesh& Ball() {
  // Built on the first call and shared from then on; Append is given the same unit mesh each time,
  // with placement and colour passed separately.
  static const Mesh mesh = Mesh::Sphere(0.5f, 7, 5);
  return mesh;
}
const Mesh& Post() {
  static const Mesh mesh = Mesh::Cylinder(0.5f, 1.0f, 6);
  return mesh;
}
// A cone of diameter 1 from y = 0 up to its tip at y = 1.
const Mesh& Cone() {
  static const Mesh mesh = [] {
    Mesh m;
    const int segments = 7;
    for (int s = 0; s < segments; ++s) {
      const float a0 = 2.0f * kPi * s / segments, a1 = 2.0f * kPi * (s + 1) / segments;
      const Vector3 p0{0.5f * std::cos(a0), 0.0f, 0.5f * std::sin(a0)};
      const Vector3 p1{0.5f * std::cos(a1), 0.0f, 0.5f * std::sin(a1)};
      // The side and the base take p0 and p1 in opposite orders so that both faces wind outwards.
      m.AddTriangle({0.0f, 1.0f, 0.0f}, p1, p0);
      m.AddTriangle({0.0f, 0.0f, 0.0f}, p0, p1);
    }
    return m;
  }();
  return mesh;
}

// `yaw` is in degrees here, which is why BuildScenery converts it before passing it to cos and
// sin.
Matrix4x4 Place(Vector3 at, float yaw, Vector3 scale) {
  return Matrix4x4::TRS(at, Quaternion::Euler(0.0f, yaw, 0.0f), scale);
}

}  // namespace

std::vector<Vector3> PathSurface::SamplePath(const paths::PathHandler& path, float spacing) {
  std::vector<Vector3> points;
  const float length = path.GetPathLength(paths::PathParseType::Global);
  // Written as a negation so that a NaN length is turned away along with zero and negative ones.
  if (!(length > 0.0f)) return points;
  spacing = std::max(spacing, 0.05f);
  // Rounding up keeps the steps even and no longer than `spacing`: a length of 10.2 at 0.5 gives
  // 21 steps of about 0.486, hence 22 points.
  const int steps = std::max(1, static_cast<int>(std::ceil(length / spacing)));
  points.reserve(steps + 1);
  for (int i = 0; i <= steps; ++i)
    points.push_back(
        path.GetPositionOnPathViaDist(length * i / steps, paths::PathParseType::Global));
  return points;
}

std::vector<Vector3> PathSurface::Extend(const std::vector<Vector3>& points, float before,
                                         float after, float spacing) {
  if (points.size() < 2) return points;
  spacing = std::max(spacing, 0.05f);
  auto direction = [](Vector3 from, Vector3 to) {
    const Vector3 d = to - from;
    return d.SqrMagnitude() > 1e-12f ? d.Normalized() : Vector3::Zero();
  };
  // If the two end points coincide the direction is zero and the added points pile up on the end
  // point; BuildTrack later drops such repeats.
  const Vector3 startDir = direction(points[0], points[1]);
  const Vector3 endDir = direction(points[points.size() - 2], points.back());
  std::vector<Vector3> out;
  const int ahead = before > 0.0f ? static_cast<int>(std::ceil(before / spacing)) : 0;
  const int beyond = after > 0.0f ? static_cast<int>(std::ceil(after / spacing)) : 0;
  out.reserve(points.size() + ahead + beyond);
  // Counts down so the farthest point comes first and travel order holds: `before` = 4 at spacing
  // 0.5 gives offsets 4, 3.5 and so on down to 0.5. The original first point follows, so it is not
  // repeated here.
  for (int i = ahead; i >= 1; --i) out.push_back(points[0] - startDir * (before * i / ahead));
  out.insert(out.end(), points.begin(), points.end());
  for (int i = 1; i <= beyond; ++i) out.push_back(points.back() + endDir * (after * i / beyond));
  return out;
}

float PathSurface::GroundDistance(Vector3 point, const std::vector<Vector3>& line) {
  // An empty line leaves this at infinity, so it keeps nothing away when used as a line to stay
  // clear of.
  float best = std::numeric_limits<float>::infinity();
  const float px = point.x, pz = point.z;
  for (size_t i = 0; i < line.size(); ++i) {
    const float ax = line[i].x, az = line[i].z;
    if (i + 1 == line.size()) {
      if (line.size() == 1) best = std::hypot(px - ax, pz - az);
      break;
    }
    const float dx = line[i + 1].x - ax, dz = line[i + 1].z - az;
    const float len2 = dx * dx + dz * dz;
    // Projects the point onto the segment and clamps to its ends. For a segment from (0, 0) to
    // (10, 0) and a point at (12, 3), t is 1.2, clamped to 1, and the distance is about 3.61. A
    // segment without ground length counts as a single point.
    const float t =
        len2 > 0.0f ? std::clamp(((px - ax) * dx + (pz - az) * dz) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, std::hypot(px - (ax + dx * t), pz - (az + dz * t)));
  }
  return best;
}

std::vector<PathSurface::Gap> PathSurface::FindGaps(const paths::PathHandler& path) {
  std::vector<Gap> gaps;
  for (const auto& record :
       path.GetPathItemsCollection(paths::PathParseType::Global).AllInteractables()) {
    // The cast yields null for path items of other types, which therefore leave the track whole.
    const auto* item = dynamic_cast<const InteractableOnPathBase*>(record.item.Get());
    if (!item || !LeavesAGap(item->obstructionType)) continue;
    gaps.push_back({record.startDistPoint, record.endDistPoint});
  }
  // Sorted by start, each gap need only be compared with the last merged one. The max below
  // matters when one gap lies inside another: 3 to 8 followed by 5 to 6 must still end at 8.
  std::sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.from < b.from; });
  std::vector<Gap> merged;
  for (const Gap& g : gaps) {
    if (!merged.empty() && g.from <= merged.back().to)
      merged.back().to = std::max(merged.back().to, g.to);
    else
      merged.push_back(g);
  }
  return merged;
}

Mesh PathSurface::BuildTrack(const std::vector<Vector3>& points, const std::vector<float>& along,
                             const std::vector<Gap>& gaps) const {
  Mesh m;
  std::vector<Vector3> line;
  std::vector<float> distance;  // along the path, when known
  const bool measured = along.size() == points.size();
  for (size_t i = 0; i < points.size(); ++i) {
    // Points that nearly coincide have no usable direction and would make a zero-length step.
    // Their distance is dropped with them so that `line` and `distance` share indices.
    if (!line.empty() && (points[i] - line.back()).Magnitude() <= 1e-4f) continue;
    line.push_back(points[i]);
    if (measured) distance.push_back(along[i]);
  }
  if (line.size() < 2) return m;
  const std::vector<Vector3> side = Sides(line);
  const size_t last = line.size() - 1;
  // Hills stand on embankments down to the course's lowest point.
  float floor = line[0].y;
  for (const Vector3& p : line) floor = std::min(floor, p.y);
  // Going one thickness below the lowest point gives the slab its normal depth there and a deeper
  // wall everywhere higher.
  floor -= thickness;
  // Whether the segment from point i to i + 1 lies in a gap (by its middle).
  auto inGap = [&](size_t i) {
    if (!measured) return false;
    // Segments are kept or dropped whole, so a gap's edge can be off by up to half a segment. With
    // a gap from 10 to 12, the segment from 9.8 to 10.3 has its middle at 10.05 and is left out.
    const float middle = 0.5f * (distance[i] + distance[i + 1]);
    for (const Gap& g : gaps)
      if (middle > g.from && middle < g.to) return true;
    return false;
  };

  // Runs of whole segments about `length` long, alternating: `add(from, to, alternate)`.
  // A gap ends a run; the run after it starts at its far side.
  auto inRuns = [&](float length, const auto& add) {
    size_t from = 0;
    float run = 0.0f;
    bool alternate = false;
    for (size_t i = 1; i <= last; ++i) {
      if (inGap(i - 1)) {
        // Only a run holding at least one segment is emitted. On the second and later segments of
        // a gap `from` already equals i - 1, so nothing is added and the colours do not flip
        // again.
        if (i - 1 > from) {
          add(from, i - 1, alternate);
          alternate = !alternate;
        }
        from = i;
        run = 0.0f;
        continue;
      }
      run += (line[i] - line[i - 1]).Magnitude();
      // With `length` 1.5 and segments of 0.5 a run closes after three; the small tolerance stops
      // rounding from pulling in a fourth. The last point closes whatever run is open, even a
      // short one.
      if (run + 1e-4f < length && i < last) continue;
      add(from, i, alternate);
      from = i;
      run = 0.0f;
      alternate = !alternate;
    }
  };
  // The running surface in faint bands across, so speed shows; kerbs in stripes.
  const Color band{color.r * 0.95f, color.g * 0.95f, color.b * 0.97f, color.a};
  inRuns(kerbLength * 2.0f, [&](size_t from, size_t to, bool alternate) {
    m.SetPaint(alternate ? band : color);
    AddStrip(m, line, side, from, to, left, right, 0.0f, thickness, floor);
  });
  if (kerbWidth > 0.0f && kerbHeight > 0.0f) {
    // The extra 0.05 sinks the kerb into the track, so its underside does not lie in the same
    // plane as the running surface. No floor is passed, as the slab below already reaches down.
    const float depth = kerbHeight + 0.05f;
    inRuns(kerbLength, [&](size_t from, size_t to, bool alternate) {
      m.SetPaint(alternate ? kerbAltColor : kerbColor);
      AddStrip(m, line, side, from, to, left, left + kerbWidth, kerbHeight, depth);
      AddStrip(m, line, side, from, to, right - kerbWidth, right, kerbHeight, depth);
    });
  }

  // The start line: where the path itself begins plus `startLineDistance`.
  if (startLineDistance >= 0.0f) {
    // `points` are expected to begin `extendStart` before the path, so with the defaults the line
    // lies 4 + 0.9 = 4.9 units from the first point.
    const float lead = std::max(extendStart, 0.0f) + startLineDistance;
    float along = 0.0f;
    for (size_t i = 1; i <= last; ++i) {
      const Vector3 d = line[i] - line[i - 1];
      const float step = d.Magnitude();
      // `along` here is the distance walked so far, hiding the parameter of that name. At 4.5
      // walked and a step of 0.5 the target 4.9 falls in this segment, 0.4 past its start.
      if (along + step >= lead) {
        const Vector3 forward = d * (1.0f / step);
        const Vector3 at = line[i - 1] + forward * (lead - along);
        const Vector3 s = side[i];
        const float a = left + kerbWidth, b = right - kerbWidth, half = 0.22f;
        const Vector3 lift{0.0f, 0.015f, 0.0f};
        m.SetPaint(kerbAltColor);
        m.AddQuad(at + s * a - forward * half + lift, at + s * a + forward * half + lift,
                  at + s * b + forward * half + lift, at + s * b - forward * half + lift);
        break;
      }
      along += step;
    }
  }
  return m;
}

Mesh PathSurface::BuildScenery(const std::vector<Vector3>& points,
                               const std::vector<std::vector<Vector3>>& keepClear) const {
  Mesh m;
  if (points.size() < 2) return m;
  // A local generator makes the layout depend only on the seed, the settings and the points passed
  // in.
  platform::RandomGenerator random(static_cast<uint32_t>(scenerySeed));
  const std::vector<Vector3> side = Sides(points);
  const float edge = std::max(std::fabs(left), std::fabs(right));
  // The path's own line is tested separately because LateUpdate leaves it out of `keepClear`.
  auto clear = [&](Vector3 at, float distance) {
    for (const auto& line : keepClear)
      if (GroundDistance(at, line) < distance) return false;
    return GroundDistance(at, points) >= distance;
  };

  const Color trunk{0.58f, 0.4f, 0.3f};
  const Color leaves[] = {{0.3f, 0.62f, 0.3f}, {0.42f, 0.7f, 0.26f}, {0.24f, 0.56f, 0.38f}};
  const Color pine{0.2f, 0.5f, 0.36f};
  const Color bush{0.36f, 0.64f, 0.3f};
  const Color blossoms[] = {{1.0f, 0.55f, 0.7f}, {1.0f, 0.92f, 0.45f}, {1.0f, 1.0f, 1.0f}};
  const Color rock{0.66f, 0.66f, 0.74f};
  const Color cloud{1.0f, 1.0f, 1.0f};

  const float step = 3.0f;
  float walked = 0.0f, next = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) {
    walked += (points[i] - points[i - 1]).Magnitude();
    if (walked < next) continue;
    next = walked + step;
    for (const float sign : {-1.0f, 1.0f}) {
      // All the random values for a spot are drawn before any test can reject it, so a rejected
      // item does not shift the values the later ones receive.
      const float roll = random.Value();
      const float reach = std::max(sceneryReach - edge, 1.0f);
      // The power above 1 crowds items towards the track. With the defaults a draw of 0.5 becomes
      // about 0.38 and lands near 16.9 units out, where an even spread would give about 20.5.
      const float out = edge + 1.5f + reach * std::pow(random.Value(), 1.4f);
      const float forwardJitter = random.Range(-1.5f, 1.5f);
      const float yaw = random.Range(0.0f, 360.0f);
      const float size = random.Range(0.8f, 1.3f);
      // `shade` indexes the three leaf colours, so this relies on the integer Range leaving out
      // its upper bound.
      const int shade = random.Range(0, 3);
      const Vector3 forward =
          (points[std::min(i + 1, points.size() - 1)] - points[i - 1]).Normalized();
      Vector3 at = points[i] + side[i] * (sign * out) + forward * forwardJitter;
      // Height comes from the track point alone, discarding any slope the forward jitter brought
      // in, and sits slightly low so the base is buried.
      at.y = points[i].y - 0.05f;
      // The thresholds are cumulative, and a roll of 0.85 or more leaves the spot empty. A failed
      // clearance test skips only this side of the track.
      if (roll < 0.3f) {
        // A round tree: a trunk and a crown of two balls.
        if (!clear(at, sceneryClearance * 1.6f)) continue;
        const float h = 2.2f * size;
        m.Append(Post(), Place(at + Vector3{0, h * 0.5f, 0}, yaw, {0.45f * size, h, 0.45f * size}),
                 trunk);
        m.Append(Ball(),
                 Place(at + Vector3{0, h + 0.6f * size, 0}, yaw, Vector3{2.6f, 2.3f, 2.6f} * size),
                 leaves[shade]);
        m.Append(Ball(),
                 Place(at + Vector3{0.5f * size, h + 1.5f * size, 0.2f * size}, yaw,
                       Vector3{1.6f, 1.5f, 1.6f} * size),
                 leaves[(shade + 1) % 3]);
      } else if (roll < 0.45f) {
        // A pine: a trunk and two cones.
        if (!clear(at, sceneryClearance * 1.6f)) continue;
        m.Append(
            Post(),
            Place(at + Vector3{0, 0.5f * size, 0}, yaw, {0.35f * size, 1.0f * size, 0.35f * size}),
            trunk);
        m.Append(Cone(),
                 Place(at + Vector3{0, 0.8f * size, 0}, yaw, Vector3{2.4f, 2.6f, 2.4f} * size),
                 pine);
        // The upper cone starts at 2.2 times `size`, below the lower one's tip at 3.4, so the two
        // overlap without a break.
        m.Append(Cone(),
                 Place(at + Vector3{0, 2.2f * size, 0}, yaw, Vector3{1.7f, 2.2f, 1.7f} * size),
                 pine);
      } else if (roll < 0.75f) {
        // A bush, sometimes in flower.
        if (!clear(at, sceneryClearance)) continue;
        m.Append(Ball(),
                 Place(at + Vector3{0, 0.35f * size, 0}, yaw, Vector3{1.4f, 1.0f, 1.2f} * size),
                 bush);
        m.Append(Ball(),
                 Place(at + Vector3{0.55f * size, 0.25f * size, 0.2f * size}, yaw,
                       Vector3{0.9f, 0.7f, 0.9f} * size),
                 leaves[shade]);
        if (shade != 2) {
          for (int k = 0; k < 3; ++k) {
            // Steps of 2.1 radians, about 120 degrees, spread the three blossoms evenly round the
            // bush.
            const float a = yaw * kPi / 180.0f + k * 2.1f;
            m.Append(Ball(),
                     Place(at + Vector3{0.55f * size * std::cos(a), 0.7f * size,
                                        0.45f * size * std::sin(a)},
                           0.0f, Vector3{0.22f, 0.22f, 0.22f}),
                     blossoms[(shade + k) % 3]);
          }
        }
      } else if (roll < 0.85f) {
        // A rock.
        if (!clear(at, sceneryClearance)) continue;
        m.Append(Ball(),
                 Place(at + Vector3{0, 0.15f * size, 0}, yaw, Vector3{1.1f, 0.6f, 0.8f} * size),
                 rock);
      }
    }
  }

  // Clouds high over the land around the course.
  const float length = walked;
  // One cloud for every 25 units of track within limits: 100 units give 4, 30 units are raised to
  // 2 and 400 are cut to 12.
  const int clouds = std::clamp(static_cast<int>(length / 25.0f), 2, 12);
  for (int c = 0; c < clouds; ++c) {
    const size_t i = static_cast<size_t>(random.Range(0, static_cast<int>(points.size())));
    const float sign = random.Value() < 0.5f ? -1.0f : 1.0f;
    const float out = random.Range(25.0f, 70.0f);
    Vector3 at = points[i] + side[i] * (sign * out) +
                 Vector3{0.0f, random.Range(24.0f, 34.0f), random.Range(-10.0f, 10.0f)};
    const float size = random.Range(3.0f, 5.0f);
    const float yaw = random.Range(0.0f, 360.0f);
    for (int k = 0; k < 4; ++k) {
      const float a = yaw * kPi / 180.0f + k * 1.6f;
      // The first ball is the large centre; the other three sit around it at 0.9 of `size`,
      // smaller and a little lower.
      const float r = k == 0 ? 0.0f : size * 0.9f;
      const float s = size * (k == 0 ? 1.5f : 1.0f);
      m.Append(Ball(),
               Place(at + Vector3{r * std::cos(a), -0.2f * size * (k != 0), r * std::sin(a)}, yaw,
                     Vector3{s, s * 0.6f, s}),
               cloud);
    }
  }
  return m;
}

int PathSurface::AddToMasterPaths() {
  paths::PathsManager* manager = paths::PathsManager::Find();
  if (!manager) return 0;
  int added = 0;
  int index = 0;
  for (const auto& ref : manager->MasterPaths()) {
    paths::PathHandler* path = ref.Get();
    // Counts empty and skipped entries too, so a path's seed follows from its place in the list:
    // with the default of 7 the first gets 8 and the second 9.
    ++index;
    if (!path || path->GetComponent<PathSurface>()) continue;
    auto* surface = path->GetObject().AddComponent<PathSurface>();
    surface->scenerySeed += index;
    ++added;
  }
  return added;
}

void PathSurface::LateUpdate() {
  if (built) return;
  auto* path = GetComponent<paths::PathHandler>();
  if (!path || !path->IsInitialised()) return;
  std::vector<Vector3> points = SamplePath(*path, sampleSpacing);
  if (points.size() < 2) return;
  // Taken before Extend adds points, since the distances below need to know where the path's own
  // samples end.
  const size_t sampled = points.size();
  // Every master path keeps the scenery off its track; wait until all are measured.
  std::vector<std::vector<Vector3>> others;
  if (scenery) {
    if (paths::PathsManager* manager = paths::PathsManager::Find()) {
      for (const auto& ref : manager->MasterPaths()) {
        const paths::PathHandler* other = ref.Get();
        if (!other || other == path) continue;
        // Leaves `built` false, so the whole attempt is repeated on the next update.
        if (!other->IsInitialised()) return;
        others.push_back(Extend(SamplePath(*other, 1.0f), extendStart, extendEnd, 1.0f));
      }
    }
  }
  points = Extend(points, extendStart, extendEnd, sampleSpacing);
  // Each point's distance along the path: the lead-in before 0, the run-out past the end.
  std::vector<float> along(points.size());
  {
    const float length = path->GetPathLength(paths::PathParseType::Global);
    const float spacing = std::max(sampleSpacing, 0.05f);
    // Must round exactly as Extend does, or the distances slip against the points. With 4 units at
    // 0.5 there are 8 lead-in points: the first gets -4 and point 8, the path's start, gets 0.
    const size_t lead =
        extendStart > 0.0f ? static_cast<size_t>(std::ceil(extendStart / spacing)) : 0;
    for (size_t i = 0; i < points.size(); ++i) {
      if (i < lead)
        along[i] = -extendStart * static_cast<float>(lead - i) / static_cast<float>(lead);
      else if (i - lead < sampled)
        along[i] = length * static_cast<float>(i - lead) / static_cast<float>(sampled - 1);
      else
        along[i] = length + static_cast<float>(i - lead - sampled + 1) * spacing;
    }
  }
  // The mesh is drawn at this object's transform: bring the points into its space.
  const platform::Transform& transform = GetTransform();
  for (Vector3& p : points) p = transform.InverseTransformPoint(p);
  // The other lines need the same conversion because BuildScenery measures its clearances against
  // them in this space.
  for (auto& line : others)
    for (Vector3& p : line) p = transform.InverseTransformPoint(p);
  auto mesh = std::make_shared<Mesh>(BuildTrack(points, along, FindGaps(*path)));
  if (scenery) mesh->Append(BuildScenery(points, others));
  auto* renderer = GetComponent<platform::MeshRenderer>();
  if (!renderer) renderer = GetObject().AddComponent<platform::MeshRenderer>();
  renderer->primitive = platform::MeshRenderer::Primitive::None;
  renderer->material.color = Color::White();
  renderer->SetMesh(std::move(mesh));
  // Set last, after every early return. Nothing here clears it, so later changes to the fields do
  // not alter the mesh.
  built = true;
}

}  // namespace course
