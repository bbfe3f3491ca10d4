/*
 * Connects buttons and other code to the panel layer: it looks up the panel manager, passes panel
 * switches to it and finds the interface camera. Switches do nothing while no panel manager
 * exists.
 */
#include "ui/ui_manager.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace ui {
using namespace platform;

SK_REGISTER_COMPONENT(UIManager);
SK_REGISTER_COMPONENT(PanelNotifier);
SK_REGISTER_COMPONENT(PanelSwitchNotifier);

PanelManager* UIManager::GetPanelManager() {
  // Callers must expect nullptr both without a registered manager and when its panelManager
  // reference is unset.
  if (!HasInstance()) return nullptr;
  return Instance()->panelManager.Get();
}

void PanelNotifier::TransitionAll() {
  PanelManager* panels = PanelManager::Instance();
  if (!panels) return;
  for (PanelID id : panelsToEnable) panels->EnableScreen(id);
  for (PanelID id : panelsToDisable) panels->DisableScreen(id);
}

void PanelNotifier::Switch() {
  if (!parentPanel) {
    // The search starts at the parent, so a Panel on the button's own object is not taken. The
    // result is kept for later presses.
    Transform* above = GetTransform().Parent();
    parentPanel = above ? above->GetObject().GetComponentInParent<Panel>() : nullptr;
    if (!parentPanel) {
      Log::Error("Can't find Panel component anywhere above '" + GetObject().Name() +
                 "' in the hierarchy");
      return;
    }
  }
  PanelManager* panels = PanelManager::Instance();
  if (!panels) return;
  // The current panel is disabled first, the reverse of TransitionAll, so a switch to the same
  // panel still ends with an enable request.
  panels->DisableScreen(parentPanel->Id());
  panels->EnableScreen(panelToSwitchTo);
}

namespace {
void WarnRetired() { Log::Warning("DEPRECATED - Use PanelNotifier instead."); }
}  // namespace

void PanelSwitchNotifier::Awake() { WarnRetired(); }
void PanelSwitchNotifier::Switch() { WarnRetired(); }
void PanelSwitchNotifier::BackButtonPressed() { WarnRetired(); }
void PanelSwitchNotifier::BackButtonPressed(PanelID) { WarnRetired(); }

Camera* GetUICamera() {
  static Ref<Camera> cached;
  if (Camera* camera = cached.Get()) return camera;
  for (Camera* camera : FindObjectsOfType<Camera>()) {
    // The match is on the object's exact name, including case.
    if (camera->GetObject().Name() == "UICamera") {
      cached = camera;
      return camera;
    }
  }
  Log::Warning(
      "Camera tagged 'UICamera' does not exist, tag UI Camera correctly. Returning Main Camera "
      "instead.");
  return Camera::Main();
}

}  // namespace ui
