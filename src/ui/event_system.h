#pragma once
// The interface's event system, as far as the racers need it: which interface element is
// selected, and which one a press of the primary pointer lands on.
//
// Interface elements claim presses through RaycastTarget rectangles in screen pixels.
// Each frame, in the Input phase (before any Update), a press of the primary pointer
// (mouse button 0 or finger 0) selects the topmost active target under it, or clears
// the selection when it lands on none; the selection stays after the release, until the
// next press. The player's racer ignores a press while an element is selected, so a
// touch that begins on a button does not move it.
//
// The press is tested against the interface toolkit first (platform/ui: canvases in
// sorting order, canvas groups, masks; see UiEventSystem), then against RaycastTarget
// rectangles, which stay for elements placed in screen pixels.
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/math/vector2.h"

namespace ui {

// A screen rectangle that takes presses for its object while the component is enabled
// and the object is active. Later targets are on top of earlier ones.
class RaycastTarget : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<RaycastTarget>& t) {
    t.Add("position", &RaycastTarget::position);
    t.Add("size", &RaycastTarget::size);
  }
  platform::Vector2 position;  // the bottom-left corner, screen pixels
  platform::Vector2 size;      // width and height, screen pixels

  void SetRect(platform::Vector2 bottomLeft, platform::Vector2 widthHeight) {
    position = bottomLeft;
    size = widthHeight;
  }
  // Edges included.
  bool Contains(platform::Vector2 screenPoint) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class EventSystem : public platform::Component {
 public:
  // The most recently enabled event system that is still enabled; nullptr when none.
  static EventSystem* Current();

  // The selected interface element; nullptr when none or once it is destroyed.
  platform::Object* CurrentSelectedGameObject() const { return currentSelectedGameObject.Get(); }
  void SetSelectedGameObject(platform::Object* selected) { currentSelectedGameObject = selected; }
  // "Is an interface element selected".
  bool HasSelection() const { return CurrentSelectedGameObject() != nullptr; }
  // Whether the pointer's position is over an active target.
  bool IsPointerOverGameObject() const;

  // The topmost active target containing the point, or nullptr.
  static RaycastTarget* Raycast(platform::Vector2 screenPoint);
  // What a press at this screen point selects: the toolkit's element under it, else the
  // topmost target; nullptr when none.
  static platform::Object* ElementUnder(platform::Vector2 screenPoint);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Selects what a press of the primary pointer this frame lands on.
  void ProcessPress();

  platform::Ref<platform::Object> currentSelectedGameObject;
  platform::Engine* hookEngine = nullptr;
  platform::EventToken hook;
};

}  // namespace ui
