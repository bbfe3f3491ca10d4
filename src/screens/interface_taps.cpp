#include "screens/interface_taps.h"

#include "platform/engine/enum_names.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "screens/screen_layout.h"
#include "ui/event_system.h"
#include "ui/screen_manager.h"
#include "ui/screen_type.h"

namespace screens {

std::optional<platform::Vector2> ResolveInterfaceTap(const platform::InputScript::Step& step,
                                                     std::string& error) {
  if (step.path.empty()) {
    const float scale = CanvasScale();
    return platform::Vector2{
        step.point.x * scale,
        static_cast<float>(platform::Input::ScreenHeight()) - step.point.y * scale};
  }
  const std::string& path = step.path;
  const size_t slash = path.find('/');
  const std::string screenName = path.substr(0, slash);
  const std::optional<ui::ScreenType> type = platform::EnumFromName<ui::ScreenType>(screenName);
  if (!type || *type == ui::ScreenType::Invalid || *type == ui::ScreenType::None ||
      *type == ui::ScreenType::Count) {
    error = "\"" + screenName + "\" is not a screen type";
    return std::nullopt;
  }
  ui::ScreenBase* screen = ui::ScreenManager::HasInstance()
                               ? ui::ScreenManager::Instance()->GetScreen<ui::ScreenBase>(*type)
                               : nullptr;
  if (!screen) {
    error = "the screen " + screenName + " is not loaded";
    return std::nullopt;
  }
  platform::Transform* element = &screen->GetTransform();
  if (slash != std::string::npos) {
    element = screen->GetTransform().Find(std::string_view(path).substr(slash + 1));
    if (!element) {
      error = "no interface element at that path";
      return std::nullopt;
    }
  }
  if (!screen->IsEnabled() || !element->GetObject().ActiveInHierarchy()) {
    error = "the element is not on screen";
    return std::nullopt;
  }
  const ui::RaycastTarget* target = element->GetObject().GetComponent<ui::RaycastTarget>();
  if (!target) {
    error = "the element takes no touches";
    return std::nullopt;
  }
  return platform::Vector2{target->position.x + target->size.x * 0.5f,
                           target->position.y + target->size.y * 0.5f};
}

void UseInterfaceTaps() { platform::Input::SetTapResolver(&ResolveInterfaceTap); }

}  // namespace screens
