/*
 * Lays a row of collectibles on the racer's path when the power starts and takes it away when the
 * power finishes. The row and the path it was laid on are remembered together, because removal
 * needs both.
 */
#include "powers/super_power_psychic_vision.h"

#include "paths/path_handler.h"
#include "platform/audio/audio.h"

namespace powers {

namespace {
constexpr paths::PathParseType kGlobal = paths::PathParseType::Global;
}

void SuperPowerPsychicVision::OnStartingStateEntered() {
  SuperPowersData::OnStartingStateEntered();
  if (!IsCoinLevel()) {
    platform::Audio::Play("SFX_Power_Money_Start");
    platform::Audio::Play("SFX_Power_Money_Lp");
  }
  course::ICourseCharacter* racer = OwningCharacter();
  paths::PathHandler* path = racer ? racer->CurrentPath() : nullptr;
  if (!path || psychicVision.collectibleSpawnPathObj.Empty()) return;
  const float length = path->GetPathLength(kGlobal);
  const float at = racer->DistanceTravelledOnCurrentPath();
  const float left = length - at;
  // With the default minimum of 2 the two tests ask for 22 of path. On a path of 100, a racer at
  // 78 gets a row from 81 to 100, while one at 79 has 21 left and gets none.
  if (left < RequiredMinDistOnPath) return;
  if (left - RequiredMinDistOnPath < psychicVision.minDistFromCharacterToSpawn) return;
  // The old row must go before its reference is overwritten, or nothing here could remove it.
  RemoveAllCollectables();
  spawnedCollectiblePath = course::InteractableCollectibleOnPathBase::CreateRunTimeRow(
      psychicVision.collectibleSpawnPathObj, path, at + SpawnAheadOfCharacter, length);
  spawnedOnPath = path;
}

void SuperPowerPsychicVision::OnSuperPowerFinishStateEntered() {
  RemoveAllCollectables();
  if (!IsCoinLevel()) {
    platform::Audio::Play("SFX_Power_Money_Stop");
    platform::Audio::Stop("SFX_Power_Money_Lp");
  }
}

void SuperPowerPsychicVision::RemoveAllCollectables() {
  course::InteractableCollectibleOnPathBase* row = spawnedCollectiblePath.Get();
  if (!row) return;
  // Uses the remembered path, since the racer may have moved to another one.
  course::InteractableCollectibleOnPathBase::RemoveRunTimeRow(row, spawnedOnPath.Get());
  spawnedCollectiblePath.Reset();
}

void SuperPowerPsychicVision::ClearCollectedCollecables() {
  if (course::InteractableCollectibleOnPathBase* row = spawnedCollectiblePath.Get())
    row->ClearAlreadyCollectedCollectibles();
}

void SuperPowerPsychicVision::RefreshCollectedCollecables() {
  if (course::InteractableCollectibleOnPathBase* row = spawnedCollectiblePath.Get())
    row->RefreshCollectables();
}

}  // namespace powers
