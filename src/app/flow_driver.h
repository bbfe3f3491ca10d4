#pragma once
// FlowDriver: plays the game loop as an impatient player (sim --flow). Outside a race, and
// once the player has finished or lost, it taps the default button of the top-most
// screen or pop-up (screens::DefaultButton::Current) by its object path through the event
// system, whenever the fader is up and no scene loads; in the race the autopilot or the
// input script plays (the script's times from the start of each round's race; a restart
// within the round does not play it again). A round is counted when the level enters
// PreEndOfRound; its reward is the coins gained from the finish (or the loss) to then.
// A menu script (taps by path) plays first, once the menus are up; the driver presses
// nothing, and does not stop on the store tab, until it has played.
// It stops after its rounds once a menu is reached (so the next race is stored), when
// the level is sent to the store tab (no energy and no coins for a refill), after 30 s
// with nothing to press, or on an error.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace platform {
class Engine;
}
namespace race {
class LevelGameplay;
enum class LevelGameplayUsageState;
}  // namespace race

namespace app {

class FlowDriver {
 public:
  struct Round {
    std::string scene;
    int raceIndex = 0;
    bool won = false;
    int place = 0;
    int racers = 0;
    std::optional<double> finishTime;
    int deaths = 0;
    int reward = 0;
  };

  FlowDriver(int races, platform::InputScript script, bool autopilot, std::ostream& out)
      : races(races), script(std::move(script)), autopilot(autopilot), out(out) {}

  // Taps played once the menus are first shown (timed from then); no default button is
  // pressed until its last step is past.
  void SetMenuScript(platform::InputScript taps) { menuScript = std::move(taps); }
  // The race the randomiser picked, when it picked one.
  std::optional<int> RandomiserPick() const { return randomiserPick; }

  const std::vector<Round>& Rounds() const { return rounds; }
  // Why the run stopped before its rounds were played; empty when it did not.
  const std::optional<std::string>& Stopped() const { return stopped; }
  // It stopped on an error.
  bool Failed() const { return failed; }
  void Stop(std::string why, bool isError = false);

  // After each frame; false once the run is over.
  bool AfterFrame(const platform::Engine& engine);

 private:
  bool RaceOver(const race::LevelGameplay& level) const;
  void FollowRace(race::LevelGameplay& level, race::LevelGameplayUsageState state,
                  const platform::Engine& engine);
  void BeginAttempt(race::LevelGameplay& level, const platform::Engine& engine);
  void EndRound(const race::LevelGameplay& level);
  void Press();
  // Plays the menu script when the menus are first up; true while it plays.
  bool PlayingMenuScript(race::LevelGameplayUsageState state);
  bool Covered() const;

  const int races;
  platform::InputScript script;
  const bool autopilot;
  std::ostream& out;
  bool booted = false;
  bool racing = false;
  bool scriptPlayedThisRound = false;
  double raceStart = 0.0;
  int coinsAtRaceEnd = -1;
  Round current;
  std::vector<Round> rounds;
  int64_t lastTapFrame = -3;
  double stalled = 0.0;
  std::optional<std::string> stopped;
  bool failed = false;
  std::optional<platform::InputScript> menuScript;
  std::optional<double> menuScriptEnd;
  std::optional<int> randomiserPick;
};

}  // namespace app
