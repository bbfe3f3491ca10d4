/*
 * Builds the race label from the scene manager's zero-based indices, adding a letter only when a
 * sub-level is loaded.
 */
#include "screens/race_title.h"

#include "race/scene_manager.h"

namespace screens {

std::string SubLevelLetter(int index) {
  static constexpr const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (index < 0 || index >= 26) return "";
  return std::string(1, kLetters[index]);
}

std::string RaceNumberText() {
  if (!race::SceneManager::HasInstance()) return "1";
  race::SceneManager* scenes = race::SceneManager::Instance();
  // The previous race's index wins while it is set; index 6 gives "7".
  const int index = scenes->PreviousRaceIndex().value_or(scenes->CurrentRaceIndex());
  std::string text = std::to_string(index + 1);
  if (scenes->HasLoadedSubLevel()) text += SubLevelLetter(scenes->CurrentSubLevelRaceIndex());
  return text;
}

}  // namespace screens
