#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "core/game_manager.h"
#include "core/prefs_value_handler.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/storage/preferences_store.h"

namespace app {
namespace fs = std::filesystem;
using namespace platform;

fs::path ResolveDataDir(const std::string& given) {
  if (!given.empty()) return fs::path(given);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "skedaddle";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "skedaddle";
  return fs::path("skedaddle-data");
}

namespace {
std::string Fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}
}  // namespace

int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
  const float frameStep = 1.0f / 60.0f;
  long long frames = 600;
  if (options.frames) frames = *options.frames;
  if (options.seconds) frames = static_cast<long long>(std::ceil(*options.seconds / frameStep - 1e-6));
  if (frames <= 0) {
    err << "error: nothing to run: give --frames or --seconds above 0\n";
    return 2;
  }

  const fs::path dataDir = ResolveDataDir(options.dataDir);
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    err << "error: cannot use the data folder " << dataDir << ": " << ec.message() << "\n";
    return 2;
  }

  LogCapture errors;  // counted for the summary
  PreferencesStore store(dataDir / "prefs.json");
  SetCurrentPreferences(&store);
  Random::InitState(options.seed);

  int exitCode = 0;
  std::string loadError;
  long long ran = 0;
  double seconds = 0.0;
  std::string finalScene;
  int managersLoaded = 0, managersConfigured = 0;
  bool hasLoadedManagers = false;
  bool saved = false;
  {
    Engine engine;
    HeadlessLoop loop(engine, frameStep);
    engine.SceneLoadFailed.Subscribe([&](const std::string& e) {
      if (loadError.empty()) loadError = e;
    });
    out << "sim: booting \"" << options.scene << "\", seed " << options.seed << ", " << frames << " frames ("
        << Fixed(frames * frameStep, 2) << " s), saves in " << dataDir.string() << "\n";
    const std::string bootError = engine.LoadSceneNow(options.scene);
    if (!bootError.empty()) {  // already logged, with the file and the field
      SetCurrentPreferences(nullptr);
      return 2;
    }
    const int framesPerSecond = static_cast<int>(std::lround(1.0 / frameStep));
    ran = loop.RunFrames(frames, [&] {
      if (Time::FrameCount() % framesPerSecond == 0) {
        const Scene* scene = engine.ActiveScene();
        out << "frame " << Time::FrameCount() << "  time " << Fixed(Time::TimeSinceStart(), 2) << " s  scene "
            << (scene ? scene->Name() : "(none)") << "\n";
      }
      return true;
    });
    seconds = Time::TimeSinceStart();
    loop.Shutdown();  // focus lost, paused, quit: the game saves
    if (const Scene* scene = engine.ActiveScene()) finalScene = scene->Name();
    if (auto* game = FindObjectOfType<core::GameManager>()) {
      hasLoadedManagers = game->HasLoadedManagers();
      managersConfigured = static_cast<int>(game->managerTemplates.size());
      for (const auto& m : game->ManagerObjects()) managersLoaded += static_cast<bool>(m);
    }
    // The save at quit went through the value store; confirm it reached the disk.
    saved = store.Flush();
  }
  const std::string playTime = core::PrefsValueHandler::GetString("StoredGlobalPlayTime", std::string("0"));
  SetCurrentPreferences(nullptr);

  if (!loadError.empty()) {
    err << "error: " << loadError << "\n";
    exitCode = 3;
  }
  if (!saved) {
    err << "error: the game could not be saved in " << dataDir.string() << "\n";
    exitCode = exitCode ? exitCode : 4;
  }

  const int errorCount = errors.Count(LogLevel::Error);
  out << "summary: " << ran << " frames, " << Fixed(seconds, 2) << " s, scene \"" << finalScene << "\", managers "
      << managersLoaded << "/" << managersConfigured << (hasLoadedManagers ? " loaded" : " (start-up not finished)")
      << ", stored play time " << playTime << " s, " << errorCount << " error(s) logged\n";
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
                              {"errors", errorCount}};
    out << summary.dump() << "\n";
  }
  return exitCode;
}

}  // namespace app
