/*
 * Plays the game in a hidden window at a fixed 60 frames per second of game time and writes one
 * frame as a PNG, a timing report, or both. Options are checked before the window opens, and saves
 * live in a temporary folder. A hook in the engine's Render phase does the drawing, while the main
 * loop decides before each frame whether the hook should also read the pixels. The loop ends once
 * they are read, on an error, or at a frame limit, and the report is printed from the times
 * gathered on the way.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include <unistd.h>
#include "app/app.h"
#include "app/current_preferences_scope.h"
#include "app/sim_power.h"
#include "app/window_commands.h"
#include "platform/backend/desktop/desktop_window.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/engine/template_ref.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/storage/preferences_store.h"
#include "screens/interface_taps.h"
#include "screens/popup_samples.h"

namespace app {
namespace fs = std::filesystem;
using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {
// A fresh folder removed when it goes out of scope.
class TempFolder {
 public:
  // The process id keeps runs at the same time apart. A folder left by an earlier process with the
  // same id is emptied first, so the run does not start from its saves.
  explicit TempFolder(const std::string& prefix) {
    path = fs::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(path, ec);
    fs::create_directories(path, ec);
  }
  ~TempFolder() {
    // The error_code overload reports a failure instead of throwing, which a destructor must not
    // do.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  const fs::path& Path() const { return path; }

 private:
  fs::path path;
};

std::string Ms(double seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f ms", seconds * 1000.0);
  return buffer;
}

// Takes the nearest rank, without interpolation: the median of 4 values is the 2nd smallest, and
// the 99th percentile of 10 is the largest. The values come by copy because they are sorted here,
// and an empty list gives 0.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  // Ranks count from 1 and indexes from 0, hence the minus one. At p = 0 the rank is already 0,
  // and subtracting would wrap the unsigned value.
  const size_t i = std::min(values.size() - 1,
                            static_cast<size_t>(std::ceil(p * values.size())) - (p > 0 ? 1 : 0));
  return values[i];
}
}  // namespace

// Returns 0 on success, 2 for bad options, saves, overlay or Boot scene, 3 when there is no window
// or renderer or the run itself fails, and 4 when the PNG cannot be written.
int RunScreenshot(const ScreenshotOptions& options, std::ostream& out, std::ostream& err) {
  const auto started = Clock::now();
  if (options.out.empty() && !options.framesReport) {
    err << "error: give --out FILE.png (or --frames-report)\n";
    return 2;
  }
  std::string error;
  if (const std::string bad = ScreenshotStage::Check(options.show); !bad.empty()) {
    err << "error: " << bad << "\n";
    return 2;
  }
  std::optional<SimPower> power;
  if (!options.power.empty()) {
    const auto type = SimPower::Parse(options.power);
    if (!type) {
      err << "error: --power must name a super power, got \"" << options.power << "\"\n";
      return 2;
    }
    power.emplace(*type, options.scriptFile.empty());
    SimPower::UsePowerCommand();  // before the script is read: "power" is one of its words
  }
  std::optional<InputScript> script;
  if (!options.scriptFile.empty()) {
    script = InputScript::Load(options.scriptFile, error);
    if (!script) {
      err << "error: " << error << "\n";
      return 2;
    }
  }
  // The font loads while the window opens.
  Renderer::Settings rendererSettings;
  rendererSettings.font = Renderer::LoadFontAsync();
  rendererSettings.getProcAddress = &DesktopWindow::GetProcAddress;
  // Unlike in play, the choice is used for this run only and not stored.
  rendererSettings.samples = options.msaa.value_or(Renderer::AUTO_SAMPLES);
  DesktopWindow::Options windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  // Nobody looks at this window, and without vsync the buffer swap does not wait for the display,
  // which would distort the times reported.
  windowOptions.visible = false;
  windowOptions.vsync = false;
  auto window = DesktopWindow::Open(windowOptions, error);
  const double windowSeconds = std::chrono::duration<double>(Clock::now() - started).count();
  if (!window) {
    err << "error: screenshot needs a display: " << error << " (run it under `xvfb-run -a`)\n";
    return 3;
  }
  auto renderer = Renderer::Create(rendererSettings, error);
  if (!renderer) {
    err << "error: " << error << "\n";
    return 3;
  }
  const double rendererSeconds = std::chrono::duration<double>(Clock::now() - started).count();

  // Saves go to a scratch folder: a screenshot never touches the player's progress.
  TempFolder scratch("skedaddle-screenshot");
  if (!options.savesFrom.empty()) {
    std::error_code copyError;
    // Copied before the store below opens the file. The folder named by the option is only read.
    std::filesystem::copy_file(std::filesystem::path(options.savesFrom) / "prefs.json",
                               scratch.Path() / "prefs.json", copyError);
    if (copyError) {
      err << "error: no saves to start from in " << options.savesFrom << ": " << copyError.message()
          << "\n";
      return 2;
    }
  }
  PreferencesStore store(scratch.Path() / "prefs.json");
  CurrentPreferencesScope preferences(store);
  // On the menus, --race is the race the save has reached.
  if (options.menus) store.SetInt("RaceId", options.race);
  Random::InitState(options.seed);

  const float frameStep = 1.0f / 60.0f;
  int exitCode = 0;
  {
    Engine engine;
    Input::Reset();
    Input::SetScreenSize(window->Width(), window->Height());
    screens::UseInterfaceTaps();
    if (power) SimPower::UsePowerCommand();
    // Done before Boot loads, so the game starts on the prepared saves. This stage object is
    // temporary, and the one that is stepped is made after the boot.
    ScreenshotStage(options.show).PrepareSaves();
    double raceStart = -1.0;
    bool scriptStarted = false, popupOpened = false;
    bool capture = false, captured = false, firstDrawn = false;
    double firstFrameSeconds = 0.0;
    Image frame(0, 0);
    std::vector<double> drawTimes;
    // Called from inside engine.Frame. It captures the locals by reference, so it is removed after
    // the loop while they still exist. Finish waits for the graphics card, so that drawTimes
    // covers the drawing itself and not just the issuing of commands.
    const EventToken hook = engine.AddFrameHook(FramePhase::Render, [&] {
      const auto drawStarted = Clock::now();
      renderer->Render(window->Width(), window->Height());
      renderer->Finish();
      drawTimes.push_back(std::chrono::duration<double>(Clock::now() - drawStarted).count());
      if (!firstDrawn) {
        renderer->Finish();
        firstDrawn = true;
        firstFrameSeconds = std::chrono::duration<double>(Clock::now() - started).count();
      }
      // Read here, before the loop swaps buffers, because the back buffer's content is not
      // dependable after a swap.
      if (capture && !captured) {
        frame = renderer->ReadPixels(window->Width(), window->Height());
        captured = true;
      }
    });
    const std::string bootError = engine.LoadSceneNow("Boot");
    if (!bootError.empty()) {
      return 2;
    }
    // On the menus no race is handed over and none is started at once. Otherwise the race asked
    // for starts right away.
    RaceBooter booter(engine, options.menus ? std::nullopt : std::optional<int>(options.race),
                      options.autopilot, !options.menus);
    ScreenshotStage stage(options.show);
    bool holding = false;
    std::vector<double> frameTimes, loopTimes;
    std::vector<int> drawCalls;
    long long triangles = 0, culled = 0;
    // Boot and load within 60 s of game time, then the race to the time asked for.
    const long long limit = static_cast<long long>((60.0 + options.seconds) / frameStep);
    // With no overlay asked for, this counts as done from the start. Otherwise it is made once, on
    // the first pass after the race scene has loaded.
    bool overlaid = options.overlay.empty();
    for (long long i = 0; i < limit && !captured; ++i) {
      if (!overlaid && booter.RaceLoaded()) {
        overlaid = true;
        if (!Instantiate(TemplateRef{options.overlay})) {
          err << "error: the overlay \"" << options.overlay << "\" could not be made\n";
          return 2;
        }
      }
      // Looks one step ahead, because the frame about to run ends that much later: for 2 s it is
      // the frame starting near 1.983 s. The small tolerance keeps rounding in the summed steps
      // from delaying the shot by a frame.
      capture = booter.RaceLoaded() && booter.SinceLoaded() + frameStep >= options.seconds - 1e-6;
      if (booter.RaceLoaded()) stage.Step(booter.SinceLoaded(), options.seconds);
      if (power && booter.RaceLoaded()) {
        // Kept from the first pass that sees the race started. Until then the power is given -1.
        if (raceStart < 0.0 && booter.RaceStarted()) raceStart = Time::TimeSinceStart();
        power->AfterFrame(raceStart);
      }
      const auto t0 = Clock::now();
      window->PollEvents(engine);
      engine.Frame(frameStep);
      // Waits for the graphics card before the clock is read. frameTimes thus covers events, game
      // and drawing, and loopTimes, taken further down, the buffer swap too.
      renderer->Finish();
      frameTimes.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
      drawCalls.push_back(renderer->LastFrameStats().drawCalls);
      triangles += renderer->LastFrameStats().triangles;
      culled += renderer->LastFrameStats().culled;
      window->SwapBuffers();
      loopTimes.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
      if (!booter.AfterFrame()) {
        err << "error: " << booter.Error() << "\n";
        exitCode = 3;
        break;
      }
      if (!options.popup.empty() && !popupOpened && booter.RaceLoaded()) {
        popupOpened = true;
        if (!screens::OpenSamplePopup(options.popup, error)) {
          err << "error: --popup: " << error << "\n";
          exitCode = 3;
          break;
        }
      }
      // A script plays from the race scene's load; a tap it cannot place ends the run.
      if (script && !scriptStarted && booter.RaceLoaded()) {
        // Shifted by the current time, so the script's own times count from the load of the race
        // scene and not from the start of the engine.
        Input::PlayScript(script->Shifted(Time::UnscaledTime()));
        scriptStarted = true;
      }
      if (!Input::ScriptError().empty()) {
        err << "error: " << options.scriptFile << ": " << Input::ScriptError() << "\n";
        exitCode = 3;
        break;
      }
      // The screen is held from the moment the race starts (unless the autopilot or a
      // script plays).
      if (!holding && !options.autopilot && !script && booter.RaceStarted()) {
        Input::SubmitMousePosition(window->Width() * 0.5f, window->Height() * 0.5f);
        Input::SubmitMouseButton(0, true);
        holding = true;
      }
    }
    engine.RemoveFrameHook(FramePhase::Render, hook);
    // Taken out while the engine still exists, so no tap is resolved against its interface later.
    Input::SetTapResolver(nullptr);
    // Reached without an earlier error only when the frame limit ran out. Other failures have
    // printed their own message.
    if (exitCode == 0 && !captured) {
      err << "error: the race did not load in time, so no frame was written\n";
      exitCode = 3;
    }
    if (captured && !options.out.empty()) {
      if (!frame.WritePng(options.out, error)) {
        err << "error: " << error << "\n";
        exitCode = 4;
      } else {
        out << "screenshot: wrote " << options.out << " (" << frame.Width() << " x "
            << frame.Height() << ", race " << options.race << " at " << options.seconds << " s)\n";
      }
    }
    // One pass of the loop adds to both frameTimes and drawCalls, so this check also covers the
    // divisions by their sizes below. The report is printed after a failed run as well, for the
    // frames it got through.
    if (options.framesReport && !frameTimes.empty()) {
      double sum = 0;
      int maxCalls = 0;
      for (int c : drawCalls) {
        sum += c;
        maxCalls = std::max(maxCalls, c);
      }
      out << "frames: " << frameTimes.size() << " at " << window->Width() << " x "
          << window->Height() << ", frame time median " << Ms(Percentile(frameTimes, 0.5))
          << ", 99th percentile " << Ms(Percentile(frameTimes, 0.99)) << ", drawing median "
          << Ms(Percentile(drawTimes, 0.5)) << ", 99th percentile "
          << Ms(Percentile(drawTimes, 0.99)) << ", with the buffer swap median "
          << Ms(Percentile(loopTimes, 0.5)) << ", draw calls per frame mean "
          << sum / drawCalls.size() << " max " << maxCalls << ", triangles per frame mean "
          << triangles / static_cast<long long>(frameTimes.size()) << ", culled per frame mean "
          << culled / static_cast<long long>(frameTimes.size()) << "\ndrawing with "
          << renderer->DeviceName() << ", multisampling "
          << Renderer::SamplesName(renderer->Samples()) << "\nstart-up: window after "
          << Ms(windowSeconds) << ", renderer after " << Ms(rendererSeconds)
          << ", first drawn frame after " << Ms(firstFrameSeconds) << "\n";
    }
    // Sent while the scratch store is still current, so whatever the game saves on quitting goes
    // to the temporary folder.
    engine.SendApplicationQuit();
  }
  return exitCode;
}

}  // namespace app
