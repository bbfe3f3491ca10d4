#pragma once
// Small builders for interface tests: a root canvas and rectangles under it.
#include "platform/engine/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace uitestsupport {

inline platform::Canvas* MakeCanvas(const char* name, int sortingOrder = 0) {
  auto* o = platform::Object::Create(name);
  auto* c = o->AddComponent<platform::Canvas>();
  c->sortingOrder = sortingOrder;
  return c;
}

// A rectangle under `parent`, hung at `anchor` (both anchors) with this pivot.
inline platform::RectTransform* MakeRect(const char* name, platform::Transform& parent,
                                         platform::Vector2 anchor, platform::Vector2 pivot,
                                         platform::Vector2 position, platform::Vector2 size) {
  auto* o = platform::Object::Create(name, &parent);
  auto* r = o->AddComponent<platform::RectTransform>();
  r->SetAnchors(anchor, anchor);
  r->SetPivot(pivot);
  r->SetAnchoredPosition(position);
  r->SetSizeDelta(size);
  return r;
}

// The lower-left corner and size of a rectangle on its canvas (no rotation).
struct CanvasBox {
  float x, y, width, height;
};
inline CanvasBox BoxOf(const platform::RectTransform& r) {
  platform::Vector2 c[4];
  r.GetCanvasCorners(c);
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

}  // namespace uitestsupport
