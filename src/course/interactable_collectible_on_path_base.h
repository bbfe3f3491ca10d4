#pragma once
// A row of gems along a stretch of path. The row lays its gems out evenly over its range
// (none at either end), heightOffset above the path. When the player's racer comes within
// magnetismRadius (along the path) of a gem's place, the gem flies to it; once it arrives
// the row pays the racer totalAmountEarned / numberOfCollectiblesToSpawn for it (the
// player's racer adds that as Hard currency). A gem collected in an earlier play is shown
// faded and pays nothing; a racer that dies sends the gems flying to it back.
//
// Numbering: a race's rows number their gems consecutively in scene order (the first
// row 0 … n − 1, the next from n, …), so every gem of a race has its own stored key. Each
// race countdown shows the gems again (the collected ones faded).
//
// Run-time rows (the psychic vision power's): CreateRunTimeRow places a copy of a row
// template on a path over a distance range; its gems remember nothing.
#include <vector>

#include "course/collectible_item_visual.h"
#include "course/course_character.h"
#include "course/interactable_on_path_base.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/ref.h"
#include "platform/engine/template_ref.h"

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

  template <class T>
  static void DescribeFields(platform::FieldTable<T>& t) {
    InteractableOnPathBase::DescribeFields(t);
    t.Add("collectibleType", &InteractableCollectibleOnPathBase::collectibleType);
    t.Add("collectibleTemplate", &InteractableCollectibleOnPathBase::collectibleTemplate);
    t.Add("heightOffset", &InteractableCollectibleOnPathBase::heightOffset).InRange(-100, 100);
    t.Add("magnetismRadius", &InteractableCollectibleOnPathBase::magnetismRadius).InRange(0, 100);
    t.Add("numberOfCollectiblesToSpawn",
          &InteractableCollectibleOnPathBase::numberOfCollectiblesToSpawn)
        .InRange(1, 100);
    t.Add("totalAmountEarned", &InteractableCollectibleOnPathBase::totalAmountEarned)
        .InRange(0, 1000000);
  }

  InteractableType ObjectType() const final { return InteractableType::Collectible; }
  std::optional<paths::PathItemCategory> Category() const final {
    return paths::PathItemCategory::Collectible;
  }
  virtual CollectibleType TypeOfCollectible() const { return collectibleType; }

  // Asked every update by each racer in the row's range: pays for a gem that reached the
  // racer and sets flying the gems within reach. Only the player's racer collects.
  virtual CollectionResult CheckForCharacterCollectibleInteraction(ICourseCharacter& character);
  // A racer in the row's range died: gems flying to it go back.
  virtual void MarkCharacterAsDead(ICourseCharacter& character);

  // The row's gems (laid out on its first range's path); empty before set-up.
  const std::vector<platform::Ref<CollectibleItemVisual>>& GetCollectibleItemVisuals() const {
    return gems;
  }
  // The path the gems are laid out on.
  paths::PathHandler* GemsPath() const { return gemsPath.Get(); }
  // Gem i gets number existingCollectablesCount + i.
  void ReassignCollectableIDs(int existingCollectablesCount);
  // Every gem back at rest, shown again (faded when collected before).
  void RefreshCollectables();
  // Forgets the stored collection of every gem of the row, then saves the game (not
  // while an earlier race is replayed).
  void ClearAlreadyCollectedCollectibles();
  // The number the row's first gem gets: the gems of the authored rows before it in the
  // scene.
  int FirstGemNumber() const;
  bool IsRunTimeRow() const { return runTimeRow; }

  // What the level asks of a hand-placed row between attempts, on the player's path (the
  // row's gems lie on their own path, so it is not needed here).
  virtual void ClearAndRefresh(const paths::PathHandler* path) {
    (void)path;
    RefreshCollectables();
  }
  virtual void ReassignCollectableIDs(const paths::PathHandler* path,
                                      int existingCollectablesCount) {
    (void)path;
    ReassignCollectableIDs(existingCollectablesCount);
  }
  virtual int CollectibleCount(const paths::PathHandler* path) const {
    (void)path;
    return static_cast<int>(gems.size());
  }
  virtual void ClearAlreadyCollectedCollectibles(const paths::PathHandler* path) {
    (void)path;
    ClearAlreadyCollectedCollectibles();
  }

  // A copy of `rowTemplate` (an object holding a row) placed as a run-time row on `path`
  // from `startDistPoint` to `endDistPoint` (Global); nullptr (with an error logged) for a
  // template without a row, no path or a range outside the path.
  static InteractableCollectibleOnPathBase* CreateRunTimeRow(
      const platform::TemplateRef& rowTemplate, paths::PathHandler* path, float startDistPoint,
      float endDistPoint);
  // Takes a run-time row off `path` and destroys it.
  static void RemoveRunTimeRow(InteractableCollectibleOnPathBase* row, paths::PathHandler* path);

  // No gem template.
  void CheckConfiguration(std::vector<std::string>& problems) const override;

  // Configured in content.
  CollectibleType collectibleType = CollectibleType::Gem;
  platform::TemplateRef collectibleTemplate;  // one gem (a CollectibleItemVisual)
  float heightOffset = 2.0f;
  float magnetismRadius = 2.0f;
  int numberOfCollectiblesToSpawn = 3;
  int totalAmountEarned = 30;

 protected:
  // Lays the gems out over the first range and numbers them.
  void Initialise() override;
  // Each race shows the gems again.
  void OnRaceCountdownStarted() override { RefreshCollectables(); }

 private:
  std::vector<platform::Ref<CollectibleItemVisual>> gems;
  platform::Ref<paths::PathHandler> gemsPath;
  bool runTimeRow = false;
  bool laidOut = false;
};

}  // namespace course

SK_ENUM_NAMES(course::CollectibleType, SK_ENUM_VALUE(course::CollectibleType, Gem));
