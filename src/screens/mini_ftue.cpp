/*
 * Shows one-time panels one at a time, with the seen state kept in the preference store. Show runs
 * on every enable and picks the panel; MiniFTUEComplete, called by the hooked buttons, records it
 * and clears currentFTUE, so the next panel waits for the next Show.
 */
#include "screens/mini_ftue.h"

#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace screens {

SK_REGISTER_COMPONENT(MiniFTUE);

// The path is the panel's identity: "Intro" under "Root" gives a key ending in "Root/Intro", so
// renaming or moving a panel makes it count as unseen.
std::string MiniFTUE::GetPrefsKey(const platform::Object& panel) {
  std::string path = panel.Name();
  for (const platform::Transform* parent = panel.GetTransform().Parent(); parent;
       parent = parent->Parent())
    path = parent->GetObject().Name() + "/" + path;
  return core::GameConsts::Prefs::MiniFTUEShown + path;
}

void MiniFTUE::Awake() {
  completeClicks.resize(completeButtons.size());
  for (size_t i = 0; i < completeButtons.size(); ++i)
    completeClicks[i].Hook(completeButtons[i].Get(), [this] { MiniFTUEComplete(); });
}

void MiniFTUE::OnDestroy() {
  for (popup::ClickHook& hook : completeClicks) hook.Release();
}

void MiniFTUE::Show() {
  platform::Object* hierarchy = ftueHierarchy.Get();
  if (!hierarchy) return;
  currentFTUE = {};
  for (const auto& ref : ftues) {
    platform::Object* panel = ref.Get();
    if (!panel) continue;
    // Once currentFTUE is set, the remaining panels fail this test and are switched off, leaving
    // at most one open.
    const bool next = !currentFTUE && core::PrefsValueHandler::GetInt(GetPrefsKey(*panel), 0) == 0;
    if (next) currentFTUE = platform::Ref<platform::Object>(panel);
    panel->SetActive(next);
  }
  hierarchy->SetActive(static_cast<bool>(currentFTUE));
}

void MiniFTUE::MiniFTUEComplete() {
  platform::Object* panel = currentFTUE.Get();
  if (!panel) {
    platform::Log::Error("currentFTUEScreen is null - FTUE screen was not enabled");
    return;
  }
  core::PrefsValueHandler::SetInt(GetPrefsKey(*panel), 1);
  core::PrefsValueHandler::SaveAllDirtyPrefs();
  if (platform::Object* hierarchy = ftueHierarchy.Get()) hierarchy->SetActive(false);
  panel->SetActive(false);
  currentFTUE = {};
}

}  // namespace screens
