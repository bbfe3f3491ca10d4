/*
 * Shrinks the items of a scrolling strip as they near its ends and glides the strip until the
 * focused item is centred. Initialize must run first, since it finds the content and collects the
 * items; UpdateScroller then scales them, picks the focus and moves the content through
 * ScrollingElements. SelectElement pins the focus by setting isOverridingSnap, which holds until
 * the glide arrives, the mouse button goes down or JumpToElement is called. JumpToElement places
 * the strip at once, without a glide.
 */
#include "ui/scroll_shrink.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/ui/ui_system.h"

namespace ui {

SK_REGISTER_COMPONENT(ScrollShrinkItem);
SK_REGISTER_COMPONENT(ScrollShrink);

using platform::Vector2;

// UpdateScroller passes over items whose rect is missing.
void ScrollShrinkItem::Awake() {
  rectTransform = GetObject().GetComponent<platform::RectTransform>();
}

// With an animator the scale goes only to its "Scale" parameter, and the transform is left to the
// animation. Inactive items are left untouched.
void ScrollShrinkItem::SetScale(float scale) {
  if (!GetObject().ActiveInHierarchy()) return;
  if (platform::Animator* animator = anim.Get()) {
    animator->SetFloat("Scale", scale);
    return;
  }
  GetTransform().SetLocalScale({scale, scale, scale});
}

// edgeShrinkProximity starts at 1 because UpdateScroller divides by it.
void ScrollShrink::DescribeFields(platform::FieldTable<ScrollShrink>& t) {
  t.Add("direction", &ScrollShrink::direction)
      .Add("leftArrowAnim", &ScrollShrink::leftArrowAnim)
      .Add("rightArrowAnim", &ScrollShrink::rightArrowAnim)
      .Add("edgeShrinkProximity", &ScrollShrink::edgeShrinkProximity)
      .InRange(1, 10000)
      .Add("minScale", &ScrollShrink::minScale)
      .InRange(0, 10)
      .Add("maxScale", &ScrollShrink::maxScale)
      .InRange(0, 10)
      .Add("snapSpeed", &ScrollShrink::snapSpeed)
      .InRange(0, 1000);
}

void ScrollShrink::CheckConfiguration(std::vector<std::string>& problems) const {
  if (!GetObject().GetComponent<platform::ScrollRect>())
    problems.push_back("the strip needs a ScrollRect on its object");
  // std::clamp in UpdateScroller is undefined when its lower bound exceeds the upper one.
  if (minScale > maxScale) problems.push_back("field \"minScale\": above maxScale");
}

// The item list is built only here, so items added later take part only after another call.
void ScrollShrink::Initialize() {
  rectTransform = GetObject().GetComponent<platform::RectTransform>();
  scrollRect = GetObject().GetComponent<platform::ScrollRect>();
  content = scrollRect ? scrollRect->content.Get() : nullptr;
  // Without a viewport of its own, the ScrollRect's object serves as one.
  viewport = scrollRect && scrollRect->viewport ? scrollRect->viewport.Get() : rectTransform.Get();
  if (platform::RectTransform* c = content.Get()) {
    const Vector2 pivot = c->Pivot();
    // With the pivot at the left or top edge, a content that changes size grows away from its
    // start instead of both ways.
    c->SetPivot(direction == Directions::Horizontal ? Vector2(0.0f, pivot.y)
                                                    : Vector2(pivot.x, 1.0f));
  }
  if (platform::RectTransform* v = viewport.Get()) {
    const Vector2 pivot = v->Pivot();
    v->SetPivot(direction == Directions::Horizontal ? Vector2(0.5f, pivot.y)
                                                    : Vector2(pivot.x, 0.5f));
  }
  scrollItems.clear();
  if (platform::RectTransform* c = content.Get())
    for (ScrollShrinkItem* item : c->GetObject().GetComponentsInChildren<ScrollShrinkItem>(true))
      scrollItems.emplace_back(item);
  // Kept the same length as scrollItems, since UpdateScroller indexes all three with one counter.
  distance.assign(scrollItems.size(), 0.0f);
  distReposition.assign(scrollItems.size(), 0.0f);
}

void ScrollShrink::UpdateScroller() {
  platform::RectTransform* strip = rectTransform.Get();
  platform::RectTransform* c = content.Get();
  if (!strip || !c || scrollItems.empty()) return;
  // A press ends a pending SelectElement, so the focus follows the player's drag again.
  if (platform::Input::GetMouseButtonDown(0)) isOverridingSnap = false;
  focusedScale = 0.0f;
  const float half =
      (direction == Directions::Horizontal ? strip->Width() : strip->Height()) * 0.5f;
  for (size_t i = 0; i < scrollItems.size(); ++i) {
    ScrollShrinkItem* item = scrollItems[i].Get();
    platform::RectTransform* rect = item ? item->Rect() : nullptr;
    if (!rect) continue;
    // The item's offset from the strip's centre, as the arithmetic below takes it: 0 is equally
    // far from both ends.
    const float at = Along(rect->AnchoredPosition()) + Along(c->AnchoredPosition());
    const float toLeft = half + at;
    const float toRight = half - at;
    // With a half width of 400 and a proximity of 200, an item at 300 is 100 from the right end
    // and gets 0.5; at 0 it is 400 away, capped to 200, and gets 1.
    const float scale =
        std::clamp(std::min(toLeft, toRight), 0.0f, edgeShrinkProximity) / edgeShrinkProximity;
    item->SetScale(std::clamp(scale, minScale, maxScale));
    // The focus compares the scale before minScale and maxScale apply, as those could make items
    // equal. On a tie the first item wins, and when no item scores above 0 the old focus stays.
    if (!isOverridingSnap && scale > focusedScale) {
      focusedScale = scale;
      focusedIndex = static_cast<int>(i);
    }
  }
  for (size_t i = 0; i < scrollItems.size(); ++i) {
    platform::RectTransform* rect = scrollItems[i] ? scrollItems[i]->Rect() : nullptr;
    distReposition[i] = rect ? half - Along(rect->AnchoredPosition()) : 0.0f;
    distance[i] = std::fabs(distReposition[i]);
  }
  // The index is checked because Initialize can shorten the list without resetting it. The target
  // is minus the item's own place, the content offset at which `at` above becomes 0.
  if (focusedIndex >= 0 && static_cast<size_t>(focusedIndex) < scrollItems.size()) {
    const float focusedDistance = distance[static_cast<size_t>(focusedIndex)];
    for (size_t i = 0; i < scrollItems.size(); ++i)
      if (distance[i] == focusedDistance)
        if (platform::RectTransform* rect = scrollItems[i]->Rect())
          ScrollingElements(-Along(rect->AnchoredPosition()));
  }
  showLeftArrow = false;
  showRightArrow = false;
  for (const auto& arrow : {leftArrowAnim, rightArrowAnim})
    if (platform::Animator* a = arrow.Get()) a->SetTrigger("Off");
}

// Covers a share of the remaining way on each call, so it slows towards the end: at snapSpeed 10
// and a frame of 0.02 seconds, the way from 0 to -100 goes through -20, -36 and -48.8.
void ScrollShrink::ScrollingElements(float position) {
  platform::RectTransform* c = content.Get();
  if (!c) return;
  Vector2 at = c->AnchoredPosition();
  float& along = direction == Directions::Horizontal ? at.x : at.y;
  along = platform::Mathf::Lerp(along, position, platform::Time::DeltaTime() * snapSpeed);
  // The last hundredth of a unit closes at once: an interpolation never quite arrives.
  if (std::fabs(along - position) < 0.01f) along = position;
  c->SetAnchoredPosition(at);
  // The exact comparison works because the line that closes the last gap copies `position` itself.
  // From here on the focus is chosen by scale again.
  if (along == position && isOverridingSnap) isOverridingSnap = false;
}

void ScrollShrink::JumpToElement(int index) {
  if (index < 0 || static_cast<size_t>(index) >= scrollItems.size()) {
    platform::Log::Error("ScrollShrink: JumpToElement given item " + std::to_string(index) +
                         " of " + std::to_string(scrollItems.size()));
    return;
  }
  platform::RectTransform* c = content.Get();
  platform::RectTransform* rect = scrollItems[static_cast<size_t>(index)]->Rect();
  if (!c || !rect) return;
  platform::UiSystem::UpdateLayout();  // items placed by a layout group are where they go
  Vector2 at = c->AnchoredPosition();
  (direction == Directions::Horizontal ? at.x : at.y) = -Along(rect->AnchoredPosition());
  c->SetAnchoredPosition(at);
  // Momentum left in the ScrollRect would carry the strip away from the item.
  if (platform::ScrollRect* scroll = scrollRect.Get()) scroll->StopMovement();
  focusedIndex = index;
  isOverridingSnap = false;
}

// Compares objects by address, not by name. The -1 for an object outside the list is refused by
// JumpToElement and SelectElement with a logged error.
int ScrollShrink::IndexOf(const platform::Object& object) const {
  for (size_t i = 0; i < scrollItems.size(); ++i)
    if (scrollItems[i] && &scrollItems[i]->GetObject() == &object) return static_cast<int>(i);
  return -1;
}

// Moves nothing itself: later UpdateScroller calls glide there, and the flag keeps them from
// choosing another focus on the way.
void ScrollShrink::SelectElement(int index) {
  if (index < 0 || static_cast<size_t>(index) >= scrollItems.size()) {
    platform::Log::Error("ScrollShrink: SelectElement given item " + std::to_string(index) +
                         " of " + std::to_string(scrollItems.size()));
    return;
  }
  isOverridingSnap = true;
  focusedIndex = index;
}

}  // namespace ui
