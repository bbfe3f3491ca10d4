#pragma once
// SuperPowerHUDSlots: the HUD's in-race power buttons, slot 0 kept for the bean's own
// power. Equipping a power takes the first free slot it may use; while one button runs
// its power the others cannot be pressed; the race flow disables them all at the end of a
// race and resets them on a restart.
#include <functional>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/math/color.h"
#include "powers/super_power_hud_element.h"

namespace powers {

class SuperPowerHUDSlots {
 public:
  // The buttons, in slot order (the screen's field).
  std::vector<platform::Ref<SuperPowerHUDElement>> elements;

  // Watches the buttons (each one's start and stop turns the others off and on).
  void Initialise();
  void Release();
  // The first present, free (inactive object) slot that may take the power — slot 0 only
  // for a bean's own power — gets it; false when none is free.
  bool EquipSuperPower(const SuperPowersData* power, platform::Color backgroundColor,
                       platform::Color edgeColor);
  // The screen was enabled: a shown button holding no power is hidden, and the equipped
  // ones play their "in" animation again.
  void OnScreenEnabled();
  // Every shown button ends its power and is hidden.
  void DisableAllSuperPowers();
  // Every button with a power (or running one) starts again with it.
  void ResetAllSuperPowers();
  // Every button with a power that is not running it.
  void SetAllSuperPowersInteractable(bool interactable);
  // The introduction: every button pressable, the first holding a power lifted above the
  // tutorial.
  void ActivateSuperPowerFTUE();
  // The first button that holds a power and can be pressed now; null when none.
  SuperPowerHUDElement* PressableElement() const;
  // The first button holding a power (pressable or not); null when none.
  SuperPowerHUDElement* EquippedElement() const;

 private:
  struct Watch {
    platform::Ref<SuperPowerHUDElement> element;
    platform::EventToken started{}, stopped{};
  };
  std::vector<Watch> watches;
  std::vector<platform::Ref<SuperPowerHUDElement>> shownOnEnable;
};

}  // namespace powers
