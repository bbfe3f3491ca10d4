#pragma once
// The game's own scene loader: keeps the player's ever-growing race index (the race list
// repeats past its end) and loads the scene of the next race, of an earlier race (a
// replay), or of the race's next sub-level, through the blank scene "Empty", behind the
// screen fade and the loading screen. It forwards the frame update to the level object
// of the loaded scene.
#include <functional>
#include <optional>
#include <string>

#include "core/manager.h"
#include "core/startup_services.h"
#include "course/collectible_replay.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/event.h"
#include "race/level_data.h"

namespace race {
class LevelBase;
}

namespace race {

class SceneManager : public core::Manager::ManagerBase<SceneManager>,
                     public core::IFirstSceneLoader,
                     public course::IRaceReplayState {
 public:
  // The race index whose race introduces the super powers (race 6).
  static constexpr int kSuperPowerIntroductionRace = 5;
  static void DescribeFields(platform::FieldTable<SceneManager>& t) {
    t.Add("levelData", &SceneManager::levelData);
  }

  // The player's race index, counted from 0 ("RaceId"); a stored value outside
  // PrefsValueHandler::CountRange reads as 0. Setting a new value stores it and saves the
  // game.
  int CurrentRaceIndex();
  void SetCurrentRaceIndex(int value);
  // Whole passes through the race list ("TimesFinishedGame").
  int TimesFinishedGame();
  void SetTimesFinishedGame(int value);
  int TotalRaceScenes() const;
  int CurrentSubLevelRaceIndex() const { return currentSubLevelRaceIndex; }
  std::optional<int> PreviousRaceIndex() const { return previousRaceIndex; }
  // An earlier race is being played again (there is a previous race index).
  bool IsReplayingEarlierRace() const override { return previousRaceIndex.has_value(); }
  bool SceneLoaded() const { return sceneLoaded; }
  bool StartInMainMenu() const { return startInMainMenu; }
  const LevelData* GetLevelData() const { return levelData.Get(); }

  // Whether the race being played (the replayed one, else the current one) has sub-levels.
  bool HasLoadedSubLevel() const;

  // The level object of the loaded scene (empty between two scenes).
  LevelBase* CurrentScene() const { return currentScene.Get(); }
  // Makes `scene` the instance's current scene; true. Every level calls it when created.
  static bool SetCurrentScene(LevelBase* scene);
  // Destroys the current level's object and forgets it.
  void DestroyScene();

  // Loads the scene of the current race.
  void LoadFirstScene() override;
  // Loads the scene of race `raceIndex`; an index below the current one is a replay.
  // Loads always show the loading screen (the flag is kept for callers that pass it).
  platform::RoutineHandle LoadScene(int raceIndex, bool useLoadingScreen = true,
                                    std::function<void()> onCompleteAction = {});
  // Restarts the race being played from its first scene.
  void LoadInitialLevel();
  // The next sub-level of the race being played, else the next race: the race index
  // grows by one (a replay instead returns to the race of the player's progress). Refused
  // with "Already changing scene" while a load runs.
  void LoadNextRaceScene(bool useLoadingScreen = true, std::function<void()> onCompleteAction = {});
  // Debug: one race back.
  void LoadPreviousRaceScene(bool useLoadingScreen = true,
                             std::function<void()> onCompleteAction = {});
  // Replays the earlier race `index` (the race randomiser); the race index stays.
  void LoadRandomRaceScene(int index);

  // Raised after every completed load.
  platform::Event<> OnLevelLoadedCallback;

  void Save() override {}

  // Every scene the race list names exists.
  void CheckConfiguration(std::vector<std::string>& problems) const override;

  platform::DataRef<LevelData> levelData;

 protected:
  void Initialise() override;

 private:
  // The race being played: the replayed one, else the current one.
  int RaceBeingPlayed();
  std::string SceneOfRace(int raceIndex) const;
  // The scene of the race, or of the current race when that entry names none.
  std::string SceneOfRaceOrCurrent(int raceIndex);
  platform::RoutineHandle StartLoad(const std::string& sceneName,
                                    std::function<void()> onCompleteAction);
  platform::Routine LoadRoutine(std::string sceneName, std::function<void()> onCompleteAction);
  // Forwards the frame to the loaded level.
  void Update() override;

  platform::Ref<LevelBase> currentScene;

  int currentSubLevelRaceIndex = 0;
  std::optional<int> currentRaceIndex;
  std::optional<int> timesFinishedGame;
  std::optional<int> previousRaceIndex;
  bool sceneLoaded = true;
  bool startInMainMenu = false;
};

}  // namespace race
