#include "screens/header_buttons.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/ui/selectable.h"
#include "race/level_gameplay.h"

namespace screens {

SK_REGISTER_COMPONENT(SettingsButton);
SK_REGISTER_COMPONENT(PauseButton);

void HeaderButtonBase::Awake() {
  if (auto* button = GetObject().GetComponent<platform::Button>()) {
    token = button->onClick.Subscribe([this] { Pressed(); });
    hooked = true;
  }
}

void HeaderButtonBase::OnDestroy() {
  if (!hooked) return;
  if (auto* button = GetObject().GetComponent<platform::Button>())
    button->onClick.Unsubscribe(token);
  hooked = false;
}

namespace {
using Usage = race::LevelGameplay::UsageState;
}  // namespace

// The level's transitions go wherever they are told: a header item shown on the wrong
// screen must not open the settings mid-race or pause the menus.

void SettingsButton::ButtonEvent_Settings() {
  race::LevelGameplay* level = race::LevelGameplay::Instance();
  if (level && race::IsMenuTabState(level->CurrentState()))
    level->TransitionFromMainMenuToSettings();
}

void PauseButton::ButtonEvent_Pause() {
  race::LevelGameplay* level = race::LevelGameplay::Instance();
  if (level && level->CurrentState() == Usage::Gameplay) level->TransitionFromGameplayToPause();
}

}  // namespace screens
