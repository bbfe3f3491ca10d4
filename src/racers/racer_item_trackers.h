#pragma once
// RacerItemTrackers: the five trackers of a racer's movement output read as course
// objects — obstructions, path items, collectibles, spawn points and animation change
// points: what holds the racer now (in the order entered; the last is the current one)
// and what the last move entered and left. A view: it holds nothing of its own.
#include <functional>

#include "course/course_character.h"
#include "course/interactable_animation_mod_point_on_path.h"
#include "course/interactable_collectible_on_path_base.h"
#include "course/interactable_objects_data.h"
#include "course/interactable_path_item_base.h"
#include "course/interactable_spawn_point_base.h"
#include "course/path_obstruction_base.h"
#include "paths/path_movement_output_data.h"

namespace racers {

class RacerItemTrackers {
 public:
  explicit RacerItemTrackers(const paths::PathMovementOutputData& newOutput) : output(&newOutput) {}

  // What the last move entered and left; the racer raises their events in this order.
  struct MoveEvents {
    course::PathObstructionBase* obstructionEntered = nullptr;
    course::PathObstructionBase* obstructionExited = nullptr;
    course::InteractablePathItemBase* itemEntered = nullptr;
    course::InteractablePathItemBase* itemExited = nullptr;
    course::InteractableSpawnPointBase* spawnEntered = nullptr;
    course::InteractableSpawnPointBase* spawnExited = nullptr;
    course::InteractableAnimationModPointOnPath* changerEntered = nullptr;
    course::InteractableAnimationModPointOnPath* changerExited = nullptr;
  };
  // Read all at once: a handler of one event may move the racer again.
  MoveEvents LastMoveEvents() const;

  course::InteractableObjectsData<course::PathObstructionBase> Obstructions() const {
    return course::InteractableObjectsData<course::PathObstructionBase>(output->obstructionsInfo);
  }
  course::InteractableObjectsData<course::InteractablePathItemBase> PathItems() const {
    return course::InteractableObjectsData<course::InteractablePathItemBase>(output->pathItemsInfo);
  }
  course::InteractableObjectsData<course::InteractableCollectibleOnPathBase> Collectibles() const {
    return course::InteractableObjectsData<course::InteractableCollectibleOnPathBase>(
        output->collectibleItemsInfo);
  }
  // The last entered item of each tracker still in range, or nullptr.
  course::PathObstructionBase* CurrentObstruction() const;
  course::InteractablePathItemBase* CurrentPathItem() const;
  course::InteractableAnimationModPointOnPath* CurrentAnimChangePoint() const;

  // Tells every obstruction holding the racer that it left.
  void ExitObstructions(platform::Component* character) const;
  // Asks every collectible row holding the racer; each success goes to `onTouched`.
  void PollCollectibles(
      course::ICourseCharacter& character,
      const std::function<void(const course::InteractableCollectibleOnPathBase::CollectionResult&)>&
          onTouched) const;
  // Tells every collectible row holding the racer that it died.
  void MarkDeadInCollectibles(course::ICourseCharacter& character) const;

 private:
  const paths::PathMovementOutputData* output;
};

}  // namespace racers
