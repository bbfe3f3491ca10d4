/*
 * Turns each request to change race into one coroutine run. The Load methods pick a scene name and
 * update the race counters, then pass both name and callback to StartLoad, whose LoadRoutine fades
 * out, removes the old level, crosses the blank scene and reveals the new one. Two optional
 * indices steer the choice: the player's own race, cached from the stored preferences, and a
 * previous race that takes precedence while it is set. sceneLoaded stays false for the length of a
 * load, which is how the next and previous loads refuse to overlap it.
 */
#include "race/scene_manager.h"

#include "powers/super_power_manager.h"

#include "core/game_consts.h"
#include "core/game_manager.h"
#include "core/prefs_value_handler.h"
#include "core/race_index.h"
#include "core/service_slot.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/content.h"
#include "platform/tween/tween.h"
#include "progression/bean_manager.h"
#include "race/level_base.h"
#include "ui/popup_screens.h"
#include "ui/screen_manager.h"

namespace race {

// The manager has to outlive scene changes, because LoadRoutine runs on it across two of them.
void SceneManager::Initialise() {
  DontDestroy();
  // Gems ask it whether the race is a replay.
  core::ServiceSlot<course::IRaceReplayState>::Register(*this, *this);
}

using namespace platform;
using core::PrefsValueHandler;

SK_REGISTER_COMPONENT(SceneManager);

// Gathers every problem instead of stopping at the first, naming the exact entry, such as
// "levels[2].SubLevelName[0]". Without a race list there is nothing to check and nothing is
// reported.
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

// Read from the preferences once and then served from the cache, so later changes must go through
// SetCurrentRaceIndex to be seen.
int SceneManager::CurrentRaceIndex() {
  if (!currentRaceIndex) currentRaceIndex = core::StoredRaceIndex();
  return *currentRaceIndex;
}

void SceneManager::SetCurrentRaceIndex(int value) {
  // Only a cached value can cut this short; before the first read even an equal value is written
  // and saved.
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

// Writes the preference but, unlike the race index, does not ask the game manager to save.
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
    // An empty name makes LoadRoutine stop at the blank scene.
    return "";
  }
  return levelData->GetInitialSceneName(raceIndex);
}

bool SceneManager::HasLoadedSubLevel() const {
  const LevelData* data = levelData.Get();
  if (!data || data->Levels().empty()) return false;
  // Being const, this cannot fill the cache through CurrentRaceIndex, so an index not yet cached
  // is read straight from the store.
  const int race = previousRaceIndex
                       ? *previousRaceIndex
                       : (currentRaceIndex ? *currentRaceIndex : core::StoredRaceIndex());
  const int n = static_cast<int>(data->Levels().size());
  // The double remainder keeps the index inside the list for negative values too: with 4 races, 9
  // gives 1, and -1 gives -1 + 4 = 3.
  return !data->Levels()[static_cast<size_t>(((race % n) + n) % n)].SubLevelName.empty();
}

int SceneManager::RaceBeingPlayed() {
  return previousRaceIndex ? *previousRaceIndex : CurrentRaceIndex();
}

// Succeeds without a manager as well, so a level can be created on its own.
bool SceneManager::SetCurrentScene(LevelBase* scene) {
  if (!HasInstance()) return true;
  Instance()->currentScene = scene;
  return true;
}

void SceneManager::DestroyScene() {
  // Destroys the whole object that carries the level, not just the component.
  if (LevelBase* scene = currentScene.Get()) Destroy(&scene->GetObject());
  currentScene.Reset();
}

void SceneManager::Update() {
  if (LevelBase* scene = currentScene.Get(); scene && scene->IsInitialised()) scene->LevelUpdate();
}

std::string SceneManager::SceneOfRaceOrCurrent(int raceIndex) {
  std::string scene;
  if (levelData && levelData->RestartFromInitialScene(raceIndex, scene)) return scene;
  // The fallback is the scene of the player's current race, not of `raceIndex`.
  return SceneOfRace(CurrentRaceIndex());
}

void SceneManager::LoadFirstScene() { LoadScene(CurrentRaceIndex()); }

RoutineHandle SceneManager::LoadScene(int raceIndex, bool, std::function<void()> onCompleteAction) {
  platform::Tweens::CancelAll();
  const int total = TotalRaceScenes();
  // Whole division counts the passes: race 23 in a list of 10 gives 2. An empty list gives 0
  // rather than dividing by zero.
  SetTimesFinishedGame(total > 0 ? raceIndex / total : 0);
  // An equal index is no replay, so LoadFirstScene, which passes the current index, clears any
  // replay.
  if (currentRaceIndex && raceIndex < *currentRaceIndex)
    previousRaceIndex = raceIndex;  // a replay
  else
    previousRaceIndex.reset();
  return StartLoad(SceneOfRace(raceIndex), std::move(onCompleteAction));
}

void SceneManager::LoadInitialLevel() {
  currentSubLevelRaceIndex = 0;
  StartLoad(SceneOfRaceOrCurrent(RaceBeingPlayed()), {});
}

void SceneManager::LoadNextRaceScene(bool, std::function<void()> onCompleteAction) {
  if (!sceneLoaded) {
    Log::Error("Already changing scene");
    return;
  }
  startInMainMenu = true;
  if (!levelData) {
    Log::Error("[ERROR] Level data is null, failed to load next level");
    return;
  }
  const int race = RaceBeingPlayed();
  std::string next;
  std::function<void()> onComplete;
  // While the race has a further sub-level, only the sub-level counter moves and the race index
  // stays.
  if (levelData->ProgressToNextSubLevel(race, currentSubLevelRaceIndex, next)) {
    ++currentSubLevelRaceIndex;
  } else {
    currentSubLevelRaceIndex = 0;
    // A player at race 12 who finishes a replay of race 3 goes back to 12, neither on to 4 nor up
    // to 13.
    if (previousRaceIndex)
      previousRaceIndex.reset();  // back to the race of the player's progress
    else
      SetCurrentRaceIndex(CurrentRaceIndex() + 1);
    // Runs at the end of the load, the caller's action first; the race index is read at that
    // moment, not when the load is requested.
    onComplete = [this, done = std::move(onCompleteAction)] {
      if (done) done();
      if (progression::BeanManager::HasInstance())
        progression::BeanManager::Instance()->SetBeansUnlockedForLevel(CurrentRaceIndex());
    };
    next = SceneOfRaceOrCurrent(CurrentRaceIndex());
  }
  StartLoad(next, std::move(onComplete));
  // The super power introduction begins at race index 5 and is done, silently, above it.
  if (powers::SuperPowerManager::HasInstance() && !powers::SuperPowerManager::HasCompletedFTUE()) {
    // Also reached after a step to another sub-level, when the race index has not changed.
    if (CurrentRaceIndex() == kSuperPowerIntroductionRace)
      powers::SuperPowerManager::ActivateSuperPowerFTUE();
    else if (CurrentRaceIndex() > kSuperPowerIntroductionRace)
      powers::SuperPowerManager::CompleteSuperPowerFTUE();
  }
}

void SceneManager::LoadPreviousRaceScene(bool, std::function<void()> onCompleteAction) {
  if (!sceneLoaded) {
    Log::Error("Already changing scene");
    return;
  }
  startInMainMenu = true;
  if (CurrentRaceIndex() <= 0) return;
  SetCurrentRaceIndex(CurrentRaceIndex() - 1);
  StartLoad(SceneOfRaceOrCurrent(CurrentRaceIndex()), std::move(onCompleteAction));
}

void SceneManager::LoadRandomRaceScene(int index) {
  if (!levelData) return;
  // Set without comparing it to the current race; the next change of race by LoadNextRaceScene
  // clears it and returns to the player's own race.
  previousRaceIndex = index;
  currentSubLevelRaceIndex = 0;
  StartLoad(SceneOfRaceOrCurrent(index), {});
}

RoutineHandle SceneManager::StartLoad(const std::string& sceneName,
                                      std::function<void()> onCompleteAction) {
  return StartRoutine(LoadRoutine(sceneName, std::move(onCompleteAction)));
}

// Both parameters are taken by value because the coroutine goes on after the caller's string and
// function are gone.
Routine SceneManager::LoadRoutine(std::string sceneName, std::function<void()> onCompleteAction) {
  sceneLoaded = false;
  ui::ScreenManager* screens = ui::ScreenManager::Instance();
  ui::LoadingScreenBase* loading = screens ? screens->LoadingScreen() : nullptr;
  // Never a ?: inside co_await: GCC 12 evaluates both arms there, even through null.
  RoutineHandle fadeDown;
  if (screens) fadeDown = screens->FadeDown(ui::ScreenManager::DEFAULT_FADE_DURATION);
  co_await fadeDown;

  // The loading screen shows on its own while the old level goes.
  if (loading) loading->Show(ui::ScreenManager::DEFAULT_FADE_DURATION);
  // Forgetting the level here also stops Update from forwarding frames to it during the loads.
  DestroyScene();
  // Through the blank scene, so the old race is gone before the new one is read.
  const auto empty = Engine::Current().LoadSceneAsync(core::GameConsts::Scenes::SceneEmpty);
  co_await empty;
  if (!sceneName.empty()) {
    const auto load = Engine::Current().LoadSceneAsync(sceneName);
    co_await load;
  }

  // Fetched again, as the screens found before the two scene loads may no longer exist.
  screens = ui::ScreenManager::Instance();
  loading = screens ? screens->LoadingScreen() : nullptr;
  RoutineHandle reveal;
  if (loading)
    reveal = loading->Hide(ui::ScreenManager::DEFAULT_FADE_DURATION);
  else if (screens)
    reveal = screens->FadeUp(ui::ScreenManager::DEFAULT_FADE_DURATION);
  co_await reveal;

  // The callback and the event run while sceneLoaded is still false, so a LoadNextRaceScene called
  // from either is refused. startInMainMenu also keeps its value until they are done.
  if (onCompleteAction) onCompleteAction();
  OnLevelLoadedCallback.Invoke();
  sceneLoaded = true;
  startInMainMenu = false;
}

}  // namespace race
