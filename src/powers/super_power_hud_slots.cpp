/*
 * Runs a row of power buttons as one group. Initialise subscribes to each button's start and stop
 * events, so that a running power locks the other active buttons and its end frees the idle ones.
 * EquipSuperPower hands a power to a hidden slot and notes the button in shownOnEnable, which
 * OnScreenEnabled later reads to replay the entrance animations. DisableAllSuperPowers hides the
 * row and empties that list.
 */
#include "powers/super_power_hud_slots.h"

#include "platform/engine/object.h"

namespace powers {

void SuperPowerHUDSlots::Initialise() {
  // Drops the earlier subscriptions first; otherwise a second Initialise would make each event run
  // its handler twice.
  Release();
  for (const auto& ref : elements) {
    SuperPowerHUDElement* element = ref.Get();
    if (!element) continue;
    Watch watch;
    watch.element = element;
    // Both handlers capture this, so the object must stay in place until Release has run.
    watch.started = element->OnPowerStarted.Subscribe([this](SuperPowerHUDElement& running) {
      for (const auto& other : elements)
        if (other && other.Get() != &running && other->IsActive())
          other->SetSuperPowerInteractable(false);
    });
    // A button that is in use or not in the Idle state keeps its lock when another power stops.
    watch.stopped = element->OnPowerStopped.Subscribe([this](SuperPowerHUDElement& done) {
      for (const auto& other : elements)
        if (other && other.Get() != &done && other->IsActive() && !other->IsInUse() &&
            other->CurrentState() == SuperPowerHUDElement::UsageState::Idle)
          other->SetSuperPowerInteractable(true);
    });
    watches.push_back(watch);
  }
}

void SuperPowerHUDSlots::Release() {
  // A button destroyed in the meantime yields null and is skipped; its tokens go with the clear
  // below.
  for (Watch& watch : watches)
    if (SuperPowerHUDElement* element = watch.element.Get()) {
      element->OnPowerStarted.Unsubscribe(watch.started);
      element->OnPowerStopped.Unsubscribe(watch.stopped);
    }
  watches.clear();
}

bool SuperPowerHUDSlots::EquipSuperPower(const SuperPowersData* power,
                                         platform::Color backgroundColor,
                                         platform::Color edgeColor) {
  if (!power) return false;
  for (size_t slot = 0; slot < elements.size(); ++slot) {
    SuperPowerHUDElement* element = elements[slot].Get();
    if (!element || element->GetObject().ActiveSelf()) continue;
    // With all slots hidden, an ordinary power passes slot 0 and lands in slot 1. A bean power
    // takes slot 0, or slot 1 if slot 0 is already shown.
    if (slot == 0 && !power->IsBeanSuperPower()) continue;
    element->InitialiseSuperPower(power, backgroundColor, edgeColor);
    shownOnEnable.push_back(element);
    return true;
  }
  return false;
}

void SuperPowerHUDSlots::OnScreenEnabled() {
  for (const auto& element : elements)
    if (element && !element->IsActive() && element->GetObject().ActiveSelf())
      element->GetObject().SetActive(false);
  for (const auto& element : shownOnEnable)
    if (element && element->IsActive())
      if (ui::UIAnimator* animator = element->Animator()) {
        animator->StopAllAnimations();
        animator->PlayInAnimation();
      }
}

void SuperPowerHUDSlots::DisableAllSuperPowers() {
  for (const auto& element : elements)
    if (element && element->GetObject().ActiveSelf()) {
      // The power is ended while its object is still active, and only then is the button hidden.
      element->DeactivateSuperPower();
      element->GetObject().SetActive(false);
    }
  shownOnEnable.clear();
}

void SuperPowerHUDSlots::ResetAllSuperPowers() {
  for (const auto& element : elements)
    if (element && element->IsActive()) element->ResetSuperPower();
}

void SuperPowerHUDSlots::SetAllSuperPowersInteractable(bool interactable) {
  for (const auto& element : elements)
    if (element && element->IsActive() && !element->IsInUse())
      element->SetSuperPowerInteractable(interactable);
}

void SuperPowerHUDSlots::ActivateSuperPowerFTUE() {
  SetAllSuperPowersInteractable(true);
  // The first button holding a power: slot 0 when the bean's own power was chosen.
  if (SuperPowerHUDElement* first = EquippedElement()) first->ActivateFTUE();
}

SuperPowerHUDElement* SuperPowerHUDSlots::PressableElement() const {
  // ActiveInHierarchy also rules out a button whose own object is on but whose parent is hidden.
  for (const auto& element : elements)
    if (element && element->GetObject().ActiveInHierarchy() && element->IsPressable())
      return element.Get();
  return nullptr;
}

SuperPowerHUDElement* SuperPowerHUDSlots::EquippedElement() const {
  for (const auto& element : elements)
    if (element && element->SuperPower()) return element.Get();
  return nullptr;
}

}  // namespace powers
