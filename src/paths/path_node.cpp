#include "paths/path_node.h"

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
  return owningPath.GetTransform().TransformPoint(localPosition);
}

}  // namespace paths
