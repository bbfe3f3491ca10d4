/*
 * Pays out and presents a race's result through a small state machine, then sends the player on.
 * SetHasWon must come before Enable, because Enable reads the stored result to decide between
 * paying the win and setting up the loss. The enter steps lay out the screen, and UpdateScreen
 * drives the countdown of the loss without recommended beans. The advert buttons end in the same
 * continue and restart handlers as the plain ones once the reward is earned, so leaving the screen
 * follows one path.
 */
#include "screens/screen_pre_end_of_round.h"

#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "localisation/loc_ids.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "progression/bean_manager.h"
#include "progression/currency_manager.h"
#include "race/level_gameplay.h"
#include "race/scene_manager.h"
#include "screens/race_title.h"
#include "services/ad_manager.h"
#include "ui/screen_manager.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenPreEndOfRound);

using localisation::LocIDs;
using progression::CurrencyManager;
using progression::GameCurrencyTypes;
using Usage = ScreenPreEndOfRound::UsageState;

namespace {
// "30 <sprite=1>": an amount of coins with the coin's picture.
void ShowCoins(localisation::UILocLabelBase* label, int amount) {
  // The second argument is the currency's number, which selects the picture in the text; a missing
  // label is skipped.
  if (label)
    label->SetCSVLineNo(
        LocIDs::Cost,
        std::vector<std::string>{std::to_string(amount),
                                 std::to_string(static_cast<int>(GameCurrencyTypes::Hard))});
}
}  // namespace

void ScreenPreEndOfRound::Initialise() {
  ui::ScreenBase::Initialise();
  continueClick.Hook(continueButton.Get(), [this] { ButtonEvent_Continue(); });
  restartClick.Hook(restartButton.Get(), [this] { ButtonEvent_RestartRace(); });
  adRestartClick.Hook(adRestartButton.Get(), [this] { ButtonEvent_WatchAdForRestart(); });
  adWinClick.Hook(adWinButton.Get(), [this] { ButtonEvent_WatchAdForCoin(); });
  adLostClick.Hook(adLostButton.Get(), [this] { ButtonEvent_WatchAdForCoin(); });
  InitialiseStates();
}

void ScreenPreEndOfRound::OnDestroy() {
  for (popup::ClickHook* hook :
       {&continueClick, &restartClick, &adRestartClick, &adWinClick, &adLostClick})
    hook->Release();
  ui::ScreenBase::OnDestroy();
}

void ScreenPreEndOfRound::InitialiseStates() {
  // Wraps a member function as a state callback, dropping the machine argument that these steps do
  // not need.
  auto step =
      [this](void (ScreenPreEndOfRound::*member)()) -> std::function<void(core::StateMachine&)> {
    return [this, member](core::StateMachine&) { (this->*member)(); };
  };
  // Idle has no steps, so updating the machine does nothing until a result is set and again after
  // the screen is left.
  states.stateMachineDefinitions[Usage::Idle] = core::State();
  states.stateMachineDefinitions[Usage::Win] =
      core::State(step(&ScreenPreEndOfRound::EnterWin), {}, {});
  states.stateMachineDefinitions[Usage::LostWithRecommendedBean] =
      core::State(step(&ScreenPreEndOfRound::EnterLostWithRecommendedBean), {}, {});
  states.stateMachineDefinitions[Usage::LostWithOutRecommendedBean] =
      core::State(step(&ScreenPreEndOfRound::EnterLostWithOutRecommendedBean),
                  step(&ScreenPreEndOfRound::UpdateLostWithOutRecommendedBean), {});
  states.Start(Usage::Idle);
}

void ScreenPreEndOfRound::SetHasWon(bool won) {
  hasWon = won;
  // Stored before the state changes, because the enter steps read it: the win header picks its
  // race number by it, and both loss layouts hide the continue button on a replay.
  isPreviousLevel =
      race::SceneManager::HasInstance() && race::SceneManager::Instance()->PreviousRaceIndex();
  if (hasWon)
    ChangeState(Usage::Win);
  else if (!isPreviousLevel && BeansRecommended() > 0)
    ChangeState(Usage::LostWithRecommendedBean);
  else
    ChangeState(Usage::LostWithOutRecommendedBean);
}

void ScreenPreEndOfRound::Enable() {
  // Also guards the payout: a second call while the screen is open would otherwise add the win's
  // coins again.
  if (IsEnabled()) return;
  ui::ScreenBase::Enable();
  const bool adverts = services::AdManager::AllowedToPlayRewardedAds();
  popup::ShowObject(adWinButton, adverts);
  ShowCoins(coinRewardText.Get(), kLevelCompletionCoinReward);
  if (hasWon) {
    CurrencyManager::AddCurrency(GameCurrencyTypes::Hard, kLevelCompletionCoinReward, true, true);
    adCoins = defaultWinAdRewardAmount;
    ShowCoins(winAdRewardAmountText.Get(), adCoins);
    // With adverts not allowed the offer is set up with NONE instead of a chosen power.
    if (SuperPowerRewardButton* offer = superPowerRewardButton.Get())
      offer->InitialiseSuperPowerButton(
          adverts ? SuperPowerRewardButton::ChooseOfferedPower() : powers::SuperPowerType::NONE,
          nullptr);
  }
  // Has to run before the loss branch below, which counts the strip's beans. SetHasWon chose its
  // layout from the count before this refresh, so the loss branch chooses again.
  if (BeanChange* strip = beanChange.Get()) strip->Initialise();
  if (!hasWon) {
    if (SuperPowerRewardButton* offer = superPowerRewardButton.Get())
      offer->GetObject().SetActive(false);
    // Losing more than three in a row doubles what the advert pays.
    const race::LevelGameplay* level = race::LevelGameplay::Instance();
    // With the default of 30, three losses in a row still pay 30 and the fourth pays 60. Without a
    // level the count is taken as 0, so the base amount stands.
    adCoins = AdCoinsAfterLoss(defaultLoseAdRewardAmount, level ? level->ConsecutiveLoses() : 0);
    ShowCoins(lostAdRewardAmountText.Get(), adCoins);
    popup::ShowObject(adLostButton, adverts);
    // The recommendation is fresh now: the layout follows it.
    ChangeState(BeansRecommended() <= 0 || isPreviousLevel ? Usage::LostWithOutRecommendedBean
                                                           : Usage::LostWithRecommendedBean);
  }
}

void ScreenPreEndOfRound::Disable() {
  ui::ScreenBase::Disable();
  // Empties the strip on closing; the next Enable fills it again through Initialise.
  if (BeanChange* strip = beanChange.Get()) strip->ClearRecommendedBeans();
}

void ScreenPreEndOfRound::UpdateScreen() { states.Update(); }

// ---------------------------------------------------------------- states

void ScreenPreEndOfRound::EnterWin() {
  popup::ShowObject(winContent, true);
  popup::ShowObject(loseContent, false);
  // Shown explicitly because a lost replay hides this button, and the same screen object may show
  // a win later.
  popup::ShowObject(continueButton, true);
  if (!headerText) {
    platform::Log::Error("Header text is null");
  } else {
    // A replay names the race replayed with its sub-level; the player's own race its number.
    std::string number = RaceNumberText();
    // The index counts from 0, so index 2 is shown as race 3. Without a scene manager the text
    // from RaceNumberText stays.
    if (!isPreviousLevel && race::SceneManager::HasInstance())
      number = std::to_string(race::SceneManager::Instance()->CurrentRaceIndex() + 1);
    headerText->SetCSVLineNo(LocIDs::EOR_Race_Completed, std::vector<std::string>{number});
  }
  popup::ShowObject(darkenator, false);
}

// Shared by both loss states: exactly one of the two inner layouts is shown. The continue button
// is left to the calling enter step.
void ScreenPreEndOfRound::ShowLoss(bool withRecommendedBeans) {
  if (headerText) headerText->SetCSVLineNo(LocIDs::EOR_Race_Lost);
  popup::ShowObject(winContent, false);
  popup::ShowObject(loseContent, true);
  popup::ShowObject(recommendedLoseContent, withRecommendedBeans);
  popup::ShowObject(noRecommendedLoseContent, !withRecommendedBeans);
  popup::ShowObject(darkenator, true);
}

void ScreenPreEndOfRound::EnterLostWithRecommendedBean() {
  ShowLoss(true);
  popup::ShowObject(continueButton, !isPreviousLevel);
}

void ScreenPreEndOfRound::EnterLostWithOutRecommendedBean() {
  ShowLoss(false);
  popup::ShowObject(continueButton, !isPreviousLevel);
  if (platform::UiImage* icon = beanIcon.Get(); icon && progression::BeanManager::HasInstance())
    if (const auto* bean = progression::BeanManager::Instance()->GetPlayerBeanData())
      bean->mapIcon.ApplyTo(*icon);
  // Each entry into this state starts a full countdown with an empty ring.
  countdownTimer = countdownDuration;
  if (platform::UiImage* ring = timerImage.Get()) ring->SetFillAmount(0.0f);
}

void ScreenPreEndOfRound::UpdateLostWithOutRecommendedBean() {
  // The ring stands still while an advert is on screen.
  if (services::AdManager::IsAdActive()) return;
  countdownTimer -= platform::Time::DeltaTime();
  // Expiry returns before the ring is drawn, so the fill below stays under 1. With the default 5
  // seconds and 3 left, the fill is 1 - 3 / 5 = 0.4. The field's lower limit of 0.1 keeps the
  // divisor above zero.
  if (countdownTimer <= 0.0f) {
    TimerExpired();
    return;
  }
  if (platform::UiImage* ring = timerImage.Get())
    ring->SetFillAmount(1.0f - countdownTimer / countdownDuration);
}

void ScreenPreEndOfRound::TimerExpired() {
  countdownTimer = countdownDuration;
  if (platform::UiImage* ring = timerImage.Get()) ring->SetFillAmount(1.0f);
  // Going to Idle stops the updates; staying in the loss state would run the refilled countdown
  // again.
  ChangeState(Usage::Idle);
  // A replay goes back to the player's own race; otherwise the player chooses.
  if (isPreviousLevel) ButtonEvent_ReturnToMenu();
}

// ---------------------------------------------------------------- buttons

void ScreenPreEndOfRound::ButtonEvent_Continue() {
  // The event goes out first, while the state is still the result's; the interstitial check comes
  // before the next race is loaded.
  Continue_OnPress.Invoke();
  ChangeState(Usage::Idle);
  if (services::AdManager::HasInstance()) services::AdManager::Instance()->CheckForInterstitial();
  if (race::SceneManager::HasInstance()) race::SceneManager::Instance()->LoadNextRaceScene(true);
}

void ScreenPreEndOfRound::ButtonEvent_RestartRace() {
  ChangeState(Usage::Idle);
  const BeanChange* strip = beanChange.Get();
  // A selection of -1 means no bean was picked on the strip, and the restart keeps the current
  // one. This also runs for restarts earned through an advert.
  if (strip && strip->SelectedBean() != -1 && progression::BeanManager::HasInstance()) {
    // The bean chosen on the strip is worn from this restart on.
    const auto chosen = static_cast<progression::Bean>(strip->SelectedBean());
    const progression::BeanManager* beans = progression::BeanManager::Instance();
    const int index = beans->IndexOf(beans->GetBeanData(chosen));
    // A bean that is not in the manager's list gives a negative index; nothing is stored then, but
    // the restart still goes ahead.
    if (index >= 0) {
      core::PrefsValueHandler::SetInt(core::GameConsts::Prefs::SelectedBean,
                                      static_cast<int>(chosen));
      // The bean is stored twice, by its enum value and by its place in the list, and the two must
      // be written together to agree. Both are saved before the level is told to take the new
      // bean.
      core::PrefsValueHandler::SetInt(core::GameConsts::Prefs::CurrentBeanIndex, index);
      core::PrefsValueHandler::SaveAllDirtyPrefs();
      if (race::LevelGameplay* level = race::LevelGameplay::Instance()) level->SetNewActiveBean();
    }
  }
  // Raised last, so listeners that restart the race find the chosen bean already in place.
  Restart_OnPress.Invoke();
}

void ScreenPreEndOfRound::ButtonEvent_ReturnToMenu() {
  ChangeState(Usage::Idle);
  if (race::LevelGameplay* level = race::LevelGameplay::Instance())
    level->TransitionFromEndOfRoundToMainMenu();
}

void ScreenPreEndOfRound::ShowAdFailure() {
  if (ui::ScreenManager::HasInstance())
    ui::ScreenManager::Instance()->EnableTextPopupScreen(nullptr, LocIDs::Popup_Ad_Failure_Header,
                                                         "", LocIDs::Popup_Ad_Failure_Body, "");
}

void ScreenPreEndOfRound::ButtonEvent_WatchAdForRestart() {
  if (!services::AdManager::HasInstance()) {
    ShowAdFailure();
    return;
  }
  services::AdManager::Instance()->ShowRewardedAd(
      "Level_Continue", [this] { ButtonEvent_RestartRace(); }, [this] { ShowAdFailure(); });
}

void ScreenPreEndOfRound::ButtonEvent_WatchAdForCoin() {
  // Withdrawn at the press, before the advert's outcome is known; Enable decides again at the next
  // opening whether to show it.
  popup::ShowObject(adWinButton, false);
  if (!services::AdManager::HasInstance()) {
    ShowAdFailure();
    return;
  }
  services::AdManager::Instance()->ShowRewardedAd(
      "Level_Complete",
      [this] {
        // The coins are added before leaving, since both ways out start another race. The amount
        // is the one Enable worked out for this result.
        CurrencyManager::AddCurrency(GameCurrencyTypes::Hard, adCoins, true, true);
        if (hasWon)
          ButtonEvent_Continue();
        else
          ButtonEvent_RestartRace();
      },
      [this] { ShowAdFailure(); });
}

void ScreenPreEndOfRound::CheckConfiguration(std::vector<std::string>& problems) const {
  // Only this button is reported when missing; the labels, images and strip are checked for null
  // where they are used.
  if (!continueButton)
    problems.push_back("field \"continueButton\": the result screen needs its continue button");
}

}  // namespace screens
