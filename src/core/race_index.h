#pragma once
// The index of the race the player is on (0 = the first), as stored. The scene loader
// (race::SceneManager) keeps it and is the one that changes it; folders below the race
// (the bean list, analytics) read it here.
#include "core/game_consts.h"
#include "core/prefs_value_handler.h"

namespace core {

inline int StoredRaceIndex() {
  return PrefsValueHandler::GetInt(GameConsts::Prefs::RaceIndex, 0, PrefsValueHandler::CountRange);
}

}  // namespace core
