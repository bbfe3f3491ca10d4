#pragma once
// One authored point of a path, and the link from a node to a section spliced in after it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/math/vector3.h"

namespace paths {

class PathHandler;

enum class PathNodeType {
  RegularMovement = 0,
};

// The curve of the segment that starts at a node: 2, 3 or 4 nodes.
enum class PathNodeBezierType {
  LinearCurve = 0,
  QuadraticCurve = 1,
  CubicCurve = 2,
};

// What the player's camera does when the racer reaches a node.
enum class NodeCameraBlendType {
  KeepActiveCamera = 0,
  NewCamera = 1,
};

}  // namespace paths

SK_ENUM_NAMES(paths::PathNodeType, SK_ENUM_VALUE(paths::PathNodeType, RegularMovement));
SK_ENUM_NAMES(paths::PathNodeBezierType, SK_ENUM_VALUE(paths::PathNodeBezierType, LinearCurve),
              SK_ENUM_VALUE(paths::PathNodeBezierType, QuadraticCurve),
              SK_ENUM_VALUE(paths::PathNodeBezierType, CubicCurve));
SK_ENUM_NAMES(paths::NodeCameraBlendType,
              SK_ENUM_VALUE(paths::NodeCameraBlendType, KeepActiveCamera),
              SK_ENUM_VALUE(paths::NodeCameraBlendType, NewCamera));

namespace paths {

// A section (usually a TemplatedPath) spliced into a path after a node.
struct ConnectedPathData {
  platform::Ref<PathHandler> connectedPath;
  float lastKnownPathLength = 0.0f;  // copied when paths are cloned; informational otherwise

  static void DescribeFields(platform::FieldTable<ConnectedPathData>& t);
};

struct PathNode {
  // The curve of the segment that starts here; meaningful on control nodes.
  PathNodeBezierType bezierType = PathNodeBezierType::LinearCurve;
  PathNodeType nodeType = PathNodeType::RegularMovement;
  // Reaching this node gives a racer a new respawn point.
  bool isCheckpoint = false;
  // Factor on a racer's speed on the segment that starts here.
  float speedMultiplier = 1.0f;
  // In the owning path's local space.
  platform::Vector3 localPosition;
  // Only the first entry is spliced in.
  std::vector<ConnectedPathData> connectedPaths;
  // Set on the copies of section nodes in a path's Global view.
  bool isATemplatedNode = false;
  NodeCameraBlendType cameraSwitchType = NodeCameraBlendType::KeepActiveCamera;
  // The virtual camera to switch to (the camera rig's object).
  platform::Ref<platform::Object> cameraToSwitchToWhenReached;

  // The first connected entry exists and names a live path.
  bool HasConnectedPath() const;
  // The local position through the owning path's transform (position, rotation, scale).
  // Kept until the transform or the local position changes: racers ask many times a frame.
  platform::Vector3 GetWorldPosition(const PathHandler& owningPath) const;
  // The same, for a caller that already asked the transform for its WorldVersion.
  platform::Vector3 WorldPositionAt(uint64_t newWorldVersion, const platform::Transform& t) const {
    // Bit for bit the same local position (a sign of zero may tell in the result).
    if (newWorldVersion == worldVersion &&
        std::memcmp(&worldFrom, &localPosition, sizeof worldFrom) == 0)
      return world;
    return Refresh(newWorldVersion, t);
  }

  static void DescribeFields(platform::FieldTable<PathNode>& t) {
    t.Add("bezierType", &PathNode::bezierType)
        .Add("nodeType", &PathNode::nodeType)
        .Add("isCheckpoint", &PathNode::isCheckpoint)
        .Add("speedMultiplier", &PathNode::speedMultiplier)
        .InRange(0, 100)
        .Add("localPosition", &PathNode::localPosition)
        .Add("connectedPaths", &PathNode::connectedPaths)
        .Add("isATemplatedNode", &PathNode::isATemplatedNode)
        .Add("cameraSwitchType", &PathNode::cameraSwitchType)
        .Add("cameraToSwitchToWhenReached", &PathNode::cameraToSwitchToWhenReached);
  }

 private:
  platform::Vector3 Refresh(uint64_t version, const platform::Transform& t) const;
  // The last world position worked out: for this local position, through the transform's
  // placement of that version.
  mutable uint64_t worldVersion = 0;
  mutable platform::Vector3 worldFrom, world;
};

}  // namespace paths
