/*
 * Turns a click on the start button into Start_OnPress through a hook held until destruction, and
 * reports a missing button as a configuration problem.
 */
#include "screens/screen_title.h"

#include "platform/engine/component_registry.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenTitle);

void ScreenTitle::Initialise() {
  ui::ScreenBase::Initialise();
  startClick.Hook(startButton.Get(), [this] { ButtonEvent_Start(); });
}

void ScreenTitle::OnDestroy() {
  startClick.Release();
  ui::ScreenBase::OnDestroy();
}

void ScreenTitle::CheckConfiguration(std::vector<std::string>& problems) const {
  if (!startButton) problems.push_back("field \"startButton\": the title screen needs it");
}

}  // namespace screens
