#pragma once
// PopupWindowUI: the pop-up window on the Popups panel, with its layouts among its
// children; and the button-side components that ask it for a pop-up.
#include <vector>

#include "ui/popup_message_base.h"

namespace ui {

class PopupWindowUI : public PopupMessageBase {
 public:
  static void DescribeFields(platform::FieldTable<PopupWindowUI>& t) { (void)t; }

  bool AddOrReplacePopup(const platform::TemplateRef& containerTemplate) override;
  void Show() override;
  void Hide() override;
  bool IsShowing() const override;
  PopupWindowContainer* ShowContainer(PopupWindowContainer::PopupIDs popupId) override;
  // Each time the Popups panel has switched off, the next request shows.
  void PanelTransitionCallback() { TryShowNext(); }

 protected:
  // Registers PanelTransitionCallback with the Popups panel.
  void Start() override;

 private:
  // The layouts among the window's children, inactive ones included.
  void FindPopups();
  std::vector<platform::Ref<PopupWindowContainer>> popups;
  bool popupsFound = false;
};

// A button that asks for one layout, with no texts.
class PopupWindowNotifier : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<PopupWindowNotifier>& t) {
    t.Add("popupID", &PopupWindowNotifier::popupID);
  }
  void ShowPopup();
  PopupWindowContainer::PopupIDs popupID = PopupWindowContainer::PopupIDs::Default;
};

// A button that asks for a filled-in request.
class PopupWindowNotifierWithPopulate : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<PopupWindowNotifierWithPopulate>& t) { (void)t; }
  void ShowPopup();
  PopupMessageBase::PopupInfo popupInfo;
};

}  // namespace ui
