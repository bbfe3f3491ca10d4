#pragma once
#include "platform/engine/enum_names.h"

namespace ui {

// The panels of the panel layer; the index into the panel manager's table.
enum class PanelID {
  Popups = 0,
  HUD = 1,
  MainMenu = 2,
  Settings = 3,
  Elimination = 4,
  SOR = 5,
  Pause = 6,
  Vanity = 7,
  EOR = 8,
  Store = 9,
  Currency = 10,
  Rewards = 11,
  Progress = 12,
  BeanBG = 13,
  Splash = 14,
  Matchmaking = 15,
  Darkenator = 16,
  Notifications = 17,
  Goals = 18,
  EventSummary = 19,
  EndEventPanel = 20,
};
inline constexpr int kPanelCount = 21;

// The analytics side of a panel visit; the analytics manager registers one in
// core::ServiceSlot<IPanelVisitLog>.
class IPanelVisitLog {
 public:
  virtual ~IPanelVisitLog() = default;
  virtual void LogScreenVisitEvent(PanelID panelId) = 0;
};

}  // namespace ui

#define SK_PANEL(V) SK_ENUM_VALUE(ui::PanelID, V)
SK_ENUM_NAMES(ui::PanelID, SK_PANEL(Popups), SK_PANEL(HUD), SK_PANEL(MainMenu), SK_PANEL(Settings),
              SK_PANEL(Elimination), SK_PANEL(SOR), SK_PANEL(Pause), SK_PANEL(Vanity),
              SK_PANEL(EOR), SK_PANEL(Store), SK_PANEL(Currency), SK_PANEL(Rewards),
              SK_PANEL(Progress), SK_PANEL(BeanBG), SK_PANEL(Splash), SK_PANEL(Matchmaking),
              SK_PANEL(Darkenator), SK_PANEL(Notifications), SK_PANEL(Goals),
              SK_PANEL(EventSummary), SK_PANEL(EndEventPanel));
#undef SK_PANEL
