#pragma once
// RectTransform: the rectangle of an interface element inside its parent's rectangle.
//
// Anchors (anchorMin, anchorMax: fractions of the parent's rectangle, (0, 0) its lower
// left, (1, 1) its upper right) say where the element hangs; when the two differ on an
// axis the element stretches with the parent on that axis. The element's size is
// (anchorMax - anchorMin) x parent size + sizeDelta; its pivot (fractions of its own
// rectangle) sits at anchoredPosition from the anchor reference point (the anchors' point
// at the pivot's fractions). Units are canvas reference units, y up.
//
// The object's Transform carries the rest: its local position is kept at the pivot's
// place in the parent (relative to the parent's pivot; z is free), so moving the local
// position (a tween, code) moves the anchored position by as much; its local scale (x, y)
// and rotation about Z turn and scale the element about its pivot.
//
// Layout runs once a frame before drawing and before touches are tested (UiSystem); what
// it worked out is read through Rect(), CanvasMatrix() and friends, and is brought up to
// date at once by UiSystem::UpdateLayout().
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/math/vector2.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

class Canvas;

class RectTransform : public Component {
 public:
  static void DescribeFields(FieldTable<RectTransform>& t) {
    t.Add("anchorMin", &RectTransform::anchorMin).InRange(-100, 100);
    t.Add("anchorMax", &RectTransform::anchorMax).InRange(-100, 100);
    t.Add("pivot", &RectTransform::pivot).InRange(-100, 100);
    t.Add("anchoredPosition", &RectTransform::anchoredPosition);
    t.Add("sizeDelta", &RectTransform::sizeDelta);
  }

  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vector2 AnchorMin() const { return anchorMin; }
  Vector2 AnchorMax() const { return anchorMax; }
  Vector2 Pivot() const { return pivot; }
  Vector2 AnchoredPosition() const { return anchoredPosition; }
  Vector2 SizeDelta() const { return sizeDelta; }
  void SetAnchorMin(Vector2 value);
  void SetAnchorMax(Vector2 value);
  void SetAnchors(Vector2 min, Vector2 max);
  // Keeps the anchored position (the rectangle moves about its new pivot).
  void SetPivot(Vector2 value);
  void SetAnchoredPosition(Vector2 value);
  void SetSizeDelta(Vector2 value);
  // Sets the size on one axis as the anchors stand (the size delta takes up the rest).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Stretches over the whole parent (anchors 0..1, no offsets).
  void StretchToParent();

  // The rectangle in its own space, pivot at the origin: x = -pivot.x * width.
  // These readers see the layout as it stands now (they lay out first when needed).
  const RectF& Rect() const;
  float Width() const { return Rect().width; }
  float Height() const { return Rect().height; }
  // The map from this element's own space to its root canvas (reference units, origin
  // at the canvas's lower left).
  const Affine2& CanvasMatrix() const;
  // Corners in canvas space: lower left, upper left, upper right, lower right.
  void GetCanvasCorners(Vector2 out[4]) const;
  Vector2 CanvasCenter() const;
  // Whether a canvas point lies inside the (possibly turned) rectangle.
  bool ContainsCanvasPoint(Vector2 canvasPoint) const;
  // A canvas point in this element's own space.
  Vector2 CanvasToLocal(Vector2 canvasPoint) const;

  // The nearest RectTransform above (nullptr at a root).
  RectTransform* ParentRect() const;
  // The nearest Canvas on this object or above; the root canvas of it.
  Canvas* GetCanvas() const;
  Canvas* GetRootCanvas() const;

  // Layout (UiSystem): places this element in its parent's rectangle `parentRect`
  // (the parent's own space) mapped to the canvas by `parentMatrix`.
  void ApplyLayout(const RectF& parentRect, const Affine2& parentMatrix);
  // A root canvas's rectangle: the whole screen in reference units.
  void ApplyRootLayout(Vector2 canvasSize);

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100.0f, 100.0f};

 private:
  RectF rect;
  Affine2 canvasMatrix;
  // The local position layout last wrote: a different one was set by someone else.
  Vector2 writtenLocal;
  bool hasWrittenLocal = false;
};

}  // namespace platform
