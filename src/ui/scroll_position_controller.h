#pragma once
// ScrollPositionController: drives a recycling scroll view's position (in data items):
// momentum with deceleration, an elastic pull back (or a clamp) past the ends, snapping to
// the nearest item once slow, and auto-scrolling — after a delay, turning at `speed` items
// per second through whole loops of the data and landing exactly on a target item, which it
// then reports through OnItemSelected. The randomiser's dials turn this way.
//
// Player drags are ignored (the dials turn only by themselves): the drag handlers do
// nothing and `dragging` stays false.
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/math/vector2.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace ui {
enum class ScrollDirection { Vertical = 0, Horizontal = 1 };
enum class ScrollMovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
}  // namespace ui
SK_ENUM_NAMES(ui::ScrollDirection, SK_ENUM_VALUE(ui::ScrollDirection, Vertical),
              SK_ENUM_VALUE(ui::ScrollDirection, Horizontal));
SK_ENUM_NAMES(ui::ScrollMovementType, SK_ENUM_VALUE(ui::ScrollMovementType, Unrestricted),
              SK_ENUM_VALUE(ui::ScrollMovementType, Elastic),
              SK_ENUM_VALUE(ui::ScrollMovementType, Clamped));

namespace ui {

class ScrollPositionController : public platform::Component, public platform::IDragHandler {
 public:
  using MovementType = ScrollMovementType;
  struct Snap {
    static void DescribeFields(platform::FieldTable<Snap>& t) {
      t.Add("Enable", &Snap::Enable)
          .Add("VelocityThreshold", &Snap::VelocityThreshold)
          .InRange(0, 1000)
          .Add("Duration", &Snap::Duration)
          .InRange(0, 60);
    }
    bool Enable = true;
    float VelocityThreshold = 0.5f;
    float Duration = 0.3f;
  };

  static void DescribeFields(platform::FieldTable<ScrollPositionController>& t);

  // Configured.
  platform::Ref<platform::RectTransform> viewport;
  ScrollDirection directionOfRecognize = ScrollDirection::Vertical;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  float scrollSensitivity = 1.0f;
  bool inertia = true;
  float decelerationRate = 0.03f;
  Snap snap;
  int dataCount = 0;
  float alpha = 0.0f;   // kept for content; nothing reads it
  float speed = 10.0f;  // items per second while auto-scrolling

  // Raised with each new position; the scroll view lays itself out there.
  platform::Event<float> OnUpdatePosition;
  // Raised with the item an auto-scroll landed on.
  platform::Event<int> OnItemSelected;

  void OnBeginDrag(const platform::PointerEventData&) override {}
  void OnDrag(const platform::PointerEventData&) override {}
  void OnEndDrag(const platform::PointerEventData&) override {}

  void SetDataCount(int count);
  // How far `position` lies past the ends (0 inside, and always 0 when Unrestricted).
  float CalculateOffset(float position) const;
  void UpdatePosition(float position);
  // `position` wrapped into 0 … length (−0.5 with length 10 is 9.5).
  static float GetLoopPosition(float position, int length);
  // The position of item `index` nearest the current position, the short way round.
  float CalculateClosestPosition(int index) const;
  // Auto-scrolls from the current position to item `index` after `delay` seconds, through
  // `loopCount` whole loops of the data first.
  void ScrollTo(int index, int loopCount, float delay, bool useRawIndex);
  // Auto-scrolls from position 0 through `loopCount` loops to `target` after `delay`
  // seconds, as a dial of the randomiser starts.
  void StartAutoScroll(int target, int loopCount, float delay);
  void ResetScroll();
  static float EaseInOutCubic(float start, float end, float value);

  float CurrentScrollPosition() const { return currentScrollPosition; }
  float Velocity() const { return velocity; }
  bool IsAutoScrolling() const { return autoScrolling; }
  bool IsDragging() const { return dragging; }
  float DelayTimer() const { return delayTimer; }
  // Lets the owner push the position, as a drag would (tests, elastic pulls).
  void SetVelocity(float value);

 protected:
  void Update() override;

 private:
  void Step(float unscaledDelta, float scaledDelta);

  platform::Vector2 pointerStartLocalPosition;
  float dragStartScrollPosition = 0.0f;
  float currentScrollPosition = 0.0f;
  bool dragging = false;
  float velocity = 0.0f;
  float prevScrollPosition = 0.0f;
  float delayTimer = 0.0f;
  bool autoScrolling = false;
  float autoScrollDuration = 0.0f;
  float autoScrollDelay = 0.0f;
  double autoScrollStartTime = 0.0;
  float autoScrollPosition = 0.0f;
  int autoScrollLoopCount = 0;
  float position = 0.0f;  // the auto-scroll's own position
};

}  // namespace ui
