#pragma once
// The running goals as `sim --json` reports them: one entry per goal in a slot of an
// enabled rotation, main slots first: {"slot": "Main 0", "id": "WinRace_Lifetime_1",
// "progress": 1, "required": 3, "claimable": false}. Empty without a goal manager.
#include <nlohmann/json.hpp>

namespace app {

nlohmann::json RunningGoalsJson();

}  // namespace app
