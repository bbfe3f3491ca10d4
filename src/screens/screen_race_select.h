#pragma once
// ScreenRaceSelect: the race tab of the main menu — the race's number, what it is about,
// the energy a start costs and the start button. Starting pays the race's energy (saved)
// and raises StartRace_OnPress, which the race flow binds to loading the race. Without
// the energy the refill question opens (800 coins for a full energy bar): with the coins
// the bar is refilled and the race starts; without them the game goes to the store tab.
//
// Its template is content/templates/screens/ScreenRaceSelect.json; its default button is
// start.
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "race/race_flow_screens.h"
#include "screens/popup_common.h"
#include "ui/screen_base.h"

namespace screens {

class ScreenRaceSelect : public ui::ScreenBase, public race::IRaceSelectScreen {
 public:
  // What a full energy bar costs, in coins (Hard).
  static constexpr int kEnergyRefillCost = 800;

  static void DescribeFields(platform::FieldTable<ScreenRaceSelect>& t) {
    ui::ScreenBase::DescribeFields(t);
    t.Add("currentLevelText", &ScreenRaceSelect::currentLevelText)
        .Add("eneryCostText", &ScreenRaceSelect::eneryCostText)
        .Add("startButton", &ScreenRaceSelect::startButton)
        .Add("randomLevelButton", &ScreenRaceSelect::randomLevelButton);
  }
  // The race randomiser's button shows from this race index on.
  static constexpr int kFirstRandomiserRaceIndex = 12;

  platform::Ref<localisation::UILocLabelBase> currentLevelText;
  platform::Ref<localisation::UILocLabelBase> eneryCostText;
  platform::Ref<platform::Object> startButton;
  platform::Ref<platform::CanvasGroup> randomLevelButton;  // optional

  void Enable() override;
  // The start button: pays and starts, or asks to refill the energy.
  void ButtonEvent_StartRace();
  // The refill question's answer.
  void ConfirmEnergyRefill(bool confirm);
  // Opens the race randomiser over this screen.
  void ButtonEvent_RandomiseRace();
  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Initialise() override;
  void OnDestroy() override;

 private:
  popup::ClickHook startClick;
  popup::ClickHook randomiseClick;
};

}  // namespace screens
