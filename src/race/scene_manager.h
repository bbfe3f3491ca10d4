#pragma once
// The game's own scene loader: keeps the player's race index and loads the scene of a
// race through the blank scene "Empty", behind a screen fade.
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

class SceneManager : public core::Manager::ManagerBase<SceneManager>,
                     public core::IFirstSceneLoader,
                     public course::IRaceReplayState {
 public:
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

  // Loads the scene of the current race.
  void LoadFirstScene() override;
  // Loads the scene of race `raceIndex`. Loads always go through the fade (the flag is
  // kept for callers that pass it).
  platform::RoutineHandle LoadScene(int raceIndex, bool useLoadingScreen = true,
                                    std::function<void()> onCompleteAction = {});

  // Raised after every completed load.
  platform::Event<> OnLevelLoadedCallback;

  void Save() override {}

  // Every scene the race list names exists.
  void CheckConfiguration(std::vector<std::string>& problems) const override;

  platform::DataRef<LevelData> levelData;

 protected:
  void Initialise() override;

 private:
  std::string SceneOfRace(int raceIndex) const;
  platform::Routine LoadRoutine(std::string sceneName, std::function<void()> onCompleteAction);

  int currentSubLevelRaceIndex = 0;
  std::optional<int> currentRaceIndex;
  std::optional<int> timesFinishedGame;
  std::optional<int> previousRaceIndex;
  bool sceneLoaded = true;
  bool startInMainMenu = false;
};

}  // namespace race
