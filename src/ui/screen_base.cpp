/*
 * Keeps the enabled flag that decides whether Update reaches a screen's UpdateScreen.
 */
#include "ui/screen_base.h"

namespace ui {

void ScreenBase::Initialise() {
  if (disabledOnAwake) Disable();
}

void ScreenBase::Enable() {
  if (isEnabled) return;
  isEnabled = true;
}

void ScreenBase::Disable() { isEnabled = false; }

}  // namespace ui
