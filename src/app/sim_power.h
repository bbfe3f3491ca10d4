#pragma once
// sim --power TYPE: the player carries TYPE as if chosen on the pre-start screen. A test
// switch: the unlock race, the owned count, the cooldown and the tutorials are skipped
// (in memory; nothing about them is stored). "SECONDS power" in a script presses the HUD's
// power button; with --hold or --autopilot a Trigger power is pressed just before the
// player reaches the first course object that lists it (at the start when none does).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "powers/super_power_type.h"

namespace app {

class SimPower {
 public:
  // The type named by `name` (a SuperPowerType value other than NONE and Count).
  static std::optional<powers::SuperPowerType> Parse(const std::string& name);
  // Makes "power" a script word; its press fails when no power is equipped.
  static void UsePowerCommand();

  SimPower(powers::SuperPowerType type, bool pressWhereItMatters)
      : type(type), pressWhereItMatters(pressWhereItMatters) {}

  // Every frame from the race scene's load: equips the power once the countdown begins
  // and, racing, follows it. `raceStart` is the time the race began (negative before).
  void AfterFrame(double raceStart);
  // {"type", "equipped", "activations", "activeFrom", "activeUntil"}: how often the power
  // became active and its first active span in seconds from the race start (null when
  // never).
  nlohmann::json Json() const;
  std::string Text() const;

 private:
  void PressWhereItMatters();

  powers::SuperPowerType type;
  bool pressWhereItMatters = false;
  bool equipped = false;
  bool pressed = false;
  bool wasActive = false;
  int activations = 0;
  std::optional<double> activeFrom, activeUntil;
};

}  // namespace app
