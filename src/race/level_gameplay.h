#pragma once
// LevelGameplay: the level object of a race scene and the game's main loop while the
// scene is loaded. It finds the scene's racers, runs the race flow as a keyed state
// machine of eighteen states (UsageState) from the menus through pre-start, the
// countdown, the race, pause and the end of the round, switches the screens each state
// shows through the screen manager, keeps the flags every racer reads each frame
// (IsGameplayActive, IsCountingDown) and resets the level between attempts.
//
// The machine starts in MainMenu while the level is created; its first update moves on
// to the race select tab (or the bean tab during the bean tutorial, or straight back
// into the race when an earlier race is replayed or a later sub-level was loaded).
// Screens never decide the flow: a state binds the button events of its screens
// (race_flow_screens.h) when it is entered and unbinds them when it is left, so a flow
// driver presses buttons exactly as a finger does. A screen that is not loaded is
// skipped; the state change still happens.
//
// The countdown: StartOfRound counts countdownTime seconds of scaled time, raises the
// start-of-round screen's OnCountdownFinished (racers and course objects start their
// race from it) and then turns gameplay on; without that screen the level still counts
// and starts the race.
//
// The outcome of a race (level_gameplay_outcome.cpp): live placings, the finish line,
// win and loss (a bot first over the line loses the race for the player), losses in a
// row, the level reward and the rating prompt before the round ends, the trial bean and
// the powers used in the race.
//
// Sounds: a beep as each of the countdown's last three seconds begins, "GO" and the
// gameplay music at the start; the end sounds at the player's finish, the losing jingle
// when the race is lost; the menu music in the menus.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/state_machine.h"
#include "course/interactable_collectible_on_path_base.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "powers/power_level.h"
#include "powers/super_power_type.h"
#include "progression/bean.h"
#include "progression/bean_data.h"
#include "progression/rewards_data.h"
#include "race/level_base.h"
#include "race/level_coin_power.h"
#include "race/screen_event_bindings.h"
#include "racers/path_follower.h"
#include "racers/path_follower_bot.h"
#include "racers/path_follower_player.h"
#include "racers/race_level.h"
#include "ui/screen_flow.h"

namespace ui {
class ScreenStartOfRound;
}

namespace race {
// The race flow's states (LevelGameplay::UsageState).
enum class LevelGameplayUsageState {
  Idle = 0,
  Title = 1,
  MainMenu = 2,
  Settings = 3,
  Credits = 4,
  RaceSelect = 5,
  BeanSelect = 6,
  Goals = 7,
  Store = 8,
  LoadLevel = 9,
  PreStartOfRound = 10,
  StartOfRound = 11,
  Gameplay = 12,
  Pause = 13,
  PreEndOfRound = 14,
  EndOfRound = 15,
  ReturnToMainMenu = 16,
  RaceRandomiser = 17,
};

// The states in which the main menu's tabs (and the randomiser over them) are shown.
constexpr bool IsMenuTabState(LevelGameplayUsageState state) {
  using S = LevelGameplayUsageState;
  return state == S::MainMenu || state == S::RaceSelect || state == S::BeanSelect ||
         state == S::Goals || state == S::Store || state == S::RaceRandomiser;
}
}  // namespace race

#define SK_USAGE_STATE(V) SK_ENUM_VALUE(race::LevelGameplayUsageState, V)
SK_ENUM_NAMES(race::LevelGameplayUsageState, SK_USAGE_STATE(Idle), SK_USAGE_STATE(Title),
              SK_USAGE_STATE(MainMenu), SK_USAGE_STATE(Settings), SK_USAGE_STATE(Credits),
              SK_USAGE_STATE(RaceSelect), SK_USAGE_STATE(BeanSelect), SK_USAGE_STATE(Goals),
              SK_USAGE_STATE(Store), SK_USAGE_STATE(LoadLevel), SK_USAGE_STATE(PreStartOfRound),
              SK_USAGE_STATE(StartOfRound), SK_USAGE_STATE(Gameplay), SK_USAGE_STATE(Pause),
              SK_USAGE_STATE(PreEndOfRound), SK_USAGE_STATE(EndOfRound),
              SK_USAGE_STATE(ReturnToMainMenu), SK_USAGE_STATE(RaceRandomiser));
#undef SK_USAGE_STATE

namespace race {

class IHUDScreen;

class LevelGameplay : public LevelBase,
                      public racers::IRaceLevel,
                      public ui::IScreenFlow,
                      public powers::IPowerLevel {
 public:
  // The states of the race flow.
  using UsageState = LevelGameplayUsageState;
  static constexpr int kUsageStateCount = 18;

  static void DescribeFields(platform::FieldTable<LevelGameplay>& t) {
    LevelBase::DescribeFields(t);
    t.Add("countdownTime", &LevelGameplay::countdownTime).InRange(0, 60);
    t.Add("resetLevelBeforeCountdown", &LevelGameplay::resetLevelBeforeCountdown);
    t.Add("startRaceAtOnce", &LevelGameplay::startRaceAtOnce);
    t.Add("levelReward", &LevelGameplay::levelReward);
    t.Add("recommendedBean", &LevelGameplay::recommendedBean).InRange(-1, 63);
    t.Add("isCoinLevel", &LevelGameplay::isCoinLevel);
  }

  // Seconds of countdown before gameplay starts.
  float countdownTime = 3.0f;
  // Put the racers back on their starts and the first camera live before each countdown.
  // Tests of the racers alone turn it off to watch a racer from its own first placement.
  bool resetLevelBeforeCountdown = true;
  // Go from the race select tab through loading and pre-start into the countdown as soon
  // as the race select tab is reached (on the level's first update), as a player pressing
  // start and continue at once would: races played without menus (sim --race, the
  // window's race, tests).
  bool startRaceAtOnce = false;
  // What a won race pays (claimed on the rewards pop-up before the round ends); may be
  // empty.
  platform::DataRef<progression::RewardsData> levelReward;
  // The beans recommended after a loss (Bean flags); -1 none.
  int recommendedBean = -1;
  // On a coin level the player's money power runs for the whole race.
  bool isCoinLevel = false;

  // The level of the loaded race scene, or nullptr (nothing is logged: racers outside a
  // race scene ask too).
  static LevelGameplay* Instance();

  // ---- flags and racers (racers::IRaceLevel)
  bool IsGameplayActive() const override { return gameplayActive; }
  bool IsCountingDown() const override { return countingDown; }
  // The racers of the scene as the level started: the player's first, then the others in
  // the order they were created.
  const std::vector<platform::Ref<racers::PathFollower>>& AllBeans() const override {
    return allBeans;
  }
  const racers::PathFollower* PlayerRacer() const override;
  racers::PathFollowerPlayer* Player() const { return player.Get(); }
  int NumberOfBots() const override;
  // Sets the time scale to 1 (active) or 0 (not), then the flag.
  void SetGameplayActive(bool active) override;

  // ---- the state machine
  UsageState CurrentState() const { return states.CurrentValue(); }
  float TimeSpentInCurrentState() const { return states.TimeSpentInCurrentState(); }
  // The owner-side change: the value held does nothing; gameplayActive follows the new
  // value (true exactly in Gameplay) and is set, with the value, before the old exit.
  void ChangeState(UsageState newState);
  void LevelUpdate() override;
  // The main menu's tab bar: the tab screens lead to their states, others do nothing.
  void ChangeActiveTab(ui::ScreenType screenType);

  // ---- transitions (bound to screen events by the states; public for other callers)
  void TransitionFromTitleToMainMenu();
  void TransitionFromSettingsToCredits();
  void TransitionFromSettingsToMainMenu();
  void TransitionFromCreditsToSettings();
  void TransitionFromMainMenuToSettings();
  void TransitionFromMainMenuToGameplay() override;
  void TransitionToTheRaceSelect();
  void TransitionToTheBeanSelect();
  void TransitionToTheStore();
  void TranstionFromPreStartOfRoundToStartOfRound();
  void TranstionFromStartOfRoundToGameplay();
  void TransitionFromGameplayToPause();
  void TransitionFromPauseToGameplay();
  // Restart from the pause screen: reset (back to the first sub-level), pre-start.
  void TransitionFromPauseToStartOfRound();
  void TransitionFromPauseToMainMenu();
  // Continue on the pre-end screen: keeps what was collected; the screen loads the next
  // race itself.
  void TransitionFromPreEndOfRoundToMainMenu();
  // Restart from the pre-end screen: reset (staying in this sub-level), pre-start.
  void TransitionFromPreEndOfRoundToPreStartOfRound();
  void TransitionFromEndOfRoundToMainMenu();
  void TransitionFromEndOfRoundToPreStartOfRound();

  // ---- level services
  // Back to the start of the race; with restartIfSubLevel on a later sub-level the race
  // restarts from its first scene.
  void ResetLevel(bool restartIfSubLevel);
  // Every racer of the level back on its start (ResetBean), in order.
  void ResetBeans();
  // The chosen bean (the trial bean while one is set) on the player; the first bot
  // wearing the same bean gets another.
  void SetNewActiveBean();

  // ---- the outcome of a race
  // Racers other than the player that exist and have finished.
  int TotalBotsFinishedRace() const override;
  // Live placings, every frame of gameplay: racers ranked by the share of the race run,
  // furthest first; a finished racer keeps the place it finished in and still takes its
  // rank. Nothing without bots.
  void UpdateBeanPodiumPosition();
  // The race is lost: the trial ends, the racers stop and the round ends.
  void PlayerLostRace() override;
  // Ends the round once: a lost race at once; a won one after its reward is claimed and
  // the rating prompt (at its configured race) is closed. Later calls do nothing.
  void TransitionToEndOfRound() override;
  // The player accepted to try a locked bean: it wears it and the race restarts.
  void SetTrialBean(progression::Bean bean);
  // Adds a super power to those used in this race, once.
  void FlagSuperPowerAsUsedThisRace(powers::SuperPowerType superPowerType) override;
  // The player's racer runs (or ends) a power for the in-race power buttons.
  powers::SuperPowersData* ActivatePlayerSuperPower(const powers::SuperPowersData& power,
                                                    float overrideDuration) override;
  void DeactivatePlayerSuperPower() override;
  // Shows the hand-placed collectibles again (what is not yet collected).
  void RefreshCollectables();

  bool PlayerHasLostRace() const { return playerHasLostRace; }
  // In PreEndOfRound or EndOfRound.
  bool HasRoundEnded() const;
  // Races lost in a row since the menu was last entered.
  int ConsecutiveLoses() const { return consecutiveLoses; }
  const progression::BeanData* TrialBean() const { return trialBean; }
  bool HasAcceptedBeanTrial() const { return hasAcceptedBeanTrial; }
  int RecommendedBean() const { return recommendedBean; }
  const progression::RewardsData* LevelReward() const { return levelReward.Get(); }
  bool IsCoinLevel() const override { return isCoinLevel; }
  // The money power running for the whole stay on a coin level; null otherwise.
  powers::SuperPowerPsychicVision* CoinPower() const { return coinPower.Power(); }
  const std::vector<powers::SuperPowerType>& SuperPowersUsedThisRace() const {
    return superPowersUsedThisRace;
  }
  const std::vector<platform::Ref<course::InteractableCollectibleOnPathBase>>& ManuallyPlacedGems()
      const {
    return manuallyPlacedGems;
  }

  // Raised once when the round ends (PreEndOfRound is entered), won or lost.
  platform::Event<> OnRoundEnded;

 protected:
  void Awake() override;
  void LevelInitialise() override;
  void LevelBegin() override;
  void OnDestroy() override;

 private:
  // The state table, then the machine on MainMenu.
  void InitialiseStates();
  void FindRacers();
  void AddState(UsageState value, std::function<void()> enter, std::function<void()> update,
                std::function<void()> exit);
  ScreenEventBindings& Bindings(UsageState state) { return bindings[static_cast<size_t>(state)]; }
  void EnableScreen(ui::ScreenType screenType);
  void SetMainMenuTab(ui::ScreenType screenType);
  IHUDScreen* HUD() const;
  ui::ScreenStartOfRound* StartOfRoundScreen() const;
  void PlayMenuMusic();
  // A restart may show an interstitial advert first.
  void CheckForInterstitial();

  // The states' own steps (level_gameplay_states.cpp).
  void EnterMainMenu();
  void UpdateMainMenu();
  void EnterRaceSelect();
  void EnterPreStartOfRound();
  void EnterStartOfRound();
  void UpdateStartOfRound();
  void EnterGameplay();
  void EnterPause();
  void ExitPause();
  void EnterPreEndOfRound();
  void ExitPreEndOfRound();
  void EnterEndOfRound();
  void ExitEndOfRound();
  void EnterReturnToMainMenu();
  // The first node's camera and every racer back on its start, before a countdown.
  void ResetRacersForCountdown();
  void PlayCountdownBeep();
  void FinishCountdown();

  // The outcome's own steps (level_gameplay_outcome.cpp).
  // The player crossed the line (it decides win or loss itself).
  void OnFinishLineReached();
  // The rating prompt at its configured race, then PreEndOfRound; at once when it is not
  // that race or the prompt cannot show.
  void RequestRatingThenEndRound();
  void RefreshHandPlacedCollectibles();
  void KeepCollectedCollectibles();

  core::KeyedStateMachine<UsageState> states{
      "LevelGameplay", UsageState::Idle, "ChangeState",
      core::StateTableMessages::NullMachineInScene(&LevelBase::SceneName)};
  std::vector<ScreenEventBindings> bindings = std::vector<ScreenEventBindings>(kUsageStateCount);

  bool gameplayActive = false;
  bool countingDown = false;
  // The whole second of the countdown last beeped (0: none yet).
  int countdownBeeped = 0;
  bool playerHasLostRace = false;
  bool hasAcceptedBeanTrial = false;
  // The reward pop-up or the rating prompt is up: the round ends when it closes.
  bool waitingForRoundEnd = false;
  int consecutiveLoses = 0;
  const progression::BeanData* trialBean = nullptr;
  std::vector<powers::SuperPowerType> superPowersUsedThisRace;
  std::vector<platform::Ref<course::InteractableCollectibleOnPathBase>> manuallyPlacedGems;
  LevelCoinPower coinPower;
  std::vector<platform::Ref<racers::PathFollower>> allBeans;
  std::vector<platform::Ref<racers::PathFollowerBot>> bots;
  platform::Ref<racers::PathFollower> firstPlayer;  // the first player of allBeans
  platform::Ref<racers::PathFollowerPlayer> player;
  platform::EventToken finishLineToken;
  // Kept between frames so ranking allocates nothing: the racers with how far along they
  // are, asked once each per ranking.
  std::vector<std::pair<float, racers::PathFollower*>> rankScratch;

  static inline platform::Ref<LevelGameplay> s_instance;
};

}  // namespace race
