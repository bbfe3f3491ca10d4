#pragma once
// LevelGameplay: the level object of a race scene, in its least form — what the racers
// read every frame, and a plain start of the race. On its first update it begins the
// start-of-round countdown (enabling the start-of-round screen and raising its
// OnCountdownStarted, when that screen is loaded), counts countdownTime seconds of
// scaled time, raises the screen's OnCountdownFinished and turns gameplay on. Without the
// screen it still counts down and turns gameplay on.
//
// The countdown begins on the first update rather than in Start so that every racer and
// course object of the scene has subscribed to the screen's events first.
//
// Before the countdown it resets the level (the first node's camera, every racer back on
// its start). The round ends when the player has lost (a bot finished first) or when
// the player's racer asks for it after its finish.
//
// Screens: the level loads its screensToLoad into the screen manager; the HUD screen is
// enabled when gameplay starts and disabled when the round ends.
//
// Sounds: a beep as each of the countdown's last three seconds begins, "GO" and the
// gameplay music at the start; the end sounds at the player's finish, the losing jingle
// when the race is lost.
//
// The level's race state machine (menus, pre-start, countdown, gameplay, pause, end of
// round) replaces this simple start; the flags, the racer list and the race outcome stay.
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/template_ref.h"
#include "racers/path_follower.h"
#include "racers/path_follower_player.h"
#include "racers/race_level.h"
#include "ui/screen_type.h"

namespace ui {
class ScreenStartOfRound;
}

namespace race {

class LevelGameplay : public platform::Component, public racers::IRaceLevel {
 public:
  // A screen the level loads into the screen manager when it is created.
  struct ScreenToLoad {
    ui::ScreenType screenType = ui::ScreenType::None;
    platform::TemplateRef screenTemplate;
    static void DescribeFields(platform::FieldTable<ScreenToLoad>& t) {
      t.Add("screenType", &ScreenToLoad::screenType)
          .Add("screenTemplate", &ScreenToLoad::screenTemplate);
    }
  };

  static void DescribeFields(platform::FieldTable<LevelGameplay>& t) {
    t.Add("countdownTime", &LevelGameplay::countdownTime).InRange(0, 60);
    t.Add("resetLevelBeforeCountdown", &LevelGameplay::resetLevelBeforeCountdown);
    t.Add("screensToLoad", &LevelGameplay::screensToLoad);
  }

  // Loaded in order when the level is created (before any racer starts, so racers find
  // the start-of-round screen); the screen manager keeps a type it already holds, so
  // screens survive scene loads.
  std::vector<ScreenToLoad> screensToLoad;

  // Seconds of countdown before gameplay starts.
  float countdownTime = 3.0f;
  // Put the racers back on their starts and the first camera live before the countdown,
  // as every new race does. Tests of the racers alone turn it off to watch a racer from
  // its own first placement.
  bool resetLevelBeforeCountdown = true;

  // The level of the loaded race scene, or nullptr (nothing is logged: racers outside a
  // race scene ask too).
  static LevelGameplay* Instance();

  bool IsGameplayActive() const override { return gameplayActive; }
  bool IsCountingDown() const override { return countingDown; }
  // The racers of the scene as the level started: the player's first, then the others in
  // the order they were created.
  const std::vector<platform::Ref<racers::PathFollower>>& AllBeans() const override {
    return allBeans;
  }
  // The first player of AllBeans as the level started (players come first), while it
  // lives; else the first live player of the list.
  const racers::PathFollower* PlayerRacer() const override;
  // Racers other than the player that exist.
  int NumberOfBots() const override;

  // Sets the time scale to 1 (active) or 0 (not), then the flag.
  void SetGameplayActive(bool active) override;

  // Racers other than the player that exist and have finished.
  int TotalBotsFinishedRace() const override;
  // Live placings, every frame of gameplay: racers ranked by the share of their path run,
  // furthest first; a finished racer keeps the place it finished in and still takes its
  // rank. Nothing without bots.
  void UpdateBeanPodiumPosition();
  // The race is lost: the racers stop and the round ends.
  void PlayerLostRace() override;
  // Ends the round once (OnRoundEnded); later calls do nothing.
  void TransitionToEndOfRound() override;
  bool PlayerHasLostRace() const { return playerHasLostRace; }
  bool HasRoundEnded() const { return roundEnded; }
  // Races lost in a row in this run of the level.
  int ConsecutiveLoses() const { return consecutiveLoses; }

  // Raised once when the round ends, won or lost.
  platform::Event<> OnRoundEnded;

  // Every racer of the level back on its start (ResetBean), in order.
  void ResetBeans();

 protected:
  // Registers the level as the scene's.
  void Awake() override;
  // Takes the racers of the scene.
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Back to the start of the race: the first camera, every racer on its start.
  void ResetLevel();
  // The player crossed the line (it decides win or loss itself).
  void OnFinishLineReached();
  void LoadScreens();
  void BeginCountdown();
  void PlayCountdownBeep();
  void FinishCountdown();
  ui::ScreenStartOfRound* StartOfRoundScreen() const;

  bool gameplayActive = false;
  bool countingDown = false;
  bool countdownBegun = false;
  float countdownElapsed = 0.0f;
  // The whole second of the countdown last beeped (0: none yet).
  int countdownBeeped = 0;
  bool playerHasLostRace = false;
  bool roundEnded = false;
  int consecutiveLoses = 0;
  std::vector<platform::Ref<racers::PathFollower>> allBeans;
  platform::Ref<racers::PathFollower> firstPlayer;  // the first player of allBeans
  // Kept between frames so ranking allocates nothing.
  // The racers with how far along they are, asked once each per ranking.
  std::vector<std::pair<float, racers::PathFollower*>> rankScratch;
  platform::Ref<racers::PathFollowerPlayer> player;
  platform::EventToken finishLineToken;

  static inline platform::Ref<LevelGameplay> s_instance;
};

}  // namespace race
