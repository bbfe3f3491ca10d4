#pragma once
// Where the screens' reference layout lands on the real screen. The interface canvas
// fits the 1080 x 1920 reference into the window at the largest scale that fits, from the
// top-left corner (platform::UiCanvas); touch targets and scripted taps need the same
// mapping headless, where no canvas is drawn, so it is computed here from the input's
// screen size.
#include "platform/input/input.h"
#include "platform/math/vector2.h"
#include "platform/render/ui_canvas.h"
#include "ui/event_system.h"

namespace screens {

inline float CanvasScale() {
  return std::min(
      static_cast<float>(platform::Input::ScreenWidth()) / platform::UiCanvas::REFERENCE_WIDTH,
      static_cast<float>(platform::Input::ScreenHeight()) / platform::UiCanvas::REFERENCE_HEIGHT);
}

// The canvas in reference units: 1080 wide or 1920 high, longer the other way.
inline platform::Vector2 CanvasSize() {
  const float scale = CanvasScale();
  return {static_cast<float>(platform::Input::ScreenWidth()) / scale,
          static_cast<float>(platform::Input::ScreenHeight()) / scale};
}

// Gives `target` the screen rectangle (pixels, origin bottom-left) of a reference
// rectangle (top-left corner x, y and its size, y down).
inline void PlaceTarget(ui::RaycastTarget& target, float x, float y, float width, float height) {
  const float scale = CanvasScale();
  const float screenHeight = static_cast<float>(platform::Input::ScreenHeight());
  target.SetRect({x * scale, screenHeight - (y + height) * scale}, {width * scale, height * scale});
}

}  // namespace screens
