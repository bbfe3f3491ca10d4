/*
 * Drives one loaded race scene: it gathers the racers and hand-placed gems, passes each frame to a
 * keyed state machine and turns screen events into state changes. LevelInitialise has to fill the
 * racer lists before it subscribes to the finish line and builds the machine. From then on the
 * transition methods do the side work of a step (reset, music, adverts, power buttons) and call
 * ChangeState, or ask SceneManager for another scene instead. The racer lists hold references that
 * can go empty, so code that runs later checks them. OnDestroy undoes the bindings and
 * registrations.
 */
#include "race/level_gameplay.h"

#include "core/game_manager.h"
#include "platform/audio/audio.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "progression/bean_manager.h"
#include "race/race_flow_screens.h"
#include "race/scene_manager.h"
#include "racers/path_follower_obstruction.h"
#include "services/ad_manager.h"
#include "ui/screen_base.h"
#include "ui/screen_manager.h"
#include "ui/screen_start_of_round.h"
#include "ui/screen_type.h"

namespace race {
using Usage = LevelGameplay::UsageState;
using ui::ScreenType;

SK_REGISTER_COMPONENT(LevelGameplay);

LevelGameplay* LevelGameplay::Instance() { return s_instance.Get(); }

// ---------------------------------------------------------------- life

void LevelGameplay::Awake() {
  // The instance and the three service slots are set before the base Awake, so anything it runs
  // can already find this level.
  s_instance = this;
  racers::IRaceLevel::Register(*this, *this);
  core::ServiceSlot<ui::IScreenFlow>::Register(*this, *this);
  core::ServiceSlot<powers::IPowerLevel>::Register(*this, *this);
  LevelBase::Awake();
}

void LevelGameplay::LevelInitialise() {
  FindRacers();
  hasAcceptedBeanTrial = false;
  trialBean = nullptr;
  consecutiveLoses = 0;
  manuallyPlacedGems.clear();
  // Taken once per initialise: gems created afterwards are not in the list and are not refreshed
  // with it. The list order also matters, as RefreshHandPlacedCollectibles numbers the rows by it.
  for (auto* gems : platform::FindObjectsOfType<course::InteractableCollectibleOnPathBase>())
    manuallyPlacedGems.emplace_back(gems);
  // The token is kept so that OnDestroy can unsubscribe; the callback captures this and must not
  // outlive the level.
  if (racers::PathFollowerPlayer* p = player.Get())
    finishLineToken = p->OnFinishedLineReached.Subscribe([this] { OnFinishLineReached(); });
  LevelBase::LevelInitialise();
  // Last, so that the states start with the racers and gems already gathered.
  InitialiseStates();
}

void LevelGameplay::LevelBegin() {
  LevelBase::LevelBegin();
  if (ui::ScreenManager::HasInstance())
    if (ui::CurrencyHeaderBase* header = ui::ScreenManager::Instance()->CurrencyHeader())
      header->SetCanvasGroupActive(true);
  PlayMenuMusic();
}

void LevelGameplay::FindRacers() {
  allBeans.clear();
  bots.clear();
  // Course objects that run on paths (a chasing fire) move like racers but do not race.
  std::vector<racers::PathFollower*> found;
  for (racers::PathFollower* racer : platform::FindObjectsOfType<racers::PathFollower>())
    if (!dynamic_cast<racers::PathFollowerObstruction*>(racer)) found.push_back(racer);
  for (racers::PathFollower* racer : found)
    if (racer->IsPlayer()) allBeans.emplace_back(racer);
  // A second pass, so that players stand ahead of all others in allBeans whatever order the search
  // returned. A racer that is neither a player nor a PathFollowerBot still joins allBeans, but not
  // bots.
  for (racers::PathFollower* racer : found) {
    if (racer->IsPlayer()) continue;
    allBeans.emplace_back(racer);
    if (auto* bot = dynamic_cast<racers::PathFollowerBot*>(racer)) bots.emplace_back(bot);
  }
  // Players were added first, so looking at the front entry is enough: if it is not a player,
  // there is none.
  firstPlayer =
      !allBeans.empty() && allBeans.front()->IsPlayer() ? allBeans.front().Get() : nullptr;
  player = platform::FindObjectOfType<racers::PathFollowerPlayer>();
}

void LevelGameplay::OnDestroy() {
  // Unbound first, so that a button event raised later cannot call into a level that is going
  // away.
  for (ScreenEventBindings& set : bindings) set.UnbindAll();
  if (racers::PathFollowerPlayer* p = player.Get())
    p->OnFinishedLineReached.Unsubscribe(finishLineToken);
  coinPower.Stop();
  // Cleared only while it still points here: if another level has already woken and taken the
  // slot, its entry stays.
  if (s_instance.Get() == this) s_instance.Reset();
  racers::IRaceLevel::Unregister(*this);
  core::ServiceSlot<ui::IScreenFlow>::Unregister(*this);
  core::ServiceSlot<powers::IPowerLevel>::Unregister(*this);
  // Leaving the level mid-pause must not leave the game stopped.
  if (CurrentState() == Usage::Pause) platform::Time::SetTimeScale(1.0f);
  LevelBase::OnDestroy();
}

// ---------------------------------------------------------------- reading

const racers::PathFollower* LevelGameplay::PlayerRacer() const {
  // Which racers are players never changes, and nothing before the first player is one:
  // while it lives it is the answer the list would give.
  if (const racers::PathFollower* first = firstPlayer.Get()) return first;
  // Reached when the scene had no player or the first one has been destroyed.
  return IRaceLevel::PlayerRacer();
}

// Counts living racers that are not players, so it can differ from the size of bots: a player and
// two others, one of them destroyed, give 1.
int LevelGameplay::NumberOfBots() const {
  int count = 0;
  for (const auto& ref : allBeans)
    if (const racers::PathFollower* racer = ref.Get(); racer && !racer->IsPlayer()) ++count;
  return count;
}

bool LevelGameplay::HasRoundEnded() const {
  return CurrentState() == Usage::PreEndOfRound || CurrentState() == Usage::EndOfRound;
}

// Changes the clock as well as the flag; PlayerLostRace clears the flag alone, so time runs on
// after a loss.
void LevelGameplay::SetGameplayActive(bool active) {
  platform::Time::SetTimeScale(active ? 1.0f : 0.0f);
  gameplayActive = active;
}

// ---------------------------------------------------------------- the machine

void LevelGameplay::ChangeState(UsageState newState) { states.ChangeState(newState); }

void LevelGameplay::LevelUpdate() {
  if (!states.HasMachine()) {
    platform::Log::Error("ERROR: Failed to update the state machine. It is null. " + SceneName());
    return;
  }
  states.Update();
  // Runs after the states, in whichever state the level is, and is skipped while there is no
  // machine.
  coinPower.Update();
}

// Only the state changes here; the main menu screen is not enabled, unlike in
// TransitionToTheRaceSelect and its siblings.
void LevelGameplay::ChangeActiveTab(ScreenType screenType) {
  switch (screenType) {
    case ScreenType::ScreenRaceSelect:
      ChangeState(Usage::RaceSelect);
      break;
    case ScreenType::ScreenBeanSelect:
      ChangeState(Usage::BeanSelect);
      break;
    case ScreenType::ScreenGoals:
      ChangeState(Usage::Goals);
      break;
    case ScreenType::ScreenStore:
      ChangeState(Usage::Store);
      break;
    case ScreenType::ScreenRaceRandomiser:
      ChangeState(Usage::RaceRandomiser);
      break;
    default:
      break;
  }
}

void LevelGameplay::EnableScreen(ScreenType screenType) {
  if (ui::ScreenManager::HasInstance())
    ui::ScreenManager::Instance()->EnableScreen(screenType, true);
}

void LevelGameplay::SetMainMenuTab(ScreenType screenType) {
  if (auto* menu =
          ScreenEventBindings::FindScreen<ui::MainMenuScreenBase>(ScreenType::ScreenMainMenu))
    menu->SetSubScreenActive(screenType);
}

IHUDScreen* LevelGameplay::HUD() const {
  return ScreenEventBindings::FindScreen<IHUDScreen>(ScreenType::ScreenHUD);
}

ui::ScreenStartOfRound* LevelGameplay::StartOfRoundScreen() const {
  return ScreenEventBindings::FindScreen<ui::ScreenStartOfRound>(ScreenType::ScreenStartOfRound);
}

void LevelGameplay::CheckForInterstitial() {
  if (services::AdManager::HasInstance()) services::AdManager::Instance()->CheckForInterstitial();
}

void LevelGameplay::PlayMenuMusic() {
  platform::Audio::Stop("Mus_Gameplay");
  // Several transitions come through here, so a track already playing is left to run on instead of
  // starting over.
  if (!platform::Audio::IsPlaying("Mus_MainMenu")) platform::Audio::Play("Mus_MainMenu");
}

// ---------------------------------------------------------------- transitions

void LevelGameplay::TransitionFromTitleToMainMenu() { ChangeState(Usage::MainMenu); }
void LevelGameplay::TransitionFromSettingsToCredits() { ChangeState(Usage::Credits); }
void LevelGameplay::TransitionFromSettingsToMainMenu() { ChangeState(Usage::MainMenu); }
void LevelGameplay::TransitionFromCreditsToSettings() { ChangeState(Usage::Settings); }
void LevelGameplay::TransitionFromMainMenuToSettings() { ChangeState(Usage::Settings); }
void LevelGameplay::TransitionFromMainMenuToGameplay() { ChangeState(Usage::LoadLevel); }

void LevelGameplay::TransitionToTheRaceSelect() {
  // The tabs are sub-screens of the main menu screen, so that screen is enabled before the tab's
  // state is entered.
  EnableScreen(ScreenType::ScreenMainMenu);
  ChangeState(Usage::RaceSelect);
}

void LevelGameplay::TransitionToTheBeanSelect() {
  EnableScreen(ScreenType::ScreenMainMenu);
  ChangeState(Usage::BeanSelect);
}

void LevelGameplay::TransitionToTheStore() {
  EnableScreen(ScreenType::ScreenMainMenu);
  ChangeState(Usage::Store);
}

void LevelGameplay::TranstionFromPreStartOfRoundToStartOfRound() {
  if (IHUDScreen* hud = HUD()) hud->DisableAllSuperPowers();
  ChangeState(Usage::StartOfRound);
}

void LevelGameplay::TranstionFromStartOfRoundToGameplay() {
  if (core::GameManager::HasInstance()) core::GameManager::Instance()->Save();
  ChangeState(Usage::Gameplay);
}

void LevelGameplay::TransitionFromGameplayToPause() { ChangeState(Usage::Pause); }
void LevelGameplay::TransitionFromPauseToGameplay() { ChangeState(Usage::Gameplay); }

// Also the way SetTrialBean restarts the race. On a later sub-level ResetLevel(true) has already
// asked for the race's first scene; the steps after it run all the same.
void LevelGameplay::TransitionFromPauseToStartOfRound() {
  ResetLevel(true);
  ChangeState(Usage::PreStartOfRound);
  CheckForInterstitial();
  if (IHUDScreen* hud = HUD()) hud->ResetAllSuperPowers();
}

void LevelGameplay::TransitionFromPauseToMainMenu() {
  if (IHUDScreen* hud = HUD()) hud->DisableAllSuperPowers();
  PlayMenuMusic();
  platform::Audio::StopCategory("Superpower");
  ChangeState(Usage::ReturnToMainMenu);
}

void LevelGameplay::TransitionFromPreEndOfRoundToMainMenu() {
  // A coin level's row is gathered again on every stay: nothing of it is kept.
  if (coinPower.IsSet()) {
    // Returning here also means that hand-placed gems on a coin level do not go through
    // KeepCollectedCollectibles.
    coinPower.ClearCollected();
    return;
  }
  KeepCollectedCollectibles();
}

void LevelGameplay::TransitionFromPreEndOfRoundToPreStartOfRound() {
  ResetLevel(false);
  ChangeState(Usage::PreStartOfRound);
  CheckForInterstitial();
  if (IHUDScreen* hud = HUD()) hud->ResetAllSuperPowers();
}

// Three ways back. With a previous race index set, the current race's scene is loaded; otherwise a
// sub-level index of 1 or more loads the race's initial scene; otherwise this scene is reset and
// shows the menu itself. The first two leave the state alone.
void LevelGameplay::TransitionFromEndOfRoundToMainMenu() {
  SceneManager* scenes = SceneManager::HasInstance() ? SceneManager::Instance() : nullptr;
  if (scenes && scenes->PreviousRaceIndex()) {
    // Back to the scene of the player's progress.
    scenes->LoadScene(scenes->CurrentRaceIndex(), true);
    return;
  }
  if (scenes && scenes->CurrentSubLevelRaceIndex() > 0) {
    scenes->LoadInitialLevel();
    return;
  }
  PlayMenuMusic();
  // The sub-level index is 0 here or there is no scene manager, so passing true does not load a
  // scene.
  ResetLevel(true);
  ChangeState(Usage::MainMenu);
}

// Unlike the restart from the pre-end screen, this one starts the menu music and neither checks
// for an advert nor resets the power buttons.
void LevelGameplay::TransitionFromEndOfRoundToPreStartOfRound() {
  PlayMenuMusic();
  ResetLevel(false);
  ChangeState(Usage::PreStartOfRound);
}

// ---------------------------------------------------------------- level services

void LevelGameplay::ResetLevel(bool restartIfSubLevel) {
  if (racers::PathFollowerPlayer* p = player.Get()) p->ResetCamera();
  ResetBeans();
  platform::Audio::StopCategory("Superpower");
  coinPower.RefreshCollected();
  // After ResetBeans, because the gems are refreshed for the path the player's racer is on at that
  // moment.
  RefreshHandPlacedCollectibles();
  if (!restartIfSubLevel || !SceneManager::HasInstance()) return;
  SceneManager* scenes = SceneManager::Instance();
  // Index 0 is already the first scene, so only a later one, such as index 2, needs a load.
  if (scenes->HasLoadedSubLevel() && scenes->CurrentSubLevelRaceIndex() > 0)
    scenes->LoadInitialLevel();
}

void LevelGameplay::ResetBeans() {
  for (const auto& bean : allBeans)
    if (racers::PathFollower* racer = bean.Get()) racer->ResetBean();
}

// Called again by PlayerLostRace once trialBean is cleared, which puts the player's own bean back
// on.
void LevelGameplay::SetNewActiveBean() {
  if (!progression::BeanManager::HasInstance()) return;
  progression::BeanManager* beans = progression::BeanManager::Instance();
  const progression::BeanData* chosen = trialBean ? trialBean : beans->GetPlayerBeanData();
  if (!chosen) return;
  platform::DataRef<progression::BeanData> chosenRef;
  // SetPlayerBody takes a DataRef, so the raw pointer is looked up in the full bean list; a bean
  // not found there leaves every racer as it was.
  for (const auto& bean : progression::BeanManager::AllBeanData())
    if (bean.Get() == chosen) chosenRef = bean;
  if (!chosenRef) return;
  if (racers::PathFollowerPlayer* p = player.Get()) p->SetPlayerBody(chosenRef);
  // Only the first bot wearing the same bean changes.
  for (size_t i = 0; i < bots.size(); ++i) {
    racers::PathFollowerBot* bot = bots[i].Get();
    if (!bot || bot->beanData.Get() != chosen) continue;
    // With bots wearing A, B, B and a player choosing B, bot 1 is given another bean and bot 2
    // keeps B. If no other bean is returned, bot 1 keeps B too, and the loop still ends.
    const progression::BeanData* other = beans->RandomiseNewBeanDataForAI(static_cast<int>(i));
    for (const auto& bean : progression::BeanManager::AllBeanData())
      if (other && bean.Get() == other) bot->SetPlayerBody(bean);
    break;
  }
}

}  // namespace race
