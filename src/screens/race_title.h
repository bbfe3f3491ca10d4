#pragma once
// The race's number as the screens show it: the race being played (the replayed one,
// else the player's own) counted from 1, followed by the sub-level's letter ("7B": race
// index 6 in its second sub-level) when the race has sub-levels.
#include <string>

namespace screens {

// The number and letter of the race being played; "1" without a scene loader.
std::string RaceNumberText();
// The letter of sub-level `index` ("A" for 0); "" outside A to Z.
std::string SubLevelLetter(int index);

}  // namespace screens
