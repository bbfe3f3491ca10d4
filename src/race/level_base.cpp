/*
 * Takes a level from creation to destruction: Awake registers it, LevelInitialise loads its
 * screens and LevelBegin chooses which one shows. Without a screen manager the screen steps are
 * skipped, yet the level still counts as initialised and can update.
 */
#include "race/level_base.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "race/scene_manager.h"
#include "ui/screen_manager.h"

namespace race {

std::string LevelBase::SceneName() {
  if (!platform::Engine::HasCurrent()) return "";
  const platform::Scene* scene = platform::Engine::Current().ActiveScene();
  return scene ? scene->Name() : "";
}

void LevelBase::Awake() {
  // Both registrations come before the virtual LevelInitialise, so an override already finds this
  // level through Instance().
  s_levelInstance = this;
  SceneManager::SetCurrentScene(this);
  LevelInitialise();
}

void LevelBase::LevelInitialise() {
  isInitialised = true;
  if (!ui::ScreenManager::HasInstance()) return;
  LoadScreens();
  LevelBegin();
}

void LevelBase::LevelBegin() {
  // Used without a check, since LevelInitialise returns early when there is no screen manager; any
  // other caller must make sure of that too.
  ui::ScreenManager* screens = ui::ScreenManager::Instance();
  for (const LevelScreens& entry : screensToLoad)
    if (entry.ScreenType != defaultScreenEnabled) screens->DisableScreen(entry.ScreenType);
  if (defaultScreenEnabled != ui::ScreenType::None)
    screens->EnableScreen(defaultScreenEnabled, true);
}

void LevelBase::LoadScreens() {
  if (!ui::ScreenManager::HasInstance()) return;
  ui::ScreenManager* screens = ui::ScreenManager::Instance();
  for (const LevelScreens& entry : screensToLoad)
    screens->LoadScreen(entry.ScreenType, entry.ScreenTemplate);
}

void LevelBase::UnloadScreens() {
  if (!ui::ScreenManager::HasInstance()) return;
  for (const LevelScreens& entry : screensToLoad)
    ui::ScreenManager::Instance()->UnloadScreen(entry.ScreenType);
}

void LevelBase::Update() {
  // The scene loader drives the level it holds; a level it does not hold drives itself.
  const bool driven =
      SceneManager::HasInstance() && SceneManager::Instance()->CurrentScene() == this;
  if (!driven && isInitialised) LevelUpdate();
}

void LevelBase::OnDestroy() {
  // A newer level may have registered itself already, and its entry must survive this one's
  // destruction.
  if (s_levelInstance.Get() == this) s_levelInstance.Reset();
}

}  // namespace race
