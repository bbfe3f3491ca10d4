/*
 * Starts an auto-move ride at once or on a press, picks its speed, and plays and reports the
 * launch of a jump pad for the player's racer.
 */
#include "course/interactable_auto_move_character_forward.h"

#include "platform/audio/audio.h"
#include "platform/engine/component_registry.h"

namespace course {
using State = InteractablePathItemBase::InteractionState;

SK_REGISTER_COMPONENT(InteractableAutoMoveCharacterForward);

float InteractableAutoMoveCharacterForward::GetForwardMovementSpeed(ICourseCharacter& character) {
  if (moveSpeedOverrideFlag == MoveSpeedOverride::SetMoveSpeed) return moveSpeedOverride;
  return InteractablePathItemBase::GetForwardMovementSpeed(character);
}

void InteractableAutoMoveCharacterForward::UpdateStartInteractionState(
    ICourseCharacter& character, InteractionHandler& handler) {
  // Only a press that began this frame counts, so a racer that arrives holding must let go and
  // press again.
  if (waitForPlayerInput && character.CurrentPress() != ICourseCharacter::Press::Triggered) return;
  ChangeInteractionState(State::Moving, character, handler);
}

void InteractableAutoMoveCharacterForward::OnStartInteractionStateExited(
    ICourseCharacter& character, InteractionHandler& handler) {
  // The base step comes before the early return because sections that are no jump pad need it too.
  InteractablePathItemBase::OnStartInteractionStateExited(character, handler);
  // The launch, once per ride (not every frame of the wait before it).
  if (!isJumpPad || !character.IsPlayer()) return;
  platform::Audio::Play("Hero_SFX_JumpPad", GetTransform().Position());
  character.OnItemAction(ICourseCharacter::ItemAction::UsedJumpPad);
}

}  // namespace course
