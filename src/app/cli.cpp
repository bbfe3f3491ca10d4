/*
 * Declares the whole command line with CLI11, parses it once, and hands the filled option struct
 * to the chosen command, whose result becomes the exit code. Options are bound by reference to
 * locals of Main, so the parse writes straight into them and they must outlive it. Limits on
 * single values and rules between options are checked by the parser, before a command starts.
 * Values with no field of matching type, such as the race input flags and the multisampling text,
 * are turned into their fields after the parse.
 */
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/app.h"
#include "app/window_commands.h"
#include "platform/engine/content.h"
#include "platform/render/renderer.h"

namespace app {

int Main(int argc, char** argv) {
  CLI::App cli{
      "Skedaddle: a casual racing game. Hold to run, let go to stop, beat the bots to the finish."};
  // None or one subcommand: with none, control falls through to RunPlay at the end, with the
  // defaults of PlayOptions.
  cli.require_subcommand(0, 1);
  std::string contentDir;
  // This option belongs to the top-level app, and CLI11 does not pass a subcommand's unknown
  // options up to its parent by default, so it has to come before the subcommand's name.
  cli.add_option("--content-dir", contentDir,
                 "Folder of the game's content (default: the built-in one)");

  SimOptions sim;
  auto* simCmd = cli.add_subcommand(
      "sim", "Play headless: boot a scene, run frames, print progress and a summary");
  // capture_default_str copies the field's present value into the help text, so the default shown
  // comes from SimOptions and cannot drift from it.
  simCmd->add_option("--scene", sim.scene, "Scene to boot")->capture_default_str();
  // Lengths of a run: above 0 and at most kMaxSimSeconds of game time.
  const CLI::Validator frameCount(
      [](std::string& text) {
        // strtoll sets errno on overflow but never clears it, so a leftover ERANGE would make a
        // good number look out of range.
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(text.c_str(), &end, 10);
        // No digits leaves end at the start, and trailing text leaves it before the terminator, so
        // "" and "10x" both fail. The limit is 4 * 3600 * 60 = 864000 frames: 864000 passes and
        // 864001 does not.
        if (end == text.c_str() || *end != '\0' || errno == ERANGE || v < 1 || v > kMaxSimFrames)
          return "must be a whole number from 1 to " + std::to_string(kMaxSimFrames) + ", got \"" +
                 text + "\"";
        // CLI11 takes an empty string from a validator as success and any other text as the error
        // message.
        return std::string();
      },
      "1.." + std::to_string(kMaxSimFrames));
  const CLI::Validator secondCount(
      [](std::string& text) {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // The comparisons are negated on purpose: strtod accepts "nan", which fails every
        // comparison, so a plain v <= 0.0 test would let it through. Infinity is stopped by the
        // upper limit of 14400 seconds.
        if (end == text.c_str() || *end != '\0' || !(v > 0.0) || !(v <= kMaxSimSeconds))
          return "must be a number above 0 and at most " +
                 std::to_string(static_cast<int>(kMaxSimSeconds)) + ", got \"" + text + "\"";
        return std::string();
      },
      "(0, " + std::to_string(static_cast<int>(kMaxSimSeconds)) + "]");
  auto* framesOpt = simCmd
                        ->add_option("--frames", sim.frames,
                                     "Frames to run (1/60 s each; at most 4 hours of game time)")
                        ->check(frameCount);
  auto* secondsOpt =
      simCmd->add_option("--seconds", sim.seconds, "Seconds of game time to run (at most 4 hours)")
          ->check(secondCount);
  // CLI11 records an exclusion on both options, so one call covers either order. Each field is an
  // optional that stays empty when its option is absent.
  framesOpt->excludes(secondsOpt);
  simCmd->add_option("--seed", sim.seed, "Seed of the random numbers")->capture_default_str();
  simCmd->add_option("--data-dir", sim.dataDir,
                     "Folder for saves (default: $XDG_DATA_HOME/skedaddle)");
  simCmd->add_flag("--json", sim.json, "Print the summary as one JSON object on the last line");
  simCmd->add_option("--utc", sim.utc,
                     "The UTC clock at boot, as YYYY-MM-DDTHH:MM:SSZ; it then runs with game time");
  // The field is an optional, so a run without a race stays distinct from race 0.
  auto* raceOpt = simCmd
                      ->add_option("--race", sim.race,
                                   "After start-up, play the race of this index (0 = first)")
                      ->check(CLI::NonNegativeNumber);
  // Three separate flags stand for one RaceInput value, which is set from them after the parse.
  // Idle is already the default of sim.input, so --idle matters only through its exclusions.
  bool idle = false, hold = false, autopilot = false;
  auto* idleOpt =
      simCmd->add_flag("--idle", idle, "In the race, never touch the screen (the default)");
  auto* holdOpt = simCmd->add_flag("--hold", hold, "In the race, hold the screen from the start");
  auto* scriptOpt = simCmd->add_option(
      "--script", sim.scriptFile,
      "In the race, play this file of \"SECONDS down|up|tap ...|power\" lines, timed from the "
      "start (power presses the HUD's super power button)");
  simCmd
      ->add_option("--power", sim.power,
                   "With --race: the player carries this super power (Teleport, FireProof, "
                   "TelekinesisHover, PsychicVision, ShockProof, Quick...), as if chosen before "
                   "the race. A test switch: skips the unlock race, the owned count, the cooldown "
                   "and the tutorials. With --hold or --autopilot the power is pressed just "
                   "before the first course object that lists it")
      ->needs(raceOpt);
  auto* autopilotOpt = simCmd->add_flag("--autopilot", autopilot,
                                        "In the race, let the autopilot play the player's racer");
  simCmd
      ->add_option("--runs", sim.runs,
                   "With --race: play the race this many times with seeds from --seed on")
      ->check(CLI::Range(1, kMaxSimRuns))
      ->needs(raceOpt);
  // The needs rules around here work one way: --races requires --flow, while --flow alone is fine
  // and keeps the default of one round.
  auto* flowOpt = simCmd->add_flag(
      "--flow", sim.flow,
      "Play the whole game loop from the main menu, pressing each screen's default button");
  simCmd
      ->add_option("--races", sim.races,
                   "With --flow: the rounds to play (default 1; 0 boots to the main menu and "
                   "reports the saved state)")
      ->check(CLI::Range(0, kMaxFlowRaces))
      ->needs(flowOpt);
  simCmd
      ->add_option("--menu-script", sim.menuScriptFile,
                   "With --flow: once on the menus, play this file of \"SECONDS tap PATH\" lines "
                   "(timed from then) before pressing default buttons")
      ->check(CLI::ExistingFile)
      ->needs(flowOpt);
  // This also keeps the dependent options apart: --runs and --power need --race, so they cannot
  // join --flow, and --races and --menu-script cannot join --race.
  flowOpt->excludes(raceOpt);
  // Each pair is listed once, 3 + 2 + 1 = 6 pairs for four options, so at most one way of playing
  // the race can be given. A new input option needs an exclusion against each of these.
  idleOpt->excludes(holdOpt)->excludes(scriptOpt)->excludes(autopilotOpt);
  holdOpt->excludes(scriptOpt)->excludes(autopilotOpt);
  scriptOpt->excludes(autopilotOpt);

  ValidateOptions validate;
  auto* validateCmd =
      cli.add_subcommand("validate", "Check scenes and templates; one line per problem");
  validateCmd->add_option("paths", validate.paths,
                          "Scene or template files (default: all content)");

  MapOptions map;
  auto* mapCmd = cli.add_subcommand(
      "map", "Draw a top-down picture of a scene's course paths and item ranges");
  // A required option is enforced only when its subcommand was chosen, so these do not block the
  // other commands.
  mapCmd->add_option("scene", map.scene, "Scene to draw, e.g. \"Race 1.00\"")->required();
  mapCmd->add_option("--out", map.out, "PNG file to write")->required();
  mapCmd->add_option("--width", map.width, "Picture width in pixels")->capture_default_str();
  mapCmd->add_option("--height", map.height, "Picture height in pixels")->capture_default_str();

  PlayOptions play;
  auto* playCmd = cli.add_subcommand("play", "Play the game in a window (the default)");
  playCmd->add_option("--data-dir", play.dataDir,
                      "Folder for saves (default: $XDG_DATA_HOME/skedaddle)");
  playCmd
      ->add_option("--race", play.race, "After start-up, play the race of this index (0 = first)")
      ->check(CLI::NonNegativeNumber);
  playCmd->add_flag("--autopilot", play.autopilot, "Let the autopilot press for the player");
  playCmd->add_option("--width", play.width, "Window width")
      ->check(CLI::Range(64, 8192))
      ->capture_default_str();
  playCmd->add_option("--height", play.height, "Window height")
      ->check(CLI::Range(64, 8192))
      ->capture_default_str();
  playCmd->add_flag("--fullscreen", play.fullscreen, "Fill the primary monitor");
  // Multisampling: "auto" (4 on a graphics card, off on a software renderer), off, 2, 4, 8.
  const CLI::Validator samplesChoice(
      [](std::string& text) {
        // Only success matters here; the parsed result is dropped and the text is parsed again
        // once the command line is accepted.
        return platform::Renderer::ParseSamples(text)
                   ? std::string()
                   : "must be auto, off, 0, 2, 4 or 8, got \"" + text + "\"";
      },
      "auto|off|2|4|8");
  // Text rather than a sample count, so that empty can mean "not given" and leave the msaa field
  // at its own default.
  std::string playMsaa, shotMsaa;
  playCmd
      ->add_option("--msaa", playMsaa,
                   "Multisampling: auto (4 on a graphics card, off on a software renderer), off, "
                   "2, 4 or 8; remembered for later plays")
      ->check(samplesChoice);

  ScreenshotOptions shot;
  auto* shotCmd = cli.add_subcommand(
      "screenshot",
      "Draw a race with fixed 1/60 s frames in a hidden window and write one frame as a PNG");
  shotCmd->add_option("--race", shot.race, "The race's index (0 = first)")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  // Range includes both ends, so 0 is accepted here, unlike sim's --seconds, which must be above
  // 0.
  shotCmd
      ->add_option("--seconds", shot.seconds,
                   "The frame at this time after the race scene has loaded (at most 4 hours)")
      ->check(CLI::Range(0.0, kMaxSimSeconds))
      ->capture_default_str();
  auto* shotAutopilot = shotCmd->add_flag(
      "--autopilot", shot.autopilot, "Let the autopilot press instead of holding from the start");
  // ExistingFile makes a missing script an argument error with exit code 2, before RunScreenshot
  // is called.
  shotCmd
      ->add_option("--script", shot.scriptFile,
                   "Play an input script instead of holding (times from the race scene's load; "
                   "\"SECONDS down|up\", \"SECONDS tap PATH\", \"SECONDS tap X Y\")")
      ->check(CLI::ExistingFile)
      ->excludes(shotAutopilot);
  shotCmd->add_option("--popup", shot.popup,
                      "Open a pop-up with one of the game's messages as the race scene loads: "
                      "ScreenConfirmation, ScreenTextPopup, ScreenRewards or ScreenLoading");
  shotCmd->add_option("--out", shot.out, "PNG file to write");
  shotCmd->add_flag(
      "--menus", shot.menus,
      "Start on the menus, the save having reached race --race, instead of in that race");
  shotCmd->add_option("--overlay", shot.overlay,
                      "A template placed over the race once it has loaded (an interface card)");
  shotCmd->add_option("--show", shot.show,
                      "Also show: header (the currency header with a fly-out), beans (the bean "
                      "select screen) or powers (the pre-start power cards at race 7)");
  shotCmd->add_option("--power", shot.power,
                      "The player carries this super power (a test switch, as sim --power); "
                      "\"SECONDS power\" in --script presses its button");
  shotCmd->add_option("--width", shot.width, "Frame width")
      ->check(CLI::Range(16, 8192))
      ->capture_default_str();
  shotCmd->add_option("--height", shot.height, "Frame height")
      ->check(CLI::Range(16, 8192))
      ->capture_default_str();
  shotCmd->add_option("--seed", shot.seed, "Seed of the random numbers")->capture_default_str();
  shotCmd->add_option("--saves-from", shot.savesFrom,
                      "Start from the saves in this folder (copied; they are not changed)");
  shotCmd
      ->add_option("--msaa", shotMsaa,
                   "Multisampling: auto (4 on a graphics card, off on a software renderer), off, "
                   "2, 4 or 8")
      ->check(samplesChoice);
  shotCmd->add_flag(
      "--frames-report", shot.framesReport,
      "Print frame and drawing times (median, 99th percentile), draw calls and start-up times");

  try {
    // The validators, needs and excludes all run inside this call. --help also leaves it by an
    // exception; cli.exit prints the fitting text, and CLI11's various error codes are folded into
    // 2.
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version succeed; every argument error exits with 2.
    return cli.exit(e) == 0 ? 0 : 2;
  }
  // Done before the dispatch so that whichever command runs starts with the chosen root.
  if (!contentDir.empty()) platform::Content::SetRoot(contentDir);

  if (*simCmd) {
    // The exclusions let at most one of these three apply, so their order does not matter; with
    // none of them the input stays Idle.
    if (hold) sim.input = SimOptions::RaceInput::Hold;
    // An option converts to true when it was given on the command line, whatever its value.
    if (*scriptOpt) sim.input = SimOptions::RaceInput::Script;
    if (autopilot) sim.input = SimOptions::RaceInput::Autopilot;
    return RunSim(sim, std::cout, std::cerr);
  }
  if (*validateCmd) return RunValidate(validate, std::cout, std::cerr);
  if (*mapCmd) return RunMap(map, std::cout, std::cerr);

  // The validator has already accepted any text found here. At most one of the two strings is
  // filled, since only one subcommand can be parsed.
  if (!playMsaa.empty()) play.msaa = platform::Renderer::ParseSamples(playMsaa);
  if (!shotMsaa.empty()) shot.msaa = platform::Renderer::ParseSamples(shotMsaa);
  if (*shotCmd) return RunScreenshot(shot, std::cout, std::cerr);
  // Reached both for "play" and for no subcommand at all.
  return RunPlay(play, std::cout, std::cerr);
}

}  // namespace app
