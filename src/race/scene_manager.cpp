#include "race/scene_manager.h"

#include "core/game_consts.h"
#include "core/game_manager.h"
#include "core/prefs_value_handler.h"
#include "core/race_index.h"
#include "core/service_slot.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/content.h"
#include "ui/screen_manager.h"

namespace race {

void SceneManager::Initialise() {
  DontDestroy();
  // Gems ask it whether the race is a replay.
  core::ServiceSlot<course::IRaceReplayState>::Register(*this, *this);
}

using namespace platform;
using core::PrefsValueHandler;

SK_REGISTER_COMPONENT(SceneManager);

void SceneManager::CheckConfiguration(std::vector<std::string>& problems) const {
  const LevelData* data = levelData.Get();
  if (!data) return;
  const std::string where =
      "field \"levelData\": " + (levelData.Name().empty()
                                     ? std::string("the inline race list")
                                     : platform::detail::DataDisplayPath(levelData.Name()));
  auto check = [&](const std::string& field, const std::string& scene) {
    if (scene.empty())
      problems.push_back(where + ", field \"" + field + "\": no scene named");
    else if (!Content::SceneExists(scene))
      problems.push_back(where + ", field \"" + field + "\": no scene named \"" + scene +
                         "\" (looked for " + Content::DisplayPath(Content::ScenePath(scene)) + ")");
  };
  const auto& levels = data->Levels();
  for (size_t i = 0; i < levels.size(); ++i) {
    const std::string entry = "levels[" + std::to_string(i) + "]";
    check(entry + ".InitialLevelName", levels[i].InitialLevelName);
    for (size_t k = 0; k < levels[i].SubLevelName.size(); ++k)
      check(entry + ".SubLevelName[" + std::to_string(k) + "]", levels[i].SubLevelName[k]);
  }
}

int SceneManager::CurrentRaceIndex() {
  if (!currentRaceIndex) currentRaceIndex = core::StoredRaceIndex();
  return *currentRaceIndex;
}

void SceneManager::SetCurrentRaceIndex(int value) {
  if (currentRaceIndex && *currentRaceIndex == value) return;
  currentRaceIndex = value;
  PrefsValueHandler::SetInt(core::GameConsts::Prefs::RaceIndex, value);
  if (core::GameManager* game = core::GameManager::Instance()) game->Save();
}

int SceneManager::TimesFinishedGame() {
  if (!timesFinishedGame)
    timesFinishedGame = PrefsValueHandler::GetInt(core::GameConsts::Prefs::TimesFinishedGame, 0);
  return *timesFinishedGame;
}

void SceneManager::SetTimesFinishedGame(int value) {
  if (timesFinishedGame && *timesFinishedGame == value) return;
  timesFinishedGame = value;
  PrefsValueHandler::SetInt(core::GameConsts::Prefs::TimesFinishedGame, value);
}

int SceneManager::TotalRaceScenes() const {
  return levelData ? static_cast<int>(levelData->Levels().size()) : 0;
}

std::string SceneManager::SceneOfRace(int raceIndex) const {
  if (!levelData) {
    Log::Error("[ERROR] Level data is null, failed to load level");
    return "";
  }
  return levelData->GetInitialSceneName(raceIndex);
}

void SceneManager::LoadFirstScene() { LoadScene(CurrentRaceIndex()); }

RoutineHandle SceneManager::LoadScene(int raceIndex, bool, std::function<void()> onCompleteAction) {
  const int total = TotalRaceScenes();
  SetTimesFinishedGame(total > 0 ? raceIndex / total : 0);
  if (currentRaceIndex && raceIndex < *currentRaceIndex)
    previousRaceIndex = raceIndex;  // a replay
  else
    previousRaceIndex.reset();
  return StartRoutine(LoadRoutine(SceneOfRace(raceIndex), std::move(onCompleteAction)));
}

Routine SceneManager::LoadRoutine(std::string sceneName, std::function<void()> onCompleteAction) {
  sceneLoaded = false;
  ui::ScreenManager* screens = ui::ScreenManager::Instance();
  // Never a ?: inside co_await: GCC 12 evaluates both arms there, even through null.
  RoutineHandle fadeDown;
  if (screens) fadeDown = screens->FadeDown(ui::ScreenManager::DEFAULT_FADE_DURATION);
  co_await fadeDown;

  // Through the blank scene, so the old race is gone before the new one is read.
  const auto empty = Engine::Current().LoadSceneAsync(core::GameConsts::Scenes::SceneEmpty);
  co_await empty;
  if (!sceneName.empty()) {
    const auto load = Engine::Current().LoadSceneAsync(sceneName);
    co_await load;
  }

  screens = ui::ScreenManager::Instance();
  RoutineHandle fadeUp;
  if (screens) fadeUp = screens->FadeUp(ui::ScreenManager::DEFAULT_FADE_DURATION);
  co_await fadeUp;

  if (onCompleteAction) onCompleteAction();
  OnLevelLoadedCallback.Invoke();
  sceneLoaded = true;
  startInMainMenu = false;
}

}  // namespace race
