#pragma once
// The skedaddle program's pieces, callable in-process (the scenario tests use them).
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Where saves go: the --data-dir given, else $XDG_DATA_HOME/skedaddle, else
// ~/.local/share/skedaddle, else ./skedaddle-data.
std::filesystem::path ResolveDataDir(const std::string& given);
// ResolveDataDir, created if missing; false (with the reason on `err`) when it cannot be.
bool PrepareDataDir(const std::string& given, std::filesystem::path& dir, std::ostream& err);

// The longest headless run: four hours of game time (far beyond any race; a longer one is
// a typing mistake that would run for hours of real time).
inline constexpr double kMaxSimSeconds = 4.0 * 3600.0;
inline constexpr long long kMaxSimFrames = static_cast<long long>(kMaxSimSeconds * 60.0);
inline constexpr int kMaxSimRuns = 100000;

struct SimOptions {
  std::string scene = "Boot";
  std::optional<long long> frames;
  std::optional<double> seconds;
  unsigned seed = 1;
  std::string dataDir;
  bool json = false;
  // With a race index: once start-up has finished, that race's scene is loaded and played
  // with `input` until the player finishes or the time runs out (120 s by default).
  std::optional<int> race;
  // Autopilot: the player's racer presses with a bot's best decisions.
  enum class RaceInput { Idle, Hold, Script, Autopilot };
  RaceInput input = RaceInput::Idle;
  // Presses and releases, timed in seconds from the start of the race (end of countdown).
  std::string scriptFile;
  // With a race: play it this many times, with seeds seed, seed + 1, ..., and report the
  // series (win rate, each racer's mean place, finish rate, finish time, deaths).
  int runs = 1;
  // The whole game loop: boot, then play `races` rounds from the main menu's race tab,
  // pressing each screen's default button outside the race (the race input plays the
  // races). The race index persists in the data folder.
  bool flow = false;
  int races = 1;
  // With --flow: taps played once the menus are first shown, timed from then; default
  // buttons wait until it has played.
  std::string menuScriptFile;
  // The UTC clock at boot ("YYYY-MM-DDTHH:MM:SSZ"); it then runs with game time. Empty:
  // the system clock at boot.
  std::string utc;
  // With a race: the player carries this super power (a SuperPowerType value name), as
  // if chosen before the race — a test switch that skips the unlock race, the owned
  // count, the cooldown and the tutorials. Empty: none.
  std::string power;
};

// Boots the scene headless, runs the frames, saves at quit and prints a line per second
// of game time and a summary to `out`. Returns the exit code: 0, 2 for bad options or a
// boot scene or manager that cannot start, 3 when a scene or template failed to load
// during the run or the race did not start, 4 when the game could not be saved.
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err);
// The game loop of --flow (RunSim calls it): a line per round, then a summary; exit 0 also
// when the game could not go on (the reason is printed), 3 after an error.
int RunFlow(const SimOptions& options, std::ostream& out, std::ostream& err);
inline constexpr int kMaxFlowRaces = 1000;

struct ValidateOptions {
  std::vector<std::string> paths;  // scene or template files; empty = all of content/
};
int RunValidate(const ValidateOptions& options, std::ostream& out, std::ostream& err);

struct MapOptions {
  std::string scene;
  std::string out;
  int width = 1600;
  int height = 1200;
};
// Writes a top-down picture of the scene's course paths and item ranges.
int RunMap(const MapOptions& options, std::ostream& out, std::ostream& err);

// The command line: subcommands sim, validate, map, play.
int Main(int argc, char** argv);

}  // namespace app
