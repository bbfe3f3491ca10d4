/*
 * Turns a scripted tap into a screen point, and an object back into the path that names it.
 * ResolveInterfaceTap splits the path at its first slash, gets the root from FindScreen, walks
 * down the child names and refuses an element that is hidden or takes no touches. FindScreenObject
 * holds the root names: FindScreen wraps it to add a reason for failure, and InterfacePathOf runs
 * it in reverse, so a pop-up name added to one must be added to the other's list.
 */
#include "screens/interface_taps.h"

#include <utility>

#include "platform/engine/enum_names.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event_system.h"
#include "ui/screen_manager.h"
#include "ui/screen_type.h"

namespace screens {

namespace {

// The screen (as a ScreenType name) or nullptr with `error` set.
platform::Object* FindScreen(const std::string& name, std::string& error) {
  // Tested here as well as in FindScreenObject, whose nullptr alone cannot tell a missing manager
  // from a missing screen.
  if (!ui::ScreenManager::HasInstance()) {
    error = "there is no screen manager";
    return nullptr;
  }
  if (platform::Object* found = FindScreenObject(name)) return found;
  const std::optional<ui::ScreenType> type = platform::EnumFromName<ui::ScreenType>(name);
  // Invalid, None and Count are members of the enum that stand for no screen, so they get the same
  // message as an unknown word.
  if (!type || *type == ui::ScreenType::Invalid || *type == ui::ScreenType::None ||
      *type == ui::ScreenType::Count)
    error = "\"" + name + "\" is not a screen type";
  else
    error = "the screen " + name + " is not loaded";
  return nullptr;
}

bool IsShown(const platform::Object& element) {
  if (!element.ActiveInHierarchy()) return false;
  const auto* rect = element.GetComponent<platform::RectTransform>();
  // An active object can still be undrawn: popup::SetShown hides a pop-up by disabling its canvas,
  // so every canvas up the chain must be enabled.
  for (platform::Canvas* canvas = rect ? rect->GetCanvas() : nullptr; canvas;
       canvas = canvas->ParentCanvas())
    if (!canvas->IsActiveAndEnabled()) return false;
  return rect != nullptr;
}

}  // namespace

platform::Object* FindScreenObject(const std::string& name) {
  if (!ui::ScreenManager::HasInstance()) return nullptr;
  const ui::ScreenManager* manager = ui::ScreenManager::Instance();
  // The pop-ups, by class name.
  const std::pair<const char*, platform::Component*> popups[] = {
      {"ScreenTextPopup", manager->screenTextPopup.Get()},
      {"ScreenConfirmation", manager->screenConfirmation.Get()},
      {"ScreenRewards", manager->screenRewards.Get()},
      {"ScreenLoading", manager->screenLoading.Get()},
  };
  for (const auto& [popupName, popup] : popups)
    if (popup && name == popupName) return &popup->GetObject();
  // What is lifted above the tutorials' covers (a super power button).
  if (name == "TopCanvas") return manager->topCanvas ? &manager->topCanvas->GetObject() : nullptr;
  const std::optional<ui::ScreenType> type = platform::EnumFromName<ui::ScreenType>(name);
  if (type && *type != ui::ScreenType::Invalid && *type != ui::ScreenType::None &&
      *type != ui::ScreenType::Count) {
    ui::ScreenBase* screen = manager->GetScreen<ui::ScreenBase>(*type);
    return screen ? &screen->GetObject() : nullptr;
  }
  return nullptr;
}

std::optional<platform::Vector2> ResolveInterfaceTap(const platform::InputScript::Step& step,
                                                     std::string& error) {
  if (step.path.empty()) {
    const platform::Vector2 canvas = platform::Canvas::CanvasSize();
    // The script's y runs down and the canvas's runs up, hence the flip: on a canvas 1920 high, y
    // 100 becomes 1820.
    return platform::Canvas::CanvasToScreen({step.point.x, canvas.y - step.point.y});
  }
  const std::string& path = step.path;
  const size_t slash = path.find('/');
  // Without a slash, substr takes the whole path and the tap aims at the root itself;
  // "ScreenHUD/PauseButton" gives "ScreenHUD" here and "PauseButton" to Find.
  platform::Object* screen = FindScreen(path.substr(0, slash), error);
  if (!screen) return std::nullopt;
  platform::Transform* element = &screen->GetTransform();
  if (slash != std::string::npos) {
    element = screen->GetTransform().Find(std::string_view(path).substr(slash + 1));
    if (!element) {
      error = "no interface element at that path";
      return std::nullopt;
    }
  }
  platform::Object& object = element->GetObject();
  if (!IsShown(object)) {
    error = "the element is not on screen";
    return std::nullopt;
  }
  // The graphic must sit on the named element itself, not on a child. Whether something else
  // covers it is not checked here.
  const auto* graphic = object.GetComponent<platform::Graphic>();
  if (!graphic || !graphic->RaycastTarget() || !graphic->IsActiveAndEnabled()) {
    error = "the element takes no touches";
    return std::nullopt;
  }
  platform::Vector2 centre;
  if (!platform::UiEventSystem::ScreenCenterOf(object, centre)) {
    error = "the element has no rectangle";
    return std::nullopt;
  }
  return centre;
}

std::string InterfacePathOf(const platform::Object& element) {
  if (!ui::ScreenManager::HasInstance()) return "";
  std::string path;
  // The root test comes before the object's own name is added, because a root is written by its
  // look-up name. For "ScreenPause/Panel/ResumeButton", path grows from "ResumeButton" to
  // "Panel/ResumeButton" before the root is met.
  for (const platform::Transform* t = &element.GetTransform(); t; t = t->Parent()) {
    const platform::Object& object = t->GetObject();
    // The screen or pop-up this object is the root of, if any.
    std::string root;
    for (const char* popup :
         {"ScreenTextPopup", "ScreenConfirmation", "ScreenRewards", "ScreenLoading", "TopCanvas"})
      if (FindScreenObject(popup) == &object) root = popup;
    for (int n = 1; root.empty() && n < static_cast<int>(ui::ScreenType::Count); ++n) {
      const std::string name(platform::EnumName(static_cast<ui::ScreenType>(n)));
      if (FindScreenObject(name) == &object) root = name;
    }
    if (!root.empty()) return path.empty() ? root : root + "/" + path;
    path = path.empty() ? object.Name() : object.Name() + "/" + path;
  }
  return "";
}

void UseInterfaceTaps() { platform::Input::SetTapResolver(&ResolveInterfaceTap); }

}  // namespace screens
