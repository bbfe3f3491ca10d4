#pragma once
// Between the layout (ui_system.cpp) and the event system: what the last layout found
// under a canvas point.
#include <vector>

#include "platform/math/vector2.h"
#include "platform/ui/ui_event_system.h"

namespace platform::detail {

// Hits under the point, topmost first; only the first when `firstOnly`. Uses the last
// layout as it stands.
void UiRaycast(Vector2 canvasPoint, std::vector<UiEventSystem::Hit>& out, bool firstOnly);

}  // namespace platform::detail
