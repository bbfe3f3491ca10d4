/*
 * Shows pop-up layouts as children of one window, whose visibility is that of the Popups panel in
 * the PanelManager. The layouts are cached in a list on first use, and ShowContainer switches them
 * on or off by id. AddOrReplacePopup changes the children and then rebuilds the list. The notifier
 * components reach the window through the PanelManager's popupController and do nothing when
 * either is absent.
 */
#include "ui/popup_window_ui.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "ui/panel_manager.h"

namespace ui {
using namespace platform;

SK_REGISTER_COMPONENT(PopupWindowUI);
SK_REGISTER_COMPONENT(PopupWindowNotifier);
SK_REGISTER_COMPONENT(PopupWindowNotifierWithPopulate);

void PopupWindowUI::FindPopups() {
  popups.clear();
  for (PopupWindowContainer* c : GetObject().GetComponentsInChildren<PopupWindowContainer>(true))
    popups.emplace_back(c);
  popupsFound = true;
}

PopupWindowContainer* PopupWindowUI::ShowContainer(PopupWindowContainer::PopupIDs popupId) {
  if (!popupsFound) FindPopups();
  PopupWindowContainer* shown = nullptr;
  for (const auto& ref : popups) {
    PopupWindowContainer* c = ref.Get();
    // A layout destroyed since the last scan leaves an empty reference here.
    if (!c) continue;
    const bool match = c->popupId == popupId;
    c->GetObject().SetActive(match);
    if (match) shown = c;
  }
  return shown;
}

bool PopupWindowUI::AddOrReplacePopup(const TemplateRef& containerTemplate) {
  if (containerTemplate.Empty()) return false;
  // The scan has to come before the new layout is made: the list then holds the old layouts only,
  // and the search below cannot match the new one with itself.
  if (!popupsFound) FindPopups();
  Object* made = Instantiate(containerTemplate, &GetTransform());
  if (!made) return false;  // the template's problem is already logged
  PopupWindowContainer* added = made->GetComponent<PopupWindowContainer>();
  if (!added) {
    Log::Error("Pop-up template \"" + containerTemplate.name + "\" holds no PopupWindowContainer.");
    DestroyImmediate(made);
    return false;
  }
  for (const auto& ref : popups) {
    PopupWindowContainer* c = ref.Get();
    if (c && c->popupId == added->popupId) {
      // Destroyed at once, so that the rescan below does not list the old layout again.
      DestroyImmediate(&c->GetObject());
      break;
    }
  }
  FindPopups();
  return true;
}

void PopupWindowUI::Show() {
  if (PanelManager* panels = PanelManager::Instance()) panels->EnableScreen(PanelID::Popups);
}

void PopupWindowUI::Hide() {
  if (PanelManager* panels = PanelManager::Instance()) panels->DisableScreen(PanelID::Popups);
}

bool PopupWindowUI::IsShowing() const {
  PanelManager* panels = PanelManager::Instance();
  return panels && panels->IsScreenEnabled(PanelID::Popups);
}

void PopupWindowUI::Start() {
  if (PanelManager* panels = PanelManager::Instance()) {
    // The callback holds a reference instead of a bare pointer, so it does nothing if it runs
    // after the window is gone.
    Ref<PopupWindowUI> self(this);
    panels->SetPanelDisableCallback(PanelID::Popups, [self] {
      if (PopupWindowUI* window = self.Get()) window->PanelTransitionCallback();
    });
  }
}

void PopupWindowNotifier::ShowPopup() {
  PanelManager* panels = PanelManager::Instance();
  if (PopupMessageBase* popups = panels ? panels->popupController.Get() : nullptr)
    popups->PopupOrQueue(popupID);
}

void PopupWindowNotifierWithPopulate::ShowPopup() {
  // The message override is for Android builds only; this game has none.
  PanelManager* panels = PanelManager::Instance();
  if (PopupMessageBase* popups = panels ? panels->popupController.Get() : nullptr)
    popups->PopupOrQueue(popupInfo);
}

}  // namespace ui
