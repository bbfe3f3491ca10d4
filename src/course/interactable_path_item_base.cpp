/*
 * Carries a racer across a course item by moving the racer's interaction record through a fixed
 * set of states. StartUsing must come first, as it builds the record; each ContinueUsing then runs
 * one update hook, and the hooks advance the record through ChangeInteractionState. With the
 * default hooks the first update leaves Starting, later ones push the racer forward, and passing
 * the item's end runs Finishing into Finished within that same update. Derived items change the
 * behaviour by overriding single hooks while the order of exit hook, stored state and entry hook
 * stays fixed here.
 */
#include "course/interactable_path_item_base.h"

#include <algorithm>

#include "platform/engine/time.h"

namespace course {
using platform::Quaternion;
using State = InteractablePathItemBase::InteractionState;

// An empty list gives false, so an item with no powers configured is ignored by none.
bool InteractablePathItemBase::DoesSuperPowerIgnoreThisItem(SuperPowerType superPowerType) const {
  return std::any_of(
      powersThatIgnoreThisItem.begin(), powersThatIgnoreThisItem.end(),
      [superPowerType](const SuperPowerTypeProperty& p) { return p.GetValue() == superPowerType; });
}

// Both outputs are written on every call, so the caller need not initialise them.
bool InteractablePathItemBase::IsSafeToUse(ICourseCharacter& /*character*/,
                                           float& earliestTimeUntilSafe, float& latestTimeOfSafe) {
  earliestTimeUntilSafe = 0.0f;
  latestTimeOfSafe = 0.0f;
  return true;
}

InteractablePathItemBase::InteractionHandler InteractablePathItemBase::StartUsing(
    ICourseCharacter& character) {
  InteractionHandler handler;
  handler.localInteractionState = -1;
  handler.ragdollState = RagdollState::DoNothing;
  handler.interactionState = State::Starting;
  handler.currentPosition = character.Position();
  // An unlocked racer turns to the path's direction at the item's start; otherwise it is given the
  // target rotation it already has.
  handler.currentRotation =
      unlockCharacterRotation ? LookRotationAtItemStart(character) : character.TargetRotation();
  // The end test in UpdateMovementInteractionState measures against this stored path, not against
  // whatever path the racer is on by then.
  handler.currentPath = character.CurrentPath();
  handler.distPointOnPath = character.DistanceTravelledOnCurrentPath();
  // The hook is called directly because the record is already in Starting, and
  // ChangeInteractionState ignores a request for the current state. It runs last so that an
  // override sees a filled record and can replace its values.
  OnStartInteractionStateEntered(character, handler);
  return handler;
}

void InteractablePathItemBase::ContinueUsing(ICourseCharacter& character,
                                             InteractionHandler& handler) {
  // Cleared before the hook runs, so that a value the hook leaves unset is not applied again from
  // the previous update. The animation request, the local state and the path are left alone and
  // carry over.
  handler.distPointOnPath.reset();
  handler.currentRotation.reset();
  handler.currentPosition.reset();
  handler.ragdollState = RagdollState::DoNothing;
  // The state is read once, so one call runs one update hook even if that hook changes the state.
  // From a new record, the first call moves Starting to Moving without setting a distance, and the
  // second call sets the first distance.
  switch (handler.interactionState) {
    case State::Starting:
      UpdateStartInteractionState(character, handler);
      break;
    case State::Moving:
      UpdateMovementInteractionState(character, handler);
      break;
    case State::Finishing:
      UpdateFinishingInteractionState(character, handler);
      break;
    case State::Finished:
      UpdateFinishedInteractionState(character, handler);
      break;
    case State::Killing:
      UpdateKillingInteractionState(character, handler);
      break;
    case State::Killed:
      UpdateKilledInteractionState(character, handler);
      break;
    // Neither state has an update hook: entering Cancelling already leads on to Cancelled.
    case State::Cancelling:
    case State::Cancelled:
      break;
  }
}

void InteractablePathItemBase::EndUsing(ICourseCharacter& /*character*/,
                                        InteractionHandler& /*handler*/) {}

// Distance along the path per second, since the movement update multiplies it by the frame time.
// An override changes the pace without touching the end test.
float InteractablePathItemBase::GetForwardMovementSpeed(ICourseCharacter& character) {
  return character.CurrentPathMovementSpeed();
}

// The record may be more than one state further on when this returns. A request for Finishing from
// Moving, with the default hooks, runs the Moving exit, the Finishing entry and, nested in it, the
// Finishing exit and the Finished entry.
void InteractablePathItemBase::ChangeInteractionState(InteractionState newState,
                                                      ICourseCharacter& character,
                                                      InteractionHandler& handler) {
  // One step; a chained request from an entry hook is its own, nested, change.
  if (handler.interactionState == newState) return;
  // Exit hooks run while the record still holds the old state. They must not request a state
  // themselves, because the nested call would run the same exit hook again.
  switch (handler.interactionState) {
    case State::Starting:
      OnStartInteractionStateExited(character, handler);
      break;
    case State::Moving:
      OnMovementInteractionStateExited(character, handler);
      break;
    case State::Finishing:
      OnFinishingInteractionStateExited(character, handler);
      break;
    case State::Finished:
      OnFinishedInteractionStateExited(character, handler);
      break;
    case State::Killing:
      OnKillingInteractionStateExited(character, handler);
      break;
    case State::Cancelling:
    case State::Cancelled:
    case State::Killed:
      break;
  }
  // Stored before the entry hook, so that a nested request made there leaves the new state and not
  // the old one.
  handler.interactionState = newState;
  switch (newState) {
    case State::Starting:
      OnStartInteractionStateEntered(character, handler);
      break;
    case State::Moving:
      OnMovementInteractionStateEntered(character, handler);
      break;
    case State::Finishing:
      OnFinishingInteractionStateEntered(character, handler);
      break;
    case State::Finished:
      OnFinishedInteractionStateEntered(character, handler);
      break;
    case State::Cancelling:
      OnCancellingInteractionStateEntered(character, handler);
      break;
    case State::Cancelled:
      OnCancelledInteractionStateEntered(character, handler);
      break;
    case State::Killing:
      OnKillingInteractionStateEntered(character, handler);
      break;
    case State::Killed:
      OnKilledInteractionStateEntered(character, handler);
      break;
  }
}

Quaternion InteractablePathItemBase::LookRotationAtItemStart(ICourseCharacter& character) const {
  const paths::PathHandler* path = character.CurrentPath();
  // Without a path there is no direction to look up, so the racer keeps its target rotation.
  if (!path) return character.TargetRotation();
  // Both calls need the same parse type, because the progress found by the first is looked up by
  // the second.
  const auto newType = paths::PathParseType::Global;
  const float start = path->GetInteractableItemStartProgressPointOnPath(
      this, character.PercentageTravelledOnCurrentPath(), newType);
  return path->GetLookRotationOnPath(start, true, newType);
}

// ---- default hooks

void InteractablePathItemBase::OnStartInteractionStateEntered(ICourseCharacter&,
                                                              InteractionHandler&) {}

// An override that waits here holds back both the movement and the animation change, which is
// requested on leaving Starting.
void InteractablePathItemBase::UpdateStartInteractionState(ICourseCharacter& character,
                                                           InteractionHandler& handler) {
  ChangeInteractionState(State::Moving, character, handler);
}

void InteractablePathItemBase::OnStartInteractionStateExited(ICourseCharacter&,
                                                             InteractionHandler& handler) {
  handler.animationChange = AnimationToPlayWhenInteracting();
}

void InteractablePathItemBase::OnMovementInteractionStateEntered(ICourseCharacter&,
                                                                 InteractionHandler&) {}

// Adds one frame of travel to the distance the racer has covered: at 10 with speed 6 and a frame
// of 0.02 s, the new distance is 10.12. Nothing is accumulated here, so the racer must take the
// distance for the next update to build on it.
void InteractablePathItemBase::UpdateMovementInteractionState(ICourseCharacter& character,
                                                              InteractionHandler& handler) {
  const float distance = character.DistanceTravelledOnCurrentPath() +
                         GetForwardMovementSpeed(character) * platform::Time::DeltaTime();
  handler.distPointOnPath = distance;
  if (unlockCharacterRotation) handler.currentRotation = LookRotationAtItemStart(character);
  // The comparison is strict, so a racer exactly at the end stays in Moving for another update.
  // The distance is already set, so the last update still moves the racer past the end. With an
  // empty path reference this hook does not finish the interaction.
  const paths::PathHandler* path = handler.currentPath.Get();
  if (path && path->GetInteractableItemEndDistPointOnPath(this, 0.0f,
                                                          paths::PathParseType::Global) < distance)
    ChangeInteractionState(State::Finishing, character, handler);
}

void InteractablePathItemBase::OnMovementInteractionStateExited(ICourseCharacter&,
                                                                InteractionHandler&) {}

// Passes straight through. An item that needs time to finish overrides this to stay in Finishing.
void InteractablePathItemBase::OnFinishingInteractionStateEntered(ICourseCharacter& character,
                                                                  InteractionHandler& handler) {
  ChangeInteractionState(State::Finished, character, handler);
}

// Reached only when an override keeps the record in Finishing; that item must then request
// Finished itself, as the base does nothing more.
void InteractablePathItemBase::UpdateFinishingInteractionState(ICourseCharacter&,
                                                               InteractionHandler&) {}
void InteractablePathItemBase::OnFinishingInteractionStateExited(ICourseCharacter&,
                                                                 InteractionHandler&) {}
void InteractablePathItemBase::OnFinishedInteractionStateEntered(ICourseCharacter&,
                                                                 InteractionHandler&) {}
void InteractablePathItemBase::UpdateFinishedInteractionState(ICourseCharacter&,
                                                              InteractionHandler&) {}
void InteractablePathItemBase::OnFinishedInteractionStateExited(ICourseCharacter&,
                                                                InteractionHandler&) {}

// The default hooks do not request Killing; a derived item can, and the record then reaches Killed
// within the same request unless this is overridden.
void InteractablePathItemBase::OnKillingInteractionStateEntered(ICourseCharacter& character,
                                                                InteractionHandler& handler) {
  ChangeInteractionState(State::Killed, character, handler);
}

void InteractablePathItemBase::UpdateKillingInteractionState(ICourseCharacter&,
                                                             InteractionHandler&) {}
void InteractablePathItemBase::OnKillingInteractionStateExited(ICourseCharacter&,
                                                               InteractionHandler&) {}
void InteractablePathItemBase::OnKilledInteractionStateEntered(ICourseCharacter&,
                                                               InteractionHandler&) {}
void InteractablePathItemBase::UpdateKilledInteractionState(ICourseCharacter&,
                                                            InteractionHandler&) {}

// Not virtual, so a request for Cancelling ends in Cancelled at once for derived items too.
void InteractablePathItemBase::OnCancellingInteractionStateEntered(ICourseCharacter& character,
                                                                   InteractionHandler& handler) {
  ChangeInteractionState(State::Cancelled, character, handler);
}

void InteractablePathItemBase::OnCancelledInteractionStateEntered(ICourseCharacter&,
                                                                  InteractionHandler&) {}

}  // namespace course
