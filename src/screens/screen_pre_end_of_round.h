#pragma once
// ScreenPreEndOfRound: the race's result. A win shows "Race 3 complete!", pays the level's
// 30 coins as the screen opens (saved, with a fly-out) and offers more for a rewarded
// advert; continue loads the next race. A loss shows "So close!" and either the beans
// recommended to try again with (the strip of BeanChange, when it offers any; the restart
// then puts the bean chosen there on the player) or a five-second
// countdown ring around the bean, with a rewarded advert for a restart and coins for an
// advert; on a replay of an earlier race the countdown's end returns to the menu.
//
// A small keyed state machine runs it: Idle until the race flow says how the race went
// (SetHasWon), then Win, LostWithRecommendedBean or LostWithOutRecommendedBean, and Idle
// again on every button that leaves the screen and when the countdown runs out.
//
// Its template is content/templates/screens/ScreenPreEndOfRound.json; its default button
// is continue.
#include <functional>
#include <string>
#include <vector>

#include "core/state_machine.h"
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/ui_image.h"
#include "race/race_flow_screens.h"
#include "screens/bean_change.h"
#include "screens/popup_common.h"
#include "screens/super_power_reward_button.h"
#include "ui/screen_base.h"

namespace screens {
enum class PreEndOfRoundState {
  Idle = 0,
  Win = 1,
  LostWithRecommendedBean = 2,
  LostWithOutRecommendedBean = 3
};
}  // namespace screens

#define SK_PRE_END_STATE(V) SK_ENUM_VALUE(screens::PreEndOfRoundState, V)
SK_ENUM_NAMES(screens::PreEndOfRoundState, SK_PRE_END_STATE(Idle), SK_PRE_END_STATE(Win),
              SK_PRE_END_STATE(LostWithRecommendedBean),
              SK_PRE_END_STATE(LostWithOutRecommendedBean));
#undef SK_PRE_END_STATE

namespace screens {

class ScreenPreEndOfRound : public ui::ScreenBase, public race::IPreEndOfRoundScreen {
 public:
  using UsageState = PreEndOfRoundState;
  // What a win pays.
  static constexpr int kLevelCompletionCoinReward = 30;

  static void DescribeFields(platform::FieldTable<ScreenPreEndOfRound>& t) {
    ui::ScreenBase::DescribeFields(t);
    t.Add("beanChange", &ScreenPreEndOfRound::beanChange)
        .Add("headerText", &ScreenPreEndOfRound::headerText)
        .Add("coinRewardText", &ScreenPreEndOfRound::coinRewardText)
        .Add("darkenator", &ScreenPreEndOfRound::darkenator)
        .Add("winContent", &ScreenPreEndOfRound::winContent)
        .Add("adWinButton", &ScreenPreEndOfRound::adWinButton)
        .Add("winAdRewardAmountText", &ScreenPreEndOfRound::winAdRewardAmountText)
        .Add("defaultWinAdRewardAmount", &ScreenPreEndOfRound::defaultWinAdRewardAmount)
        .InRange(0, 100000)
        .Add("loseContent", &ScreenPreEndOfRound::loseContent)
        .Add("adLostButton", &ScreenPreEndOfRound::adLostButton)
        .Add("lostAdRewardAmountText", &ScreenPreEndOfRound::lostAdRewardAmountText)
        .Add("defaultLoseAdRewardAmount", &ScreenPreEndOfRound::defaultLoseAdRewardAmount)
        .InRange(0, 100000)
        .Add("recommendedLoseContent", &ScreenPreEndOfRound::recommendedLoseContent)
        .Add("noRecommendedLoseContent", &ScreenPreEndOfRound::noRecommendedLoseContent)
        .Add("restartButton", &ScreenPreEndOfRound::restartButton)
        .Add("adRestartButton", &ScreenPreEndOfRound::adRestartButton)
        .Add("continueButton", &ScreenPreEndOfRound::continueButton)
        .Add("timerImage", &ScreenPreEndOfRound::timerImage)
        .Add("beanIcon", &ScreenPreEndOfRound::beanIcon)
        .Add("countdownDuration", &ScreenPreEndOfRound::countdownDuration)
        .InRange(0.1, 600);
    t.Add("superPowerRewardButton", &ScreenPreEndOfRound::superPowerRewardButton);
  }

  // The recommended beans' strip of the loss layout.
  platform::Ref<BeanChange> beanChange;
  platform::Ref<localisation::UILocLabelBase> headerText;
  // The coins a win pays, with the coin's picture.
  platform::Ref<localisation::UILocLabelBase> coinRewardText;
  // Darkens the race behind a loss.
  platform::Ref<platform::Object> darkenator;
  platform::Ref<platform::Object> winContent;
  platform::Ref<platform::Object> adWinButton;
  platform::Ref<localisation::UILocLabelBase> winAdRewardAmountText;
  int defaultWinAdRewardAmount = 15;
  platform::Ref<platform::Object> loseContent;
  platform::Ref<platform::Object> adLostButton;
  platform::Ref<localisation::UILocLabelBase> lostAdRewardAmountText;
  int defaultLoseAdRewardAmount = 30;
  platform::Ref<platform::Object> recommendedLoseContent;
  platform::Ref<platform::Object> noRecommendedLoseContent;
  // Try again (with the recommended beans' layout).
  platform::Ref<platform::Object> restartButton;
  // Try again for a rewarded advert (with the countdown).
  platform::Ref<platform::Object> adRestartButton;
  platform::Ref<platform::Object> continueButton;
  // The countdown ring, filling up as the time runs out.
  platform::Ref<platform::UiImage> timerImage;
  platform::Ref<platform::UiImage> beanIcon;
  float countdownDuration = 5.0f;
  // After a race won without a power: one use of a power for an advert.
  platform::Ref<SuperPowerRewardButton> superPowerRewardButton;

  // ---- race::IPreEndOfRoundScreen: told before the screen is enabled.
  void SetHasWon(bool hasWon) override;

  void Enable() override;
  void Disable() override;
  UsageState CurrentState() const { return states.CurrentValue(); }
  void ChangeState(UsageState newState) { states.ChangeState(newState); }
  bool HasWon() const { return hasWon; }
  bool IsPreviousLevel() const { return isPreviousLevel; }
  // The coins the advert pays this time.
  int AdCoins() const { return adCoins; }
  // What the advert pays after a loss: `base`, doubled after more than three losses in a
  // row.
  static int AdCoinsAfterLoss(int base, int consecutiveLoses) {
    return consecutiveLoses > 3 ? base * 2 : base;
  }
  float CountdownTimer() const { return countdownTimer; }
  // How many beans the strip offers for a retry (0 without one).
  int BeansRecommended() const {
    const BeanChange* strip = beanChange.Get();
    return strip ? strip->BeansRecommended() : 0;
  }

  // ---- buttons
  void ButtonEvent_Continue();
  void ButtonEvent_RestartRace();
  void ButtonEvent_ReturnToMenu();
  void ButtonEvent_WatchAdForRestart();
  void ButtonEvent_WatchAdForCoin();

  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Initialise() override;
  void UpdateScreen() override;
  void OnDestroy() override;

 private:
  void InitialiseStates();
  void EnterWin();
  void EnterLostWithRecommendedBean();
  void EnterLostWithOutRecommendedBean();
  void UpdateLostWithOutRecommendedBean();
  void TimerExpired();
  void ShowAdFailure();
  // The loss layout, with or without the recommended beans.
  void ShowLoss(bool withRecommendedBeans);

  core::KeyedStateMachine<UsageState> states{"ScreenPreEndOfRound", UsageState::Idle};
  bool hasWon = false;
  bool isPreviousLevel = false;
  int adCoins = 0;
  float countdownTimer = 0.0f;
  popup::ClickHook continueClick, restartClick, adRestartClick, adWinClick, adLostClick;
};

}  // namespace screens
