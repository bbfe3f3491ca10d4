#pragma once
// Opens a pop-up with one of the game's own messages, so a screenshot or a test can show
// it without playing to the moment it comes up: ScreenConfirmation asks the energy refill
// question, ScreenTextPopup says an advert failed, ScreenRewards shows a coin reward and
// ScreenLoading covers the game.
#include <string>

namespace screens {

// The pop-up's class name; false with `error` set when there is no such pop-up or the
// screen manager has none.
bool OpenSamplePopup(const std::string& name, std::string& error);

}  // namespace screens
