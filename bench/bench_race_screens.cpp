// The race's screens from their shipped templates: a frame of the HUD with the
// confirmation pop-up over it (layout, the event system and drawing into the interface
// canvas), the heap allocations of a steady frame and its draw calls.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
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
#include "screens/popup_samples.h"
#include "ui/screen_manager.h"

namespace {
using namespace platform;

void BM_HudUnderConfirmation(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  PreferencesStore store;
  SetCurrentPreferences(&store);
  {
    Engine engine;
    Input::SetScreenSize(1080, 2340);
    Object::Create("LocManager")->AddComponent<localisation::LocManager>();
    Object* made = Instantiate(TemplateRef{"managers/ScreenManager"});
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
  SetCurrentPreferences(nullptr);
}
BENCHMARK(BM_HudUnderConfirmation)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
