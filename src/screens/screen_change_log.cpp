#include "screens/screen_change_log.h"

#include "platform/engine/enum_names.h"
#include "ui/screen_manager.h"

namespace screens {

void ScreenChangeLog::Poll(double time) {
  const ui::ScreenManager* manager =
      ui::ScreenManager::HasInstance() ? ui::ScreenManager::Instance() : nullptr;
  for (int i = 1; i < kTypes; ++i) {
    const auto type = static_cast<ui::ScreenType>(i);
    const ui::ScreenBase* screen = manager ? manager->GetScreen<ui::ScreenBase>(type) : nullptr;
    const bool now = screen && screen->IsEnabled();
    if (now == enabled[static_cast<size_t>(i)]) continue;
    enabled[static_cast<size_t>(i)] = now;
    changes.push_back({time, type, now, std::string(platform::EnumName(type))});
  }
  const bool popupNow[] = {
      manager && manager->IsConfirmationScreenEnabled(),
      manager && manager->IsRewardScreenEnabled(),
      manager && manager->ScreenTextPopup() && manager->ScreenTextPopup()->IsEnabled()};
  static constexpr const char* kPopups[] = {"ScreenConfirmation", "ScreenRewards",
                                            "ScreenTextPopup"};
  for (size_t i = 0; i < popups.size(); ++i) {
    if (popupNow[i] == popups[i]) continue;
    popups[i] = popupNow[i];
    changes.push_back({time, ui::ScreenType::None, popupNow[i], kPopups[i]});
  }
}

std::string ScreenChangeLog::ActiveScreen() {
  if (!ui::ScreenManager::HasInstance()) return "None";
  const ui::ScreenBase* active = ui::ScreenManager::Instance()->ActiveScreen();
  if (!active) return "None";
  for (int i = 1; i < kTypes; ++i) {
    const auto type = static_cast<ui::ScreenType>(i);
    if (ui::ScreenManager::Instance()->GetScreen<ui::ScreenBase>(type) == active)
      return platform::EnumName(type);
  }
  return "None";
}

}  // namespace screens
