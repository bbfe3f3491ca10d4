#pragma once
// UiSystem: runs the interface toolkit in the current engine. The first enabled Canvas
// attaches it: from then on, every frame,
//   - in the input phase it lays the interface out (so touches test what is on screen)
//     and runs the event system (ui_event_system.h);
//   - when the renderer draws (UiCanvas::OnDraw) it lays out again (tweens and code have
//     moved things since) and draws every enabled canvas in sorting order into the
//     UiCanvas, all from one texture page.
// Headless nothing draws; layout, touches and tweens run the same.
//
// Layout walks each root canvas's tree once: content size fitters and layout groups size
// and place children, then each RectTransform takes its place in its parent, and the
// canvas groups and masks above each graphic are multiplied out for drawing and touches.
// Steady frames allocate nothing.
#include <vector>

#include "platform/math/vector2.h"

namespace platform {

class Canvas;
class Graphic;
class UiCanvas;
class FontAtlas;

class UiSystem {
 public:
  struct Stats {
    int canvases = 0;  // drawn
    int graphics = 0;  // drawn
    int triangles = 0;
    int batches = 0;     // texture runs handed to the renderer (draw calls)
    int pageBuilds = 0;  // times the texture page was (re)composed since start
  };

  // Lays out every root canvas for the current screen size, now.
  static void UpdateLayout();
  // Lays out when something changed could have moved a rectangle since the last layout
  // (each frame starts stale); rectangle readers call it, so headless frames without
  // touches or readers never walk the canvases.
  static void EnsureLayout();
  // Draws every enabled canvas into `canvas` (the renderer's, or a test's).
  static void Draw(UiCanvas& canvas);
  static const Stats& LastDrawStats();

  // The canvases in drawing order (lowest sorting order first), after the last layout.
  static const std::vector<Canvas*>& CanvasesInOrder();
  // The graphics of one canvas in drawing order, after the last layout.
  static const std::vector<Graphic*>& GraphicsOf(const Canvas& canvas);

  // Canvas side.
  static void AddCanvas(Canvas* canvas);
  static void RemoveCanvas(Canvas* canvas);
};

}  // namespace platform
