#pragma once
// A racer's movement state on its current path: where it is, how it faces, which
// segment it is on, and the items of each category it is in range of.
#include "paths/interactable_objects_data.h"
#include "paths/path_item.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace paths {

class PathMovementOutputData {
 public:
  // First node of the segment before and after the last step.
  int formerSegmentNodeId = 0;
  int currentSegmentNodeId = 0;
  // The racer's dist point on the path.
  float totalDistanceTravelled = 0.0f;
  platform::Vector3 position;
  platform::Quaternion lookRotation;
  // The last look direction a step turned into a rotation, and that rotation: steps along
  // one straight segment face the same way and reuse it.
  struct LookMemo {
    bool known = false;
    platform::Vector3 direction;
    platform::Quaternion rotation;
  };
  LookMemo lookMemo;

  InteractableObjectsData obstructionsInfo;
  InteractableObjectsData pathItemsInfo;
  InteractableObjectsData collectibleItemsInfo;
  InteractableObjectsData spawnPointsInfo;
  InteractableObjectsData animationChangePointsInfo;

  // The tracker of one category.
  InteractableObjectsData& Tracker(PathItemCategory category) {
    switch (category) {
      case PathItemCategory::Obstruction:
        return obstructionsInfo;
      case PathItemCategory::PathItem:
        return pathItemsInfo;
      case PathItemCategory::Collectible:
        return collectibleItemsInfo;
      case PathItemCategory::SpawnPoint:
        return spawnPointsInfo;
      case PathItemCategory::AnimationChangePoint:
        break;
    }
    return animationChangePointsInfo;
  }
  const InteractableObjectsData& Tracker(PathItemCategory category) const {
    return const_cast<PathMovementOutputData*>(this)->Tracker(category);
  }
};

}  // namespace paths
