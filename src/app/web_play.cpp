// `play` in a browser page: the game in the page's canvas, its frames run by the browser.
// main() returns once the loop is handed over, so everything the game needs lives in one
// session on the heap for as long as the page is open.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <malloc.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/window_commands.h"
#include "core/game_manager.h"
#include "platform/audio/audio.h"
#include "platform/backend/web/web_saves.h"
#include "platform/backend/web/web_window.h"
#include "platform/engine/engine.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/storage/preferences_store.h"
#include "race/level_gameplay.h"
#include "racers/path_follower.h"

namespace app {
namespace fs = std::filesystem;
using namespace platform;

namespace {

struct WebSession {
  fs::path dataDir;
  std::unique_ptr<PreferencesStore> store;
  std::unique_ptr<WebWindow> window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<RaceBooter> booter;
  std::unique_ptr<WebLoop> loop;
  bool autopilot = false;
  bool ended = false;
  bool firstFrameTold = false;
  bool raceFrameTold = false;
  std::string status;  // the last status text handed to the page

  ~WebSession() {
    // In order: nothing may outlive what it points at.
    loop.reset();
    booter.reset();
    engine.reset();
    SetCurrentPreferences(nullptr);
    renderer.reset();
    window.reset();
  }
};

std::unique_ptr<WebSession> g_session;

// The page is told when the first frame is drawn and when the first race frame is.
void TellPage(const char* event) {
  EM_ASM(
      {
        var name = UTF8ToString($0);
        if (Module['onGameEvent']) Module['onGameEvent'](name);
      },
      event);
}

bool AfterFrame(WebSession& session) {
  if (!session.firstFrameTold) {
    session.firstFrameTold = true;
    TellPage("first-frame");
  }
  if (const Camera* camera = Renderer::FindCamera()) {
    const Transform& t = camera->GetTransform();
    Audio::SetListener(t.Position(), t.Forward(), t.Up());
  }
  Audio::Update();
  if (!session.booter->AfterFrame()) {
    std::fprintf(stderr, "error: %s\n", session.booter->Error().c_str());
    return false;
  }
  if (!session.raceFrameTold && session.booter->RaceLoaded()) {
    session.raceFrameTold = true;
    TellPage("race-frame");
  }
  return !session.engine->QuitRequested();
}

// The page hidden or going away: a phone may close it without another word, so the game
// saves now (the saves are copied to the browser's storage after the flush).
void SaveForTheBackground(WebSession& session) {
  if (core::GameManager::HasInstance())
    core::GameManager::Instance()->Save();
  else
    session.store->Flush();
}

void EndSession() {
  WebSession& session = *g_session;
  if (session.ended) return;
  session.ended = true;
  session.loop->Shutdown();  // focus lost, paused, quit: the game saves
  if (!session.store->Flush())
    std::fprintf(stderr, "error: the game could not be saved in %s\n",
                 session.dataDir.string().c_str());
  Audio::CloseDevice();
  TellPage("ended");
}

}  // namespace

int RunWebPlay(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  std::string error;
  auto window = WebWindow::Open(error);
  std::unique_ptr<Renderer> renderer;
  if (window) {
    Renderer::Settings settings;
    settings.getProcAddress = &WebWindow::GetProcAddress;
    renderer = Renderer::Create(settings, error);
  }
  if (!window || !renderer) {
    renderer.reset();
    window.reset();
    return PlayHeadlessInstead(options, error, out, err);
  }

  auto session = std::make_unique<WebSession>();
  if (!PrepareDataDir(options.dataDir, session->dataDir, err)) return 2;
  WebSaves::Install();
  session->store = std::make_unique<PreferencesStore>(session->dataDir / "prefs.json");
  SetCurrentPreferences(session->store.get());
  session->window = std::move(window);
  session->renderer = std::move(renderer);
  int samples = ChooseMultisampling(options.msaa, *session->store, err);
  // The context names itself only "WebGL"; the browser's own renderer name tells a CPU one.
  if (samples == Renderer::AUTO_SAMPLES && WebWindow::IsSoftwareRenderer()) samples = 0;
  session->renderer->SetSamples(samples);
  out << "play: drawing with " << session->renderer->DeviceName() << ", multisampling "
      << Renderer::SamplesName(session->renderer->Samples()) << "\n";
  std::string audioError;
  if (!Audio::OpenDevice(audioError)) out << "play: no sound (" << audioError << ")\n";
  if (std::string libraryError; !Audio::LoadSoundLibrary(libraryError))
    err << "warning: " << libraryError << "\n";

  session->engine = std::make_unique<Engine>();
  Input::Reset();
  session->window->UpdateSize();
  if (!session->engine->LoadSceneNow("Boot").empty()) return 2;
  out << (options.autopilot ? "play: the autopilot runs the player's bean. Saves in "
                            : "play: touch and hold to run, let go to stop. Saves in ")
      << session->dataDir.string() << std::endl;
  session->autopilot = options.autopilot;
  // A player's game starts on the menus; a race asked for, or the autopilot's, at once.
  session->booter = std::make_unique<RaceBooter>(*session->engine, options.race, options.autopilot,
                                                 options.race.has_value() || options.autopilot);
  session->loop = std::make_unique<WebLoop>(*session->engine, *session->window, *session->renderer);
  g_session = std::move(session);
  WebSession* s = g_session.get();
  s->window->SetVisibilityListener([s](bool hidden) {
    if (hidden) SaveForTheBackground(*s);
  });
  g_session->loop->Start([s] { return AfterFrame(*s); }, [] { EndSession(); });
  return 0;
}

}  // namespace app

// What the page (and its tests) can ask of the running game.
extern "C" {

// The game's state as one JSON object: frames, game and real time, the page's visibility,
// the race and the player's progress, the bytes allocated on the heap.
EMSCRIPTEN_KEEPALIVE const char* skedaddle_status() {
  using namespace platform;
  nlohmann::json status;
  app::WebSession* session = app::g_session.get();
  status["running"] = session != nullptr && !session->ended;
  if (session) {
    status["frames"] = session->loop->Frames();
    status["lastDelta"] = session->loop->LastDelta();
    status["hidden"] = session->window->Hidden();
    status["width"] = session->window->Width();
    status["height"] = session->window->Height();
    status["samples"] = session->renderer->Samples();
    status["raceLoaded"] = session->booter->RaceLoaded();
    status["raceStarted"] = session->booter->RaceStarted();
    status["saves"] = session->store->FlushCount();
  }
  // The heap: what the game has allocated now (the wasm memory itself only ever grows).
  status["heapInUse"] = static_cast<double>(mallinfo().uordblks);
  status["time"] = Time::TimeSinceStart();
  status["unscaledTime"] = Time::UnscaledTime();
  if (const race::LevelGameplay* level = race::LevelGameplay::Instance()) {
    status["state"] = EnumName(level->CurrentState());
    status["countingDown"] = level->IsCountingDown();
    status["gameplayActive"] = level->IsGameplayActive();
    for (const auto& ref : level->AllBeans()) {
      const racers::PathFollower* racer = ref.Get();
      if (!racer || !racer->IsPlayer()) continue;
      status["player"] = {{"progress", racer->PercentageTravelledOnCurrentPath()},
                          {"status", EnumName(racer->GetCharacterStatus())},
                          {"place", racer->PodiumPosition()},
                          {"finished", racer->HasFinishedRace()}};
    }
  }
  const std::string text = status.dump();
  if (!session) {
    static std::string noSession;
    noSession = text;
    return noSession.c_str();
  }
  session->status = text;
  return session->status.c_str();
}

// Loads race `index` (0 = the first) as play --race does, the autopilot as the page began.
EMSCRIPTEN_KEEPALIVE int skedaddle_load_race(int index) {
  app::WebSession* session = app::g_session.get();
  if (!session || session->ended || index < 0) return 0;
  session->booter = std::make_unique<app::RaceBooter>(*session->engine, index, session->autopilot);
  session->raceFrameTold = false;
  return 1;
}

// The page is going away: the game saves as when it is hidden (the page copies the saves
// to the browser's storage right after).
EMSCRIPTEN_KEEPALIVE void skedaddle_page_hide() {
  app::WebSession* session = app::g_session.get();
  if (!session || session->ended) return;
  if (!session->window->Hidden()) {
    session->engine->SendApplicationFocus(false);
    session->engine->SendApplicationPause(true);
  }
  app::SaveForTheBackground(*session);
}
}

#endif
