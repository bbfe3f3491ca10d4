#pragma once
// ScreenBeanSelect: the bean tab of the main menu. One BeanSelector per bean, ordered by
// the race that unlocks it, and a panel with the chosen bean's picture, name, description
// and super power. Its cards are rebuilt from what is stored each time it is enabled.
// While the bean tutorial runs, the screen explains the new bean (a text pop-up) and only
// the tutorial bean's card can be pressed; wearing it completes the tutorial.
//
// It is a screen of its own (ScreenType::ScreenBeanSelect), so the main menu's tab can host
// it.
#include <vector>

#include "course/super_power_type.h"
#include "localisation/loc_ids.h"
#include "platform/engine/event.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "progression/bean_selector.h"
#include "ui/screen_base.h"
#include "ui/scroll_shrink.h"

namespace progression {

class ScreenBeanSelect : public ui::ScreenBase {
 public:
  // The string-table line that names a super power (configured).
  struct SuperPowerName {
    static void DescribeFields(platform::FieldTable<SuperPowerName>& t) {
      t.Add("power", &SuperPowerName::power).Add("name", &SuperPowerName::name);
    }
    course::SuperPowerType power = course::SuperPowerType::NONE;
    localisation::LocIDs name = localisation::LocIDs::None;
  };

  static void DescribeFields(platform::FieldTable<ScreenBeanSelect>& t);

  std::vector<platform::Ref<BeanSelector>> beanSelectors;
  platform::Ref<platform::UiText> nameText, superPowerText, descriptionText;
  platform::Ref<platform::UiImage> superPowerIcon, previewImage;
  platform::Ref<platform::Object> cameraObject;  // the bean preview, when there is one
  std::vector<SuperPowerName> superPowerNames;
  platform::Ref<ui::ScrollShrink> scroller;  // optional: the cards' strip

  void SetBeanData();
  // Shows the bean's details; the card selected before, if another, is deselected.
  void SelectBean(BeanSelector* card);
  void ActivateFTUE();
  void CompleteFTUE();
  void Enable() override;
  void Disable() override;

  BeanSelector* SelectedCard() const { return selectedBean.Get(); }
  BeanSelector* FTUECard() const { return ftueBeanSelector.Get(); }
  // A price could not be paid: the store tab should open (it also opens through the
  // screen manager's main menu when there is one).
  platform::Event<> OnStoreRequested;
  void RequestStore();

 protected:
  void UpdateScreen() override;

 private:
  // Centres the card in the strip (gliding there, or at once).
  void FocusCard(const BeanSelector* card, bool atOnce);

  platform::Ref<BeanSelector> ftueBeanSelector;
  platform::Ref<BeanSelector> selectedBean;
};

}  // namespace progression
