#pragma once
// Places the taps of input scripts ("SECONDS tap PATH", "SECONDS tap X Y") on the
// interface, for headless runs, tests and screenshots.
//
// A path starts with the ScreenType name of a screen loaded in the screen manager
// ("ScreenHUD") and goes on by child object names ("ScreenHUD/PauseButton"); the tap
// lands on the centre of that element's touch target. A point is in reference units
// (1080 x 1920 from the top-left, y down) on the canvas as it fits the screen.
#include <optional>
#include <string>

#include "platform/input/input.h"
#include "platform/math/vector2.h"

namespace screens {

// The screen point (pixels, origin bottom-left) a scripted tap lands on, or nullopt with
// `error` naming what is missing.
std::optional<platform::Vector2> ResolveInterfaceTap(const platform::InputScript::Step& step,
                                                     std::string& error);

// Makes ResolveInterfaceTap the input's tap resolver.
void UseInterfaceTaps();

}  // namespace screens
