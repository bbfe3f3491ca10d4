/*
 * Carries the teleport through the usage states: Starting hides the racer and waits,
 * ContinuedUsage makes the move in a single update, and Ending shows the racer and waits again
 * before Ended. LandingDistance works out the target from the path's records alone, without
 * touching the racer.
 */
#include "powers/super_power_teleport.h"

#include "course/path_obstruction_base.h"
#include "paths/path_items_collection.h"
#include "platform/audio/audio.h"

namespace powers {

namespace {
constexpr paths::PathParseType kGlobal = paths::PathParseType::Global;
// Ranges include both of their ends, so a landing exactly on a border would still count as inside;
// this gap puts it clear.
constexpr float kClearance = 0.01f;

// Moves d out of the range [s, e] it lies in: just before the start when that is the
// nearer end and still ahead of `from`, else just past the end.
float OutOfRange(float d, float s, float e, float from) {
  // For a range of 60 to 70 and a racer at 10, 62 becomes 59.99 and 68 becomes 70.01. A tie at 65
  // goes past the end, as does a start that is not ahead of the racer.
  const float before = s - kClearance;
  if (d - s < e - d && before > from) return before;
  return e + kClearance;
}

// The first record of `records` whose range holds d (accepted by `wanted`), or null.
template <class Wanted>
const paths::PathItemInteractionData* RangeHolding(const paths::PathItemRecords& records, float d,
                                                   Wanted wanted) {
  for (const paths::PathItemInteractionData& record : records)
    if (record.item && record.startDistPoint <= d && d <= record.endDistPoint && wanted(record))
      return &record;
  return nullptr;
}
}  // namespace

float SuperPowerTeleport::LandingDistance(const paths::PathHandler& path, float from, float ahead) {
  float d = from + ahead;
  const auto any = [](const paths::PathItemInteractionData&) { return true; };
  if (const auto* item = RangeHolding(
          path.GetSpecificPathItemsCollection(paths::PathItemCategory::PathItem, kGlobal), d, any))
    d = OutOfRange(d, item->startDistPoint, item->endDistPoint, from);
  const auto listsTeleport = [](const paths::PathItemInteractionData& record) {
    const auto* obstruction = record.ItemAs<course::PathObstructionBase>();
    return obstruction &&
           obstruction->DoesSuperPowerIgnoreThisObstruction(SuperPowerType::Teleport);
  };
  // Tests the distance as the item step left it, so the order of the two steps affects the result.
  if (const auto* obstruction = RangeHolding(
          path.GetSpecificPathItemsCollection(paths::PathItemCategory::Obstruction, kGlobal), d,
          listsTeleport))
    d = OutOfRange(d, obstruction->startDistPoint, obstruction->endDistPoint, from);
  const float length = path.GetPathLength(kGlobal);
  // A racer at 70 on a path of 100, sent 50 ahead, lands at 100.
  return d < length ? d : length;
}

void SuperPowerTeleport::OnStartingStateEntered() {
  if (course::ICourseCharacter* racer = OwningCharacter()) racer->SetBodyVisible(false);
  SuperPowersData::OnStartingStateEntered();
  platform::Audio::Play("SFX_Power_Teleport");
}

void SuperPowerTeleport::UpdateStartingState() {
  if (TimeInCurrentState() >= teleport.phaseOutAnimTime) ChangeState(UsageState::ContinuedUsage);
}

void SuperPowerTeleport::UpdateContinuedUsageState() {
  course::ICourseCharacter* racer = OwningCharacter();
  if (racer && racer->CurrentPath()) {
    const float landing =
        LandingDistance(*racer->CurrentPath(), racer->DistanceTravelledOnCurrentPath(),
                        teleport.distanceAheadToTeleport);
    racer->MoveCharacterToDistPointOnCurrentPath(landing);
  }
  // Runs even without a racer or a path, so the power cannot stay stuck in this state.
  ChangeState(UsageState::Ending);
}

void SuperPowerTeleport::OnEndingStateEntered() {
  // Ending is also entered when the power is deactivated early, so a racer hidden in Starting
  // reappears here without having been moved.
  if (course::ICourseCharacter* racer = OwningCharacter()) racer->SetBodyVisible(true);
  SuperPowersData::OnEndingStateEntered();
}

void SuperPowerTeleport::UpdateEndingState() {
  if (TimeInCurrentState() >= teleport.phaseInAnimTime) ChangeState(UsageState::Ended);
}

}  // namespace powers
