#pragma once
// ScrollShrink: a strip of items over the engine's scroll rectangle (the bean cards). Items
// shrink as they near the strip's edges, the biggest one (the one nearest the centre) is
// the focused one, and the strip glides until the focused item sits at its centre.
// SelectElement focuses an item of the owner's choosing until the strip reaches it or a new
// press begins. The owner calls UpdateScroller every frame.
//
// Layout it expects: the content's anchors at the viewport's centre (its pivot is moved to
// its leading edge), the items anchored at the content's leading edge; so an item's centre
// sits at item position + content position from the strip's centre.
#include <vector>

#include "platform/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace ui {
enum class ScrollShrinkDirection { Horizontal = 0, Vertical = 1 };
}  // namespace ui
SK_ENUM_NAMES(ui::ScrollShrinkDirection, SK_ENUM_VALUE(ui::ScrollShrinkDirection, Horizontal),
              SK_ENUM_VALUE(ui::ScrollShrinkDirection, Vertical));

namespace ui {

class ScrollShrinkItem : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<ScrollShrinkItem>& t) {
    t.Add("anim", &ScrollShrinkItem::anim);
  }
  platform::Ref<platform::Animator> anim;  // optional: it gets the "Scale" parameter

  // Only while its object is active: the animator's "Scale", or else its own scale.
  void SetScale(float scale);
  platform::RectTransform* Rect() const { return rectTransform.Get(); }

 protected:
  void Awake() override;

 private:
  platform::Ref<platform::RectTransform> rectTransform;
};

class ScrollShrink : public platform::Component {
 public:
  using Directions = ScrollShrinkDirection;
  static void DescribeFields(platform::FieldTable<ScrollShrink>& t);

  // Configured.
  Directions direction = Directions::Horizontal;
  platform::Ref<platform::Animator> leftArrowAnim, rightArrowAnim;
  float edgeShrinkProximity = 100.0f;
  float minScale = 0.0f;
  float maxScale = 1.0f;
  float snapSpeed = 1.0f;

  // Takes the scroll rectangle on its object, its content and viewport and the items.
  void Initialize();
  void UpdateScroller();
  // Moves the content towards `position` (its anchored x or y).
  void ScrollingElements(float position);
  void SelectElement(int index);
  // Puts item `index` at the strip's centre at once (a screen opening on its selection).
  void JumpToElement(int index);
  // The item on `object`, or −1.
  int IndexOf(const platform::Object& object) const;

  int FocusedIndex() const { return focusedIndex; }
  bool IsOverridingSnap() const { return isOverridingSnap; }
  const std::vector<platform::Ref<ScrollShrinkItem>>& Items() const { return scrollItems; }

  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Awake() override { Initialize(); }
  void OnEnable() override { Initialize(); }

 private:
  // The axis the strip runs along.
  float Along(platform::Vector2 v) const { return direction == Directions::Horizontal ? v.x : v.y; }

  platform::Ref<platform::ScrollRect> scrollRect;
  platform::Ref<platform::RectTransform> rectTransform, content, viewport;
  std::vector<platform::Ref<ScrollShrinkItem>> scrollItems;
  bool showLeftArrow = false, showRightArrow = false;
  bool isOverridingSnap = false;
  int focusedIndex = 0;
  float focusedScale = 0.0f;
  std::vector<float> distance, distReposition;
};

}  // namespace ui
