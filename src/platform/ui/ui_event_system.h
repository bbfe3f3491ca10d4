#pragma once
// UiEventSystem: touches on the interface. Once a frame, in the input phase (before any
// Update), it takes the frame's touches (the mouse is finger 0), tests each new one
// against the interface — canvases from the top sorting order down, and within a canvas
// the last drawn graphic first — and sends pointer events (pointer_events.h) to what it
// hit. A graphic is hit when it is a raycast target, active and enabled, under no
// blocking-free canvas group, inside every RectMask above it, its canvas and the canvases
// above it are enabled with no disabled GraphicRaycaster, and the point lies in its
// rectangle.
//
// "Is an interface element selected": a press that lands on an interface element selects
// it (a press on nothing clears the selection), and the selection stays until the next
// press. IsPointerOnInterface(finger) says whether the touch of that finger began on an
// element and is still held: the racer's input ignores such a press for as long as it is
// held, so a press that begins on a button never runs the bean.
//
// Headless the same runs: tests and scripted taps press elements through Input exactly as
// a finger would.
#include <vector>

#include "platform/math/vector2.h"
#include "platform/ui/pointer_events.h"

namespace platform {

class Graphic;
class Object;
class RectTransform;

class UiEventSystem {
 public:
  struct Hit {
    Graphic* graphic = nullptr;
    Object* handler = nullptr;  // the pointer handler the events go to (may be null)
    bool interactable = true;   // the canvas groups above let it be worked
  };

  // What a canvas point hits (the topmost graphic); no graphic when nothing.
  static Hit Raycast(Vector2 canvasPoint);
  // Every graphic under the point, topmost first (storage of `out` reused).
  static void RaycastAll(Vector2 canvasPoint, std::vector<Hit>& out);

  // The selected element (the handler object, else the graphic's); nullptr when none or
  // once destroyed.
  static Object* SelectedObject();
  static void SetSelectedObject(Object* object);
  // Whether the touch of `fingerId` began on an interface element and is still down.
  static bool IsPointerOnInterface(int fingerId);
  // Whether any held touch began on an interface element.
  static bool IsAnyPointerOnInterface();
  // Whether the pointer (mouse / finger 0) is over an element now.
  static bool IsPointerOverElement();

  // The screen point (pixels, origin bottom-left) of an element's centre, after bringing
  // the layout up to date; false when it has no RectTransform.
  static bool ScreenCenterOf(Object& element, Vector2& screenPixels);

  // Moves before a touch counts as a drag, in reference units.
  static constexpr float DRAG_THRESHOLD = 16.0f;

  // The input-phase step (UiSystem calls it).
  static void Process();
  // Forgets every touch and the selection (a new engine).
  static void Reset();
};

}  // namespace platform
