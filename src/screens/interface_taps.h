#pragma once
// Places the taps of input scripts ("SECONDS tap PATH", "SECONDS tap X Y") on the
// interface, for headless runs, tests and screenshots.
//
// A path starts with the ScreenType name of a screen loaded in the screen manager
// ("ScreenHUD"), the class name of one of its pop-ups ("ScreenConfirmation") or "TopCanvas"
// (what a tutorial lifts above its cover, such as a super power button), and goes
// on by child object names ("ScreenHUD/PauseButton"); the tap lands on the centre of that
// element's rectangle as the toolkit lays it out. A point is in reference units (1080 x
// 1920 from the top-left, y down) on the canvas as it fits the screen. Either way the
// press goes through the event system like a finger's.
#include <optional>
#include <string>

#include "platform/input/input.h"
#include "platform/math/vector2.h"

namespace platform {
class Object;
}

namespace screens {

// The screen point (pixels, origin bottom-left) a scripted tap lands on, or nullopt with
// `error` naming what is missing.
std::optional<platform::Vector2> ResolveInterfaceTap(const platform::InputScript::Step& step,
                                                     std::string& error);

// The root object of the screen or pop-up named `name` (see above), or nullptr.
platform::Object* FindScreenObject(const std::string& name);

// The path a tap names `element` by ("ScreenPause/Panel/ResumeButton"): its screen's
// ScreenType name or its pop-up's class name, then the child names down to it; "" when
// it belongs to no loaded screen or pop-up.
std::string InterfacePathOf(const platform::Object& element);

// Makes ResolveInterfaceTap the input's tap resolver.
void UseInterfaceTaps();

}  // namespace screens
