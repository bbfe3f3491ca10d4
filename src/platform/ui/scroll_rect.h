#pragma once
// ScrollRect: a view that scrolls its `content` rectangle inside its `viewport` by
// dragging (horizontally, vertically or both), with inertia after the touch lifts and,
// past the content's edges, an elastic pull back, a hard clamp or no limit. Put a RectMask
// on the viewport so what lies outside it is neither drawn nor touched.
//
// Normalised position: 0..1 on each axis, (0, 0) the content's lower-left edge in view,
// (1, 1) its upper-right. It runs on unscaled time (menus scroll while paused).
#include "platform/engine/component.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/math/vector2.h"
#include "platform/ui/pointer_events.h"

namespace platform {
enum class ScrollMovement { Unrestricted = 0, Elastic, Clamped };
}  // namespace platform
SK_ENUM_NAMES(platform::ScrollMovement, SK_ENUM_VALUE(platform::ScrollMovement, Unrestricted),
              SK_ENUM_VALUE(platform::ScrollMovement, Elastic),
              SK_ENUM_VALUE(platform::ScrollMovement, Clamped));

namespace platform {

class RectTransform;

class ScrollRect : public Component, public IPointerHandler, public IDragHandler {
 public:
  static void DescribeFields(FieldTable<ScrollRect>& t) {
    t.Add("content", &ScrollRect::content);
    t.Add("viewport", &ScrollRect::viewport);
    t.Add("horizontal", &ScrollRect::horizontal);
    t.Add("vertical", &ScrollRect::vertical);
    t.Add("movementType", &ScrollRect::movementType);
    t.Add("elasticity", &ScrollRect::elasticity).InRange(0.001, 10);
    t.Add("inertia", &ScrollRect::inertia);
    t.Add("decelerationRate", &ScrollRect::decelerationRate).InRange(0, 1);
  }

  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 value);
  Vector2 Velocity() const { return velocity; }
  void StopMovement() { velocity = {}; }
  bool IsDragging() const { return dragging; }

  // Raised with the normalised position whenever the content moves.
  Event<Vector2> onValueChanged;

  void OnBeginDrag(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnEndDrag(const PointerEventData& event) override;
  void OnPointerDown(const PointerEventData& event) override;

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // empty: this object's own rectangle
  bool horizontal = false;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Elastic;
  float elasticity = 0.1f;  // seconds to pull back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second

 protected:
  void LateUpdate() override;

 private:
  RectTransform* View() const;
  // How far the content is past its limits (0 when inside).
  Vector2 Overshoot(Vector2 contentPosition) const;
  void MoveContent(Vector2 position);
  Vector2 dragStartContent;
  Vector2 dragStartPointer;
  Vector2 velocity;
  Vector2 lastPosition;
  bool dragging = false;
};

}  // namespace platform
