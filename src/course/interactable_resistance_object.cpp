/*
 * Makes a racer work against a push. With a movement press the base class carries it forward;
 * without one its path distance is driven backwards while its grip timer runs. Being pushed out
 * past the item's start cancels the interaction, and a timer above gripDuration kills. The timers
 * live in the item, one entry per racer, so several racers can be held at once. The optional
 * capsule is set on entering Starting and put back on cancelling, killing or leaving Finishing.
 */
#include "course/interactable_resistance_object.h"

#include "paths/path_handler.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/time.h"

namespace course {
using State = InteractablePathItemBase::InteractionState;

SK_REGISTER_COMPONENT(InteractableResistanceObject);

// The returned reference points into the vector, so use it before asking for another racer: adding
// or erasing an entry can invalidate it.
float& InteractableResistanceObject::GripTimerOf(platform::Component& character) {
  for (GripTimerEntry& entry : gripReleaseTimerDict)
    if (entry.character.Get() == &character) return entry.seconds;
  // Racers that are gone make room for new ones.
  std::erase_if(gripReleaseTimerDict, [](const GripTimerEntry& e) { return !e.character; });
  gripReleaseTimerDict.push_back({&character, 0.0f});
  return gripReleaseTimerDict.back().seconds;
}

float InteractableResistanceObject::GripTimer(const platform::Component& character) const {
  for (const GripTimerEntry& entry : gripReleaseTimerDict)
    if (entry.character.Get() == &character) return entry.seconds;
  return 0.0f;
}

void InteractableResistanceObject::OnStartInteractionStateEntered(ICourseCharacter& character,
                                                                  InteractionHandler&) {
  // The entry outlives the interaction, so a racer coming back would otherwise start with its old
  // seconds.
  GripTimerOf(character.CharacterComponent()) = 0.0f;
  if (reduceCharacterCollider)
    character.SetInteractionCapsule(colliderCentre, colliderRadius, colliderHeight);
}

void InteractableResistanceObject::UpdateMovementInteractionState(ICourseCharacter& character,
                                                                  InteractionHandler& handler) {
  float& grip = GripTimerOf(character.CharacterComponent());
  if (character.HasMovementPress()) {
    // One press wipes the whole timer. With gripDuration 1, idling 0.9 s, pressing once and idling
    // 0.9 s again does not kill.
    grip = 0.0f;
    InteractablePathItemBase::UpdateMovementInteractionState(character, handler);
    return;
  }
  if (unlockCharacterRotation) handler.currentRotation = LookRotationAtItemStart(character);
  const float dt = platform::Time::DeltaTime();
  // The push is a speed: 2 per second at a 0.02 s update moves the racer back 0.04.
  const float pushedTo = character.DistanceTravelledOnCurrentPath() - pushBackWhenNotMoving * dt;
  handler.distPointOnPath = pushedTo;
  const paths::PathHandler* path = handler.currentPath.Get();
  const float start =
      path ? path->GetInteractableItemStartDistPointOnPath(this, 0.0f, paths::PathParseType::Global)
           : 0.0f;
  // Tested before the timer, so a racer that leaves the start in the very update its grip would
  // run out is cancelled, not killed.
  if (pushedTo < start) {
    // Pushed out backwards: the interaction ends without harm.
    if (reduceCharacterCollider) character.RestoreDefaultInteractionCapsule();
    ChangeInteractionState(State::Cancelling, character, handler);
    return;
  }
  grip += dt;
  if (grip > gripDuration) {
    if (reduceCharacterCollider) character.RestoreDefaultInteractionCapsule();
    ChangeInteractionState(State::Killing, character, handler);
  }
}

void InteractableResistanceObject::OnFinishingInteractionStateExited(ICourseCharacter& character,
                                                                     InteractionHandler&) {
  // Cancelling and killing go there straight from Moving and never pass this hook, which is why
  // they restore the capsule themselves.
  if (reduceCharacterCollider) character.RestoreDefaultInteractionCapsule();
}

}  // namespace course
