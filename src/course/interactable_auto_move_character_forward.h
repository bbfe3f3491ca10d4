#pragma once
// An auto-move section: carries the racer to its end by itself (a conveyor, a jump pad's
// flight). With waitForPlayerInput the racer waits at the start for a fresh press. Its
// speed is the racer's own or the set moveSpeedOverride. A racer keeps its speed when it
// lets go on one.
#include "course/interactable_path_item_base.h"

namespace course {

class InteractableAutoMoveCharacterForward : public InteractablePathItemBase {
 public:
  enum class MoveSpeedOverride { UseCharacterMoveSpeed = 0, SetMoveSpeed = 1 };

  static void DescribeFields(platform::FieldTable<InteractableAutoMoveCharacterForward>& t) {
    InteractablePathItemBase::DescribeFields(t);
    t.Add("isJumpPad", &InteractableAutoMoveCharacterForward::isJumpPad);
    t.Add("waitForPlayerInput", &InteractableAutoMoveCharacterForward::waitForPlayerInput);
    t.Add("moveSpeedOverrideFlag", &InteractableAutoMoveCharacterForward::moveSpeedOverrideFlag);
    t.Add("moveSpeedOverride", &InteractableAutoMoveCharacterForward::moveSpeedOverride)
        .InRange(0, 1000);
  }

  bool IsAutoMoveItem() const override { return true; }
  bool WillWaitForPlayerInput() const { return waitForPlayerInput; }

  // Configured in content.
  bool isJumpPad = false;
  bool waitForPlayerInput = false;
  MoveSpeedOverride moveSpeedOverrideFlag = MoveSpeedOverride::UseCharacterMoveSpeed;
  float moveSpeedOverride = 1.0f;

 protected:
  void Initialise() override {}
  float GetForwardMovementSpeed(ICourseCharacter& character) override;
  void UpdateStartInteractionState(ICourseCharacter& character,
                                   InteractionHandler& handler) override;
  void OnStartInteractionStateExited(ICourseCharacter& character,
                                     InteractionHandler& handler) override;
};

}  // namespace course

SK_ENUM_NAMES(course::InteractableAutoMoveCharacterForward::MoveSpeedOverride,
              SK_ENUM_VALUE(course::InteractableAutoMoveCharacterForward::MoveSpeedOverride,
                            UseCharacterMoveSpeed),
              SK_ENUM_VALUE(course::InteractableAutoMoveCharacterForward::MoveSpeedOverride,
                            SetMoveSpeed));
