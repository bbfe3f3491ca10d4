/*
 * Implements canvases and canvas groups. A Canvas registers with UiSystem while enabled, takes its
 * sorting order from the canvases above it, and converts between screen pixels and canvas units
 * through a single scale factor. The group code folds alpha, interactable and raycast flags from
 * an object up through its ancestors. GroupStateOf walks the tree on every call, while GroupsAbove
 * keeps the list of groups found and rebuilds it when the engine's tree epoch changes.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <typeindex>
#include <typeinfo>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {

SK_REGISTER_COMPONENT(Canvas);
SK_REGISTER_COMPONENT(GraphicRaycaster);
// CanvasGroupOn looks this registration up by type for its quick test.
SK_REGISTER_COMPONENT(CanvasGroup);

// ---- Canvas ----

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) GetObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { UiSystem::AddCanvas(this); }
void Canvas::OnDisable() { UiSystem::RemoveCanvas(this); }

Canvas* Canvas::ParentCanvas() const {
  // Starts at the parent, so a canvas doesn't find itself.
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (auto* c = t->GetObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

bool Canvas::IsRootCanvas() const { return ParentCanvas() == nullptr; }

// Climbs until a canvas overrides sorting or has no canvas above it. A child with order 5 and no
// override, under a root with order 2, sorts at 2.
int Canvas::EffectiveSortingOrder() const {
  const Canvas* c = this;
  while (!c->overrideSorting) {
    const Canvas* parent = c->ParentCanvas();
    if (!parent) break;
    c = parent;
  }
  return c->sortingOrder;
}

RectTransform* Canvas::Rect() const { return GetComponent<RectTransform>(); }

// The smaller ratio wins, so the whole reference area fits on screen: at twice the reference width
// and three times its height the factor is 2. Sizes below 1 count as 1, which keeps the factor
// above zero for the divisions below.
float Canvas::ScaleFactor(int screenWidth, int screenHeight) {
  const float w = static_cast<float>(std::max(screenWidth, 1));
  const float h = static_cast<float>(std::max(screenHeight, 1));
  return std::min(w / REFERENCE_WIDTH, h / REFERENCE_HEIGHT);
}

// One axis comes out at its reference size and the other at that size or more; in the example
// above, 1.5 times the reference height.
Vector2 Canvas::CanvasSize(int screenWidth, int screenHeight) {
  const float s = ScaleFactor(screenWidth, screenHeight);
  return {static_cast<float>(std::max(screenWidth, 1)) / s,
          static_cast<float>(std::max(screenHeight, 1)) / s};
}

float Canvas::ScaleFactor() { return ScaleFactor(Input::ScreenWidth(), Input::ScreenHeight()); }
Vector2 Canvas::CanvasSize() { return CanvasSize(Input::ScreenWidth(), Input::ScreenHeight()); }

// Scales without shifting or flipping, so both spaces share their origin and axis directions.
// CanvasToScreen is the inverse.
Vector2 Canvas::ScreenToCanvas(Vector2 screenPixels) {
  const float s = ScaleFactor();
  return {screenPixels.x / s, screenPixels.y / s};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) {
  const float s = ScaleFactor();
  return {canvasPoint.x * s, canvasPoint.y * s};
}

// ---- CanvasGroup ----

void CanvasGroup::SetAlpha(float value) {
  if (!(value > 0.0f)) value = 0.0f;  // NaN too
  alpha = std::min(value, 1.0f);
}

namespace {
// The object's canvas group. Asked for every ancestor of every button whenever the tree
// changes, so an exact type test (CanvasGroup is final) stands in for a cast through each
// component: the registered type every component carries, which costs a pointer compare
// where comparing type_info may compare names.
const CanvasGroup* CanvasGroupOn(const Object& object) {
  // Looked up once, on the first call. If it is null, or a component carries no type, the test
  // falls back to typeid.
  static const ComponentType* const groupType =
      ComponentRegistry::Instance().Find(std::type_index(typeid(CanvasGroup)));
  for (const auto& c : object.Components()) {
    const Component& component = *c;
    const bool isGroup = groupType && component.Type() ? component.Type() == groupType
                                                       : typeid(component) == typeid(CanvasGroup);
    if (isGroup && !component.IsDestroyed()) return static_cast<const CanvasGroup*>(&component);
  }
  return nullptr;
}

// Folds one group into the state; false when the groups above it no longer count.
bool AddGroup(const CanvasGroup& group, GroupState& state) {
  // A disabled group is passed over entirely, including its ignoreParentGroups.
  if (!group.Enabled()) return true;
  state.alpha *= group.alpha;
  state.interactable = state.interactable && group.interactable;
  state.blocksRaycasts = state.blocksRaycasts && group.blocksRaycasts;
  // The group's own values are already folded in; the flag cuts off just those above. Alphas
  // multiply, so 0.5 under 0.5 gives 0.25.
  return !group.ignoreParentGroups;
}
}  // namespace

GroupState GroupStateOf(const Object& object) {
  GroupState state;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    const CanvasGroup* group = CanvasGroupOn(t->GetObject());
    if (group && !AddGroup(*group, state)) break;
  }
  return state;
}

// The epoch is the sole key, so one GroupsAbove must serve one object: asked about another in the
// same epoch, it would answer from the first one's list.
void GroupsAbove::Refresh(const Object& object) {
  const uint64_t now = Engine::Current().TreeEpoch();
  if (epoch != now) Find(object, now);
}

// Disabled groups, and those above an ignoreParentGroups, are stored too, because the flags are
// read afresh on every query and may change without a rebuild.
void GroupsAbove::Find(const Object& object, uint64_t now) {
  groups.clear();
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (const CanvasGroup* group = CanvasGroupOn(t->GetObject())) groups.push_back(group);
  epoch = now;
}

bool GroupsAbove::Interactable(const Object& object) {
  Refresh(object);
  // The same fold as AddGroup's, stopping at the first group that says no.
  for (const CanvasGroup* group : groups) {
    if (!group->Enabled()) continue;
    if (!group->interactable) return false;
    // The nearer groups have all agreed by now, and the ones above don't count.
    if (group->ignoreParentGroups) return true;
  }
  return true;
}

GroupState GroupsAbove::Of(const Object& object) {
  Refresh(object);
  GroupState state;
  for (const CanvasGroup* group : groups)
    if (!AddGroup(*group, state)) break;
  return state;
}

}  // namespace platform
