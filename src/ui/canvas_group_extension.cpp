/*
 * Treats a canvas group's alpha as its on/off state and switches touches and interaction along
 * with it.
 */
#include "ui/canvas_group_extension.h"

namespace ui {

void SetCanvasGroupActive(platform::CanvasGroup& group, bool active) {
  // A half-faded group, say at alpha 0.5, passes both tests and is set fully either way.
  if (group.Alpha() == 1.0f && active) return;
  if (group.Alpha() == 0.0f && !active) return;
  group.SetAlpha(active ? 1.0f : 0.0f);
  group.SetBlocksRaycasts(active);
  group.SetInteractable(active);
}

bool IsCanvasGroupActive(const platform::CanvasGroup& group) { return group.Alpha() > 0.0f; }

}  // namespace ui
