// `sim --flow`: the whole game loop headless. The game boots as it does for a player and
// starts on the main menu's race tab; outside a race an impatient player presses the
// default button of the top-most screen or pop-up (start, OK, claim, continue, the
// tutorial's target) with a tap through the event system, found by its object path as a
// finger finds it; in the race the autopilot or the input script plays. A line per round;
// when the game cannot go on (no energy, an error, nothing to press) the run stops and
// says why.
#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/current_preferences_scope.h"
#include "app/flow_driver.h"
#include "app/goals_json.h"
#include "app/headless_run.h"
#include "app/progression_state.h"
#include "core/game_manager.h"
#include "core/race_index.h"
#include "core/utc_text.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/engine.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/storage/preferences_store.h"
#include "progression/currency_manager.h"
#include "race/level_gameplay.h"
#include "race/scene_manager.h"
#include "racers/path_follower_player.h"
#include "racers/player_autopilot.h"
#include "screens/default_button.h"
#include "screens/interface_taps.h"
#include "screens/screen_change_log.h"
#include "screens/screen_race_randomiser.h"
#include "screens/screen_race_select.h"
#include "ui/screen_manager.h"

namespace app {
using namespace platform;

namespace {

using Usage = race::LevelGameplay::UsageState;
using progression::CurrencyManager;
using progression::GameCurrencyTypes;

// Seconds of game time with nothing to press, outside a race and a scene load, after
// which the run stops: the game waits for something no button gives.
constexpr double kStallSeconds = 30.0;
// Frames between two taps: the press goes down one frame and up the next.
constexpr int64_t kFramesPerTap = 3;

bool InMenus(Usage state) { return race::IsMenuTabState(state); }

bool InRace(Usage state) {
  return state == Usage::StartOfRound || state == Usage::Gameplay || state == Usage::Pause;
}

}  // namespace

void FlowDriver::Stop(std::string why, bool isError) {
  if (!stopped) stopped = std::move(why);
  failed = failed || isError;
}

bool FlowDriver::AfterFrame(const Engine& engine) {
  if (stopped) return false;
  race::LevelGameplay* level = race::LevelGameplay::Instance();
  if (!booted) {
    const auto* game = FindObjectOfType<core::GameManager>();
    booted = game && game->HasLoadedManagers() && level;
    if (!booted) return true;
  }
  if (!level) return true;  // between two scenes
  const Usage state = level->CurrentState();
  if (ui::ScreenManager::HasInstance())
    if (const auto* randomiser =
            ui::ScreenManager::Instance()->GetScreen<screens::ScreenRaceRandomiser>(
                ui::ScreenType::ScreenRaceRandomiser);
        randomiser && randomiser->CurrentState() == screens::RandomisationState::GoToRace)
      randomiserPick = randomiser->SelectedRaceIndex();
  FollowRace(*level, state, engine);
  if (racing && !RaceOver(*level)) {
    // The race is the player's, but for the super power introduction, which holds the
    // race until its button is pressed.
    if (const racers::PathFollowerPlayer* player = level->Player();
        player && player->IsSuperPowerTutorialShowing())
      Press();
    return true;
  }
  if (PlayingMenuScript(state)) return true;
  if (rounds.size() >= static_cast<size_t>(races) && InMenus(state)) return false;
  if (state == Usage::Store) {
    // The refill was asked for and could not be paid: the game sends the player to the
    // store, which sells no coins for real money (its free packs are far from a refill).
    Stop("no energy: a race needs " + std::to_string(CurrencyManager::RaceStartEnergyCost) +
         " energy and " + std::to_string(CurrencyManager::GetCurrentEnergy()) +
         " is left; a refill costs " +
         std::to_string(screens::ScreenRaceSelect::kEnergyRefillCost) + " coins and " +
         std::to_string(CurrencyManager::GetCurrency(GameCurrencyTypes::Hard)) + " are held");
    return false;
  }
  Press();
  return !stopped;
}

bool FlowDriver::Covered() const {
  if (!ui::ScreenManager::HasInstance()) return false;
  const ui::ScreenManager* screens = ui::ScreenManager::Instance();
  const ui::LoadingScreenBase* loading = screens->LoadingScreen();
  return screens->CurrentState() != ui::ScreenManager::FadingState::FadedUp ||
         (loading && loading->IsShowing());
}

bool FlowDriver::PlayingMenuScript(Usage state) {
  if (!menuScript) return false;
  if (!menuScriptEnd) {
    if (!InMenus(state) || Covered()) return false;
    const double now = Time::UnscaledTime();
    double last = 0.0;
    for (const auto& step : menuScript->Steps()) last = std::max(last, step.time);
    Input::PlayScript(menuScript->Shifted(now));
    // Its last tap has gone up and the screen it opens has a second to show.
    menuScriptEnd = now + last + 1.0;
  }
  if (Time::UnscaledTime() <= *menuScriptEnd) {
    stalled = 0.0;
    return true;
  }
  return false;
}

bool FlowDriver::RaceOver(const race::LevelGameplay& level) const {
  const racers::PathFollower* p = level.PlayerRacer();
  return level.PlayerHasLostRace() || (p && p->HasFinishedRace());
}

void FlowDriver::FollowRace(race::LevelGameplay& level, Usage state, const Engine& engine) {
  const racers::PathFollower* p = level.PlayerRacer();
  if (!racing && state == Usage::Gameplay) BeginAttempt(level, engine);
  if (!racing) return;
  if (p && p->HasFinishedRace() && !current.finishTime)
    current.finishTime = Time::TimeSinceStart() - raceStart;
  if (coinsAtRaceEnd < 0 && RaceOver(level))
    coinsAtRaceEnd = CurrencyManager::GetCurrency(GameCurrencyTypes::Hard);
  if (level.HasRoundEnded()) {
    EndRound(level);
    return;
  }
  // Restarted or left from the pause screen: that attempt is no round.
  if (!InRace(state)) racing = false;
}

void FlowDriver::BeginAttempt(race::LevelGameplay& level, const Engine& engine) {
  racing = true;
  raceStart = Time::TimeSinceStart();
  coinsAtRaceEnd = -1;
  coinsAtRaceStart = CurrencyManager::GetCurrency(GameCurrencyTypes::Hard);
  current = Round{};
  const Scene* scene = engine.ActiveScene();
  current.scene = scene ? scene->Name() : "";
  if (race::SceneManager::HasInstance()) {
    race::SceneManager* scenes = race::SceneManager::Instance();
    current.raceIndex = scenes->PreviousRaceIndex().value_or(scenes->CurrentRaceIndex());
  }
  // The script's times count from the start of the round's race; a restart within the
  // round does not play it again.
  if (!scriptPlayedThisRound) Input::PlayScript(script.Shifted(Time::UnscaledTime()));
  scriptPlayedThisRound = true;
  if (autopilot)
    if (racers::PathFollowerPlayer* player = level.Player();
        player && !player->GetObject().GetComponent<racers::PlayerAutopilot>())
      racers::PlayerAutopilot::AttachTo(*player);
}

void FlowDriver::EndRound(const race::LevelGameplay& level) {
  racing = false;
  scriptPlayedThisRound = false;
  const racers::PathFollower* p = level.PlayerRacer();
  current.won = !level.PlayerHasLostRace();
  current.place = p ? p->PodiumPosition() : 0;
  current.deaths = p ? p->Deaths() : 0;
  for (const auto& racer : level.AllBeans()) current.racers += racer ? 1 : 0;
  const int coins = CurrencyManager::GetCurrency(GameCurrencyTypes::Hard);
  current.reward = coins - (coinsAtRaceEnd < 0 ? coins : coinsAtRaceEnd);
  current.collected = (coinsAtRaceEnd < 0 ? coins : coinsAtRaceEnd) - coinsAtRaceStart;
  rounds.push_back(current);
  const Round& r = rounds.back();
  out << "round " << rounds.size() << ": " << r.scene << " (race index " << r.raceIndex
      << "): " << (r.won ? "won" : "lost") << ", " << ReportPlace(r.place, r.racers)
      << (r.finishTime ? " in " + Fixed(*r.finishTime, 2) + " s" : std::string(", not finished"))
      << ", " << r.deaths << (r.deaths == 1 ? " death" : " deaths") << ", reward " << r.reward
      << " coins, " << r.collected << " coins collected" << std::endl;
}

void FlowDriver::Press() {
  const int64_t frame = Time::FrameCount();
  if (frame - lastTapFrame < kFramesPerTap) return;
  stalled += Time::UnscaledDeltaTime();
  if (Covered()) {
    stalled = 0.0;  // a scene is loading
    return;
  }
  Button* button = screens::DefaultButton::Current();
  if (!button) {
    if (stalled > kStallSeconds)
      Stop("stuck: nothing to press for " + Fixed(kStallSeconds, 0) + " s on " +
           screens::ScreenChangeLog::ActiveScreen());
    return;
  }
  const std::string path = screens::InterfacePathOf(button->GetObject());
  if (path.empty()) {
    Stop("the default button \"" + button->GetObject().Name() + "\" is on no screen", true);
    return;
  }
  std::string error;
  auto tap = InputScript::Parse(Fixed(Time::UnscaledTime(), 4) + " tap " + path, error);
  if (!tap) {
    Stop("cannot tap " + path + ": " + error, true);
    return;
  }
  Input::PlayScript(std::move(*tap));
  lastTapFrame = frame;
  stalled = 0.0;
}

namespace {

nlohmann::json RoundJson(const FlowDriver::Round& r) {
  return {{"scene", r.scene},
          {"raceIndex", r.raceIndex},
          {"won", r.won},
          {"place", r.place},
          {"finishTime", r.finishTime ? nlohmann::json(*r.finishTime) : nlohmann::json(nullptr)},
          {"deaths", r.deaths},
          {"reward", r.reward},
          {"collected", r.collected}};
}

}  // namespace

int RunFlow(const SimOptions& options, std::ostream& out, std::ostream& err) {
  const float frameStep = 1.0f / 60.0f;
  // Long enough for every round the run asks for, with its menus and loads.
  long long frames = static_cast<long long>((60.0 + 240.0 * options.races) / frameStep);
  if (options.frames) frames = *options.frames;
  if (options.seconds)
    frames = static_cast<long long>(std::ceil(*options.seconds / frameStep - 1e-6));

  std::optional<InputScript> raceScript = RaceScriptFor(options, err);
  if (!raceScript) return 2;
  InputScript script = std::move(*raceScript);

  std::filesystem::path dataDir;
  if (!PrepareDataDir(options.dataDir, dataDir, err)) return 2;
  LogCapture errors;
  PreferencesStore store(dataDir / "prefs.json");
  CurrentPreferencesScope preferences(store);
  Random::InitState(options.seed);
  SeedInstanceIds(options.seed, store.File());

  FlowDriver driver(options.races, std::move(script),
                    options.input == SimOptions::RaceInput::Autopilot, out);
  if (!options.menuScriptFile.empty()) {
    std::optional<InputScript> taps = LoadScriptOrSay(options.menuScriptFile, err);
    if (!taps) return 2;
    driver.SetMenuScript(std::move(*taps));
  }
  screens::ScreenChangeLog screenLog;
  std::string scriptError;
  int raceIndex = 0;
  bool saved = false;
  nlohmann::json goalsJson = nlohmann::json::array();
  ProgressionState progression;
  {
    HeadlessViewOff unwatched;
    Engine engine;
    HeadlessLoop loop(engine, frameStep);
    screens::UseInterfaceTaps();
    if (!options.utc.empty()) Time::UseSimulatedClock(*core::ParseUtc(options.utc));
    engine.SceneLoadFailed.Subscribe(
        [&](const std::string& e) { driver.Stop("error: " + e, true); });
    engine.InstantiateFailed.Subscribe(
        [&](const std::string& e) { driver.Stop("error: " + e, true); });
    out << "sim: the game loop, " << options.races << (options.races == 1 ? " round" : " rounds")
        << ", seed " << options.seed << ", saves in " << dataDir.string() << std::endl;
    if (!engine.LoadSceneNow(options.scene).empty()) return 2;  // logged, with file and field
    loop.RunFrames(frames, [&] {
      screenLog.Poll(Time::TimeSinceStart());
      if (!Input::ScriptError().empty()) {
        scriptError = Input::ScriptError();
        const std::string& file =
            options.menuScriptFile.empty() ? options.scriptFile : options.menuScriptFile;
        driver.Stop("error: " + file + ": " + scriptError, true);
        return false;
      }
      return driver.AfterFrame(engine);
    });
    if (!driver.Stopped() && driver.Rounds().size() < static_cast<size_t>(options.races))
      driver.Stop("time ran out after " + Fixed(Time::TimeSinceStart(), 0) + " s of game time");
    loop.Shutdown();  // the game saves as it quits
    goalsJson = RunningGoalsJson();
    progression = ProgressionState::Read();
    raceIndex = core::StoredRaceIndex();
    saved = store.Flush();
  }

  const int rounds = static_cast<int>(driver.Rounds().size());
  out << "flow: " << rounds << (rounds == 1 ? " round" : " rounds") << " played, race index "
      << raceIndex << " stored" << (driver.Stopped() ? "; stopped: " + *driver.Stopped() : "")
      << "\n";
  if (progression.known) out << progression.Text() << "\n";
  int exitCode = driver.Failed() ? 3 : 0;
  if (!saved) {
    err << "error: the game could not be saved in " << dataDir.string() << "\n";
    exitCode = exitCode ? exitCode : 4;
  }
  if (driver.Failed()) err << *driver.Stopped() << "\n";
  if (options.json) {
    nlohmann::json roundsJson = nlohmann::json::array();
    for (const auto& r : driver.Rounds()) roundsJson.push_back(RoundJson(r));
    nlohmann::json screensJson = nlohmann::json::array();
    for (const auto& change : screenLog.Changes())
      screensJson.push_back(
          {{"time", change.time}, {"screen", change.name}, {"enabled", change.enabled}});
    nlohmann::json summary = {
        {"rounds", roundsJson},
        {"raceIndex", raceIndex},
        {"screens", screensJson},
        {"stopped", driver.Stopped() ? nlohmann::json(*driver.Stopped()) : nlohmann::json(nullptr)},
        {"errors", errors.Count(LogLevel::Error)},
        {"goals", goalsJson}};
    progression.AddTo(summary);
    if (driver.RandomiserPick()) summary["randomiser"] = {{"picked", *driver.RandomiserPick()}};
    out << summary.dump() << "\n";
  }
  return exitCode;
}

}  // namespace app
