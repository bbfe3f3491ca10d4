/*
 * Sells a spin for one unit of energy or a watched advert, draws a race, rolls the dials to its
 * number and loads it. Two state machines are nested: the outer goes from Idle through Setup and
 * Animation to GoToRace, and its Animation state drives the inner one from Idle through Accelerate
 * to LingerOnSelection. isSpinning must be set before Setup is entered, since it locks the buttons
 * and lets the inner machine leave Idle. The dials' own reports end the roll, and a countdown
 * refills the energy.
 */
#include "screens/screen_race_randomiser.h"

#include <chrono>
#include <cstdio>

#include "core/countdown_manager.h"
#include "core/game_consts.h"
#include "core/game_manager.h"
#include "core/helpers.h"
#include "core/race_index.h"
#include "localisation/loc_ids.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "progression/currency_manager.h"
#include "race/scene_manager.h"
#include "services/ad_manager.h"
#include "ui/screen_manager.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenRaceRandomiser);

using progression::CurrencyManager;
using progression::GameCurrencyTypes;
using Randomisation = ScreenRaceRandomiser::RandomisationState;
using Animation = ScreenRaceRandomiser::AnimationState;

void ScreenRaceRandomiser::DescribeFields(platform::FieldTable<ScreenRaceRandomiser>& t) {
  ui::ScreenBase::DescribeFields(t);
  // Each InRange bounds the field added just before it. transitionEveryXSeconds starts at 0.001,
  // so zero is out of range for it, while the other bounded fields accept zero.
  t.Add("counterIcon", &ScreenRaceRandomiser::counterIcon)
      .Add("counterText", &ScreenRaceRandomiser::counterText)
      .Add("timerText", &ScreenRaceRandomiser::timerText)
      .Add("playButton", &ScreenRaceRandomiser::playButton)
      .Add("watchAdButton", &ScreenRaceRandomiser::watchAdButton)
      .Add("closeButton", &ScreenRaceRandomiser::closeButton)
      .Add("switchesDuringAccelerationPhase",
           &ScreenRaceRandomiser::switchesDuringAccelerationPhase)
      .InRange(0, 1000)
      .Add("switchesDuringDecelerationPhase",
           &ScreenRaceRandomiser::switchesDuringDecelerationPhase)
      .InRange(0, 1000)
      .Add("startIdleLingerDuration", &ScreenRaceRandomiser::startIdleLingerDuration)
      .InRange(0, 60)
      .Add("animationCruiseDuration", &ScreenRaceRandomiser::animationCruiseDuration)
      .InRange(0, 60)
      .Add("animationSelectionLingerDuration",
           &ScreenRaceRandomiser::animationSelectionLingerDuration)
      .InRange(0, 60)
      .Add("transitionEveryXSeconds", &ScreenRaceRandomiser::transitionEveryXSeconds)
      .InRange(0.001, 60)
      .Add("dialLoopCount", &ScreenRaceRandomiser::dialLoopCount)
      .InRange(0, 100)
      .Add("dialDelay", &ScreenRaceRandomiser::dialDelay)
      .InRange(0, 10)
      .Add("scrollViews", &ScreenRaceRandomiser::scrollViews);
}

namespace {
// "hh:mm:ss"; hours run past 99 rather than wrap.
std::string Clock(long long seconds) {
  // A countdown can be past its end before its completion is handled, so negative time shows as
  // zero. As an example, 3725 seconds gives 01:02:05.
  if (seconds < 0) seconds = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}
}  // namespace

void ScreenRaceRandomiser::Initialise() {
  ui::ScreenBase::Initialise();
  if (core::CountdownManager::HasInstance()) {
    core::CountdownManager* countdowns = core::CountdownManager::Instance();
    // Dropping an earlier subscription keeps a repeated Initialise from handling each completion
    // twice.
    if (countdownSubscribed) countdowns->OnCountdownComplete.Unsubscribe(countdownToken);
    countdownToken = countdowns->OnCountdownComplete.Subscribe(
        [this](const std::string& id) { OnCountdownComplete(id); });
    countdownSubscribed = true;
  }
  if (platform::UiImage* icon = counterIcon.Get())
    if (const ui::SpriteRef* sprite =
            CurrencyManager::GetCurrencySprite(GameCurrencyTypes::RandomLevelEnergy))
      sprite->ApplyTo(*icon);
  std::vector<ui::ScrollDialCellData> digits;
  // Ten cells in order make a cell's index equal to its digit, which lets StartDials pass digits
  // directly as scroll targets.
  for (int d = 0; d < 10; ++d) digits.push_back({std::to_string(d)});
  for (const auto& dial : scrollViews)
    if (ui::ScrollView* view = dial.Get()) view->UpdateData(digits);
  // The button fields hold canvas groups, so the hook gets the group's object, or null when the
  // field is unset.
  playClick.Hook(playButton ? &playButton->GetObject() : nullptr,
                 [this] { ButtonEvent_PlayRandomLevel(); });
  adClick.Hook(watchAdButton ? &watchAdButton->GetObject() : nullptr,
               [this] { ButtonEvent_WatchAd(); });
  closeClick.Hook(closeButton.Get(), [this] { ButtonEvent_Close(); });
  InitialiseStates();
}

void ScreenRaceRandomiser::OnDestroy() {
  // The manager may already be gone at teardown, so its instance is checked before the token is
  // returned.
  if (countdownSubscribed && core::CountdownManager::HasInstance())
    core::CountdownManager::Instance()->OnCountdownComplete.Unsubscribe(countdownToken);
  countdownSubscribed = false;
  for (auto& [controller, token] : dialTokens)
    if (ui::ScrollPositionController* c = controller.Get()) c->OnItemSelected.Unsubscribe(token);
  dialTokens.clear();
  for (popup::ClickHook* hook : {&playClick, &adClick, &closeClick}) hook->Release();
  ui::ScreenBase::OnDestroy();
}

void ScreenRaceRandomiser::InitialiseStates() {
  // Wraps a member function as a state callback that ignores the machine; it serves for both enter
  // and update steps.
  auto step = [this](void (ScreenRaceRandomiser::*member)()) -> core::EnterState {
    return [this, member](core::StateMachine&) { (this->*member)(); };
  };
  // Entering Idle is what ends a spin: ChangeState reads isSpinning right after this entry and
  // unlocks the buttons.
  screenStates.stateMachineDefinitions[Randomisation::Idle] =
      core::State([this](core::StateMachine&) { isSpinning = false; }, {}, {});
  // The race is picked on entry and the next update moves on to Animation, unless PickRace has
  // already gone to GoToRace.
  screenStates.stateMachineDefinitions[Randomisation::Setup] =
      core::State(step(&ScreenRaceRandomiser::PickRace),
                  [this](core::StateMachine&) { ChangeState(Randomisation::Animation); }, {});
  // The inner machine is updated only from this state's update, so its time and transitions stand
  // still while the outer machine is elsewhere.
  screenStates.stateMachineDefinitions[Randomisation::Animation] = core::State(
      [this](core::StateMachine&) {
        // A fresh spin waits its full time in Idle, also after a spin closed while waiting.
        if (animationStates.CurrentValue() == Animation::Idle && animationStates.Machine())
          animationStates.Machine()->ChangeState(
              &animationStates.stateMachineDefinitions[Animation::Idle], true);
        else
          ChangeAnimationState(Animation::Idle);
      },
      step(&ScreenRaceRandomiser::UpdateAnimation), {});
  screenStates.stateMachineDefinitions[Randomisation::GoToRace] = core::State(
      [this](core::StateMachine&) {
        // Screens outlive the scene: the race tab left enabled beneath this one would
        // stay up (and take presses) over the race about to load.
        if (ui::ScreenManager::HasInstance())
          ui::ScreenManager::Instance()->DisableScreen(ui::ScreenType::ScreenRaceSelect);
        if (race::SceneManager::HasInstance())
          race::SceneManager::Instance()->LoadRandomRaceScene(selectedRaceIndex);
      },
      {}, {});
  // Starting here, before the inner states are defined, works because the outer Idle touches
  // nothing but isSpinning.
  screenStates.Start(Randomisation::Idle);

  animationStates.stateMachineDefinitions[Animation::Idle] =
      core::State({},
                  [this](core::StateMachine& m) {
                    // The isSpinning test holds the inner machine in Idle until a play has been
                    // paid for, however long it has waited.
                    if (isSpinning && m.TimeSpentInCurrentState() > startIdleLingerDuration)
                      ChangeAnimationState(Animation::Accelerate);
                  },
                  {});
  // There is no update step here: the state is left when the last dial reports through
  // OnLevelSelected.
  animationStates.stateMachineDefinitions[Animation::Accelerate] =
      core::State(step(&ScreenRaceRandomiser::StartDials), {}, {});
  animationStates.stateMachineDefinitions[Animation::LingerOnSelection] =
      core::State({},
                  [this](core::StateMachine& m) {
                    if (m.TimeSpentInCurrentState() > animationSelectionLingerDuration)
                      ChangeState(Randomisation::GoToRace);
                  },
                  {});
  animationStates.Start(Animation::Idle);
}

void ScreenRaceRandomiser::UpdateAnimation() { animationStates.Update(); }

void ScreenRaceRandomiser::ChangeState(RandomisationState newState) {
  screenStates.ChangeState(newState);
  // Read after the change because entering a state can alter isSpinning, as Idle does.
  SetButtonsInteractable(!isSpinning);
}

void ScreenRaceRandomiser::ChangeAnimationState(AnimationState newState) {
  animationStates.ChangeState(newState);
}

void ScreenRaceRandomiser::Enable() {
  if (IsEnabled()) return;
  ui::ScreenBase::Enable();
  // UpdateScreen writes the timer only below the maximum, so a time left from an earlier showing
  // has to be cleared here.
  if (CurrencyManager::IsAtMaxRandomLevelEnergy())
    if (platform::UiText* timer = timerText.Get()) timer->SetText("");
  ShowEnergy();
  ResetSpinners();
  ChangeState(Randomisation::Idle);
}

void ScreenRaceRandomiser::Disable() {
  ui::ScreenBase::Disable();
  // Clears the spin and unlocks the buttons without changing the outer state; ButtonEvent_Close
  // enters Idle itself before calling this.
  isSpinning = false;
  SetButtonsInteractable(true);
}

void ScreenRaceRandomiser::ResetSpinners() {
  for (const auto& dial : scrollViews) {
    ui::ScrollView* view = dial.Get();
    if (!view) continue;
    // The view's position and the controller's scroll are reset separately; a view without a
    // controller gets just the first.
    view->UpdatePosition(0.0f);
    if (ui::ScrollPositionController* controller = view->Controller()) controller->ResetScroll();
  }
}

void ScreenRaceRandomiser::UpdateScreen() {
  screenStates.Update();
  if (!CurrencyManager::IsAtMaxRandomLevelEnergy()) ShowTimer();
}

void ScreenRaceRandomiser::ShowTimer() {
  platform::UiText* timer = timerText.Get();
  if (!timer || !core::CountdownManager::HasInstance()) return;
  const core::CountdownManager* countdowns = core::CountdownManager::Instance();
  const auto start = countdowns->GetStartTime(core::CountdownIds::RandomLevelEnergy);
  // With no start time recorded the text is left unchanged.
  if (!start) return;
  using std::chrono::duration_cast;
  using std::chrono::seconds;
  const long long length =
      duration_cast<seconds>(countdowns->GetDuration(core::CountdownIds::RandomLevelEnergy))
          .count();
  const long long elapsed = duration_cast<seconds>(platform::Time::UtcNow() - *start).count();
  // Both values are whole seconds: a length of 1800 with 65 elapsed leaves 1735, shown as
  // 00:28:55.
  timer->SetText(Clock(length - elapsed));
}

// Kept apart from ShowEnergy so that paying for a play updates the number alone. Spending the last
// unit therefore doesn't swap the play button for the advert button in the middle of a spin.
void ScreenRaceRandomiser::ShowCount() {
  if (platform::UiText* counter = counterText.Get())
    counter->SetText(std::to_string(CurrencyManager::GetCurrentRandomLevelEnergy()) + "/" +
                     std::to_string(CurrencyManager::MaxRandomLevelEnergy));
}

void ScreenRaceRandomiser::ShowEnergy() {
  ShowCount();
  // Exactly one of the two buttons is shown, chosen by whether at least one unit is left.
  hasEnoughEnergy = CurrencyManager::GetCurrentRandomLevelEnergy() > 0;
  if (platform::CanvasGroup* play = playButton.Get()) play->GetObject().SetActive(hasEnoughEnergy);
  if (platform::CanvasGroup* advert = watchAdButton.Get())
    advert->GetObject().SetActive(!hasEnoughEnergy);
}

void ScreenRaceRandomiser::SetButtonsInteractable(bool interactable) {
  // The close button isn't in this list, so it stays usable during a spin and can abandon it.
  for (const auto& group : {playButton, watchAdButton})
    if (platform::CanvasGroup* g = group.Get()) g->SetInteractable(interactable);
}

void ScreenRaceRandomiser::ButtonEvent_PlayRandomLevel() {
  if (isSpinning) {
    platform::Log::Error("Random level is already being selected");
    return;
  }
  if (!hasEnoughEnergy) {
    platform::Log::Error("Not enough random level energy");
    return;
  }
  // Payment comes first, then isSpinning, then the state change that depends on it. Saving last
  // means the stored game includes the spent energy.
  CurrencyManager::RemoveCurrency(GameCurrencyTypes::RandomLevelEnergy, 1, true);
  ShowCount();
  isSpinning = true;
  ChangeState(Randomisation::Setup);
  if (core::GameManager::HasInstance()) core::GameManager::Instance()->Save();
}

void ScreenRaceRandomiser::ButtonEvent_WatchAd() {
  if (isSpinning) return;
  if (!services::AdManager::HasInstance()) {
    platform::Log::Error("ScreenRaceRandomiser: no advertising to pay for a play");
    return;
  }
  // The spin starts only in the reward callback, through the same Setup state as a paid play but
  // without taking energy. A failed advert leaves the state untouched and just shows a pop-up.
  services::AdManager::Instance()->ShowRewardedAd(
      kAdPlacement,
      [this] {
        isSpinning = true;
        ChangeState(Randomisation::Setup);
      },
      [] {
        if (ui::ScreenManager::HasInstance())
          ui::ScreenManager::Instance()->EnableTextPopupScreen(
              nullptr, localisation::LocIDs::Popup_Ad_Failure_Header, "",
              localisation::LocIDs::Popup_Ad_Failure_Body, "");
      });
}

void ScreenRaceRandomiser::ButtonEvent_Close() {
  // Idle is entered before the screen is disabled, so an abandoned spin doesn't carry on at the
  // next showing. The dials are then put back, and the race selection returns last.
  ChangeState(Randomisation::Idle);
  ResetSpinners();
  Disable();
  if (ui::ScreenManager::HasInstance())
    ui::ScreenManager::Instance()->EnableScreen(ui::ScreenType::ScreenRaceSelect, true);
}

void ScreenRaceRandomiser::PickRace() {
  const int reached = core::StoredRaceIndex();
  // With no race reached, the error is logged and race 0 is loaded. This exit and the next skip
  // the digits and the dials altogether.
  if (reached - 1 < 0) {
    platform::Log::Error("Critical Error: Cannot randomise races because maxRaceId is " +
                         std::to_string(reached - 1));
    selectedRaceIndex = 0;
    ChangeState(Randomisation::GoToRace);
    return;
  }
  // A single reached race leaves nothing to draw.
  if (reached == 1) {
    selectedRaceIndex = 0;
    ChangeState(Randomisation::GoToRace);
    return;
  }
  selectedRaceIndex = platform::Random::Range(0, reached);
  int place = 1;
  for (int i = 0; i < TOTAL_DIALS; ++i) {
    // Digits are stored lowest first, from the number counted from one: index 41 is race 42,
    // giving 2, then 4, then zeros for any further dials. Clearing dialsSelected here readies the
    // count of reports for the new spin.
    results[static_cast<size_t>(i)] = (selectedRaceIndex + 1) / place % 10;
    dialsSelected[static_cast<size_t>(i)] = false;
    place *= 10;
  }
  raceNames.clear();
  for (int i = 0; i < reached; ++i) raceNames.push_back(core::GameConsts::Scenes::GetRaceScene(i));
  // Only the names are shuffled; selectedRaceIndex was drawn already and still refers to the
  // unshuffled order.
  core::Helpers::Shuffle(raceNames);
  shownRaceNameIndex = 0;
}

void ScreenRaceRandomiser::StartDials() {
  animationSubTransitionTimer = 0.0f;
  switchesMadeDuringState = 0;
  // Subscriptions from the previous spin must go first, or each dial would report more than once
  // and the spin would end before all of them had stopped.
  for (auto& [controller, token] : dialTokens)
    if (ui::ScrollPositionController* c = controller.Get()) c->OnItemSelected.Unsubscribe(token);
  dialTokens.clear();
  for (int j = 0; j < static_cast<int>(scrollViews.size()) && j < TOTAL_DIALS; ++j) {
    ui::ScrollView* view = scrollViews[static_cast<size_t>(j)].Get();
    ui::ScrollPositionController* controller = view ? view->Controller() : nullptr;
    if (!controller) continue;
    // The index is reversed because results starts at the lowest digit while dial 0 shows the
    // highest. Delays grow by position: a dialDelay of 0.5 gives 0, 0.5, 1 and so on.
    controller->StartAutoScroll(results[static_cast<size_t>(TOTAL_DIALS - 1 - j)], dialLoopCount,
                                dialDelay * static_cast<float>(j));
    dialTokens.emplace_back(controller, controller->OnItemSelected.Subscribe(
                                            [this](int index) { OnLevelSelected(index); }));
  }
}

// The flags act as a counter: each report marks the first free one, whichever dial sent it. The
// report that marks the last flag starts the linger, and later ones find no free flag and do
// nothing.
void ScreenRaceRandomiser::OnLevelSelected(int index) {
  (void)index;
  for (int i = 0; i < TOTAL_DIALS; ++i) {
    if (dialsSelected[static_cast<size_t>(i)]) continue;
    dialsSelected[static_cast<size_t>(i)] = true;
    if (i == TOTAL_DIALS - 1) ChangeAnimationState(Animation::LingerOnSelection);
    return;
  }
}

void ScreenRaceRandomiser::OnCountdownComplete(const std::string& id) {
  if (id != "RandomLevelEnergy") return;
  // A finished countdown fills the energy to its maximum in one step instead of adding a single
  // unit.
  if (!CurrencyManager::IsAtMaxRandomLevelEnergy())
    CurrencyManager::SetCurrency(GameCurrencyTypes::RandomLevelEnergy,
                                 CurrencyManager::MaxRandomLevelEnergy, true);
  // At the maximum UpdateScreen stops writing the timer, so its last value is removed here;
  // ShowEnergy then brings back the play button.
  if (CurrencyManager::IsAtMaxRandomLevelEnergy())
    if (platform::UiText* timer = timerText.Get()) timer->SetText("");
  ShowEnergy();
}

void ScreenRaceRandomiser::CheckConfiguration(std::vector<std::string>& problems) const {
  if (!playButton) problems.push_back("field \"playButton\": the randomiser needs its play button");
  if (!watchAdButton)
    problems.push_back("field \"watchAdButton\": the randomiser needs its advert button");
  if (!closeButton)
    problems.push_back("field \"closeButton\": the randomiser needs its close button");
  // The count must match exactly and each dial must be set, because a spin ends only after
  // TOTAL_DIALS reports and a missing dial sends none.
  if (scrollViews.size() != static_cast<size_t>(TOTAL_DIALS))
    problems.push_back("field \"scrollViews\": the randomiser needs " +
                       std::to_string(TOTAL_DIALS) + " dials, not " +
                       std::to_string(scrollViews.size()));
  for (size_t i = 0; i < scrollViews.size(); ++i)
    if (!scrollViews[i])
      problems.push_back("field \"scrollViews\": dial " + std::to_string(i) + " is not set");
}

}  // namespace screens
