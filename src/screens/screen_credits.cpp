/*
 * Ties the close button's click to Close_OnPress for as long as the screen exists: Initialise
 * hooks the click, OnDestroy releases it, and a configuration without the button is reported as a
 * problem.
 */
#include "screens/screen_credits.h"

#include "platform/engine/component_registry.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenCredits);

void ScreenCredits::Initialise() {
  ui::ScreenBase::Initialise();
  closeClick.Hook(closeButton.Get(), [this] { ButtonEvent_CloseCredits(); });
}

void ScreenCredits::OnDestroy() {
  closeClick.Release();
  ui::ScreenBase::OnDestroy();
}

void ScreenCredits::CheckConfiguration(std::vector<std::string>& problems) const {
  if (!closeButton) problems.push_back("field \"closeButton\": the credits screen needs it");
}

}  // namespace screens
