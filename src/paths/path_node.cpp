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
  const uint64_t version = transform.WorldVersion();
  // Bit for bit the same local position (a sign of zero may tell in the result).
  if (version == worldVersion_ && std::memcmp(&worldFrom_, &localPosition, sizeof worldFrom_) == 0)
    return world_;
  world_ = transform.TransformPoint(localPosition);
  worldFrom_ = localPosition;
  worldVersion_ = version;
  return world_;
}

}  // namespace paths
