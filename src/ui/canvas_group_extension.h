#pragma once
// Two helpers on canvas groups used throughout the interface.
#include "platform/ui/canvas_group.h"

namespace ui {

// Shows (alpha 1, interactable, taking touches) or hides (alpha 0, neither) the group;
// nothing when its alpha already says so.
void SetCanvasGroupActive(platform::CanvasGroup& group, bool active);
// Whether the group shows at all (alpha above 0).
bool IsCanvasGroupActive(const platform::CanvasGroup& group);

}  // namespace ui
