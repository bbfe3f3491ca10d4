#pragma once
// Pointer events of the interface: what a touch (or the mouse, as finger 0) does to the
// element it lands on. A component that handles them derives from IPointerHandler; the
// event system sends each event to the nearest handler on the hit graphic's object or
// above it (the handler's own object need not draw anything).
//
//   down   the touch began on the element
//   up     the touch that went down on it ended (wherever it is now)
//   click  ... and ended over the same element without having turned into a drag
//   enter / exit  the held touch moved onto or off the element it went down on
//   begin drag / drag / end drag  the touch moved more than the drag threshold; the drag
//          goes to the nearest drag handler above the element (a scroll view under a
//          button takes the drag, and the button no longer gets its click)
#include "platform/math/vector2.h"

namespace platform {

class Object;

struct PointerEventData {
  int fingerId = 0;
  Vector2 position;           // canvas reference units, y up
  Vector2 pressPosition;      // where the touch began
  Vector2 delta;              // moved since the previous frame, reference units
  Object* pressed = nullptr;  // the handler object the touch went down on
  bool dragging = false;
};

class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData& event) { (void)event; }
  virtual void OnPointerUp(const PointerEventData& event) { (void)event; }
  virtual void OnPointerClick(const PointerEventData& event) { (void)event; }
  virtual void OnPointerEnter(const PointerEventData& event) { (void)event; }
  virtual void OnPointerExit(const PointerEventData& event) { (void)event; }
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& event) { (void)event; }
  virtual void OnDrag(const PointerEventData& event) { (void)event; }
  virtual void OnEndDrag(const PointerEventData& event) { (void)event; }
};

}  // namespace platform
