#pragma once
// UIManager: the manager that holds the panel layer (its panel manager, the interface
// camera and canvas), and the button-side panel switches.
#include <vector>

#include "core/manager.h"
#include "platform/engine/fields.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "ui/panel_manager.h"

namespace ui {

class UIManager : public core::Manager::ManagerBase<UIManager> {
 public:
  static void DescribeFields(platform::FieldTable<UIManager>& t) {
    t.Add("panelManager", &UIManager::panelManager);
    t.Add("cameraUI", &UIManager::cameraUI);
    t.Add("canvas", &UIManager::canvas);
  }
  // The registered instance's panel manager, or nullptr.
  static PanelManager* GetPanelManager();

  void Save() override {}

  platform::Ref<PanelManager> panelManager;
  platform::Ref<platform::Camera> cameraUI;
  platform::Ref<platform::Canvas> canvas;

 protected:
  void Initialise() override {}
};

// A button's panel switch.
class PanelNotifier : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<PanelNotifier>& t) {
    t.Add("panelToSwitchTo", &PanelNotifier::panelToSwitchTo);
    t.Add("panelsToEnable", &PanelNotifier::panelsToEnable);
    t.Add("panelsToDisable", &PanelNotifier::panelsToDisable);
  }
  // Enables panelsToEnable, then disables panelsToDisable, in order.
  void TransitionAll();
  // From the panel above this button to panelToSwitchTo; an error when there is none above.
  void Switch();

  PanelID panelToSwitchTo = PanelID::MainMenu;
  std::vector<PanelID> panelsToEnable;
  std::vector<PanelID> panelsToDisable;

 private:
  platform::Ref<Panel> parentPanel;
};

// Retired: every operation only warns.
class PanelSwitchNotifier : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<PanelSwitchNotifier>& t) {
    t.Add("PanelToSwitchTo", &PanelSwitchNotifier::PanelToSwitchTo);
  }
  void Switch();
  void BackButtonPressed();
  void BackButtonPressed(PanelID panelToDismiss);
  PanelID PanelToSwitchTo = PanelID::MainMenu;

 protected:
  void Awake() override;
};

// The interface camera: the camera of the object named "UICamera", remembered once
// found; without one, a warning and the main camera (looked for again next time).
platform::Camera* GetUICamera();

}  // namespace ui
