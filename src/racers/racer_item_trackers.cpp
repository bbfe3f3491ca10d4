/*
 * Turns the raw trackers of a racer's movement output into typed course objects and passes the
 * racer's exit, touch and death on to them. Nothing is cached: a call reads the output as it
 * stands, so answers change with the next move and the output must outlive this view.
 * Obstructions, path items, spawn points and animation change points report through
 * LastMoveEvents, while collectibles are left out there and polled row by row instead.
 */
#include "racers/racer_item_trackers.h"

namespace racers {

RacerItemTrackers::MoveEvents RacerItemTrackers::LastMoveEvents() const {
  const auto& m = *output;
  MoveEvents events;
  events.obstructionEntered = m.obstructionsInfo.EnteredAs<course::PathObstructionBase>();
  events.obstructionExited = m.obstructionsInfo.ExitedAs<course::PathObstructionBase>();
  events.itemEntered = m.pathItemsInfo.EnteredAs<course::InteractablePathItemBase>();
  events.itemExited = m.pathItemsInfo.ExitedAs<course::InteractablePathItemBase>();
  events.spawnEntered = m.spawnPointsInfo.EnteredAs<course::InteractableSpawnPointBase>();
  events.spawnExited = m.spawnPointsInfo.ExitedAs<course::InteractableSpawnPointBase>();
  events.changerEntered =
      m.animationChangePointsInfo.EnteredAs<course::InteractableAnimationModPointOnPath>();
  events.changerExited =
      m.animationChangePointsInfo.ExitedAs<course::InteractableAnimationModPointOnPath>();
  return events;
}

course::PathObstructionBase* RacerItemTrackers::CurrentObstruction() const {
  return output->obstructionsInfo.CurrentInteractionAs<course::PathObstructionBase>();
}

course::InteractablePathItemBase* RacerItemTrackers::CurrentPathItem() const {
  return output->pathItemsInfo.CurrentInteractionAs<course::InteractablePathItemBase>();
}

course::InteractableAnimationModPointOnPath* RacerItemTrackers::CurrentAnimChangePoint() const {
  return output->animationChangePointsInfo
      .CurrentInteractionAs<course::InteractableAnimationModPointOnPath>();
}

// Goes through the obstructions in the order entered. It takes none out of the tracker itself, so
// CurrentObstruction does not turn null through this loop alone.
void RacerItemTrackers::ExitObstructions(platform::Component* character) const {
  const auto obstructions = Obstructions();
  for (int i = 0; i < obstructions.Count(); ++i)
    if (course::PathObstructionBase* obstruction = obstructions.At(i))
      obstruction->OnCharacterExitedInteractionRange(character);
}

void RacerItemTrackers::PollCollectibles(
    course::ICourseCharacter& character,
    const std::function<void(const course::InteractableCollectibleOnPathBase::CollectionResult&)>&
        onTouched) const {
  const auto rows = Collectibles();
  for (int i = 0; i < rows.Count(); ++i) {
    course::InteractableCollectibleOnPathBase* row = rows.At(i);
    if (!row) continue;
    const auto result = row->CheckForCharacterCollectibleInteraction(character);
    // Runs at once, before the next row is asked, so one poll can report several rows. `onTouched`
    // must hold a function, as calling an empty std::function throws.
    if (result.success) onTouched(result);
  }
}

// Reaches just the rows in range at the time of the call, so a row the racer has already left is
// not told.
void RacerItemTrackers::MarkDeadInCollectibles(course::ICourseCharacter& character) const {
  const auto rows = Collectibles();
  for (int i = 0; i < rows.Count(); ++i)
    if (course::InteractableCollectibleOnPathBase* row = rows.At(i))
      row->MarkCharacterAsDead(character);
}

}  // namespace racers
