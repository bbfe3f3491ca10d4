#pragma once
// ScreenCredits: who made the game, with what (our own tools and generators) and the
// interface font's licence, and a close button, which raises Close_OnPress (the race
// flow's Credits state binds it back to the settings).
//
// Its template is content/templates/screens/ScreenCredits.json; its default button closes.
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "race/race_flow_screens.h"
#include "screens/popup_common.h"
#include "ui/screen_base.h"

namespace screens {

class ScreenCredits : public ui::ScreenBase, public race::ICreditsScreen {
 public:
  static void DescribeFields(platform::FieldTable<ScreenCredits>& t) {
    ui::ScreenBase::DescribeFields(t);
    t.Add("closeButton", &ScreenCredits::closeButton);
  }

  platform::Ref<platform::Object> closeButton;

  void ButtonEvent_CloseCredits() { Close_OnPress.Invoke(); }
  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Initialise() override;
  void OnDestroy() override;

 private:
  popup::ClickHook closeClick;
};

}  // namespace screens
