/*
 * Runs the game in a window, or one autopilot race headless when no window or renderer can be had.
 * With a window, the data folder and preferences are set up first, then the sound, then an engine
 * that loads the Boot scene and runs under the desktop loop until the window closes, a signal
 * arrives or the race booter reports an error. The end has a fixed order: the loop shuts down so
 * the game can save, the store is flushed to disk, the engine goes, and the audio device closes
 * last.
 */
#include <csignal>
#include <filesystem>
#include <ostream>

#include "app/app.h"
#include "app/current_preferences_scope.h"
#include "app/window_commands.h"
#include "platform/audio/audio.h"
#include "platform/backend/desktop/desktop_window.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/storage/preferences_store.h"

namespace app {
namespace fs = std::filesystem;
using namespace platform;

namespace {
// Ctrl-C or a polite kill ends the game as closing the window does: it saves first.
volatile std::sig_atomic_t g_quitRequested = 0;
// Only sets a flag, as little else is allowed inside a signal handler. The loop looks at it once
// per frame.
void RequestQuit(int) { g_quitRequested = 1; }
}  // namespace

// A value from the command line wins and is stored for later runs. Otherwise the stored one is
// used, and auto when there is none or it does not parse.
int ChooseMultisampling(const std::optional<int>& asked, PreferencesStore& store,
                        std::ostream& err) {
  if (asked) {
    store.SetString(kMultisamplingKey, Renderer::SamplesName(*asked));
    return *asked;
  }
  if (!store.HasKey(kMultisamplingKey)) return Renderer::AUTO_SAMPLES;
  const std::string stored = store.GetString(kMultisamplingKey, "<not a string>");
  if (const auto samples = Renderer::ParseSamples(stored)) return *samples;
  err << "warning: " << store.File().string() << ": \"" << kMultisamplingKey << "\" is \"" << stored
      << "\", not auto, off, 2, 4 or 8; drawing with auto\n";
  // With the unreadable value gone, a later run finds no key and takes auto without warning again.
  store.DeleteKey(kMultisamplingKey);
  return Renderer::AUTO_SAMPLES;
}

// Takes over the data folder and the race, race 0 when none was asked for, and passes on the exit
// code of the sim run.
int PlayHeadlessInstead(const PlayOptions& options, const std::string& why, std::ostream& out,
                        std::ostream& err) {
  out << "No game window: " << why << ".\nPlaying one race headless instead, the autopilot at the "
      << "player's bean (try `skedaddle sim --help` for the headless player).\n";
  SimOptions demo;
  demo.dataDir = options.dataDir;
  demo.race = options.race.value_or(0);
  demo.input = SimOptions::RaceInput::Autopilot;
  return RunSim(demo, out, err);
}

int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err) {
#ifdef __EMSCRIPTEN__
  // The web build leaves here, so none of the desktop code below runs in it.
  return RunWebPlay(options, out, err);
#endif
  std::string error;
  // The font loads while the window opens.
  Renderer::Settings rendererSettings;
  rendererSettings.font = Renderer::LoadFontAsync();
  rendererSettings.getProcAddress = &DesktopWindow::GetProcAddress;
  DesktopWindow::Options windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.fullscreen = options.fullscreen;
  auto window = DesktopWindow::Open(windowOptions, error);
  std::unique_ptr<Renderer> renderer;
  if (window) renderer = Renderer::Create(rendererSettings, error);
  // Without a window the renderer is never tried, so `error` still says why the window failed. The
  // renderer is released before the window it was made for.
  if (!window || !renderer) {
    renderer.reset();
    window.reset();
    return PlayHeadlessInstead(options, error, out, err);
  }

  fs::path dataDir;
  if (!PrepareDataDir(options.dataDir, dataDir, err)) return 2;
  PreferencesStore store(dataDir / "prefs.json");
  CurrentPreferencesScope preferences(store);
  // Set only now because the stored choice is in the preferences, which are opened after the
  // renderer exists.
  renderer->SetSamples(ChooseMultisampling(options.msaa, store, err));
  out << "play: drawing with " << renderer->DeviceName() << ", multisampling "
      << Renderer::SamplesName(renderer->Samples()) << "\n";
  int exitCode = 0;
  std::string audioError;
  // A missing device or sound library is reported, and the game goes on without it.
  if (!Audio::OpenDevice(audioError)) out << "play: no sound (" << audioError << ")\n";
  if (std::string libraryError; !Audio::LoadSoundLibrary(libraryError))
    err << "warning: " << libraryError << "\n";
  {
    Engine engine;
    Input::Reset();
    Input::SetScreenSize(window->Width(), window->Height());
    if (!engine.LoadSceneNow("Boot").empty()) {
      return 2;
    }
    out << (options.autopilot
                ? "play: the autopilot runs the player's bean; close the window to quit. Saves in "
                : "play: hold the left mouse button to run, let go to stop; close the window to "
                  "quit. "
                  "Saves in ")
        << dataDir.string() << std::endl;
    // A player's game starts on the menus; a race asked for, or the autopilot's, at once.
    RaceBooter booter(engine, options.race, options.autopilot,
                      options.race.has_value() || options.autopilot);
    DesktopLoop loop(engine, *window, *renderer);
    // Cleared before the handlers go in, so a request left from an earlier run in this process
    // cannot end this one at once.
    g_quitRequested = 0;
    auto previousInt = std::signal(SIGINT, RequestQuit);
    auto previousTerm = std::signal(SIGTERM, RequestQuit);
    // Returning true keeps the loop going. The quit flag is checked first, so nothing more is done
    // in that frame once a signal has come.
    loop.Run([&] {
      if (g_quitRequested) return false;
      // Sounds are heard from the camera the frame is drawn from.
      if (const Camera* camera = Renderer::FindCamera()) {
        const Transform& t = camera->GetTransform();
        Audio::SetListener(t.Position(), t.Forward(), t.Up());
      }
      Audio::Update();
      if (booter.AfterFrame()) return true;
      err << "error: " << booter.Error() << "\n";
      exitCode = 3;
      return false;
    });
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    loop.Shutdown();  // focus lost, paused, quit: the game saves
    // Flushed after Shutdown, so that what the game saves on quitting reaches the disk too.
    if (!store.Flush()) {
      err << "error: the game could not be saved in " << dataDir.string() << "\n";
      // An earlier failure keeps its code: a booter error stays 3 even when the flush fails as
      // well.
      exitCode = exitCode ? exitCode : 4;
    }
  }
  Audio::CloseDevice();
  return exitCode;
}

}  // namespace app
