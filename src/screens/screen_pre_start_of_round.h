#pragma once
// ScreenPreStartOfRound: before the countdown — the race's title ("Race 3"), the super
// power choice area and the start button. The choice area holds the card of the bean's
// own power (shown when the bean worn, or the trial bean, has one) and the slots of the
// other powers, which fill when the powers' cards arrive; until then they stand empty and
// the screen offers no power. Enabling it restarts the gameplay music from its beginning.
// The start button raises Continue_OnPress, which the race flow binds to the countdown.
//
// Its template is content/templates/screens/ScreenPreStartOfRound.json; its default
// button is the start button.
#include <vector>

#include "localisation/ui_loc_label_base.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "progression/screen_bean_select.h"
#include "race/race_flow_screens.h"
#include "screens/popup_common.h"
#include "ui/screen_base.h"

namespace screens {

class ScreenPreStartOfRound : public ui::ScreenBase, public race::IPreStartOfRoundScreen {
 public:
  using SuperPowerName = progression::ScreenBeanSelect::SuperPowerName;

  static void DescribeFields(platform::FieldTable<ScreenPreStartOfRound>& t) {
    ui::ScreenBase::DescribeFields(t);
    t.Add("titleText", &ScreenPreStartOfRound::titleText)
        .Add("defaultBeanSuperPowerElement", &ScreenPreStartOfRound::defaultBeanSuperPowerElement)
        .Add("defaultSuperPowerText", &ScreenPreStartOfRound::defaultSuperPowerText)
        .Add("superPowerSlots", &ScreenPreStartOfRound::superPowerSlots)
        .Add("superPowerNames", &ScreenPreStartOfRound::superPowerNames)
        .Add("continueButton", &ScreenPreStartOfRound::continueButton);
  }

  platform::Ref<localisation::UILocLabelBase> titleText;
  // The card of the bean's own power and the label naming it.
  platform::Ref<platform::Object> defaultBeanSuperPowerElement;
  platform::Ref<localisation::UILocLabelBase> defaultSuperPowerText;
  // Where the other powers' cards go.
  std::vector<platform::Ref<platform::Object>> superPowerSlots;
  // The line naming each power.
  std::vector<SuperPowerName> superPowerNames;
  platform::Ref<platform::Object> continueButton;

  void Enable() override;
  // The powers offered on the cards, in card order (the bean's own card is not one).
  std::vector<powers::SuperPowerType> GetSuperPowerElementTypes() const override { return {}; }
  // Shows the bean's own power on its card, or hides the card when it has none.
  void AssignBeansDefaultSuperPower();
  // The start button: raises Continue_OnPress.
  void ContinueToCountdown() { Continue_OnPress.Invoke(); }
  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Initialise() override;
  void OnDestroy() override;

 private:
  popup::ClickHook continueClick;
};

}  // namespace screens
