/*
 * Lays gems out evenly over the row's first range that has a path, then decides on each check
 * which of them fly to the player's racer and which one pays. Initialise does the layout once and
 * fills the gem list; the checks, refreshes, renumbering and the death call walk that list and
 * skip gems that no longer exist. A gem's stored key depends on its number, which FirstGemNumber
 * derives from the rows found before this one. CreateRunTimeRow sets up a row that stores nothing
 * and hands it to a path, and RemoveRunTimeRow takes it off again.
 */
#include "course/interactable_collectible_on_path_base.h"

#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "core/service_slot.h"
#include "core/vector_helper.h"
#include "course/collectible_replay.h"
#include "paths/path_handler.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace course {
using platform::Vector3;
using Status = CollectibleItemVisual::CollectionStatus;
constexpr auto kGlobal = paths::PathParseType::Global;
constexpr auto kLocal = paths::PathParseType::Local;

SK_REGISTER_COMPONENT(InteractableCollectibleOnPathBase);

bool IsReplayingEarlierRace() {
  // With no service registered the pointer is null and the answer is false.
  const IRaceReplayState* state = core::ServiceSlot<IRaceReplayState>::Current();
  return state && state->IsReplayingEarlierRace();
}

void InteractableCollectibleOnPathBase::CheckConfiguration(
    std::vector<std::string>& problems) const {
  InteractableOnPathBase::CheckConfiguration(problems);
  if (collectibleTemplate.Empty())
    problems.push_back("field \"collectibleTemplate\": no gem template (the row would be empty)");
}

// Adds up the configured gem counts, not the gems made, so the result does not depend on which
// rows are laid out already. After authored rows of 3 and 5 gems this row starts at 8. Run-time
// rows and rows without a range are left out, so they never shift the stored keys of the others.
int InteractableCollectibleOnPathBase::FirstGemNumber() const {
  int count = 0;
  for (const InteractableCollectibleOnPathBase* row :
       platform::FindObjectsOfType<InteractableCollectibleOnPathBase>(true)) {
    if (row == this) break;
    if (row->runTimeRow || row->interactionPathZonesInfo.empty()) continue;
    count += row->numberOfCollectiblesToSpawn;
  }
  return count;
}

void InteractableCollectibleOnPathBase::Initialise() {
  // The flag is set only once a path and a template are found, so a call that returns before that
  // can be repeated later, while a second layout is ruled out.
  if (laidOut) return;
  const PathRangeData* range = nullptr;
  for (const PathRangeData& r : interactionPathZonesInfo)
    if (r.path) {
      range = &r;
      break;
    }
  if (!range) return;
  if (collectibleTemplate.Empty()) {
    platform::Log::Error("InteractableCollectibleOnPathBase on \"" + GetObject().Name() +
                         "\" has no gem template: no gems are laid out.");
    return;
  }
  laidOut = true;
  paths::PathHandler* path = range->path.Get();
  if (!path->IsInitialised()) path->Initialise();
  gemsPath = path;
  // Authored ranges are fractions of the path's own view; a run-time row's of what racers run.
  const paths::PathParseType view = runTimeRow ? kGlobal : kLocal;

  // Gems already placed under the row are used first.
  std::vector<CollectibleItemVisual*> placed;
  for (CollectibleItemVisual* gem :
       GetObject().GetComponentsInChildren<CollectibleItemVisual>(true))
    if (static_cast<int>(placed.size()) < numberOfCollectiblesToSpawn) placed.push_back(gem);

  const float s = range->progressPointOnPathStart;
  const float e = range->progressPointOnPathEnd;
  const int n = numberOfCollectiblesToSpawn;
  const int first = FirstGemNumber();
  gems.clear();
  for (int i = 0; i < n; ++i) {
    // n gems split the range into n + 1 equal gaps, which keeps both ends free: from 0.2 to 0.6
    // with 3 gems they land at 0.3, 0.4 and 0.5.
    const float p = s + (e - s) * static_cast<float>(i + 1) / static_cast<float>(n + 1);
    const Vector3 up = core::VectorHelper::GetUp(path->GetLookDirectionOnPath(p, false, view));
    const Vector3 position = path->GetPositionOnPath(p, view) + up * heightOffset;
    CollectibleItemVisual* gem = i < static_cast<int>(placed.size()) ? placed[i] : nullptr;
    if (!gem) {
      platform::Object* made = platform::Instantiate(collectibleTemplate, &GetTransform());
      gem = made ? made->GetComponent<CollectibleItemVisual>() : nullptr;
      if (!gem) {
        platform::Log::Error("InteractableCollectibleOnPathBase on \"" + GetObject().Name() +
                             "\": its gem template holds no CollectibleItemVisual.");
        if (made) platform::Destroy(made);
        continue;
      }
    }
    // The position is set first, because Initialise makes the gem idle at the place it has by
    // then.
    gem->GetTransform().SetPosition(position);
    gem->Initialise();
    gem->AssignInstanceID(first + i, !runTimeRow);
    gems.push_back(gem);
  }
}

void InteractableCollectibleOnPathBase::ReassignCollectableIDs(int existingCollectablesCount) {
  // The number follows the slot in the list, so a gem that is gone still uses up its number and
  // the later gems keep theirs.
  for (size_t i = 0; i < gems.size(); ++i)
    if (CollectibleItemVisual* gem = gems[i].Get())
      gem->AssignInstanceID(existingCollectablesCount + static_cast<int>(i), !runTimeRow);
}

void InteractableCollectibleOnPathBase::RefreshCollectables() {
  for (const auto& ref : gems)
    if (CollectibleItemVisual* gem = ref.Get()) gem->ClearAndRefresh();
}

void InteractableCollectibleOnPathBase::ClearAlreadyCollectedCollectibles() {
  // A replay leaves the stored collection alone and skips the save as well.
  if (IsReplayingEarlierRace()) return;
  for (const auto& ref : gems)
    if (CollectibleItemVisual* gem = ref.Get()) gem->StoreCollected(false);
  if (core::GameManager* game = platform::FindObjectOfType<core::GameManager>()) game->Save();
}

// Pays for at most one gem per call and returns at once, so gems further down the list wait for
// the next call.
InteractableCollectibleOnPathBase::CollectionResult
InteractableCollectibleOnPathBase::CheckForCharacterCollectibleInteraction(
    ICourseCharacter& character) {
  CollectionResult result{false, TypeOfCollectible(), 0};
  // Bots pass the gems: a gem a bot took would be gone from the player's row.
  if (!character.IsPlayer() || gems.empty()) return result;
  const paths::PathHandler* path = character.CurrentPath();
  if (!path) return result;
  // The row's ends are asked for on the racer's current path in the Global view, so that they
  // compare directly with the distance the racer has travelled.
  const float start = path->GetInteractableItemStartDistPointOnPath(this, 0.0f, kGlobal);
  const float end = path->GetInteractableItemEndDistPointOnPath(this, 0.0f, kGlobal);
  const float distance = character.DistanceTravelledOnCurrentPath();
  const int n = static_cast<int>(gems.size());
  for (int i = 0; i < n; ++i) {
    CollectibleItemVisual* gem = gems[static_cast<size_t>(i)].Get();
    if (!gem || gem->Status() == Status::Collected) continue;
    if (gem->CheckAndResolveCharacterInteraction(character)) {
      result.success = true;
      // This is integer division: 30 over 3 gems gives 10 each, 100 over 3 gives 33.
      result.rewardedAmount = totalAmountEarned / numberOfCollectiblesToSpawn;
      return result;
    }
    // Repeats the spacing of the layout in distances. For a row from 10 to 18 with 3 gems the
    // points are 12, 14 and 16; with a radius of 2, a racer at 12.5 draws the first two but not
    // the third.
    const float point =
        start + (end - start) * static_cast<float>(i + 1) / static_cast<float>(n + 1);
    if (std::fabs(point - distance) < magnetismRadius) gem->StartMagnetism(character);
  }
  return result;
}

void InteractableCollectibleOnPathBase::MarkCharacterAsDead(ICourseCharacter& character) {
  for (const auto& ref : gems)
    if (CollectibleItemVisual* gem = ref.Get()) gem->StoptMagnetism(character);
}

// ---------------------------------------------------------------- run-time rows

InteractableCollectibleOnPathBase* InteractableCollectibleOnPathBase::CreateRunTimeRow(
    const platform::TemplateRef& rowTemplate, paths::PathHandler* path, float startDistPoint,
    float endDistPoint) {
  if (!path) {
    platform::Log::Error("CreateRunTimeRow invoked without a path.");
    return nullptr;
  }
  const float length = path->GetPathLength(kGlobal);
  // The comparisons are negated so that a NaN bound is refused too. An empty range is refused,
  // while one covering the whole path passes.
  if (!(startDistPoint >= 0.0f) || !(endDistPoint <= length) || !(startDistPoint < endDistPoint)) {
    platform::Log::Error("CreateRunTimeRow invoked with the range " +
                         std::to_string(startDistPoint) + " … " + std::to_string(endDistPoint) +
                         ", outside the path's 0 … " + std::to_string(length) + ".");
    return nullptr;
  }
  platform::Object* made = platform::Instantiate(rowTemplate, &path->GetTransform());
  auto* row = made ? made->GetComponent<InteractableCollectibleOnPathBase>() : nullptr;
  if (!row) {
    platform::Log::Error("CreateRunTimeRow invoked with a template that holds no gem row.");
    if (made) platform::Destroy(made);
    return nullptr;
  }
  // This has to be set before Initialise runs, which reads it to choose the path view and to keep
  // the gems from storing anything.
  row->runTimeRow = true;
  // Ranges copied from the template must go, since Initialise takes the first one with a path.
  row->interactionPathZonesInfo.clear();
  path->AddDynamicCollectionItemsToPath(row, startDistPoint, endDistPoint);
  return row;
}

void InteractableCollectibleOnPathBase::RemoveRunTimeRow(InteractableCollectibleOnPathBase* row,
                                                         paths::PathHandler* path) {
  if (!row) return;
  // The path lets go of the row before its object is destroyed.
  if (path) path->RemoveDynamicCollectionItemsFromPath(row);
  platform::Destroy(&row->GetObject());
}

}  // namespace course
