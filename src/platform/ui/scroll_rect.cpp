/*
 * Moves the content rectangle by changing its anchored position; a drag, the coasting and elastic
 * pull after it, and a set normalised position all end in MoveContent, which honours the axis
 * switches and raises the event. Limits are measured in the view's own space, by mapping two
 * opposite corners of the content through the canvas. The drag handlers place the content while a
 * touch holds it, and LateUpdate measures its speed meanwhile. Once the drag ends, LateUpdate uses
 * that speed to carry the content on.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "platform/math/mathf.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/time.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"

namespace platform {

SK_REGISTER_COMPONENT(ScrollRect);
SK_REGISTER_COMPONENT(RectMask);

RectTransform* ScrollRect::View() const {
  if (viewport) return viewport.Get();
  return GetComponent<RectTransform>();
}

// The content's rectangle and the view's, both in the view's own space.
Vector2 ScrollRect::Overshoot(Vector2 position) const {
  // The result is the move that would bring the content back to its limits, so callers add it to
  // the position. With a view of 0..100 and content at 20..300 the left edge shows a gap of 20,
  // and the result is -20.
  const RectTransform* view = View();
  if (!content || !view) return {};
  const RectF v = view->Rect();
  // The content's edges if its anchored position were `position`.
  const Vector2 shift = position - content->AnchoredPosition();
  // The corners are mapped where the content stands now and then shifted, so a position can be
  // tried without moving anything. Min and Max put them back in order should the mapping flip an
  // axis.
  const Vector2 c0 = view->CanvasToLocal(content->CanvasMatrix().Apply(content->Rect().Min()));
  const Vector2 c1 = view->CanvasToLocal(content->CanvasMatrix().Apply(content->Rect().Max()));
  const Vector2 lo = Vector2::Min(c0, c1) + shift, hi = Vector2::Max(c0, c1) + shift;
  Vector2 out;
  for (int axis = 0; axis < 2; ++axis) {
    const float vLo = axis == 0 ? v.x : v.y, vHi = axis == 0 ? v.x + v.width : v.y + v.height;
    const float cLo = axis == 0 ? lo.x : lo.y, cHi = axis == 0 ? hi.x : hi.y;
    float o = 0.0f;
    if (cHi - cLo < vHi - vLo) {
      // Smaller than the view: it rests against the top (vertical) or left edge.
      o = axis == 0 ? vLo - cLo : vHi - cHi;
    } else if (cLo > vLo) {
      o = vLo - cLo;
    } else if (cHi < vHi) {
      o = vHi - cHi;
    }
    (axis == 0 ? out.x : out.y) = o;
  }
  return out;
}

void ScrollRect::MoveContent(Vector2 position) {
  if (!content) return;
  if (!horizontal) position.x = content->AnchoredPosition().x;
  if (!vertical) position.y = content->AnchoredPosition().y;
  // LateUpdate comes here on every frame without a drag, so listeners would be called for content
  // at rest without this test.
  if (position == content->AnchoredPosition()) return;
  content->SetAnchoredPosition(position);
  onValueChanged.Invoke(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const {
  const RectTransform* view = View();
  if (!content || !view) return {};
  const RectF v = view->Rect();
  const Vector2 c0 = view->CanvasToLocal(content->CanvasMatrix().Apply(content->Rect().Min()));
  const Vector2 c1 = view->CanvasToLocal(content->CanvasMatrix().Apply(content->Rect().Max()));
  const Vector2 lo = Vector2::Min(c0, c1), hi = Vector2::Max(c0, c1);
  // The share of the hidden length that lies before the view's low edge. Content at -50..250 in a
  // view of 0..100 has 200 of room and 50 hidden, which gives 0.25. Content no larger than the
  // view gives 0, which also avoids dividing by zero.
  auto axis = [](float cLo, float cHi, float vLo, float vHi) {
    const float room = (cHi - cLo) - (vHi - vLo);
    if (room <= 0.0f) return 0.0f;
    return std::clamp((vLo - cLo) / room, 0.0f, 1.0f);
  };
  return {axis(lo.x, hi.x, v.x, v.x + v.width), axis(lo.y, hi.y, v.y, v.y + v.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  if (!std::isfinite(value.x) || !std::isfinite(value.y)) return;
  const RectTransform* view = View();
  if (!content || !view) return;
  const Vector2 now = NormalizedPosition();
  const RectF v = view->Rect();
  const Vector2 c0 = view->CanvasToLocal(content->CanvasMatrix().Apply(content->Rect().Min()));
  const Vector2 c1 = view->CanvasToLocal(content->CanvasMatrix().Apply(content->Rect().Max()));
  const Vector2 size = Vector2::Max(c0, c1) - Vector2::Min(c0, c1);
  const Vector2 room{std::max(0.0f, size.x - v.width), std::max(0.0f, size.y - v.height)};
  // The content moves against the value: with 200 of room, going from 0.25 to 0.75 moves it by
  // -100. An axis without room gets no move.
  const Vector2 delta{-(value.x - now.x) * room.x, -(value.y - now.y) * room.y};
  MoveContent(content->AnchoredPosition() + delta);
}

// A touch stops coasting content at once, before it becomes a drag.
void ScrollRect::OnPointerDown(const PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
  if (!content) return;
  dragging = true;
  velocity = {};
  dragStartContent = content->AnchoredPosition();
  dragStartPointer = event.position;
  lastPosition = dragStartContent;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
  if (!dragging || !content) return;
  // Worked from where the drag began, not from the last position, so the resistance below does not
  // build up from one event to the next.
  Vector2 target = dragStartContent + (event.position - dragStartPointer);
  if (movementType == ScrollMovement::Elastic) {
    // Past the edge the content follows at a falling rate, as if on a rubber band.
    const Vector2 over = Overshoot(target);
    const RectTransform* view = View();
    const Vector2 size = view ? view->Rect().Size() : Vector2{1, 1};
    // The distance shown past the edge grows ever more slowly and stays below the view's size s.
    // Pulled 100 past the edge of a view 100 wide, the content shows about 35 beyond it.
    auto rubber = [](float o, float s) {
      return s > 0 ? (1.0f - 1.0f / (std::fabs(o) * 0.55f / s + 1.0f)) * s * (o < 0 ? -1.f : 1.f)
                   : 0.0f;
    };
    // Adding `over` alone would put the content on its edge; taking the softened distance off
    // again leaves it that far outside.
    if (over.x != 0) target.x += over.x - rubber(over.x, size.x);
    if (over.y != 0) target.y += over.y - rubber(over.y, size.y);
  } else if (movementType == ScrollMovement::Clamped) {
    target = target + Overshoot(target);
  }
  MoveContent(target);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging = false; }

void ScrollRect::LateUpdate() {
  if (!content) return;
  const float dt = Time::UnscaledDeltaTime();
  const Vector2 position = content->AnchoredPosition();
  if (dragging) {
    // Blending in a part of each frame's speed evens out jerky touches, and the result is what the
    // content coasts with after the drag. A frame without time would divide by zero.
    if (dt > 0.0f)
      velocity = Vector2::Lerp(velocity, (position - lastPosition) * (1.0f / dt), dt * 10.0f);
    lastPosition = position;
    return;
  }
  if (!(dt > 0.0f)) return;
  Vector2 next = position;
  const Vector2 over =
      movementType == ScrollMovement::Unrestricted ? Vector2{} : Overshoot(position);
  for (int axis = 0; axis < 2; ++axis) {
    float& v = axis == 0 ? velocity.x : velocity.y;
    float& p = axis == 0 ? next.x : next.y;
    const float o = axis == 0 ? over.x : over.y;
    if (movementType == ScrollMovement::Elastic && o != 0.0f) {
      // A critically damped pull back over about `elasticity` seconds.
      p = Mathf::SmoothDamp(p, p + o, v, elasticity, std::numeric_limits<float>::infinity(), dt);
      if (std::fabs(v) < 1.0f && std::fabs(o) < 0.5f) {
        // Cancels this frame's step, so that p becomes the starting position plus o, exactly on
        // the edge. Otherwise the pull would creep on by ever smaller amounts.
        p += o - (p - (axis == 0 ? position.x : position.y));  // settle on the edge
        v = 0.0f;
      }
    } else if (inertia) {
      // Raising the rate to dt makes the slowing independent of the frame rate: two frames of half
      // a second keep as much speed as one of a second.
      v *= std::pow(decelerationRate, dt);
      if (std::fabs(v) < 1.0f) v = 0.0f;
      p += v * dt;
    } else {
      v = 0.0f;
    }
  }
  if (movementType == ScrollMovement::Clamped) next = next + Overshoot(next);
  MoveContent(next);
  lastPosition = content->AnchoredPosition();
}

}  // namespace platform
