/*
 * Finds a graphic's rectangle through the RectTransform on its object; without one, no point hits
 * it.
 */
#include "platform/ui/graphic.h"

#include "platform/engine/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

RectTransform* Graphic::Rect() const { return GetComponent<RectTransform>(); }

bool Graphic::HitTest(Vector2 canvasPoint) const {
  const RectTransform* rect = Rect();
  return rect && rect->ContainsCanvasPoint(canvasPoint);
}

}  // namespace platform
