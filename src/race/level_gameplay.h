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
// The level's race state machine (menus, pre-start, countdown, gameplay, pause, end of
// round) replaces this simple start; the flags and the racer list stay.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "racers/path_follower.h"
#include "racers/race_level.h"

namespace ui {
class ScreenStartOfRound;
}

namespace race {

class LevelGameplay : public platform::Component, public racers::IRaceLevel {
 public:
  static void DescribeFields(platform::FieldTable<LevelGameplay>& t) {
    t.Add("countdownTime", &LevelGameplay::countdownTime);
  }

  // Seconds of countdown before gameplay starts.
  float countdownTime = 3.0f;

  // The level of the loaded race scene, or nullptr (nothing is logged: racers outside a
  // race scene ask too).
  static LevelGameplay* Instance();

  bool IsGameplayActive() const override { return gameplayActive; }
  bool IsCountingDown() const override { return countingDown; }
  // The racers of the scene as the level started: the player's first, then the others in
  // the order they were created.
  const std::vector<platform::Ref<racers::PathFollower>>& AllBeans() const override { return allBeans; }

  // Sets the time scale to 1 (active) or 0 (not), then the flag.
  void SetGameplayActive(bool active);

 protected:
  // Registers the level as the scene's.
  void Awake() override;
  // Takes the racers of the scene.
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BeginCountdown();
  void FinishCountdown();
  ui::ScreenStartOfRound* StartOfRoundScreen() const;

  bool gameplayActive = false;
  bool countingDown = false;
  bool countdownBegun = false;
  float countdownElapsed = 0.0f;
  std::vector<platform::Ref<racers::PathFollower>> allBeans;

  static inline platform::Ref<LevelGameplay> s_instance;
};

}  // namespace race
