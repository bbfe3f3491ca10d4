/*
 * Lets the Enter key press one button, chosen among the enabled DefaultButton components. Each
 * adds itself to a shared list on enabling and leaves it on disabling; Current picks the available
 * button with the highest sorting order. A shared frame number makes one key press count once,
 * however many components update in that frame.
 */
#include "screens/default_button.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "progression/bean_manager.h"
#include "progression/screen_bean_select.h"

namespace screens {

SK_REGISTER_COMPONENT(DefaultButton);
SK_REGISTER_COMPONENT(BeanSelectDefaultButton);

namespace {
// The list holds plain pointers in the order of enabling, which Current relies on for ties, so a
// component must leave it when disabled.
std::vector<DefaultButton*>& Live() {
  static std::vector<DefaultButton*> live;
  return live;
}
// The frame whose Enter press has been handled.
int64_t handledFrame = -1;
}  // namespace

bool DefaultButton::IsAvailable() const {
  const platform::Button* b = Target();
  if (!b) return false;
  if (!b->IsActiveAndEnabled()) return false;
  if (!b->IsInteractable()) return false;
  const platform::RectTransform* rect = b->GetObject().GetComponent<platform::RectTransform>();
  if (!rect) return false;
  // Every canvas from the button's up to the root must be drawn.
  for (platform::Canvas* canvas = rect->GetCanvas(); canvas; canvas = canvas->ParentCanvas())
    if (!canvas->IsActiveAndEnabled()) return false;
  return rect->GetCanvas() != nullptr;
}

// A canvas on this object decides first, then the canvas of the target button; with neither the
// order is 0.
int DefaultButton::SortingOrder() const {
  if (const auto* own = GetObject().GetComponent<platform::Canvas>())
    return own->EffectiveSortingOrder();
  const platform::Button* b = Target();
  const platform::RectTransform* rect =
      b ? b->GetObject().GetComponent<platform::RectTransform>() : nullptr;
  const platform::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  return canvas ? canvas->EffectiveSortingOrder() : 0;
}

platform::Button* DefaultButton::Current() {
  const DefaultButton* best = nullptr;
  const DefaultButton* holder = nullptr;
  for (const DefaultButton* candidate : Live()) {
    if (candidate->holdsLowerScreens && candidate->IsScreenShown() &&
        (!holder || candidate->SortingOrder() >= holder->SortingOrder()))
      holder = candidate;
    if (!candidate->IsAvailable()) continue;
    // Ties go to the later one: it was enabled over the other.
    if (!best || candidate->SortingOrder() >= best->SortingOrder()) best = candidate;
  }
  // A shown screen that holds the lower ones blocks them even without an available button of its
  // own. A holder at order 10 over a best button at 5 gives no button, and so does a tie at 5; a
  // holder at 3 does not block it.
  if (best && holder && holder != best && holder->SortingOrder() >= best->SortingOrder())
    return nullptr;
  return best ? best->Target() : nullptr;
}

bool DefaultButton::IsScreenShown() const {
  const auto* own = GetObject().GetComponent<platform::Canvas>();
  return own && own->IsActiveAndEnabled();
}

void DefaultButton::OnEnable() { Live().push_back(this); }

void DefaultButton::OnDisable() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // A new engine counts its frames from the start again.
  if (live.empty()) handledFrame = -1;
}

void DefaultButton::Update() {
  if (!platform::Input::GetKeyDown(platform::KeyCode::Return)) return;
  const int64_t frame = platform::Time::FrameCount();
  if (handledFrame == frame) return;
  // Marked before the press, so a screen opened by that press cannot have its own button pressed
  // by the same key in the same frame.
  handledFrame = frame;
  if (platform::Button* target = Current()) target->Press();
}

// During the tutorial the card's button takes the place of the usual target. If the card has no
// button the result is null, with no fallback; without a screen or a card the usual target is
// used.
platform::Button* BeanSelectDefaultButton::Target() const {
  if (progression::BeanManager::HasInstance() && progression::BeanManager::IsFTUEActive())
    if (const auto* screen = GetObject().GetComponent<progression::ScreenBeanSelect>())
      if (const progression::BeanSelector* card = screen->FTUECard())
        return card->selectionButton.Get();
  return DefaultButton::Target();
}

}  // namespace screens
