#pragma once
// PanelManager: the panel layer's table of panels (one per PanelID, found among its
// children) with a navigation history. Panels switch through their animator states; the
// manager names them by id. A component with a single instance, not a manager.
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "ui/panel.h"
#include "ui/panel_id.h"

namespace ui {

class PopupMessageBase;

class PanelManager : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<PanelManager>& t);

  // The panel manager, or nullptr.
  static PanelManager* Instance() { return instance.Get(); }

  // Fills the table from the panels among its children and initialises them.
  void Initialize();

  // "On" (and the visit's analytics when the panel asks for it).
  void EnableScreen(PanelID panelId);
  // "On" without analytics; also Transition(int).
  void EnableScreen(int panelId);
  void Transition(int panelId) { EnableScreen(panelId); }
  void EnableScreenInstant(PanelID panelId);
  // A missing panel is a warning.
  void Transition(PanelID panelId, const std::string& transitionName);
  // "Off"; a missing panel is an error.
  void DisableScreen(PanelID panelId);
  void DisableScreenInstant(PanelID panelId);
  void TurnOffScreenImmediately(PanelID panelId);
  void SwitchToScreen(PanelID from, PanelID to);
  bool IsScreenEnabled(PanelID panelId) const;
  void EnableOnlyScreen(PanelID panelId);
  void EnableOnlyScreens(const std::vector<PanelID>& panelIds);
  void DisableAllScreens(bool turnOffImmediately);

  // Pushes the panel unless it is on top already.
  void AddScreenToNavHistory(PanelID panelId);
  // The top of the history; nullopt when it is empty.
  std::optional<PanelID> PeekLastScreen() const;
  // Back from the current panel to the one before it.
  void NavigateBack();
  // Back to the panel (or to FallbackReturnToPanel when it is not in the history),
  // switching off every enabled panel left on the way.
  void ReturnToScreen(PanelID panelId);
  const std::vector<PanelID>& NavHistory() const { return navHistory; }

  void SetPanelDisableCallback(PanelID panelId, std::function<void()> callback);
  // Calls `callback` on the next frame.
  void CallOnNextFrame(std::function<void()> callback);
  void Wait1FrameThenCall(std::function<void()> callback) { CallOnNextFrame(std::move(callback)); }
  // Every existing active panel, in table order.
  std::vector<PanelID> GetAllOpenPanels() const;

  // The table, one slot per PanelID; empty slots read nullptr.
  Panel* GetPanel(PanelID panelId) const;

  // Configured in content.
  std::vector<PanelID> initialPanels;
  PanelID FallbackReturnToPanel = PanelID::MainMenu;
  platform::Ref<PopupMessageBase> popupController;

 protected:
  void Awake() override;
  // The initial panels switch on.
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Routine CallNextFrame(std::function<void()> callback);

  std::vector<platform::Ref<Panel>> panels;
  std::vector<PanelID> navHistory;  // a stack: the back is the top
  static inline platform::Ref<PanelManager> instance;
};

}  // namespace ui
