#pragma once
// Graphic: the base of everything the interface draws (images, text). It has a colour
// (multiplied into what it draws and by the canvas groups above it) and may be a
// raycast target: a touch inside its rectangle hits it, and the hit goes to the nearest
// pointer handler on its object or above (a Button, a ScrollRect...).
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"

namespace platform {

class RectTransform;
class UiDrawContext;

class Graphic : public Component {
 public:
  template <class T>
  static void DescribeFields(FieldTable<T>& t) {
    t.Add("color", &Graphic::color);
    t.Add("raycastTarget", &Graphic::raycastTarget);
  }

  Color GetColor() const { return color; }
  void SetColor(Color value) { color = value; }
  bool RaycastTarget() const { return raycastTarget; }
  void SetRaycastTarget(bool value) { raycastTarget = value; }
  // The RectTransform on the same object (nullptr when it has none: nothing is drawn).
  RectTransform* Rect() const;

  // Emits this graphic's triangles (UiSystem's draw pass).
  virtual void Populate(UiDrawContext& context) = 0;
  // Whether a canvas point hits it (inside its rectangle by default).
  virtual bool HitTest(Vector2 canvasPoint) const;

  Color color = Color::White();
  bool raycastTarget = true;
};

}  // namespace platform
