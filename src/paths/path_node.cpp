/*
 * Resolves a node's local position to world space through the owning path's transform, and caches
 * the result in the node so that repeated queries cost only a comparison.
 */
#include "paths/path_node.h"

#include <cstring>

#include "paths/path_handler.h"
#include "platform/engine/transform.h"

namespace paths {

void ConnectedPathData::DescribeFields(platform::FieldTable<ConnectedPathData>& t) {
  t.Add("connectedPath", &ConnectedPathData::connectedPath)
      .Add("lastKnownPathLength", &ConnectedPathData::lastKnownPathLength);
}

bool PathNode::HasConnectedPath() const {
  return !connectedPaths.empty() && static_cast<bool>(connectedPaths.front().connectedPath);
}

platform::Vector3 PathNode::GetWorldPosition(const PathHandler& owningPath) const {
  const platform::Transform& transform = owningPath.GetTransform();
  return WorldPositionAt(transform.WorldVersion(), transform);
}

platform::Vector3 PathNode::Refresh(uint64_t version, const platform::Transform& t) const {
  world = t.TransformPoint(localPosition);
  // Stored with the version because WorldPositionAt reuses the result only while both still match.
  worldFrom = localPosition;
  worldVersion = version;
  return world;
}

}  // namespace paths
