#include "ui/event_system.h"

#include <algorithm>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_event_system.h"

namespace ui {
using namespace platform;

SK_REGISTER_COMPONENT(EventSystem);
SK_REGISTER_COMPONENT(RaycastTarget);

namespace {
// Enabled targets and event systems, in the order they were enabled. Components leave
// these lists in OnDisable, which the engine always runs before a destroy.
std::vector<RaycastTarget*>& Targets() {
  static std::vector<RaycastTarget*> targets;
  return targets;
}
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> systems;
  return systems;
}
template <class T>
void Remove(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

// ---- RaycastTarget ----

bool RaycastTarget::Contains(Vector2 p) const {
  return p.x >= position.x && p.x <= position.x + size.x && p.y >= position.y &&
         p.y <= position.y + size.y;
}

void RaycastTarget::OnEnable() { Targets().push_back(this); }
void RaycastTarget::OnDisable() { Remove(Targets(), this); }

// ---- EventSystem ----

EventSystem* EventSystem::Current() { return Systems().empty() ? nullptr : Systems().back(); }

RaycastTarget* EventSystem::Raycast(Vector2 screenPoint) {
  const auto& targets = Targets();
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if ((*it)->IsActiveAndEnabled() && (*it)->Contains(screenPoint)) return *it;
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
  return UiEventSystem::IsPointerOverElement() || Raycast(Input::MousePosition()) != nullptr;
}

Object* EventSystem::ElementUnder(Vector2 screenPoint) {
  // The interface toolkit's elements first (they are what is drawn), then the plain
  // rectangles.
  const UiEventSystem::Hit hit = UiEventSystem::Raycast(Canvas::ScreenToCanvas(screenPoint));
  if (hit.graphic) return hit.handler ? hit.handler : &hit.graphic->GetObject();
  RaycastTarget* target = Raycast(screenPoint);
  return target ? &target->GetObject() : nullptr;
}

void EventSystem::OnEnable() {
  Systems().push_back(this);
  // The Input phase runs before every Update, so the racers see this frame's selection.
  hookEngine = &Engine::Current();
  hook = hookEngine->AddFrameHook(FramePhase::Input, [this] { ProcessPress(); });
}

void EventSystem::OnDisable() {
  Remove(Systems(), this);
  if (hookEngine) hookEngine->RemoveFrameHook(FramePhase::Input, hook);
  hookEngine = nullptr;
  hook = {};
}

void EventSystem::ProcessPress() {
  if (Current() != this || !Input::GetMouseButtonDown(0)) return;
  SetSelectedGameObject(ElementUnder(Input::MousePosition()));
}

}  // namespace ui
