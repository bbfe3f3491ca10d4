#pragma once
// SuperPowerHUDElement: one in-race power button of the HUD. Given a power it shows the
// icon, the name and the power's duration; once the super power introduction is done it
// becomes pressable (Idle); a press activates the power on the player's racer (Active),
// the fill and the seconds count down the power's duration, and at the end the power is
// ended on the racer and the button goes away (Complete). Only one button of the HUD runs
// at a time: while one is active the others are not pressable.
//
// During the introduction the press runs the power for the rest of the race (the largest
// float as duration, "-" as time) and closes the introduction's pop-up.
#include <functional>
#include <limits>

#include "core/state_machine.h"
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/math/color.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "powers/super_powers_data.h"
#include "ui/ui_animator.h"

namespace powers {
// The in-race button's states (SuperPowerHUDElement::UsageState).
enum class SuperPowerHUDElementState { Inactive = 0, Idle = 1, Active = 2, Complete = 3 };
}  // namespace powers

SK_ENUM_NAMES(powers::SuperPowerHUDElementState,
              SK_ENUM_VALUE(powers::SuperPowerHUDElementState, Inactive),
              SK_ENUM_VALUE(powers::SuperPowerHUDElementState, Idle),
              SK_ENUM_VALUE(powers::SuperPowerHUDElementState, Active),
              SK_ENUM_VALUE(powers::SuperPowerHUDElementState, Complete));

namespace powers {

class SuperPowerHUDElement : public platform::Component {
 public:
  using UsageState = SuperPowerHUDElementState;

  static void DescribeFields(platform::FieldTable<SuperPowerHUDElement>& t);

  platform::Ref<ui::UIAnimator> animator;
  platform::Ref<platform::UiImage> superPowerIcon;
  platform::Ref<platform::UiImage> timeRemaining;  // a filled image
  platform::Ref<platform::UiText> timeRemainingText;
  platform::Ref<platform::Button> activateButton;
  platform::Ref<localisation::UILocLabelBase> superPowerName;
  platform::Ref<platform::Object> countdownTimer;  // shown while the button can be pressed
  platform::Ref<platform::Object> activePFX;       // shown while the power runs
  platform::Ref<platform::UiImage> backgroundImage;
  platform::Ref<platform::UiImage> backgroundEdgeImage;
  float hapticsDelay = 0.5f;

  // Takes the power (nothing, with an error, for none) and shows it, not yet pressable.
  void InitialiseSuperPower(const SuperPowersData* power, platform::Color backgroundColor,
                            platform::Color edgeColor);
  // The button's press.
  void ButtonEvent_ActivateSuperPower();
  void DeactivateSuperPower();
  // Shown again with the same power and colours (a restart).
  void ResetSuperPower();
  // The introduction: lifted above the tutorial's cover and pressable.
  void ActivateFTUE();
  void SetSuperPowerInteractable(bool interactable);

  UsageState CurrentState() const { return state.CurrentValue(); }
  // Ready and not held back by another running power: a press would run it.
  bool IsPressable() const { return state.CurrentValue() == UsageState::Idle && isInteractable; }
  bool IsActive() const { return isPowerUpReady || isPowerUpActive; }
  bool IsInUse() const { return isPowerUpActive; }
  ui::UIAnimator* Animator() const { return animator.Get(); }
  // The asset shown, then the racer's running copy; null once complete.
  const SuperPowersData* SuperPower() const { return superPower; }
  // The power's type while the button holds one; NONE otherwise.
  SuperPowerType SuperPowerKind() const { return kind; }
  float ActiveTimer() const { return activeTimer; }
  // Whether the button was pressed since it was given its power.
  bool WasPressed() const { return wasPressed; }

  // Raised when a button starts running its power (the HUD makes the others unpressable)
  // and when it stops.
  platform::Event<SuperPowerHUDElement&> OnPowerStarted;
  platform::Event<SuperPowerHUDElement&> OnPowerStopped;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void InitialiseStates();
  void SubscribeButton();
  void ShowTime();
  void SetObjectActive(const platform::Ref<platform::Object>& object, bool active);

  core::KeyedStateMachine<UsageState> state{"SuperPowerHUDElement", UsageState::Inactive};
  bool statesBuilt = false;
  const SuperPowersData* superPower = nullptr;
  const SuperPowersData* asset = nullptr;  // what ResetSuperPower shows again
  SuperPowerType kind = SuperPowerType::NONE;
  platform::Color innerColor = platform::Color::White();
  platform::Color outerColor = platform::Color::White();
  bool hasOverrideDuration = false;
  bool isPowerUpReady = false;
  bool isPowerUpActive = false;
  bool wasPressed = false;
  bool movedToTopCanvas = false;
  bool isInteractable = false;
  float activeTimer = 0.0f;
  float activeTime = 0.0f;
  float hapticsTimer = 0.0f;
  float initialActivationTimer = 0.0f;
  platform::EventToken clickToken{};
  platform::Ref<platform::Button> subscribedButton;
};

}  // namespace powers
