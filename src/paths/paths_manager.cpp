/*
 * Hands out paths to path followers and spawns the end-of-race stage on first request. A follower
 * gets back the path already recorded for it, otherwise a free master path, otherwise a lane
 * cloned beside a master path. Assignments and the stage are remembered, so later calls build on
 * earlier ones and the order in which followers ask decides who gets which path.
 */
#include "paths/paths_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace paths {

SK_REGISTER_COMPONENT(PathsManager);

PathsManager* PathsManager::Find() {
  if (HasInstance()) return Instance();
  if (!platform::Engine::HasCurrent()) return nullptr;
  return platform::FindObjectOfType<PathsManager>();
}

void PathsManager::Initialise() {
  // Tested before the erase below: dropping an empty first entry would move another path to index
  // 0, which is kept for the player.
  if (masterPaths.empty() || !masterPaths.front()) {
    platform::Log::Error(
        "masterPaths does not have anything assigned to it. This is a critical item. You must "
        "assign at least one "
        "path to it.");
    return;
  }
  std::erase_if(masterPaths, [](const platform::Ref<PathHandler>& path) { return !path; });
}

PathHandler* PathsManager::GetSpawnedEndOfRaceTemplate() {
  if (PathHandler* stage = spawnedEORTemplate.Get()) return stage;
  if (endOfRaceTemplate.Empty()) return nullptr;
  platform::Object* object = platform::Instantiate(endOfRaceTemplate, &GetTransform());
  if (!object) return nullptr;  // the engine has logged why
  object->SetName("End of Race Stage (Will Not Save)");
  PathHandler* stage = object->GetComponent<PathHandler>();
  if (!stage) {
    platform::Log::Error(
        "PathsManager.GetSpawnedEndOfRaceTemplate invoked. However the template \"" +
        endOfRaceTemplate.name + "\" has no PathHandler on its root object.");
    // The stage is not remembered in this case, so the next call instantiates the template again.
    platform::Destroy(object);
    return nullptr;
  }
  spawnedEORTemplate = stage;
  return stage;
}

PathHandler* PathsManager::AssignPathFollowerToPath(const platform::Component* pathFollower,
                                                    bool isPlayer) {
  if (!pathFollower) return nullptr;
  for (const auto& assignment : assignedStartingPathsToFollowers)
    if (assignment.pathFollower.Get() == pathFollower) return assignment.path.Get();

  const int masterCount = static_cast<int>(masterPaths.size());
  if (masterCount == 0) return nullptr;

  auto isTaken = [this](const PathHandler* path) {
    return std::any_of(assignedStartingPathsToFollowers.begin(),
                       assignedStartingPathsToFollowers.end(),
                       [path](const StartingPathAssignment& a) { return a.path.Get() == path; });
  };
  // Followers other than the player start at 1, leaving index 0 free even when they ask first.
  for (int i = isPlayer ? 0 : 1; i < masterCount; ++i) {
    PathHandler* master = masterPaths[static_cast<size_t>(i)].Get();
    if (master && !isTaken(master)) {
      assignedStartingPathsToFollowers.push_back({pathFollower, master});
      return master;
    }
  }

  // Every master path is taken: a new lane beside one of them. Lanes alternate sides and
  // widen: k = 1 → -1, 2 → +1, 3 → -2, 4 → +2 lanes (k = 0 → +1).
  const int assigned = static_cast<int>(assignedStartingPathsToFollowers.size());
  // k is 0 while index 0 still waits for the player: with 3 master paths and 2 bots placed, a
  // third bot gets source index 2 and one lane at +1, since -1 / 2 truncates to 0 and -1 % 2 is
  // -1. With 4 assigned, k is 1, giving source index 1 and one lane at -1.
  const int k = assigned / masterCount;
  PathHandler* source = masterPaths[static_cast<size_t>(assigned % masterCount)].Get();
  if (!source) return nullptr;
  const int lanes = (k - 1) / 2 + 1;
  const float side = (k - 1) % 2 == 0 ? -1.0f : 1.0f;
  const float offset = side * std::fabs(pathDistanceOffset) * static_cast<float>(lanes);
  PathHandler* clone = source->ClonePath(offset, std::nullopt, std::nullopt, false);
  // Clones are recorded too, which raises the count and moves the next follower on to the next
  // source.
  assignedStartingPathsToFollowers.push_back({pathFollower, clone});
  return clone;
}

void PathsManager::CheckConfiguration(std::vector<std::string>& problems) const {
  if (masterPaths.empty()) {
    problems.push_back("field \"masterPaths\": no master path (the player's path must come first)");
  } else if (!masterPaths.front()) {
    problems.push_back("field \"masterPaths[0]\": empty (the player's path must come first)");
  }
}

}  // namespace paths
