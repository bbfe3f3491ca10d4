/*
 * Holds the panels in a table indexed by PanelID and switches them by id, keeping a stack of
 * visited ids for going back. Awake claims the single instance and fills the table through
 * Initialize; Start then switches on the initial panels. Switching by state name ends in
 * Panel::Transition, while the immediate variants act on the panel or its object directly.
 * NavigateBack and ReturnToScreen trim the stack first and rely on the switched-on panel to put
 * itself back on top.
 */
#include "ui/panel_manager.h"

#include <algorithm>

#include "core/service_slot.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "ui/popup_message_base.h"

namespace ui {
using namespace platform;

SK_REGISTER_COMPONENT(PanelManager);

void PanelManager::DescribeFields(FieldTable<PanelManager>& t) {
  t.Add("initialPanels", &PanelManager::initialPanels);
  t.Add("FallbackReturnToPanel", &PanelManager::FallbackReturnToPanel);
  t.Add("popupController", &PanelManager::popupController);
}

void PanelManager::Awake() {
  // A second manager stops here with an empty table, so its GetPanel finds nothing for any id.
  if (instance) {
    Log::Error("Singleton Instance trying to be set multiple times");
    return;
  }
  instance = this;
  Initialize();
}

void PanelManager::OnDestroy() {
  // A refused second manager must not clear the registered one when it is destroyed.
  if (instance.Get() == this) instance.Reset();
}

void PanelManager::Initialize() {
  std::vector<Panel*> found = GetObject().GetComponentsInChildren<Panel>(true);
  panels.assign(kPanelCount, Ref<Panel>());
  for (Panel* panel : found) {
    const int slot = static_cast<int>(panel->id);
    if (slot < 0 || slot >= kPanelCount) {
      Log::Error("Panel \"" + panel->GetObject().Name() + "\" has no valid PanelID.");
      continue;
    }
    // With a duplicate id the panel found last keeps the slot; the earlier one drops out of the
    // table and is not initialised below.
    if (Panel* taken = panels[slot].Get()) {
      Log::Error("Unable to initialize panels. Multiple panels share same ID: " +
                 taken->GetObject().Name() + ", " + panel->GetObject().Name());
    }
    panels[slot] = panel;
  }
  for (const auto& ref : panels)
    if (Panel* panel = ref.Get()) panel->Init();
}

void PanelManager::Start() {
  // Walking the table rather than initialPanels switches the panels on in PanelID order, once each
  // even if an id is listed twice. No visit is logged on this path.
  for (const auto& ref : panels) {
    Panel* panel = ref.Get();
    if (!panel) continue;
    if (std::find(initialPanels.begin(), initialPanels.end(), panel->id) != initialPanels.end())
      panel->Transition(Panel::onTransitionName);
  }
}

Panel* PanelManager::GetPanel(PanelID panelId) const {
  const int slot = static_cast<int>(panelId);
  // Checked against the table's real size, so a lookup before Initialize yields nullptr instead of
  // reading past the end.
  if (slot < 0 || slot >= static_cast<int>(panels.size())) return nullptr;
  return panels[slot].Get();
}

void PanelManager::EnableScreen(PanelID panelId) {
  Transition(panelId, Panel::onTransitionName);
  Panel* panel = GetPanel(panelId);
  if (panel && panel->sendAnalyticsOnVisit) {
    if (IPanelVisitLog* log = core::ServiceSlot<IPanelVisitLog>::Current())
      log->LogScreenVisitEvent(panelId);
  }
}

void PanelManager::EnableScreen(int panelId) {
  // The cast is unchecked: a number outside the table, such as 21, is caught by GetPanel and ends
  // as the warning in Transition.
  Transition(static_cast<PanelID>(panelId), Panel::onTransitionName);
}

void PanelManager::EnableScreenInstant(PanelID panelId) {
  Transition(panelId, Panel::onIdleTransitionName);
}

void PanelManager::Transition(PanelID panelId, const std::string& transitionName) {
  Panel* panel = GetPanel(panelId);
  if (!panel) {
    Log::Warning("Unable to transition Panel " + EnumName(panelId));
    return;
  }
  panel->Transition(transitionName);
}

void PanelManager::DisableScreen(PanelID panelId) {
  Panel* panel = GetPanel(panelId);
  if (!panel) {
    Log::Error("Panel '" + EnumName(panelId) + "' not found in the hierarchy");
    return;
  }
  panel->Transition(Panel::offTransitionName);
}

void PanelManager::DisableScreenInstant(PanelID panelId) {
  // Skips the "Off" state and, unlike DisableScreen, passes over a missing panel silently.
  if (Panel* panel = GetPanel(panelId)) panel->SetPanelActive(false);
}

void PanelManager::TurnOffScreenImmediately(PanelID panelId) {
  if (Panel* panel = GetPanel(panelId)) panel->GetObject().SetActive(false);
}

void PanelManager::SwitchToScreen(PanelID from, PanelID to) {
  DisableScreen(from);
  EnableScreen(to);
}

bool PanelManager::IsScreenEnabled(PanelID panelId) const {
  const Panel* panel = GetPanel(panelId);
  // Judges by the canvas, whereas GetAllOpenPanels judges by the object's active flag, so the two
  // can disagree about one panel.
  return panel && panel->IsPanelActive();
}

void PanelManager::EnableOnlyScreen(PanelID panelId) { EnableOnlyScreens({panelId}); }

void PanelManager::EnableOnlyScreens(const std::vector<PanelID>& panelIds) {
  for (const auto& ref : panels)
    if (Panel* panel = ref.Get()) DisableScreen(panel->id);
  // Listed panels that were already on have just been sent "Off" too, and are now sent "On" in
  // list order.
  for (PanelID panelId : panelIds) EnableScreen(panelId);
}

void PanelManager::DisableAllScreens(bool turnOffImmediately) {
  for (const auto& ref : panels) {
    Panel* panel = ref.Get();
    if (!panel || !panel->GetObject().ActiveSelf()) continue;
    if (turnOffImmediately) {
      panel->GetObject().SetActive(false);
    } else {
      panel->Transition(Panel::offTransitionName);
    }
  }
}

void PanelManager::AddScreenToNavHistory(PanelID panelId) {
  // Only the top is compared: Store, Settings, Store may stand in the history, Store twice in a
  // row may not.
  if (!navHistory.empty() && navHistory.back() == panelId) return;
  navHistory.push_back(panelId);
}

std::optional<PanelID> PanelManager::PeekLastScreen() const {
  if (navHistory.empty()) return std::nullopt;
  return navHistory.back();
}

void PanelManager::NavigateBack() {
  // With fewer than two entries there is nowhere to go back to.
  if (navHistory.size() < 2) return;
  // From MainMenu, Settings, Store this pops Store and Settings, switches Store off and Settings
  // on, and ends with MainMenu, Settings.
  const PanelID current = navHistory.back();
  navHistory.pop_back();
  const PanelID previous = navHistory.back();
  navHistory.pop_back();
  DisableScreen(current);
  // Switching the previous panel on pushes it back onto the history.
  EnableScreen(previous);
}

void PanelManager::ReturnToScreen(PanelID panelId) {
  if (std::find(navHistory.begin(), navHistory.end(), panelId) == navHistory.end())
    panelId = FallbackReturnToPanel;
  // From MainMenu, Settings, Store a return to MainMenu pops the upper two and leaves MainMenu on
  // top. If the fallback is not in the history either, the loop empties it.
  while (!navHistory.empty() && navHistory.back() != panelId) {
    const PanelID popped = navHistory.back();
    navHistory.pop_back();
    if (IsScreenEnabled(popped)) DisableScreen(popped);
  }
  EnableScreen(panelId);
}

void PanelManager::SetPanelDisableCallback(PanelID panelId, std::function<void()> callback) {
  if (Panel* panel = GetPanel(panelId)) panel->SetPanelDisableCallback(std::move(callback));
}

void PanelManager::CallOnNextFrame(std::function<void()> callback) {
  // Calling an empty std::function throws, so it is dropped before a routine starts.
  if (!callback) return;
  StartRoutine(CallNextFrame(std::move(callback)));
}

// The callback is taken by value so that the coroutine owns it while suspended; a reference could
// dangle by the next frame.
Routine PanelManager::CallNextFrame(std::function<void()> callback) {
  co_await NextFrame();
  callback();
}

std::vector<PanelID> PanelManager::GetAllOpenPanels() const {
  std::vector<PanelID> open;
  for (const auto& ref : panels) {
    const Panel* panel = ref.Get();
    if (panel && panel->GetObject().ActiveSelf()) open.push_back(panel->id);
  }
  return open;
}

}  // namespace ui
