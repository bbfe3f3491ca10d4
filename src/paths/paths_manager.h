#pragma once
// PathsManager: the course's master paths, the end-of-race stage appended to the
// player's path, and which racer starts on which path (cloning extra lanes beside the
// master paths when they run out).
#include <vector>

#include "core/manager.h"
#include "paths/path_handler.h"
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/template_ref.h"

namespace paths {

class PathsManager : public core::Manager::ManagerBase<PathsManager> {
 public:
  // One racer and the path it starts on. Racers are held as components for now; the
  // racer class narrows this once it exists.
  struct StartingPathAssignment {
    platform::Ref<const platform::Component> pathFollower;
    platform::Ref<PathHandler> path;
  };

  static void DescribeFields(platform::FieldTable<PathsManager>& t) {
    t.Add("endOfRaceTemplate", &PathsManager::endOfRaceTemplate)
        .Add("pathDistanceOffset", &PathsManager::pathDistanceOffset)
        .Add("masterPaths", &PathsManager::masterPaths);
  }

  // A template whose root holds the PathHandler of the end-of-race stage.
  platform::TemplateRef endOfRaceTemplate;
  // Sideways spacing of cloned lanes; only its magnitude is used.
  float pathDistanceOffset = -0.7f;
  // The course's starting character paths; index 0 is the player's.
  std::vector<platform::Ref<PathHandler>> masterPaths;

  // The registered manager, else an active one in the loaded scenes, without logging:
  // paths ask while they are created, which may be before the manager's own creation
  // step in a scene file. nullptr when there is none.
  static PathsManager* Find();

  // A copy of masterPaths.
  std::vector<platform::Ref<PathHandler>> MasterPaths() const { return masterPaths; }
  // The end-of-race stage, created on first request as a child of this manager (named
  // "End of Race Stage (Will Not Save)": it is made at run time, never part of a scene
  // file). nullptr without a template.
  PathHandler* GetSpawnedEndOfRaceTemplate();
  // The stage if it has been created; never creates it.
  PathHandler* SpawnedEndOfRaceStage() const { return spawnedEORTemplate.Get(); }
  // The racer's starting path, decided on its first request and kept: the first free
  // master path (from index 0 for the player, 1 for a bot), else a clone of a master
  // path on a new lane. nullptr without master paths.
  PathHandler* AssignPathFollowerToPath(const platform::Component* pathFollower, bool isPlayer);
  const std::vector<StartingPathAssignment>& AssignedStartingPathsToFollowers() const {
    return assignedStartingPathsToFollowers;
  }

  void Save() override {}
  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Initialise() override;

 private:
  std::vector<StartingPathAssignment> assignedStartingPathsToFollowers;
  platform::Ref<PathHandler> spawnedEORTemplate;
};

}  // namespace paths
