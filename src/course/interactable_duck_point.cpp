/*
 * Swaps the racer's capsule and animation according to its press, and moves it through the base
 * class only while the press is down. Each way out of the crouch has to restore the racer's own
 * capsule.
 */
#include "course/interactable_duck_point.h"

#include "platform/engine/component_registry.h"

namespace course {
using Press = ICourseCharacter::Press;

SK_REGISTER_COMPONENT(InteractableDuckPoint);

void InteractableDuckPoint::UpdateMovementInteractionState(ICourseCharacter& character,
                                                           InteractionHandler& handler) {
  switch (character.CurrentPress()) {
    case Press::ReleasedTriggered:
    case Press::NotPressed:
      // Crouched where it stands: no movement.
      character.SetInteractionCapsule(colliderCentre, colliderRadius, colliderHeight);
      handler.animationChange = PathFollowerAnimation::DuckingState;
      return;
    case Press::Triggered:
      character.RestoreDefaultInteractionCapsule();
      break;
    // Nothing to restore here: the Triggered frame that began the press did it.
    case Press::Held:
      break;
  }
  handler.animationChange = AnimationToPlayWhenInteracting();
  InteractablePathItemBase::UpdateMovementInteractionState(character, handler);
}

void InteractableDuckPoint::EndUsing(ICourseCharacter& character, InteractionHandler& handler) {
  // The use can end while the racer is still crouched.
  character.RestoreDefaultInteractionCapsule();
  InteractablePathItemBase::EndUsing(character, handler);
}

void InteractableDuckPoint::OnCharacterExitedInteractionRange(platform::Component* character) {
  // A component that is no racer fails the cast and goes to the base class only.
  if (auto* racer = dynamic_cast<ICourseCharacter*>(character))
    racer->RestoreDefaultInteractionCapsule();
  InteractablePathItemBase::OnCharacterExitedInteractionRange(character);
}

}  // namespace course
