/*
 * Turns the screen manager's current state into a list of changes by comparing it with the state
 * kept from the last Poll. Poll gathers the enabled flags first, then records each difference and
 * updates the kept flag in the same pass. A change that comes and goes between two polls leaves no
 * entry.
 */
#include "screens/screen_change_log.h"

#include "platform/engine/enum_names.h"
#include "ui/screen_manager.h"

namespace screens {

void ScreenChangeLog::Poll(double time) {
  const ui::ScreenManager* manager =
      ui::ScreenManager::HasInstance() ? ui::ScreenManager::Instance() : nullptr;
  // Polled every frame: one walk over the registered screens rather than a look-up a type.
  std::array<bool, kTypes> enabledNow{};
  if (manager)
    for (const auto& [type, ref] : manager->LoadedScreens()) {
      const int i = static_cast<int>(type);
      const ui::ScreenBase* screen = ref.Get();
      if (i >= 1 && i < kTypes) enabledNow[static_cast<size_t>(i)] = screen && screen->IsEnabled();
    }
  // A screen no longer registered is still false in enabledNow, so unloading an enabled screen is
  // recorded as a disable, as is losing the manager.
  for (int i = 1; i < kTypes; ++i) {
    const auto type = static_cast<ui::ScreenType>(i);
    const bool now = enabledNow[static_cast<size_t>(i)];
    if (now == enabled[static_cast<size_t>(i)]) continue;
    enabled[static_cast<size_t>(i)] = now;
    changes.push_back({time, type, now, std::string(platform::EnumName(type))});
  }
  const bool popupNow[] = {
      manager && manager->IsConfirmationScreenEnabled(),
      manager && manager->IsRewardScreenEnabled(),
      manager && manager->ScreenTextPopup() && manager->ScreenTextPopup()->IsEnabled()};
  // Must keep the order of popupNow, since one index serves both and popups.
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
  // The active screen is matched by pointer to find the type it is registered under.
  for (int i = 1; i < kTypes; ++i) {
    const auto type = static_cast<ui::ScreenType>(i);
    if (ui::ScreenManager::Instance()->GetScreen<ui::ScreenBase>(type) == active)
      return platform::EnumName(type);
  }
  return "None";
}

}  // namespace screens
