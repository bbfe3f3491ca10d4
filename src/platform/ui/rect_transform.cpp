/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a matrix to canvas
 * space. The setters only store these inputs; ApplyLayout computes the results from the parent's,
 * so parents must be laid out before their children. Queries call UiSystem::EnsureLayout before
 * they read the results, and hit tests map points through the matrix.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace platform {

SK_REGISTER_COMPONENT(RectTransform);

namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

// Returns from the calling setter, so a rejected value leaves the field as it was. Works only in
// functions returning void.
#define SK_CHECK_FINITE(value, what)                                      \
  if (!Finite(value)) {                                                   \
    Log::Error(std::string("RectTransform ") + what + " must be finite"); \
    return;                                                               \
  }

void RectTransform::SetAnchorMin(Vector2 value) {
  SK_CHECK_FINITE(value, "anchorMin");
  anchorMin = value;
}
void RectTransform::SetAnchorMax(Vector2 value) {
  SK_CHECK_FINITE(value, "anchorMax");
  anchorMax = value;
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  // Both values are checked before either is stored, so a bad one changes neither anchor.
  SK_CHECK_FINITE(min, "anchorMin");
  SK_CHECK_FINITE(max, "anchorMax");
  anchorMin = min;
  anchorMax = max;
}
void RectTransform::SetPivot(Vector2 value) {
  SK_CHECK_FINITE(value, "pivot");
  pivot = value;
}
void RectTransform::SetAnchoredPosition(Vector2 value) {
  SK_CHECK_FINITE(value, "anchoredPosition");
  anchoredPosition = value;
}
void RectTransform::SetSizeDelta(Vector2 value) {
  SK_CHECK_FINITE(value, "sizeDelta");
  sizeDelta = value;
}
#undef SK_CHECK_FINITE

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  if (!std::isfinite(size)) {
    Log::Error("RectTransform size must be finite");
    return;
  }
  // Solves ApplyLayout's size formula for sizeDelta. Stretched across a parent 1080 wide, a size
  // of 500 gives a sizeDelta.x of -580; with coinciding anchors it is the size itself.
  const RectTransform* parent = ParentRect();
  const Vector2 parentSize = parent ? parent->Rect().Size() : Canvas::CanvasSize();
  if (axis == Axis::Horizontal)
    sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parentSize.x;
  else
    sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parentSize.y;
}

void RectTransform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  sizeDelta = {};
}

const RectF& RectTransform::Rect() const {
  UiSystem::EnsureLayout();
  return rect;
}

const Affine2& RectTransform::CanvasMatrix() const {
  UiSystem::EnsureLayout();
  return canvasMatrix;
}

void RectTransform::GetCanvasCorners(Vector2 out[4]) const {
  UiSystem::EnsureLayout();
  // Corners run lower-left, upper-left, upper-right, lower-right, as seen before any turn or
  // mirroring.
  out[0] = canvasMatrix.Apply({rect.x, rect.y});
  out[1] = canvasMatrix.Apply({rect.x, rect.y + rect.height});
  out[2] = canvasMatrix.Apply({rect.x + rect.width, rect.y + rect.height});
  out[3] = canvasMatrix.Apply({rect.x + rect.width, rect.y});
}

Vector2 RectTransform::CanvasCenter() const {
  UiSystem::EnsureLayout();
  return canvasMatrix.Apply(rect.Center());
}

Vector2 RectTransform::CanvasToLocal(Vector2 canvasPoint) const {
  UiSystem::EnsureLayout();
  return canvasMatrix.Inverse().Apply(canvasPoint);
}

bool RectTransform::ContainsCanvasPoint(Vector2 canvasPoint) const {
  UiSystem::EnsureLayout();
  // With positive scales and no turn, the lowest and highest corners stay so, and two mapped
  // points give the whole rectangle.
  if (canvasMatrix.IsAxisAligned() && canvasMatrix.a > 0 && canvasMatrix.d > 0) {
    // The common case without a matrix inverse.
    const Vector2 lo = canvasMatrix.Apply(rect.Min()), hi = canvasMatrix.Apply(rect.Max());
    return RectF{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}.Contains(canvasPoint);
  }
  // A rectangle scaled to zero on an axis has no inverse matrix and takes no hits.
  if (canvasMatrix.a * canvasMatrix.d - canvasMatrix.b * canvasMatrix.c == 0.0f) return false;
  return rect.Contains(CanvasToLocal(canvasPoint));
}

RectTransform* RectTransform::ParentRect() const {
  // Ancestors without a RectTransform are skipped, so this may lie several levels up.
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (auto* r = t->GetObject().GetComponent<RectTransform>()) return r;
  return nullptr;
}

Canvas* RectTransform::GetCanvas() const { return GetObject().GetComponentInParent<Canvas>(); }

Canvas* RectTransform::GetRootCanvas() const {
  // Overwritten at each canvas on the way up, so the outermost one is left.
  Canvas* root = nullptr;
  for (Transform* t = &GetTransform(); t; t = t->Parent())
    if (auto* c = t->GetObject().GetComponent<Canvas>()) root = c;
  return root;
}

void RectTransform::ApplyLayout(const RectF& parentRect, const Affine2& parentMatrix) {
  const Vector2 parentSize = parentRect.Size();
  Vector2 size{(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
               (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
  if (size.x < 0) size.x = 0;
  if (size.y < 0) size.y = 0;
  // The point the anchored position is measured from, in the parent's space. Stretched anchors and
  // a centred pivot give the parent's middle.
  const Vector2 reference =
      parentRect.Min() + Vector2::Scale(Lerp(anchorMin, anchorMax, pivot), parentSize);

  // Someone else moved the local position since the last layout: the anchored position
  // follows.
  Transform& transform = GetTransform();
  const Vector3 local = transform.LocalPosition();
  // If the last layout wrote x 100 and it now reads 130, anchoredPosition.x grows by 30 and the
  // element stays where it was moved. Before the first layout there is nothing to compare with.
  if (hasWrittenLocal && (local.x != writtenLocal.x || local.y != writtenLocal.y)) {
    const Vector2 moved{local.x - writtenLocal.x, local.y - writtenLocal.y};
    if (Finite(moved)) anchoredPosition = anchoredPosition + moved;
  }
  const Vector2 place = reference + anchoredPosition;
  if (!hasWrittenLocal || local.x != place.x || local.y != place.y)
    transform.SetLocalPosition({place.x, place.y, local.z});
  // Must match the position just set, or the next layout would take the difference for a move.
  writtenLocal = place;
  hasWrittenLocal = true;

  // The pivot is the local origin: a width of 200 with pivot 0.5 spans -100 to 100.
  rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  const Vector3 scale = transform.LocalScale();
  float degrees = 0.0f;
  const Quaternion q = transform.LocalRotation();
  if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) degrees = transform.LocalEulerAngles().z;
  canvasMatrix = parentMatrix * Affine2::Compose(place, degrees, {scale.x, scale.y});
}

void RectTransform::ApplyRootLayout(Vector2 canvasSize) {
  // Shifting by the pivot puts the lower-left corner at canvas (0, 0): at width 1080 and pivot
  // 0.5, x starts at -540 and moves by 540. The root's own anchors, scale and rotation play no
  // part.
  rect = {-pivot.x * canvasSize.x, -pivot.y * canvasSize.y, canvasSize.x, canvasSize.y};
  canvasMatrix = Affine2::Translation({pivot.x * canvasSize.x, pivot.y * canvasSize.y});
}

}  // namespace platform
