/*
 * Turns the frame's touches into pointer and drag events for interface components. Process brings
 * the layout up to date, maps each touch to the canvas and hands it to Press, Move or Release by
 * its phase. A finger keeps one Pointer slot in the shared State from Press until Release or Reset
 * clears it, and the later phases depend on what Press stored there. The selection is kept apart
 * from the slots, so it outlasts the touch that made it.
 */
#include "platform/ui/ui_event_system.h"

#include <array>

#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_raycast.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// One finger's touch. The slot is free while held is false, whatever the other fields say.
struct Pointer {
  int fingerId = -1;
  bool held = false;
  bool onInterface = false;
  bool dragging = false;
  bool inside = false;
  bool released = false;  // OnPointerUp already sent (a drag took over)
  Ref<Object> pressed;    // the pointer handler it went down on
  Ref<Object> dragTarget;
  Vector2 pressPosition;
  Vector2 lastPosition;
};

// Ten slots bound the touches followed at once. hits is scratch storage that First overwrites, so
// nothing may rely on it between calls.
struct State {
  std::array<Pointer, 10> pointers;
  Ref<Object> selected;
  std::vector<UiEventSystem::Hit> hits;
};
State& S() {
  static State s;
  return s;
}

// Finds the held slot of a finger or, with create, clears a free one for it. A new slot still
// counts as free until Press sets held. Returns nullptr when the finger is unknown or all slots
// are taken.
Pointer* PointerFor(int fingerId, bool create) {
  State& s = S();
  for (Pointer& p : s.pointers)
    if (p.held && p.fingerId == fingerId) return &p;
  if (!create) return nullptr;
  for (Pointer& p : s.pointers) {
    if (!p.held) {
      p = Pointer{};
      p.fingerId = fingerId;
      return &p;
    }
  }
  return nullptr;
}

// Calls `f` on every enabled component of `object` that is a T, by index (a handler may add
// components).
template <class T, class F>
void Send(Object* object, F&& f) {
  if (!object) return;
  const auto& components = object->Components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    // Tested just before each call, so a component that an earlier handler disabled is passed
    // over.
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* handler = dynamic_cast<T*>(c)) f(*handler);
  }
}

// Climbs from the graphic's own object to the root; the nearest object with an enabled drag
// handler wins.
Object* DragHandlerAbove(Graphic* graphic) {
  for (Transform* t = &graphic->GetTransform(); t; t = t->Parent()) {
    for (const auto& owned : t->GetObject().Components())
      if (owned->IsActiveAndEnabled() && dynamic_cast<IDragHandler*>(owned.get()))
        return &t->GetObject();
  }
  return nullptr;
}

UiEventSystem::Hit First(Vector2 point) {
  State& s = S();
  detail::UiRaycast(point, s.hits, true);
  return s.hits.empty() ? UiEventSystem::Hit{} : s.hits.front();
}

void Press(Pointer& p, Vector2 point) {
  State& s = S();
  const UiEventSystem::Hit hit = First(point);
  p.held = true;
  p.pressPosition = point;
  p.lastPosition = point;
  p.onInterface = hit.graphic != nullptr;
  if (!hit.graphic) {
    // A press on nothing still holds its slot, with onInterface false, so the finger does not
    // count as on the interface if it later slides over an element.
    s.selected = nullptr;
    return;
  }
  s.selected = hit.handler ? hit.handler : &hit.graphic->GetObject();
  if (!hit.interactable) return;  // blocks the touch, does nothing with it
  p.pressed = hit.handler;
  // Looked up even when hit.handler is null, so a plain picture inside a draggable parent can
  // still start a drag.
  p.dragTarget = DragHandlerAbove(hit.graphic);
  p.inside = true;
  PointerEventData e;
  e.fingerId = p.fingerId;
  e.position = point;
  e.pressPosition = point;
  e.pressed = p.pressed.Get();
  Send<IPointerHandler>(p.pressed.Get(), [&](IPointerHandler& h) { h.OnPointerDown(e); });
}

void Move(Pointer& p, Vector2 point) {
  PointerEventData e;
  e.fingerId = p.fingerId;
  e.position = point;
  e.pressPosition = p.pressPosition;
  e.delta = point - p.lastPosition;
  e.pressed = p.pressed.Get();
  p.lastPosition = point;
  // Distance is taken from where the press began, not from the last move, so slow movement adds
  // up: in steps of 6 units along a line, the third step reaches 18 and passes the threshold of
  // 16.
  if (!p.dragging && p.dragTarget &&
      Vector2::Distance(point, p.pressPosition) > UiEventSystem::DRAG_THRESHOLD) {
    p.dragging = true;
    e.dragging = true;
    // The drag takes the touch: what it went down on lets go without a click.
    if (p.pressed && p.pressed.Get() != p.dragTarget.Get()) {
      Send<IPointerHandler>(p.pressed.Get(), [&](IPointerHandler& h) {
        h.OnPointerExit(e);
        h.OnPointerUp(e);
      });
      // Keeps Release from sending a second OnPointerUp. When the pressed object is itself the
      // drag target it gets no early release, and its OnPointerUp comes at the end.
      p.released = true;
    }
    Send<IDragHandler>(p.dragTarget.Get(), [&](IDragHandler& h) { h.OnBeginDrag(e); });
  }
  e.dragging = p.dragging;
  // The move that starts a drag sends OnBeginDrag and then OnDrag. Returning here means no enter
  // or exit events follow while dragging.
  if (p.dragging) {
    Send<IDragHandler>(p.dragTarget.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
    return;
  }
  if (!p.pressed) return;
  // Compares with the topmost handler under the finger, so an element covering the pressed one
  // counts as outside.
  const bool inside = First(point).handler == p.pressed.Get();
  if (inside != p.inside) {
    p.inside = inside;
    Send<IPointerHandler>(p.pressed.Get(), [&](IPointerHandler& h) {
      inside ? h.OnPointerEnter(e) : h.OnPointerExit(e);
    });
  }
}

void Release(Pointer& p, Vector2 point, bool canceled) {
  PointerEventData e;
  e.fingerId = p.fingerId;
  e.position = point;
  e.pressPosition = p.pressPosition;
  e.delta = point - p.lastPosition;
  e.pressed = p.pressed.Get();
  e.dragging = p.dragging;
  Object* pressed = p.pressed.Get();
  // Settled before any handler runs, so what OnEndDrag or OnPointerUp changes cannot alter whether
  // this was a click.
  const bool click = !canceled && !p.dragging && pressed && First(point).handler == pressed;
  if (p.dragging) Send<IDragHandler>(p.dragTarget.Get(), [&](IDragHandler& h) { h.OnEndDrag(e); });
  if (!p.released) Send<IPointerHandler>(pressed, [&](IPointerHandler& h) { h.OnPointerUp(e); });
  if (click)
    Send<IPointerHandler>(p.pressed.Get(), [&](IPointerHandler& h) { h.OnPointerClick(e); });
  // Frees the slot last, so IsPointerOnInterface still answers for this finger inside the handlers
  // above.
  p = Pointer{};
}

}  // namespace

UiEventSystem::Hit UiEventSystem::Raycast(Vector2 canvasPoint) {
  UiSystem::UpdateLayout();
  return First(canvasPoint);
}

void UiEventSystem::RaycastAll(Vector2 canvasPoint, std::vector<Hit>& out) {
  UiSystem::UpdateLayout();
  detail::UiRaycast(canvasPoint, out, false);
}

Object* UiEventSystem::SelectedObject() { return S().selected.Get(); }
void UiEventSystem::SetSelectedObject(Object* object) { S().selected = object; }

bool UiEventSystem::IsPointerOnInterface(int fingerId) {
  const Pointer* p = PointerFor(fingerId, false);
  return p && p->onInterface;
}

bool UiEventSystem::IsAnyPointerOnInterface() {
  for (const Pointer& p : S().pointers)
    if (p.held && p.onInterface) return true;
  return false;
}

bool UiEventSystem::IsPointerOverElement() {
  // Asks the layout afresh rather than the slots, so hovering without a press counts too.
  return Raycast(Canvas::ScreenToCanvas(Input::MousePosition())).graphic != nullptr;
}

bool UiEventSystem::ScreenCenterOf(Object& element, Vector2& screenPixels) {
  UiSystem::EnsureLayout();
  const RectTransform* rect = element.GetComponent<RectTransform>();
  if (!rect) return false;
  screenPixels = Canvas::CanvasToScreen(rect->CanvasCenter());
  return true;
}

void UiEventSystem::Process() {
  const int count = Input::TouchCount();
  // Touches are placed on this frame's layout; without any, nothing here needs it (the
  // drawing and every reader of a rectangle lay out when they need to), and a headless
  // run would walk every canvas each frame for nothing.
  if (count == 0) return;
  UiSystem::EnsureLayout();
  for (int i = 0; i < count; ++i) {
    const Touch& touch = Input::GetTouch(i);
    const Vector2 point = Canvas::ScreenToCanvas(touch.position);
    switch (touch.phase) {
      case TouchPhase::Began:
        // With no free slot the touch is dropped, and its later phases find no slot and do
        // nothing.
        if (Pointer* p = PointerFor(touch.fingerId, true)) Press(*p, point);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (Pointer* p = PointerFor(touch.fingerId, false)) Move(*p, point);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (Pointer* p = PointerFor(touch.fingerId, false))
          Release(*p, point, touch.phase == TouchPhase::Canceled);
        break;
    }
  }
}

// Clears the slots silently: objects still pressed or dragged get no OnPointerUp or OnEndDrag.
void UiEventSystem::Reset() {
  State& s = S();
  for (Pointer& p : s.pointers) p = Pointer{};
  s.selected = nullptr;
}

}  // namespace platform
