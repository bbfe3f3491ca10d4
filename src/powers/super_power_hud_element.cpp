/*
 * Runs one power button as a state machine driven from Update. InitialiseSuperPower fills in the
 * widgets and asks for Inactive, which moves to Idle once the introduction is done; a press moves
 * on to Active, which starts the power on the racer and counts down, and Complete clears the
 * power, hides the object and ends the power on the racer. superPower can move from the asset to
 * the racer's copy, while asset keeps the original for ResetSuperPower. Awake and
 * InitialiseSuperPower both build the states, so whichever runs first has them ready.
 */
#include "powers/super_power_hud_element.h"

#include <cmath>
#include <string>

#include "core/service_slot.h"
#include "fx/haptics_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "powers/power_level.h"
#include "powers/super_power_manager.h"
#include "ui/screen_manager.h"

namespace powers {

SK_REGISTER_COMPONENT(SuperPowerHUDElement);

namespace {
// Works as a time that does not run out: taking a frame's seconds from the largest float rounds
// back to the same value, so the fill stays at 1.
constexpr float kLargestDuration = std::numeric_limits<float>::max();

// The introduction is done (a game without the manager has none to wait for).
bool IntroductionDone() {
  return !SuperPowerManager::HasInstance() || SuperPowerManager::HasCompletedFTUE();
}

// Rounds to the nearest second, halves up: 4.4 gives "4", 4.5 gives "5", and the last 0.4 seconds
// show "0". Negative values count as 0.
std::string WholeSeconds(float seconds) {
  const long rounded = std::lround(seconds > 0.0f ? seconds : 0.0f);
  return std::to_string(rounded);
}
}  // namespace

void SuperPowerHUDElement::DescribeFields(platform::FieldTable<SuperPowerHUDElement>& t) {
  t.Add("animator", &SuperPowerHUDElement::animator)
      .Add("superPowerIcon", &SuperPowerHUDElement::superPowerIcon)
      .Add("timeRemaining", &SuperPowerHUDElement::timeRemaining)
      .Add("timeRemainingText", &SuperPowerHUDElement::timeRemainingText)
      .Add("activateButton", &SuperPowerHUDElement::activateButton)
      .Add("superPowerName", &SuperPowerHUDElement::superPowerName)
      .Add("countdownTimer", &SuperPowerHUDElement::countdownTimer)
      .Add("activePFX", &SuperPowerHUDElement::activePFX)
      .Add("backgroundImage", &SuperPowerHUDElement::backgroundImage)
      .Add("backgroundEdgeImage", &SuperPowerHUDElement::backgroundEdgeImage);
  t.Add("hapticsDelay", &SuperPowerHUDElement::hapticsDelay).InRange(0, 60);
}

void SuperPowerHUDElement::Awake() {
  InitialiseStates();
  SubscribeButton();
}

void SuperPowerHUDElement::SubscribeButton() {
  if (subscribedButton) return;
  if (platform::Button* button = activateButton.Get()) {
    clickToken = button->onClick.Subscribe([this] { ButtonEvent_ActivateSuperPower(); });
    subscribedButton = button;
  }
}

void SuperPowerHUDElement::OnDestroy() {
  // The handler captures this, so it must go before the component does. It is taken off the button
  // it was added to, even if activateButton has been pointed elsewhere since.
  if (platform::Button* button = subscribedButton.Get()) button->onClick.Unsubscribe(clickToken);
  subscribedButton = nullptr;
}

void SuperPowerHUDElement::SetObjectActive(const platform::Ref<platform::Object>& object,
                                           bool active) {
  if (platform::Object* o = object.Get()) o->SetActive(active);
}

void SuperPowerHUDElement::SetSuperPowerInteractable(bool interactable) {
  isInteractable = interactable;
  if (platform::Button* button = activateButton.Get()) button->SetInteractable(interactable);
}

// Each definition lists what runs on entering the state, on an update and on leaving it; nullptr
// means nothing. They are built once and serve later powers too.
void SuperPowerHUDElement::InitialiseStates() {
  if (statesBuilt) return;
  statesBuilt = true;
  using core::StateMachine;
  auto& d = state.stateMachineDefinitions;
  d[UsageState::Inactive] = {[this](StateMachine&) {
                               SetSuperPowerInteractable(false);
                               SetObjectActive(countdownTimer, false);
                             },
                             [this](StateMachine&) {
                               // Pressable once the introduction is done (no start delay).
                               if (IntroductionDone()) state.ChangeState(UsageState::Idle);
                             },
                             nullptr};
  d[UsageState::Idle] = {[this](StateMachine&) {
                           SetSuperPowerInteractable(true);
                           SetObjectActive(countdownTimer, true);
                         },
                         nullptr, nullptr};
  d[UsageState::Active] = {
      [this](StateMachine&) {
        hapticsTimer = 0.0f;
        fx::HapticsManager::Play(fx::HapticTypes::MediumImpact);
        // Must come before the activation below, which passes the override duration set here to
        // the racer.
        if (!IntroductionDone()) {
          // The introduction's use lasts the rest of the race.
          hasOverrideDuration = true;
          activeTimer = activeTime = kLargestDuration;
          if (platform::UiText* text = timeRemainingText.Get()) text->SetText("-");
          if (platform::UiImage* fill = timeRemaining.Get()) fill->SetFillAmount(1.0f);
          if (ui::UIAnimator* a = animator.Get()) a->StopAllAnimations();
          if (ui::ScreenManager::HasInstance())
            ui::ScreenManager::Instance()->DismissTextPopupScreen();
          if (movedToTopCanvas) {
            movedToTopCanvas = false;
            ui::ScreenManager::RemoveItemToTopCanvas();
          }
        }
        IPowerLevel* level = core::ServiceSlot<IPowerLevel>::Current();
        const SuperPowersData* running =
            level && superPower ? level->ActivatePlayerSuperPower(
                                      *superPower, hasOverrideDuration ? kLargestDuration : 0.0f)
                                : nullptr;
        if (!running) return;
        superPower = running;
        wasPressed = true;
        isPowerUpActive = true;
        SetSuperPowerInteractable(false);
        if (ui::UIAnimator* a = animator.Get()) a->PlayIdleAnimation();
        SetObjectActive(activePFX, true);
        OnPowerStarted.Invoke(*this);
      },
      [this](StateMachine&) {
        if (!isPowerUpActive) return;
        const float dt = platform::Time::DeltaTime();
        activeTimer -= dt;
        // activeTimer starts equal to activeTime, so 6 seconds left of 10 fill 0.6. A duration of
        // 0 completes on the first update and does not reach the division.
        if (activeTimer > 0.0f) {
          if (platform::UiImage* fill = timeRemaining.Get())
            fill->SetFillAmount(activeTimer / activeTime);
        } else {
          state.ChangeState(UsageState::Complete);
          // Leaves at once, as Complete has ended the power; no further pulse or time belongs to
          // it.
          return;
        }
        hapticsTimer += dt;
        if (hapticsTimer >= hapticsDelay) {
          // Starts again from 0 and drops the surplus, so the pulses are at least hapticsDelay
          // apart; a delay of 0 pulses on each update.
          hapticsTimer = 0.0f;
          fx::HapticsManager::Play(fx::HapticTypes::MediumImpact);
        }
        ShowTime();
      },
      [this](StateMachine&) {
        // Read before it is cleared, so OnPowerStopped is raised only for a power that had really
        // started.
        const bool wasActive = isPowerUpActive;
        isPowerUpActive = false;
        SetObjectActive(activePFX, false);
        if (wasActive) OnPowerStopped.Invoke(*this);
      }};
  d[UsageState::Complete] = {[this](StateMachine&) {
                               isPowerUpReady = false;
                               isPowerUpActive = false;
                               // Noted before superPower is cleared, as it decides whether the
                               // racer is told. The pointer goes first because it may name the
                               // racer's copy, which DeactivatePlayerSuperPower ends.
                               const bool hadPower = superPower != nullptr;
                               superPower = nullptr;
                               kind = SuperPowerType::NONE;
                               SetSuperPowerInteractable(false);
                               platform::Object* self = &GetObject();
                               if (ui::UIAnimator* a = animator.Get())
                                 a->PlayOutAnimation([self] { self->SetActive(false); });
                               else
                                 self->SetActive(false);
                               if (hadPower)
                                 if (IPowerLevel* level = core::ServiceSlot<IPowerLevel>::Current())
                                   level->DeactivatePlayerSuperPower();
                             },
                             nullptr, nullptr};
  state.Start(UsageState::Inactive);
}

void SuperPowerHUDElement::ShowTime() {
  platform::UiText* text = timeRemainingText.Get();
  if (!text) return;
  text->SetText(hasOverrideDuration ? std::string("-") : WholeSeconds(activeTimer));
}

// The pointer is kept, not a copy, and ResetSuperPower uses it again, so the power must outlive
// the button's use of it. Null leaves the button as it was.
void SuperPowerHUDElement::InitialiseSuperPower(const SuperPowersData* power,
                                                platform::Color backgroundColor,
                                                platform::Color edgeColor) {
  if (!power) {
    platform::Log::Error("SuperPower is null");
    return;
  }
  InitialiseStates();
  SubscribeButton();
  asset = power;
  superPower = power;
  kind = power->SuperPower();
  innerColor = backgroundColor;
  outerColor = edgeColor;
  if (platform::UiImage* image = backgroundImage.Get()) image->SetColor(innerColor);
  if (platform::UiImage* image = backgroundEdgeImage.Get()) image->SetColor(outerColor);
  initialActivationTimer = 0.0f;
  GetObject().SetActive(true);
  if (platform::UiImage* icon = superPowerIcon.Get()) power->Icon().ApplyTo(*icon);
  // Undoes an introduction's endless run, so a restart counts the power's own duration again.
  hasOverrideDuration = false;
  wasPressed = false;
  activeTime = activeTimer = power->Duration();
  if (platform::UiText* text = timeRemainingText.Get())
    text->SetText(IntroductionDone() ? WholeSeconds(activeTime) : std::string("-"));
  if (platform::UiImage* fill = timeRemaining.Get()) fill->SetFillAmount(1.0f);
  if (localisation::UILocLabelBase* name = superPowerName.Get())
    name->SetCSVLineNo(power->SuperPowerName());
  isPowerUpReady = true;
  isPowerUpActive = false;
  SetSuperPowerInteractable(false);
  if (power->ActivationMethod() == SuperPowersData::ActivationMethods::Automatic) {
    // An automatic power runs on the racer at once; the button keeps the racer's copy.
    if (IPowerLevel* level = core::ServiceSlot<IPowerLevel>::Current())
      if (const SuperPowersData* running = level->ActivatePlayerSuperPower(*power, 0.0f))
        superPower = running;
  }
  if (ui::UIAnimator* a = animator.Get()) a->PlayInAnimation();
  state.ChangeState(UsageState::Inactive);
  // A button reused after Complete enters Inactive again.
  if (state.CurrentValue() == UsageState::Inactive) {
    // Repeated here so the button is unpressable and the countdown hidden whether or not the state
    // change ran Inactive's enter function.
    SetSuperPowerInteractable(false);
    SetObjectActive(countdownTimer, false);
  }
}

void SuperPowerHUDElement::Update() {
  if (!superPower) return;
  if (!statesBuilt) {
    platform::Log::Error("Cannot update statemachine, it is null");
    return;
  }
  state.Update();
}

void SuperPowerHUDElement::ButtonEvent_ActivateSuperPower() {
  // Both tests are needed: SetSuperPowerInteractable can hold the button back while its state
  // remains Idle.
  if (state.CurrentValue() != UsageState::Idle || !isInteractable) return;
  state.ChangeState(UsageState::Active);
}

void SuperPowerHUDElement::DeactivateSuperPower() { state.ChangeState(UsageState::Complete); }

void SuperPowerHUDElement::ResetSuperPower() {
  // asset is used because superPower is null after Complete and may be the racer's copy before it.
  if (!asset) return;
  InitialiseSuperPower(asset, innerColor, outerColor);
}

void SuperPowerHUDElement::ActivateFTUE() {
  // Moved only once however often this is called; the flag is cleared when the introduction's
  // press takes the button off the top canvas.
  if (!movedToTopCanvas) ui::ScreenManager::MoveItemToTopCanvas(&GetTransform());
  movedToTopCanvas = true;
  if (ui::UIAnimator* a = animator.Get()) a->PlayIdleAnimation();
  // Goes straight to Idle, since Inactive moves on only when the introduction is done and this
  // press is part of it.
  state.ChangeState(UsageState::Idle);
}

}  // namespace powers
