/*
 * Plays the game without a display at a fixed step of 1/60 s and reports the result as text and,
 * on request, as one line of JSON. RunSim checks the options, then hands over to RunFlow, to a
 * single RunOnce, or to a series of RunOnce calls with consecutive seeds. RunOnce sets up saves
 * and seeds, boots the engine and lets RaceRun look at the game after each frame; once the loop
 * has shut down it reads the results. Time, Input, Random and the preferences are shared global
 * state, so the order of the set-up steps matters.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/current_preferences_scope.h"
#include "app/goals_json.h"
#include "app/headless_run.h"
#include "app/progression_state.h"
#include "app/sim_power.h"
#include "core/game_consts.h"
#include "core/game_manager.h"
#include "core/instance_id.h"
#include "core/prefs_value_handler.h"
#include "core/utc_text.h"
#include "platform/animation/animator.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera_rig.h"
#include "platform/render/particle_system.h"
#include "platform/storage/preferences_store.h"
#include "progression/bean_manager.h"
#include "progression/currency_manager.h"
#include "race/level_gameplay.h"
#include "race/scene_manager.h"
#include "racers/path_follower.h"
#include "racers/path_follower_player.h"
#include "racers/player_autopilot.h"
#include "screens/interface_taps.h"
#include "screens/screen_change_log.h"

namespace app {
namespace fs = std::filesystem;
using namespace platform;

// The first usable source wins: the given folder, then XDG_DATA_HOME, then HOME, then a folder
// relative to the working directory. A variable that is set but empty counts as unset; without
// that test an empty HOME would give the relative path ".local/share/skedaddle". Nothing is
// created here.
fs::path ResolveDataDir(const std::string& given) {
  if (!given.empty()) return fs::path(given);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return fs::path(xdg) / "skedaddle";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "skedaddle";
  return fs::path("skedaddle-data");
}

// A folder that already exists is no error, so repeated runs can share one. dir is filled in even
// on failure, because the message names it. The error_code overload reports failure without
// throwing.
bool PrepareDataDir(const std::string& given, fs::path& dir, std::ostream& err) {
  dir = ResolveDataDir(given);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!ec) return true;
  err << "error: cannot use the data folder " << dir << ": " << ec.message() << "\n";
  return false;
}

// The ids depend on both the seed and the bytes of the save file: the same pair repeats a run,
// while a changed save gives another sequence for the same seed. With no file the loop body never
// runs and the starting value alone is mixed with the seed.
void SeedInstanceIds(unsigned seed, const fs::path& prefsFile) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a over the saved file
  std::ifstream in(prefsFile, std::ios::binary);
  char c;
  while (in.get(c)) {
    // The cast matters where char is signed: byte 0xE9 would otherwise be sign-extended and flip
    // all the upper bits, giving other ids than on a platform with unsigned char.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  core::InstanceId::SeedForRepeatableRuns(hash ^ seed);
}

// Gives text such as "2nd / 8", or "" when either number is not positive. The last two digits are
// tested first because 11 to 13 take "th" despite their last digit: 12 and 112 get "th", while 22
// has lastTwo 22 and gets "nd".
std::string ReportPlace(int place, int racers) {
  if (place <= 0 || racers <= 0) return "";
  const int lastTwo = place % 100;
  const char* suffix = "th";
  if (lastTwo < 11 || lastTwo > 13) {
    if (place % 10 == 1) suffix = "st";
    if (place % 10 == 2) suffix = "nd";
    if (place % 10 == 3) suffix = "rd";
  }
  return std::to_string(place) + suffix + " / " + std::to_string(racers);
}
std::optional<InputScript> LoadScriptOrSay(const std::string& file, std::ostream& err) {
  std::string error;
  std::optional<InputScript> loaded = InputScript::Load(file, error);
  if (!loaded) err << "error: " << error << "\n";
  return loaded;
}

// Only the Script case can fail, with the reason already written to err. Autopilot falls to the
// default and gets an idle script, since its driving comes from the component RaceRun attaches
// when the race begins.
std::optional<InputScript> RaceScriptFor(const SimOptions& options, std::ostream& err) {
  switch (options.input) {
    case SimOptions::RaceInput::Hold:
      return InputScript::HoldFromStart();
    case SimOptions::RaceInput::Script:
      return LoadScriptOrSay(options.scriptFile, err);
    default:
      return InputScript::Idle();
  }
}

// snprintf always terminates the text and cuts it at 63 characters, so a huge value is shortened
// rather than written past the buffer. Fixed(2.5, 2) gives "2.50".
std::string Fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

namespace {

// Drives a race run: waits for start-up, loads the race scene, starts the input with the
// race and follows the racers.
class RaceRun {
 public:
  // A snapshot that Track refreshes each frame. The numbers keep their last values if the game
  // object goes away, so reports read these fields and not the Ref.
  struct Racer {
    Ref<racers::PathFollower> racer;
    std::string name;
    bool isPlayer = false;
    bool finished = false;
    int place = 0;  // 0 while not over the line
    double finishTime = 0.0;
    int deaths = 0, respawns = 0;
    float distance = 0.0f;
    // The run ended with this racer standing still behind the finished player (bots
    // behind a player about to finish do not move on).
    bool heldBehindPlayer = false;
  };

  // The engine and the power are borrowed and must outlive every AfterFrame call; power may be
  // null. The script's times are relative to the race start and are shifted only when gameplay
  // begins.
  RaceRun(Engine& engine, int raceIndex, InputScript script, bool autopilot,
          SimPower* power = nullptr)
      : engine(engine),
        sceneName(core::GameConsts::Scenes::GetRaceScene(raceIndex)),
        script(std::move(script)),
        autopilot(autopilot),
        power(power) {}

  const std::string& SceneName() const { return sceneName; }
  // Empty until the countdown is over. RunOnce relies on this to tell a race that never started
  // from one that merely ran out of frames.
  const std::vector<Racer>& Racers() const { return racers; }
  // Deaths of all racers by the kind of obstruction that dealt them ("Other": items).
  const std::map<std::string, int>& DeathsByObstacle() const { return deathsByObstacle; }
  // The player's own deaths by kind.
  const std::map<std::string, int>& PlayerDeathsByObstacle() const {
    return playerDeathsByObstacle;
  }
  bool PlayerFinished() const {
    for (const Racer& r : racers)
      if (r.isPlayer && r.finished) return true;
    return false;
  }

  // After each frame; false when the run is over (the player finished or the load failed).
  bool AfterFrame() {
    // A call moves on by one phase at most, so each phase first acts on a later frame than the one
    // that selected it. The phases only go forward.
    switch (phase) {
      case Phase::Booting: {
        const auto* game = FindObjectOfType<core::GameManager>();
        // The race load waits until the managers are up and neither the scene manager nor the
        // engine is busy with a scene, so it does not overlap the start-up's own loading.
        // HasInstance comes first because there may be no scene manager yet.
        const bool sceneSettled =
            !race::SceneManager::HasInstance() || race::SceneManager::Instance()->SceneLoaded();
        if (game && game->HasLoadedManagers() && sceneSettled && !engine.IsLoadingScene()) {
          load = engine.LoadSceneAsync(sceneName);
          phase = Phase::Loading;
        }
        return true;
      }
      case Phase::Loading:
        if (!load->IsDone()) return true;
        // Ending here leaves the racer list empty, which RunOnce turns into the "did not start"
        // error.
        if (load->Failed()) return false;
        // Straight from the race select tab through pre-start into the countdown.
        if (race::LevelGameplay* level = race::LevelGameplay::Instance())
          level->startRaceAtOnce = true;
        phase = Phase::Countdown;
        return true;
      case Phase::Countdown: {
        // The race has no start time yet, so -1 stands in for it; once racing, the same call gets
        // raceStart.
        if (power) power->AfterFrame(-1.0);
        const race::LevelGameplay* level = race::LevelGameplay::Instance();
        if (!level || !level->IsGameplayActive()) return true;
        // The race is on: the input's times count from here.
        raceStart = Time::TimeSinceStart();
        Input::PlayScript(script.Shifted(raceStart));
        if (autopilot) AttachAutopilot();
        // The list is built once, at the start, and empty references are skipped. Its order
        // decides ties later, both for racers finishing in the same frame and for equal distances
        // in PlaceTheRest.
        for (const auto& racer : level->AllBeans())
          if (racer) racers.push_back({racer, racer->GetObject().Name(), racer->IsPlayer()});
        phase = Phase::Racing;
        return true;
      }
      case Phase::Racing:
        if (power) power->AfterFrame(raceStart);
        return Track();
    }
    return true;
  }

 private:
  enum class Phase { Booting, Loading, Countdown, Racing };

  // No racer still on the course may move (after the player's finish: all held back).
  bool NoneCanMove() const {
    // Finished racers and those whose object is gone do not count as able to move.
    for (const Racer& r : racers)
      if (!r.finished && r.racer && r.racer->IsAllowedToUpdate()) return false;
    return true;
  }

  // Must run after the level has created its racers, hence the call at the start of the race. The
  // cast picks out the player's class, so bots and empty references are passed over.
  void AttachAutopilot() {
    if (const race::LevelGameplay* level = race::LevelGameplay::Instance())
      for (const auto& ref : level->AllBeans())
        if (auto* player = dynamic_cast<racers::PathFollowerPlayer*>(ref.Get()))
          racers::PlayerAutopilot::AttachTo(*player);
  }

  // False once the run is over: every racer is over the line, or the player has won and
  // the round has ended. A lost race is played out (gameplay switched back on) so every
  // racer gets its place.
  bool Track() {
    // All racers are brought up to date before any test for the end, so the deaths and finishes of
    // the last frame are still counted.
    for (Racer& r : racers) {
      racers::PathFollower* racer = r.racer.Get();
      if (!racer) continue;
      r.distance = racer->DistanceTravelledOnCurrentPath();
      // Catches up with the racer's own counter, which may have grown by more than one since the
      // last frame. With 1 counted here and 3 there, the loop runs twice, and both deaths go to
      // the last killer's kind, the only one the racer is asked for.
      while (r.deaths < racer->Deaths()) {
        ++r.deaths;
        const course::ObstructionType killer = racer->LastKillerType();
        const std::string kind =
            killer == course::ObstructionType::Invalid ? std::string("Other") : EnumName(killer);
        ++deathsByObstacle[kind];
        if (r.isPlayer) ++playerDeathsByObstacle[kind];
      }
      r.respawns = racer->Respawns();
      // The finished flag makes this happen once per racer. Places come from the running count, so
      // they are unique: two racers crossing in one frame get the same time but different places,
      // in list order.
      if (!r.finished && racer->HasFinishedRace()) {
        r.finished = true;
        r.finishTime = Time::TimeSinceStart() - raceStart;
        r.place = ++finishedCount;
      }
    }
    // A racer whose object vanished before finishing never raises the count, so this test cannot
    // end such a run; the tests below or the frame limit do.
    if (finishedCount == static_cast<int>(racers.size())) return false;
    if (PlayerFinished() && NoneCanMove()) {
      for (Racer& r : racers) r.heldBehindPlayer = !r.finished;
      return false;
    }
    race::LevelGameplay* level = race::LevelGameplay::Instance();
    if (!level) return false;
    // Tested before HasRoundEnded on purpose: returning true here keeps a lost race running even
    // if the round counts as ended, until the remaining racers are in or the frames run out.
    if (level->PlayerHasLostRace()) {
      if (!level->IsGameplayActive()) level->SetGameplayActive(true);
      return true;
    }
    return !level->HasRoundEnded();
  }

 public:
  // While racing: the player's place and share of its path, and the racers over the line.
  std::string Progress() const {
    // The percentage is held as a share of 1, so 0.42 shows as 42%. The place is the live one from
    // the racer until the player finishes.
    if (phase != Phase::Racing) return "";
    for (const Racer& r : racers) {
      const racers::PathFollower* racer = r.racer.Get();
      if (!r.isPlayer || !racer) continue;
      const int count = static_cast<int>(racers.size());
      return "  player " +
             (r.finished ? "over the line" : ReportPlace(racer->PodiumPosition(), count)) + ", " +
             Fixed(100.0 * racer->PercentageTravelledOnCurrentPath(), 0) +
             "% of the course, deaths " + std::to_string(r.deaths) + ", " +
             std::to_string(finishedCount) + "/" + std::to_string(count) + " over the line";
    }
    return "";
  }

  // Places for the racers not over the line: after those who are, by distance run.
  void PlaceTheRest() {
    // Call it after the last frame. With two finishers and two others at distances 80 and 95, the
    // one at 95 gets place 3 and the one at 80 place 4. The finished flag stays false, so a place
    // above 0 alone does not mean a finish.
    std::vector<Racer*> rest;
    for (Racer& r : racers)
      if (!r.finished) rest.push_back(&r);
    std::stable_sort(rest.begin(), rest.end(),
                     [](const Racer* a, const Racer* b) { return a->distance > b->distance; });
    int place = finishedCount;
    for (Racer* r : rest) r->place = ++place;
  }

 private:
  Engine& engine;
  std::string sceneName;
  InputScript script;
  bool autopilot = false;
  SimPower* power = nullptr;
  Phase phase = Phase::Booting;
  std::shared_ptr<SceneLoadOperation> load;
  double raceStart = 0.0;
  int finishedCount = 0;
  std::vector<Racer> racers;
  std::map<std::string, int> deathsByObstacle;
  std::map<std::string, int> playerDeathsByObstacle;
};
}  // namespace

// What one race run leaves for a series of runs.
struct RaceOutcome {
  // These are copies that outlive the run's engine. The series reads only the plain fields of each
  // Racer, never its Ref, whose object belonged to that engine.
  std::vector<RaceRun::Racer> racers;
  std::map<std::string, int> deathsByObstacle;
  std::map<std::string, int> playerDeathsByObstacle;
};

namespace {
// The racers of one run as the JSON summary lists them.
nlohmann::json RacersJson(const std::vector<RaceRun::Racer>& racers) {
  // An unfinished racer has a null finishTime, so that 0 is not taken for a time; its place is
  // still a number, given by PlaceTheRest.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& r : racers)
    list.push_back(
        {{"name", r.name},
         {"isPlayer", r.isPlayer},
         {"finished", r.finished},
         {"place", r.place},
         {"finishTime", r.finished ? nlohmann::json(r.finishTime) : nlohmann::json(nullptr)},
         {"deaths", r.deaths},
         {"respawns", r.respawns},
         {"distance", r.distance}});
  return list;
}
}  // namespace

// Returns 0 for a good run, 2 for bad set-up or missing managers, 3 for a failed load,
// instantiation, race start or script, and 4 for a failed save. outcome may be null and is filled
// only for a race.
int RunOnce(const SimOptions& options, std::ostream& out, std::ostream& err, RaceOutcome* outcome) {
  const float frameStep = 1.0f / 60.0f;
  long long frames = options.race ? 7200 : 600;  // with a race: 120 s
  // Seconds are applied after frames and so win if both are given. The float step is slightly
  // above 1/60, so 0.5 s divides to about 29.999998 and rounds up to 30 frames; the small
  // subtraction keeps a quotient just over a whole number from costing an extra frame.
  if (options.frames) frames = *options.frames;
  // Checked by RunSim: finite, above 0 and at most kMaxSimSeconds.
  if (options.seconds)
    frames = static_cast<long long>(std::ceil(*options.seconds / frameStep - 1e-6));
  // RunSim's checks do not make this redundant: 1e-9 seconds is above 0, yet it rounds to 0
  // frames.
  if (frames <= 0) {
    err << "error: nothing to run: give --frames or --seconds above 0\n";
    return 2;
  }

  std::optional<SimPower> power;
  // Parse's result is dereferenced without a test, which relies on CheckSimOptions having refused
  // unknown names; the same holds for the UTC text below.
  if (!options.power.empty()) {
    power.emplace(*SimPower::Parse(options.power),
                  options.input == SimOptions::RaceInput::Hold ||
                      options.input == SimOptions::RaceInput::Autopilot);
    SimPower::UsePowerCommand();  // before the script is read: "power" is one of its words
  }
  // Read before the data folder is prepared, so a bad script ends the run with nothing created on
  // disk.
  std::optional<InputScript> raceScript = RaceScriptFor(options, err);
  if (!raceScript) return 2;
  InputScript script = std::move(*raceScript);

  fs::path dataDir;
  if (!PrepareDataDir(options.dataDir, dataDir, err)) return 2;

  LogCapture errors;  // counted for the summary
  PreferencesStore store(dataDir / "prefs.json");
  CurrentPreferencesScope preferences(store);
  Random::InitState(options.seed);
  // The file is hashed before the engine boots, while it still holds what the previous run left;
  // the game's own saves would change the ids.
  SeedInstanceIds(options.seed, store.File());

  int exitCode = 0;
  std::string loadError, instantiateError;
  long long ran = 0;
  double seconds = 0.0;
  std::string finalScene;
  int managersLoaded = 0, managersConfigured = 0;
  bool hasLoadedManagers = false;
  bool saved = false;
  // Declared outside the engine's block because the report reads it afterwards, although it refers
  // to that engine. After the block only its stored values may be used: the racer list and the
  // scene name.
  std::optional<RaceRun> raceRun;
  screens::ScreenChangeLog screenLog;
  std::string activeScreen = "None";
  std::string scriptError;
  nlohmann::json goalsJson = nlohmann::json::array();
  ProgressionState progressionState;
  {
    // Nothing is drawn: what only drawing reads is not simulated.
    HeadlessViewOff unwatched;
    Engine engine;
    HeadlessLoop loop(engine, frameStep);
    // Scripted taps land on the interface's elements.
    screens::UseInterfaceTaps();
    if (power) SimPower::UsePowerCommand();
    if (!options.utc.empty()) Time::UseSimulatedClock(*core::ParseUtc(options.utc));
    // Only the first message is kept, as later ones are often consequences of it. The strings are
    // declared outside the block, so they outlive the engine that writes to them.
    engine.SceneLoadFailed.Subscribe([&](const std::string& e) {
      if (loadError.empty()) loadError = e;
    });
    engine.InstantiateFailed.Subscribe([&](const std::string& e) {
      if (instantiateError.empty()) instantiateError = e;
    });
    out << "sim: booting \"" << options.scene << "\", seed " << options.seed << ", " << frames
        << " frames (" << Fixed(frames * frameStep, 2) << " s), saves in " << dataDir.string()
        << "\n";
    const std::string bootError = engine.LoadSceneNow(options.scene);
    if (!bootError.empty()) {  // already logged, with the file and the field
      return 2;
    }
    if (options.race)
      raceRun.emplace(engine, *options.race, std::move(script),
                      options.input == SimOptions::RaceInput::Autopilot, power ? &*power : nullptr);
    // Rounding is needed: 1 / frameStep is about 59.999997, which a plain cast would cut to 59.
    const int framesPerSecond = static_cast<int>(std::lround(1.0 / frameStep));
    // Returning false stops the loop. The progress line is printed before RaceRun looks at this
    // frame, so its death and finish counts are those of the frame before.
    ran = loop.RunFrames(frames, [&] {
      if (Time::FrameCount() % framesPerSecond == 0) {
        const Scene* scene = engine.ActiveScene();
        out << "frame " << Time::FrameCount() << "  time " << Fixed(Time::TimeSinceStart(), 2)
            << " s  scene " << (scene ? scene->Name() : "(none)")
            << (raceRun ? raceRun->Progress() : std::string()) << "\n";
      }
      screenLog.Poll(Time::TimeSinceStart());
      // A tap the script could not place ends the run: what follows it would not be
      // what the script meant.
      if (!Input::ScriptError().empty()) {
        scriptError = Input::ScriptError();
        return false;
      }
      return raceRun ? raceRun->AfterFrame() : true;
    });
    // Read before Shutdown, so that whatever the pause and quit do to the screens is not reported
    // as the screen the run ended on.
    activeScreen = screens::ScreenChangeLog::ActiveScreen();
    if (raceRun) {
      if (raceRun->PlayerFinished())
        out << "sim: the player finished, the run ended at frame " << Time::FrameCount() << "\n";
      // Must come before the copy into outcome: unfinished racers would otherwise enter the series
      // with place 0 and pull the mean place down.
      raceRun->PlaceTheRest();
      if (outcome) {
        outcome->racers = raceRun->Racers();
        outcome->deathsByObstacle = raceRun->DeathsByObstacle();
        outcome->playerDeathsByObstacle = raceRun->PlayerDeathsByObstacle();
      }
    }
    seconds = Time::TimeSinceStart();
    loop.Shutdown();  // focus lost, paused, quit: the game saves
    // Goals and progression are read after the quit but while the engine still exists, since its
    // objects are gone at the end of this block.
    goalsJson = RunningGoalsJson();
    progressionState = ProgressionState::Read();
    if (const Scene* scene = engine.ActiveScene()) finalScene = scene->Name();
    if (auto* game = FindObjectOfType<core::GameManager>()) {
      hasLoadedManagers = game->HasLoadedManagers();
      managersConfigured = static_cast<int>(game->managerTemplates.size());
      for (const auto& m : game->ManagerObjects()) managersLoaded += static_cast<bool>(m);
    }
    // The save at quit went through the value store; confirm it reached the disk.
    saved = store.Flush();
  }
  const std::string playTime =
      core::PrefsValueHandler::GetString("StoredGlobalPlayTime", std::string("0"));

  // Start-up finished without every manager: the game cannot run as configured.
  if (hasLoadedManagers && managersLoaded < managersConfigured) {
    err << "error: " << managersConfigured - managersLoaded << " of " << managersConfigured
        << " managers failed to load (the errors above say why)\n";
    // The first failure sets the code and later ones keep it, though each still prints its
    // message: a missing manager together with a failed save returns 2, not 4. A run too short to
    // finish start-up is not counted as a failure here.
    exitCode = 2;
  }
  if (!loadError.empty()) {
    err << "error: " << loadError << "\n";
    exitCode = exitCode ? exitCode : 3;
  }
  if (!instantiateError.empty()) {
    err << "error: " << instantiateError << "\n";
    exitCode = exitCode ? exitCode : 3;
  }
  if (raceRun && raceRun->Racers().empty()) {
    err << "error: race \"" << raceRun->SceneName() << "\" did not start within " << ran
        << " frames\n";
    exitCode = exitCode ? exitCode : 3;
  }
  if (!scriptError.empty()) {
    err << "error: " << options.scriptFile << ": " << scriptError << "\n";
    exitCode = exitCode ? exitCode : 3;
  }
  if (!saved) {
    err << "error: the game could not be saved in " << dataDir.string() << "\n";
    exitCode = exitCode ? exitCode : 4;
  }

  const int errorCount = errors.Count(LogLevel::Error);
  out << "summary: " << ran << " frames, " << Fixed(seconds, 2) << " s, scene \"" << finalScene
      << "\", managers " << managersLoaded << "/" << managersConfigured
      << (hasLoadedManagers ? " loaded" : " (start-up not finished)") << ", stored play time "
      << playTime << " s, " << errorCount << " error(s) logged\n";
  if (progressionState.known) out << progressionState.Text() << "\n";
  if (power) out << power->Text() << "\n";
  nlohmann::json racersJson = nlohmann::json::array();
  if (raceRun) {
    if (raceRun->Racers().empty())
      out << "race \"" << raceRun->SceneName() << "\": the race did not start\n";
    for (const auto& r : raceRun->Racers()) {
      out << "racer " << r.name << ": " << (r.isPlayer ? "player" : "bot") << ", "
          << (r.finished ? "finished, place " + std::to_string(r.place) + ", time " +
                               Fixed(r.finishTime, 2) + " s"
                         : std::string(r.heldBehindPlayer ? "held behind the player, "
                                                          : "not finished, ") +
                               "place " + std::to_string(r.place))
          << ", deaths " << r.deaths << ", respawns " << r.respawns << ", distance "
          << Fixed(r.distance, 2) << "\n";
    }
    racersJson = RacersJson(raceRun->Racers());
  }
  if (raceRun)
    for (const auto& r : raceRun->Racers())
      if (r.isPlayer)
        out << "result: the player " << (r.finished ? "finished" : "did not finish") << " "
            << ReportPlace(r.place, static_cast<int>(raceRun->Racers().size()))
            << (r.finished ? " in " + Fixed(r.finishTime, 2) + " s" : std::string()) << ", "
            << r.deaths << (r.deaths == 1 ? " death" : " deaths") << "\n";
  nlohmann::json screensJson = nlohmann::json::array();
  for (const auto& change : screenLog.Changes())
    screensJson.push_back(
        {{"time", change.time}, {"screen", change.name}, {"enabled", change.enabled}});
  // The JSON is the last line and holds no line breaks, so a caller can take it from the end of
  // the output. The "power" key exists only when a power was given.
  if (options.json) {
    nlohmann::json summary = {{"bootScene", options.scene},
                              {"scene", finalScene},
                              {"seed", options.seed},
                              {"frames", ran},
                              {"seconds", seconds},
                              {"managersLoaded", managersLoaded},
                              {"managersConfigured", managersConfigured},
                              {"hasLoadedManagers", hasLoadedManagers},
                              {"storedPlayTime", std::strtod(playTime.c_str(), nullptr)},
                              {"saved", saved},
                              {"errors", errorCount},
                              {"racers", racersJson},
                              {"screens", screensJson},
                              {"activeScreen", activeScreen},
                              {"goals", goalsJson}};
    progressionState.AddTo(summary);
    if (power) summary["power"] = power->Json();
    out << summary.dump() << "\n";
  }
  return exitCode;
}

namespace {
// A stream that drops what it is given: the runs of a series print only their one line.
class NullBuffer : public std::streambuf {
 protected:
  // Returning the character reports success. Returning end-of-file would put the stream in a
  // failed state.
  int overflow(int c) override { return c; }
};
}  // namespace

namespace {
// "" when the options can be run, else what is wrong with them.
std::string CheckSimOptions(const SimOptions& options) {
  // The first problem found is the one reported. RunOnce depends on these checks, as it
  // dereferences the parsed power and time and converts the seconds to a frame count.
  const std::string longest = Fixed(kMaxSimSeconds / 3600.0, 0) + " hours";
  if (options.frames && *options.frames < 1)
    return "--frames must be 1 or more, got " + std::to_string(*options.frames);
  if (options.frames && *options.frames > kMaxSimFrames)
    return "--frames must be at most " + std::to_string(kMaxSimFrames) + " (" + longest +
           " of game time), got " + std::to_string(*options.frames);
  if (options.seconds && !std::isfinite(*options.seconds))
    return "--seconds must be a finite number";
  if (options.seconds && !(*options.seconds > 0.0))
    return "--seconds must be above 0, got " + Fixed(*options.seconds, 2);
  if (options.seconds && *options.seconds > kMaxSimSeconds)
    return "--seconds must be at most " + Fixed(kMaxSimSeconds, 0) + " (" + longest + ")";
  if (!options.utc.empty() && !core::ParseUtc(options.utc))
    return "--utc must be a UTC date-time like 2024-05-01T12:00:00Z, got \"" + options.utc + "\"";
  if (options.race && *options.race < 0)
    return "--race must be 0 or more, got " + std::to_string(*options.race);
  if (options.runs < 1 || options.runs > kMaxSimRuns)
    return "--runs must be from 1 to " + std::to_string(kMaxSimRuns) + ", got " +
           std::to_string(options.runs);
  if (options.runs > 1 && !options.race) return "--runs needs --race";
  if (options.input != SimOptions::RaceInput::Idle && !options.race && !options.flow)
    return "--hold, --script and --autopilot need --race or --flow";
  if (options.flow && options.race) return "--flow plays the races in order: leave out --race";
  if (!options.power.empty() && !options.race)
    return "--power needs --race (through --flow the pre-start cards choose the power)";
  if (!options.power.empty() && !SimPower::Parse(options.power))
    return "--power must name a super power (Teleport, PsychicVision, InpenetrableFlesh, "
           "TelekinesisHover, FireProof, Invisibility, ShockProof, Sticky, Agile, Quick, Lucky), "
           "got \"" +
           options.power + "\"";
  if (options.flow && options.runs > 1) return "--runs is for --race";
  if (options.races < 0 || options.races > kMaxFlowRaces)
    return "--races must be from 0 to " + std::to_string(kMaxFlowRaces) + ", got " +
           std::to_string(options.races);
  // A path that cannot be examined also reads as "no such file", because exists returns false on
  // an error.
  if (options.input == SimOptions::RaceInput::Script) {
    std::error_code ec;
    if (!fs::exists(options.scriptFile, ec))
      return "--script " + options.scriptFile + ": no such file";
    if (!fs::is_regular_file(options.scriptFile, ec))
      return "--script " + options.scriptFile + ": not a file";
  }
  return "";
}
}  // namespace

int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
  if (const std::string problem = CheckSimOptions(options); !problem.empty()) {
    err << "error: " << problem << "\n";
    return 2;
  }
  if (options.flow) return RunFlow(options, out, err);
  if (options.runs <= 1) return RunOnce(options, out, err, nullptr);

  // A series: the same race with seeds seed, seed + 1, ...; per racer (by name) the mean
  // place, how often it finished, its mean finish time and deaths; the deaths of the
  // series by obstacle kind.
  struct Totals {
    // Sums over the series. Places and deaths are later divided by the number of runs, finish
    // times by the number of finishes.
    std::string name;
    bool isPlayer = false;
    double places = 0.0, finishTimes = 0.0, deaths = 0.0;
    int finishes = 0;
  };
  std::vector<Totals> totals;
  std::map<std::string, int> deathsByObstacle, playerDeathsByObstacle;
  int playerWins = 0;
  nlohmann::json runsJson = nlohmann::json::array();  // each run's racers, as a single run
  NullBuffer nothing;
  std::ostream quiet(&nothing);
  out << "sim: " << options.runs << " runs of race " << *options.race << " from seed "
      << options.seed << "\n";
  for (int run = 0; run < options.runs; ++run) {
    // The copy keeps the data folder, so each run starts from the saves the one before it left. A
    // run repeated alone with its seed matches only if it also starts from the same saves. From
    // seed 5, the third run uses seed 7.
    SimOptions one = options;
    one.runs = 1;
    one.json = false;
    one.seed = options.seed + static_cast<unsigned>(run);
    RaceOutcome outcome;
    const int code = RunOnce(one, quiet, err, &outcome);
    // One failed run ends the series with its code: the lines already printed stay, but no
    // averages or JSON follow. Errors still show, since only the normal output is silenced.
    if (code != 0) return code;
    std::string line =
        "run " + std::to_string(run + 1) + " (seed " + std::to_string(one.seed) + "):";
    for (const auto& r : outcome.racers) {
      // Racers are matched across runs by name, so names must be distinct within a race, or two
      // racers would share one entry. New entries go at the end, which keeps the report in order
      // of first appearance.
      auto it = std::find_if(totals.begin(), totals.end(),
                             [&](const Totals& t) { return t.name == r.name; });
      if (it == totals.end()) {
        totals.push_back({r.name, r.isPlayer});
        it = totals.end() - 1;
      }
      it->places += r.place;
      it->deaths += r.deaths;
      if (r.finished) {
        ++it->finishes;
        it->finishTimes += r.finishTime;
      }
      if (r.isPlayer) {
        // The finished test is needed because PlaceTheRest gives place 1 to the leader when nobody
        // crossed the line.
        if (r.place == 1 && r.finished) ++playerWins;
        line += " player place " + std::to_string(r.place) + (r.finished ? "" : " (not finished)") +
                ", deaths " + std::to_string(r.deaths);
      }
    }
    out << line << "\n";
    if (options.json)
      runsJson.push_back({{"seed", one.seed}, {"racers", RacersJson(outcome.racers)}});
    for (const auto& [kind, n] : outcome.deathsByObstacle) deathsByObstacle[kind] += n;
    for (const auto& [kind, n] : outcome.playerDeathsByObstacle) playerDeathsByObstacle[kind] += n;
  }

  // Held as a double so that the divisions below keep their fractions: 3 wins in 4 runs give 0.75,
  // not 0.
  const double runs = options.runs;
  const double winRate = playerWins / runs;
  out << "series: " << options.runs << " runs, player win rate " << Fixed(winRate, 3) << "\n";
  nlohmann::json racersJson = nlohmann::json::array();
  for (const Totals& t : totals) {
    // Averaged over finished runs only: finishes at 60 s and 70 s in 5 runs give 65 s with a
    // finish rate of 0.4. Without a finish the text shows "-" and the JSON null.
    const double meanFinish = t.finishes ? t.finishTimes / t.finishes : 0.0;
    out << "racer " << t.name << ": " << (t.isPlayer ? "player" : "bot") << ", mean place "
        << Fixed(t.places / runs, 2) << ", finished " << t.finishes << "/" << options.runs
        << ", mean finish time " << (t.finishes ? Fixed(meanFinish, 2) + " s" : std::string("-"))
        << ", mean deaths " << Fixed(t.deaths / runs, 2) << "\n";
    racersJson.push_back(
        {{"name", t.name},
         {"isPlayer", t.isPlayer},
         {"meanPlace", t.places / runs},
         {"finishRate", t.finishes / runs},
         {"meanFinishTime", t.finishes ? nlohmann::json(meanFinish) : nlohmann::json(nullptr)},
         {"meanDeaths", t.deaths / runs}});
  }
  nlohmann::json byObstacle = nlohmann::json::object();
  for (const auto& [kind, n] : deathsByObstacle) {
    // A kind appears only if it dealt at least one death in the series, so a reader of the JSON
    // should take a missing key as zero.
    byObstacle[kind] = n / runs;
    out << "deaths by " << kind << ": " << Fixed(n / runs, 2) << " per race\n";
  }
  nlohmann::json playerByObstacle = nlohmann::json::object();
  for (const auto& [kind, n] : playerDeathsByObstacle) {
    playerByObstacle[kind] = n / runs;
    out << "player deaths by " << kind << ": " << Fixed(n / runs, 2) << " per race\n";
  }
  if (options.json) {
    const nlohmann::json summary = {
        {"scene", core::GameConsts::Scenes::GetRaceScene(*options.race)},
        {"runs", options.runs},
        {"seed", options.seed},
        {"winRate", winRate},
        {"racers", racersJson},
        {"deathsByObstacle", byObstacle},
        {"playerDeathsByObstacle", playerByObstacle},
        {"perRun", runsJson}};
    out << summary.dump() << "\n";
  }
  return 0;
}

}  // namespace app
