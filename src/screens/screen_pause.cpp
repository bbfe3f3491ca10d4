/*
 * Connects the pause screen's three buttons to its press events from Initialise until OnDestroy,
 * and decides at each opening whether a restart is offered.
 */
#include "screens/screen_pause.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "race/scene_manager.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenPause);

void ScreenPause::Initialise() {
  ui::ScreenBase::Initialise();
  resumeClick.Hook(resumeButton.Get(), [this] { ButtonEvent_Resume(); });
  restartClick.Hook(restartButton.Get(), [this] { ButtonEvent_Restart(); });
  exitClick.Hook(exitButton.Get(), [this] { ButtonEvent_Exit(); });
}

void ScreenPause::OnDestroy() {
  // The hooked callbacks hold this screen's pointer, so they are released before it goes away.
  resumeClick.Release();
  restartClick.Release();
  exitClick.Release();
  ui::ScreenBase::OnDestroy();
}

void ScreenPause::Enable() {
  if (IsEnabled()) return;
  ui::ScreenBase::Enable();
  // A replay of an earlier race cannot be restarted from here.
  const bool replaying =
      race::SceneManager::HasInstance() && race::SceneManager::Instance()->PreviousRaceIndex();
  if (platform::Object* restart = restartButton.Get()) restart->SetActive(!replaying);
}

void ScreenPause::CheckConfiguration(std::vector<std::string>& problems) const {
  // The restart button is not demanded here; Enable checks that it exists before showing or hiding
  // it.
  if (!resumeButton) problems.push_back("field \"resumeButton\": the pause screen needs it");
  if (!exitButton) problems.push_back("field \"exitButton\": the pause screen needs it");
}

}  // namespace screens
