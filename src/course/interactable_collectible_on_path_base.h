#pragma once
// The base of the collectibles laid out along a path (rows of gems). Spawning the gems,
// magnetism and payment join this class with the collectibles; for now it declares what
// a racer asks of a row it is in range of, and the base pays nothing.
#include "course/course_character.h"
#include "course/interactable_on_path_base.h"
#include "platform/engine/enum_names.h"

namespace paths {
class PathHandler;
}

namespace course {

enum class CollectibleType { Gem = 0 };

class InteractableCollectibleOnPathBase : public InteractableOnPathBase {
 public:
  // What one check of a racer against the row gave.
  struct CollectionResult {
    bool success = false;
    CollectibleType collectibleType = CollectibleType::Gem;
    int rewardedAmount = 0;
  };

  InteractableType ObjectType() const final { return InteractableType::Collectible; }
  std::optional<paths::PathItemCategory> Category() const final {
    return paths::PathItemCategory::Collectible;
  }

  // Asked every update by each racer in the row's range. Base: nothing collected.
  virtual CollectionResult CheckForCharacterCollectibleInteraction(ICourseCharacter& character) {
    (void)character;
    return {};
  }
  // A racer in the row's range died: gems flying to it go back.
  virtual void MarkCharacterAsDead(ICourseCharacter& character) { (void)character; }

  // What the level asks of a hand-placed row between attempts, on the player's path (which
  // may be null). Base: a row without gems, so nothing to show, count or keep.
  // Shows again every gem of the row not yet collected for good.
  virtual void ClearAndRefresh(const paths::PathHandler* path) { (void)path; }
  // Numbers the row's gems on from `existingCollectablesCount` (the gems of the rows
  // before it), so every gem of the course has its own number.
  virtual void ReassignCollectableIDs(const paths::PathHandler* path,
                                      int existingCollectablesCount) {
    (void)path;
    (void)existingCollectablesCount;
  }
  // How many gems the row has on the path.
  virtual int CollectibleCount(const paths::PathHandler* path) const {
    (void)path;
    return 0;
  }
  // Stores what was collected in this attempt as collected for good.
  virtual void ClearAlreadyCollectedCollectibles(const paths::PathHandler* path) { (void)path; }
};

}  // namespace course

SK_ENUM_NAMES(course::CollectibleType, SK_ENUM_VALUE(course::CollectibleType, Gem));
