/*
 * Subscribes to the Button on its own object and passes each click to the loaded level; with no
 * level a click does nothing.
 */
#include "screens/settings_button.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "race/level_gameplay.h"

namespace screens {

SK_REGISTER_COMPONENT(SettingsButton);

void SettingsButton::ButtonEvent_Settings() {
  if (race::LevelGameplay* level = race::LevelGameplay::Instance())
    level->TransitionFromMainMenuToSettings();
}

void SettingsButton::Awake() {
  platform::Button* found = GetObject().GetComponent<platform::Button>();
  // Without a Button the reference stays null, so OnDestroy has nothing to unsubscribe.
  if (!found) return;
  button = platform::Ref<platform::Button>(found);
  token = found->onClick.Subscribe([this] { ButtonEvent_Settings(); });
}

void SettingsButton::OnDestroy() {
  if (platform::Button* b = button.Get()) b->onClick.Unsubscribe(token);
  button = {};
}

}  // namespace screens
