// The race flow's state table: what each state of LevelGameplay does when it is entered,
// every frame while it is current, and when it is left.
#include <algorithm>
#include <cmath>

#include "core/game_consts.h"
#include "core/game_manager.h"
#include "platform/audio/audio.h"
#include "platform/engine/time.h"
#include "progression/bean_manager.h"
#include "race/level_gameplay.h"
#include "race/race_flow_screens.h"
#include "race/scene_manager.h"
#include "ui/screen_manager.h"
#include "ui/screen_start_of_round.h"

namespace race {
using Usage = LevelGameplay::UsageState;
using ui::ScreenType;

// Builds one state from plain callbacks and stores it under its value. An empty enter or update is
// passed on empty, while exit is never empty, because it is wrapped together with the unbinding.
// Adding a value twice leaves only the later definition.
void LevelGameplay::AddState(UsageState value, std::function<void()> enter,
                             std::function<void()> update, std::function<void()> exit) {
  // The state machine hands itself to each step, and the steps here do not use it, so the adapter
  // drops it. An empty step has to stay empty: wrapping it would give a callable that throws
  // std::bad_function_call when run.
  auto wrap = [](std::function<void()> step) -> std::function<void(core::StateMachine&)> {
    if (!step) return {};
    return [step = std::move(step)](core::StateMachine&) { step(); };
  };
  // Every binding a state made is removed when it is left, whatever else its exit does.
  auto withUnbind = [this, value, exit = std::move(exit)] {
    // Unbinding comes before the state's own exit, so nothing that exit does can set off a button
    // handler of the state being left.
    Bindings(value).UnbindAll();
    if (exit) exit();
  };
  states.stateMachineDefinitions[value] =
      core::State(wrap(std::move(enter)), wrap(std::move(update)), wrap(withUnbind));
}

// Rebuilds the whole table and then starts the machine. The callbacks capture this, so they must
// not run after the level object is gone.
void LevelGameplay::InitialiseStates() {
  states.stateMachineDefinitions.clear();
  // Keeps gameplayActive in step with the stored state: true for Gameplay, false for any other
  // value. Several enter steps also set it themselves.
  states.SetOnValueStored([this](UsageState value) { gameplayActive = value == Usage::Gameplay; });
  const bool hasScreens = ui::ScreenManager::HasInstance();

  AddState(Usage::Idle, {}, {}, {});
  AddState(Usage::Title,
           [this] {
             Bindings(Usage::Title)
                 .Bind<ITitleScreen>(ScreenType::ScreenTitle, &ITitleScreen::Start_OnPress,
                                     [this] { TransitionFromTitleToMainMenu(); });
             EnableScreen(ScreenType::ScreenTitle);
           },
           {}, {});
  AddState(
      Usage::MainMenu, [this] { EnterMainMenu(); }, [this] { UpdateMainMenu(); }, {});
  // Settings and Credits get a definition only if a screen manager exists at this moment; one
  // created later does not add them until this method runs again.
  if (hasScreens) {
    AddState(Usage::Settings,
             [this] {
               EnableScreen(ScreenType::ScreenSettings);
               ScreenEventBindings& b = Bindings(Usage::Settings);
               b.Bind<ISettingsScreen>(ScreenType::ScreenSettings,
                                       &ISettingsScreen::Credits_OnPress,
                                       [this] { TransitionFromSettingsToCredits(); });
               b.Bind<ISettingsScreen>(ScreenType::ScreenSettings, &ISettingsScreen::Close_OnPress,
                                       [this] { TransitionFromSettingsToMainMenu(); });
             },
             {}, {});
    AddState(Usage::Credits,
             [this] {
               EnableScreen(ScreenType::ScreenCredits);
               Bindings(Usage::Credits)
                   .Bind<ICreditsScreen>(ScreenType::ScreenCredits, &ICreditsScreen::Close_OnPress,
                                         [this] { TransitionFromCreditsToSettings(); });
             },
             {}, {});
  }
  AddState(Usage::RaceSelect, [this] { EnterRaceSelect(); }, {}, {});
  AddState(
      Usage::BeanSelect, [this] { SetMainMenuTab(ScreenType::ScreenBeanSelect); }, {},
      // The bean chosen on the screen goes on the player's racer.
      [this] { SetNewActiveBean(); });
  AddState(Usage::Goals, [this] { SetMainMenuTab(ScreenType::ScreenGoals); }, {}, {});
  AddState(Usage::Store, [this] { SetMainMenuTab(ScreenType::ScreenStore); }, {}, {});
  // LoadLevel is only passed through. With startRaceAtOnce it moves on while it is still being
  // entered; otherwise its first update does so.
  AddState(
      Usage::LoadLevel,
      [this] {
        if (ui::ScreenManager::HasInstance())
          ui::ScreenManager::Instance()->DisableScreen(ScreenType::ScreenMainMenu);
        if (startRaceAtOnce) ChangeState(Usage::PreStartOfRound);
      },
      [this] { ChangeState(Usage::PreStartOfRound); }, {});
  AddState(Usage::PreStartOfRound, [this] { EnterPreStartOfRound(); }, {}, {});
  AddState(
      Usage::StartOfRound, [this] { EnterStartOfRound(); }, [this] { UpdateStartOfRound(); }, {});
  AddState(
      Usage::Gameplay, [this] { EnterGameplay(); }, [this] { UpdateBeanPodiumPosition(); }, {});
  AddState(
      Usage::Pause, [this] { EnterPause(); }, {}, [this] { ExitPause(); });
  AddState(
      Usage::PreEndOfRound, [this] { EnterPreEndOfRound(); }, {}, [this] { ExitPreEndOfRound(); });
  AddState(
      Usage::EndOfRound, [this] { EnterEndOfRound(); }, {}, [this] { ExitEndOfRound(); });
  AddState(Usage::ReturnToMainMenu, [this] { EnterReturnToMainMenu(); }, {}, {});
  AddState(Usage::RaceRandomiser, [this] { SetMainMenuTab(ScreenType::ScreenRaceRandomiser); }, {},
           {});
  // Start comes last because entering MainMenu needs its definition to be in the table. Title is
  // defined as well, but the flow does not begin there.
  states.Start(Usage::MainMenu);
}

// ---------------------------------------------------------------- menus

void LevelGameplay::EnterMainMenu() {
  EnableScreen(ScreenType::ScreenMainMenu);
  // Ends a bean trial. The field is cleared before SetNewActiveBean runs, so that call finds no
  // trial bean set.
  if (trialBean) {
    trialBean = nullptr;
    SetNewActiveBean();
  }
  // Counterpart of the coinPower.Start in EnterRaceSelect.
  coinPower.Stop();
  consecutiveLoses = 0;
  gameplayActive = false;
}

// MainMenu lasts only until its first update, since both paths end in ChangeState. A race waiting
// in the scene manager wins over the bean tutorial, which wins over ordinary race selection. With
// no previous race index, a loaded sub-level at race index 2 goes to LoadLevel, while one at index
// 0 falls through to the tabs.
void LevelGameplay::UpdateMainMenu() {
  const SceneManager* scenes = SceneManager::HasInstance() ? SceneManager::Instance() : nullptr;
  // Straight back into a race: a replay of an earlier race, or a later sub-level.
  if (scenes && (scenes->PreviousRaceIndex() ||
                 (scenes->HasLoadedSubLevel() && scenes->CurrentSubLevelRaceIndex() > 0))) {
    ChangeState(Usage::LoadLevel);
    return;
  }
  const bool beanTutorial =
      progression::BeanManager::HasInstance() && progression::BeanManager::IsFTUEActive();
  ChangeState(beanTutorial ? Usage::BeanSelect : Usage::RaceSelect);
}

void LevelGameplay::EnterRaceSelect() {
  SetMainMenuTab(ScreenType::ScreenRaceSelect);
  Bindings(Usage::RaceSelect)
      .Bind<IRaceSelectScreen>(ScreenType::ScreenRaceSelect, &IRaceSelectScreen::StartRace_OnPress,
                               [this] { TransitionFromMainMenuToGameplay(); });
  // The coin power starts on entry to race selection, before the countdown, and only if there is a
  // player racer to give it to.
  if (isCoinLevel)
    if (racers::PathFollowerPlayer* p = Player()) coinPower.Start(*p);
  RefreshHandPlacedCollectibles();
  // Stays last: the transition may leave RaceSelect, and the coin power and collectibles have to
  // be set up before that.
  if (startRaceAtOnce) TransitionFromMainMenuToGameplay();
}

// ---------------------------------------------------------------- the round

void LevelGameplay::EnterPreStartOfRound() {
  ScreenEventBindings& b = Bindings(Usage::PreStartOfRound);
  // Continue and SelectPowerUp lead to the same transition, so the flow does not depend on which
  // button was pressed.
  b.Bind<IPreStartOfRoundScreen>(ScreenType::ScreenPreStartOfRound,
                                 &IPreStartOfRoundScreen::Continue_OnPress,
                                 [this] { TranstionFromPreStartOfRoundToStartOfRound(); });
  b.Bind<IPreStartOfRoundScreen>(ScreenType::ScreenPreStartOfRound,
                                 &IPreStartOfRoundScreen::SelectPowerUp_OnPress,
                                 [this] { TranstionFromPreStartOfRoundToStartOfRound(); });
  EnableScreen(ScreenType::ScreenPreStartOfRound);
  // Drops the racers of the previous race from the map; EnterStartOfRound supplies the new ones.
  if (IHUDScreen* hud = HUD()) hud->ClearMapRacers();
  // Uses the same previous-race test that sends UpdateMainMenu straight to LoadLevel, a path that
  // skips the refresh in EnterRaceSelect.
  if (SceneManager::HasInstance() && SceneManager::Instance()->PreviousRaceIndex())
    RefreshCollectables();
  gameplayActive = false;
  if (startRaceAtOnce) TranstionFromPreStartOfRoundToStartOfRound();
}

// Prepares a fresh race and begins the countdown. No timer is kept here: the later steps compare
// countdownTime with the time spent in this state.
void LevelGameplay::EnterStartOfRound() {
  if (resetLevelBeforeCountdown) ResetRacersForCountdown();
  Bindings(Usage::StartOfRound)
      .Bind<ui::ScreenStartOfRound>(ScreenType::ScreenStartOfRound,
                                    &ui::ScreenStartOfRound::OnCountdownFinished,
                                    [this] { TranstionFromStartOfRoundToGameplay(); });
  countingDown = true;
  // Zero matches no beep, so the first one due always sounds. A value of 1 left from an earlier
  // countdown would silence a countdown of one second.
  countdownBeeped = 0;
  EnableScreen(ScreenType::ScreenStartOfRound);
  gameplayActive = false;
  if (IHUDScreen* hud = HUD()) hud->SetMapRacers(allBeans);
  // EnterPreEndOfRound compares this list with the powers on offer. An entry left from an earlier
  // race would keep its power from being flagged as unused.
  superPowersUsedThisRace.clear();
  playerHasLostRace = false;
  waitingForRoundEnd = false;
  // Called here so that a beep already due does not wait for the first update. The two countdown
  // fields above must be set before it.
  PlayCountdownBeep();
  if (ui::ScreenStartOfRound* screen = StartOfRoundScreen()) screen->OnCountdownStarted.Invoke();
  // A countdown of no time is over as it begins.
  if (countdownTime <= 0.0f) FinishCountdown();
}

// The beep check is harmless on the final frame: with 3.02 of 3 seconds spent, the second works
// out below 1 and nothing but the closing sound plays.
void LevelGameplay::UpdateStartOfRound() {
  if (!countingDown) return;
  PlayCountdownBeep();
  if (TimeSpentInCurrentState() >= countdownTime) FinishCountdown();
}

// Reached from UpdateStartOfRound, or directly from EnterStartOfRound when there is no time to
// count.
void LevelGameplay::FinishCountdown() {
  // The racers hear the end of the countdown while it still counts; the screen's event
  // is bound to the change to Gameplay (without the screen the level changes itself).
  platform::Audio::Play("UI_RaceCountDownGo");
  ui::ScreenStartOfRound* screen = StartOfRoundScreen();
  if (screen) screen->OnCountdownFinished.Invoke();
  countingDown = false;
  // If the event has already changed the state, this test fails and the transition does not run a
  // second time.
  if (CurrentState() == Usage::StartOfRound) TranstionFromStartOfRoundToGameplay();
}

// Looks only at the current second, so a long frame that jumps from 2.5 to 0.8 seconds left goes
// from beep 3 to beep 1 and leaves out beep 2.
void LevelGameplay::PlayCountdownBeep() {
  // One beep as each of the last three whole seconds begins.
  const float left = countdownTime - TimeSpentInCurrentState();
  // Rounding up makes 2.5 seconds left count as second 3. The small offset absorbs float error:
  // 2.00005 left gives 2, where a plain ceil would give 3 and delay the beep by a frame.
  const int second = static_cast<int>(std::ceil(left - 1e-4f));
  // Lets each second sound once and keeps the array index below within 0 to 2. With 4.5 seconds
  // left the second is 5, which is silent.
  if (second == countdownBeeped || second < 1 || second > 3) return;
  countdownBeeped = second;
  static constexpr const char* kBeeps[] = {"UI_RaceCountdown1", "UI_RaceCountdown2",
                                           "UI_RaceCountdown3"};
  platform::Audio::Play(kBeeps[second - 1]);
}

// Puts the camera and the racers back before a countdown; EnterReturnToMainMenu does the same two
// steps when it stays in the scene.
void LevelGameplay::ResetRacersForCountdown() {
  if (racers::PathFollowerPlayer* p = player.Get()) p->ResetCamera();
  ResetBeans();
}

void LevelGameplay::EnterGameplay() {
  countingDown = false;
  EnableScreen(ScreenType::ScreenHUD);
  Bindings(Usage::Gameplay)
      .Bind<IHUDScreen>(ScreenType::ScreenHUD, &IHUDScreen::Pause_OnPress,
                        [this] { TransitionFromGameplayToPause(); });
  platform::Audio::Stop("Mus_MainMenu");
  // The check keeps music that is already running from being started again when Gameplay is
  // entered once more.
  if (!platform::Audio::IsPlaying("Mus_Gameplay")) platform::Audio::Play("Mus_Gameplay");
  gameplayActive = true;
}

void LevelGameplay::EnterPause() {
  if (ui::ScreenManager::HasInstance()) {
    ScreenEventBindings& b = Bindings(Usage::Pause);
    b.Bind<IPauseScreen>(ScreenType::ScreenPause, &IPauseScreen::Resume_OnPress,
                         [this] { TransitionFromPauseToGameplay(); });
    b.Bind<IPauseScreen>(ScreenType::ScreenPause, &IPauseScreen::Restart_OnPress,
                         [this] { TransitionFromPauseToStartOfRound(); });
    b.Bind<IPauseScreen>(ScreenType::ScreenPause, &IPauseScreen::Exit_OnPress,
                         [this] { TransitionFromPauseToMainMenu(); });
    EnableScreen(ScreenType::ScreenPause);
  }
  // Set outside the screen check, so time stops even without a pause screen.
  platform::Time::SetTimeScale(0.0f);
}

// Being the exit step, this restores time whichever button ends the pause. It sets the scale to 1,
// not to the value it had before.
void LevelGameplay::ExitPause() { platform::Time::SetTimeScale(1.0f); }

void LevelGameplay::EnterPreEndOfRound() {
  waitingForRoundEnd = false;
  auto* screen =
      ScreenEventBindings::FindScreen<IPreEndOfRoundScreen>(ScreenType::ScreenPreEndOfRound);
  // The result is handed over before the screen is enabled, so the screen already has it when it
  // appears.
  if (screen) screen->SetHasWon(!playerHasLostRace);
  ScreenEventBindings& b = Bindings(Usage::PreEndOfRound);
  b.Bind<IPreEndOfRoundScreen>(ScreenType::ScreenPreEndOfRound,
                               &IPreEndOfRoundScreen::Continue_OnPress,
                               [this] { TransitionFromPreEndOfRoundToMainMenu(); });
  b.Bind<IPreEndOfRoundScreen>(ScreenType::ScreenPreEndOfRound,
                               &IPreEndOfRoundScreen::Restart_OnPress,
                               [this] { TransitionFromPreEndOfRoundToPreStartOfRound(); });
  if (IHUDScreen* hud = HUD()) hud->DisableAllSuperPowers();
  // The race is over: its heads-up display goes even where no pre-end screen replaces it.
  if (ui::ScreenManager::HasInstance())
    ui::ScreenManager::Instance()->DisableScreen(ScreenType::ScreenHUD);
  EnableScreen(ScreenType::ScreenPreEndOfRound);
  // One more race without each offered power the player did not use.
  if (auto* preStart = ScreenEventBindings::FindScreen<IPreStartOfRoundScreen>(
          ScreenType::ScreenPreStartOfRound))
    for (powers::SuperPowerType type : preStart->GetSuperPowerElementTypes())
      if (std::find(superPowersUsedThisRace.begin(), superPowersUsedThisRace.end(), type) ==
          superPowersUsedThisRace.end())
        core::GameConsts::Prefs::FlagSuperPowerUnused(type);
  // Raised last, so listeners find the screens switched and the unused powers already flagged.
  OnRoundEnded.Invoke();
}

// Saving on the way out covers both buttons and comes after the flags and the OnRoundEnded
// listeners of the enter step.
void LevelGameplay::ExitPreEndOfRound() {
  if (core::GameManager::HasInstance()) core::GameManager::Instance()->Save();
}

void LevelGameplay::EnterEndOfRound() {
  ScreenEventBindings& b = Bindings(Usage::EndOfRound);
  b.Bind<IEndOfRoundScreen>(ScreenType::ScreenEndOfRound, &IEndOfRoundScreen::AdvanceToMenu_OnPress,
                            [this] { TransitionFromEndOfRoundToMainMenu(); });
  b.Bind<IEndOfRoundScreen>(ScreenType::ScreenEndOfRound, &IEndOfRoundScreen::Continue_OnPress,
                            [this] { TransitionFromEndOfRoundToPreStartOfRound(); });
  EnableScreen(ScreenType::ScreenEndOfRound);
}

// Hides the screen here, whichever button was pressed; its bindings are already gone by then.
void LevelGameplay::ExitEndOfRound() {
  if (ui::ScreenManager::HasInstance())
    ui::ScreenManager::Instance()->DisableScreen(ScreenType::ScreenEndOfRound);
}

// Goes back by one of two ways: loading the current race's scene again, or resetting the scene in
// place.
void LevelGameplay::EnterReturnToMainMenu() {
  if (SceneManager::HasInstance() && SceneManager::Instance()->PreviousRaceIndex()) {
    SceneManager* scenes = SceneManager::Instance();
    scenes->LoadScene(scenes->CurrentRaceIndex(), true);
    // Leaves without a state change, since the scene load takes the place of the reset below.
    return;
  }
  // Camera and racers are reset before the change of state, so the menu opens on a level that is
  // ready to race again.
  if (racers::PathFollowerPlayer* p = player.Get()) p->ResetCamera();
  ResetBeans();
  ChangeState(Usage::MainMenu);
}

}  // namespace race
