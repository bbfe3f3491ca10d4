#pragma once
// What the level's race flow asks of the screens it switches. Screens never decide the
// flow: each button raises an event of its screen, which the level binds while the
// matching state is current and unbinds when it leaves it. The game's screens implement
// these beside ui::ScreenBase; the level finds them in the screen manager by ScreenType,
// and a screen that is not loaded is simply skipped. The main menu frame is
// ui::MainMenuScreenBase; the start-of-round screen is ui::ScreenStartOfRound.
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "powers/super_power_type.h"
#include "ui/screen_type.h"

namespace racers {
class PathFollower;
}

namespace race {

class ITitleScreen {
 public:
  virtual ~ITitleScreen() = default;
  platform::Event<> Start_OnPress;
};

class ISettingsScreen {
 public:
  virtual ~ISettingsScreen() = default;
  platform::Event<> Credits_OnPress;
  platform::Event<> Close_OnPress;
};

class ICreditsScreen {
 public:
  virtual ~ICreditsScreen() = default;
  platform::Event<> Close_OnPress;
};

class IRaceSelectScreen {
 public:
  virtual ~IRaceSelectScreen() = default;
  platform::Event<> StartRace_OnPress;
};

class IPreStartOfRoundScreen {
 public:
  virtual ~IPreStartOfRoundScreen() = default;
  platform::Event<> Continue_OnPress;
  platform::Event<> SelectPowerUp_OnPress;
  // The super powers the screen offers, in its order.
  virtual std::vector<powers::SuperPowerType> GetSuperPowerElementTypes() const = 0;
};

class IHUDScreen {
 public:
  virtual ~IHUDScreen() = default;
  platform::Event<> Pause_OnPress;
  virtual void DisableAllSuperPowers() = 0;
  virtual void ResetAllSuperPowers() = 0;
  // The race progress bar's racers.
  virtual void SetMapRacers(const std::vector<platform::Ref<racers::PathFollower>>& racers) = 0;
  virtual void ClearMapRacers() = 0;
};

class IPauseScreen {
 public:
  virtual ~IPauseScreen() = default;
  platform::Event<> Resume_OnPress;
  platform::Event<> Restart_OnPress;
  platform::Event<> Exit_OnPress;
};

class IPreEndOfRoundScreen {
 public:
  virtual ~IPreEndOfRoundScreen() = default;
  platform::Event<> Continue_OnPress;
  platform::Event<> Restart_OnPress;
  virtual void SetHasWon(bool hasWon) = 0;
};

class IEndOfRoundScreen {
 public:
  virtual ~IEndOfRoundScreen() = default;
  platform::Event<> AdvanceToMenu_OnPress;
  platform::Event<> Continue_OnPress;
};

}  // namespace race
