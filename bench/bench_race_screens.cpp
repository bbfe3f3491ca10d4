// The race's screens from their shipped templates: a frame of the HUD with the
// confirmation pop-up over it (layout, the event system and drawing into the interface
// canvas), the heap allocations of a steady frame and its draw calls.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "core/countdown_manager.h"
#include "interface_frames.h"
#include "localisation/loc_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/template_ref.h"
#include "platform/input/input.h"
#include "platform/render/ui_canvas.h"
#include "platform/storage/preferences_store.h"
#include "platform/ui/ui_system.h"
#include "progression/currency_manager.h"
#include "screens/popup_samples.h"
#include "screens/screen_race_randomiser.h"
#include "ui/screen_manager.h"

namespace {
using namespace platform;

// The HUD is enabled first and the confirmation opened after it, so both are up in every measured
// frame. A set-up step that fails skips the benchmark with a message, so a half-built interface
// never yields a figure.
void BM_HudUnderConfirmation(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  PreferencesStore store;
  SetCurrentPreferences(&store);
  {
    Engine engine;
    // Set before any screen is made, and the same 1080 by 2340 that is handed to the measuring
    // call below; change both together.
    Input::SetScreenSize(1080, 2340);
    Object::Create("LocManager")->AddComponent<localisation::LocManager>();
    Object* made = Instantiate(TemplateRef{"managers/ScreenManager"});
    // A null result passes through to the check below, which thus covers both a template that
    // failed and one without a ScreenManager.
    auto* manager = made ? made->GetComponent<ui::ScreenManager>() : nullptr;
    if (!manager) {
      state.SkipWithError("the screen manager template did not load");
      return;
    }
    manager->LoadScreen(ui::ScreenType::ScreenHUD, TemplateRef{"screens/ScreenHUD"});
    manager->EnableScreen(ui::ScreenType::ScreenHUD, true);
    std::string error;
    if (!screens::OpenSamplePopup("ScreenConfirmation", error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    bench::MeasureInterfaceFrames(state, engine, 1080, 2340);
  }
  // The block above has ended by now, so the engine was torn down while the store was still
  // current.
  SetCurrentPreferences(nullptr);
}
BENCHMARK(BM_HudUnderConfirmation)->Unit(benchmark::kMicrosecond);

// The race randomiser while its three dials turn (loops without end, so every measured
// frame lays the dials' cells out again).
void BM_RandomiserDialsTurning(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  PreferencesStore store;
  // Written before the store becomes current, so no read through the current store can miss it.
  store.SetInt("RaceId", 120);
  SetCurrentPreferences(&store);
  {
    Engine engine;
    Input::SetScreenSize(1080, 2340);
    Object::Create("LocManager")->AddComponent<localisation::LocManager>();
    auto* countdowns = Object::Create("Countdowns")->AddComponent<core::CountdownManager>();
    // Filled in before the first engine.Frame below, the call in which Start runs.
    countdowns->selfManagedTimers = {
        {core::CountdownIds::RandomLevelEnergy, 1440.0f, false, false, false, true}};
    Object::Create("Currencies")->AddComponent<progression::CurrencyManager>();
    Object* made = Instantiate(TemplateRef{"managers/ScreenManager"});
    auto* manager = made ? made->GetComponent<ui::ScreenManager>() : nullptr;
    if (!manager) {
      state.SkipWithError("the screen manager template did not load");
      return;
    }
    manager->LoadScreen(ui::ScreenType::ScreenRaceRandomiser,
                        TemplateRef{"screens/ScreenRaceRandomiser"});
    auto* randomiser =
        manager->GetScreen<screens::ScreenRaceRandomiser>(ui::ScreenType::ScreenRaceRandomiser);
    if (!randomiser) {
      state.SkipWithError("the randomiser template did not load");
      return;
    }
    // No linger and no delay, so the five frames below, about 0.083 s of game time, are enough to
    // get the dials moving. The huge loop count keeps them from stopping while frames are
    // measured. All three are set before the screen is enabled and the play begins.
    randomiser->startIdleLingerDuration = 0.0f;
    randomiser->dialDelay = 0.0f;
    randomiser->dialLoopCount = 1000000;
    // Values are cached for the whole process: every run starts with its plays.
    progression::CurrencyManager::SetCurrency(progression::GameCurrencyTypes::RandomLevelEnergy, 3,
                                              false);
    manager->EnableScreen(ui::ScreenType::ScreenRaceRandomiser, true);
    randomiser->ButtonEvent_PlayRandomLevel();
    for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60.0f);  // into Accelerate
    // Only the first dial is sampled. An empty list gives null and fails the check below; without
    // that check, dials at rest would be measured as a cheap frame and the figure would look like
    // an improvement.
    const auto* dial = randomiser->scrollViews.empty() ? nullptr : randomiser->scrollViews[0].Get();
    if (!dial || !dial->Controller() || !dial->Controller()->IsAutoScrolling()) {
      state.SkipWithError("the dials are not turning");
      return;
    }
    // The timed iterations run inside this call, so all the set-up above stays out of the
    // measurement.
    bench::MeasureInterfaceFrames(state, engine, 1080, 2340);
  }
  SetCurrentPreferences(nullptr);
}
BENCHMARK(BM_RandomiserDialsTurning)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
