// The screen layer on the shipped screen manager (screen canvas, top canvas, fader):
// switching between two screens of about fifty elements, each playing its animator's "in"
// group; a frame of an enabled screen that changes nothing (its heap allocations: none);
// one of a screen whose idle group loops; an animator's "in" group from start to end.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/render/ui_canvas.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "ui/screen_manager.h"
#include "ui/screen_start_of_round.h"
#include "ui/ui_animator.h"

namespace {
using namespace platform;
using ui::ScreenType;
using ui::UIAnimationType;
using Entry = ui::UIAnimator::AnimationData;

constexpr float FRAME = 1.0f / 60.0f;

RectTransform* Rect(const std::string& name, Transform& parent, Vector2 position, Vector2 size) {
  auto* r = Object::Create(name, &parent)->AddComponent<RectTransform>();
  r->SetAnchoredPosition(position);
  r->SetSizeDelta(size);
  return r;
}

Entry Tween(RectTransform* target, UIAnimationType type, Vector3 from, Vector3 to) {
  Entry e;
  e.rectTransform = target;
  e.AnimationName = "bench";
  e.animationType = type;
  e.duration = 0.3f;
  e.easeType = EaseType::EaseOutBack;
  e.from = from;
  e.to = to;
  return e;
}

// A screen: a title, a panel that slides in and fades, a column of twenty rows (image and
// label), a button that pops in and, with `pulse`, keeps pulsing in the idle group.
ui::ScreenBase* BuildScreen(ui::ScreenManager& screens, ScreenType type, bool pulse) {
  Object* o = Object::Create(EnumName(type), screens.screenMainCanvasParent.Get());
  o->SetActive(false);
  o->AddComponent<RectTransform>()->StretchToParent();
  o->AddComponent<Canvas>();
  o->AddComponent<GraphicRaycaster>();
  auto* group = o->AddComponent<CanvasGroup>();
  auto* screen = o->AddComponent<ui::ScreenStartOfRound>();
  screen->canvasGroup = group;
  screen->visibleHeaderObjects = ui::HeaderFlags::None;

  auto* title = Rect("Title", o->GetTransform(), {0, 800}, {900, 160});
  title->GetObject().AddComponent<UiText>()->text = "Round one";
  auto* panel = Rect("Panel", o->GetTransform(), {0, 0}, {960, 1300});
  panel->GetObject().AddComponent<UiImage>()->cornerRadius = 30;
  auto* panelGroup = panel->GetObject().AddComponent<CanvasGroup>();
  for (int i = 0; i < 20; ++i) {
    auto* row = Rect("Row", panel->GetTransform(), {0, 600.0f - 60.0f * i}, {900, 50});
    row->GetObject().AddComponent<UiImage>();
    Rect("Label", row->GetTransform(), {}, {880, 40})->GetObject().AddComponent<UiText>()->text =
        "A racer's name";
  }
  auto* button = Rect("Button", o->GetTransform(), {0, -800}, {500, 160});
  button->GetObject().AddComponent<UiImage>()->cornerRadius = 40;

  auto* animator = Object::Create("Animator", &o->GetTransform())->AddComponent<ui::UIAnimator>();
  Entry slide = Tween(panel, UIAnimationType::MoveAnchorY, {0, -400, 0}, {0, 0, 0});
  slide.playNextAnimationOnComplete = true;
  slide.startBeforeComplete = true;
  slide.percentageStart = 0.5f;
  Entry fade = Tween(panel, UIAnimationType::Fade, {0, 0, 0}, {1, 0, 0});
  fade.canvasGroup = panelGroup;
  fade.playNextAnimationOnComplete = true;
  Entry pop = Tween(button, UIAnimationType::Scale, {0, 0, 1}, {1, 1, 1});
  animator->inAnimationData = {slide, fade, pop};
  if (pulse) {
    Entry beat = Tween(button, UIAnimationType::Scale, {1, 1, 1}, {1.1f, 1.1f, 1});
    beat.loop = true;
    beat.pingpong = true;
    animator->idleAnimationData = {beat};
  }
  screen->uiToAnimate = {animator};
  o->SetActive(true);
  screens.RegisterScreen(type, screen);
  return screen;
}

// The engine, the shipped screen manager and two screens; the screen manager's fader is
// revealed.
struct Setup {
  explicit Setup(bool pulse) {
    Log::SetConsoleLevel(LogLevel::Error);
    Input::SetScreenSize(1080, 1920);
    engine.Frame(FRAME);
    Object* made = Instantiate(TemplateRef{"managers/ScreenManager"});
    screens = made ? made->GetComponent<ui::ScreenManager>() : nullptr;
    if (!screens || !screens->screenMainCanvasParent) return;
    first = BuildScreen(*screens, ScreenType::ScreenStartOfRound, pulse);
    second = BuildScreen(*screens, ScreenType::ScreenPreStartOfRound, pulse);
    engine.Frame(FRAME);
  }
  bool Ready(benchmark::State& state) const {
    if (first && second) return true;
    state.SkipWithError("the shipped screen manager has no screen canvas");
    return false;
  }
  // Frames with drawing, as a window runs them.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.Frame(FRAME);
      canvas.Begin(1080, 1920);
      UiSystem::Draw(canvas);
    }
  }
  Engine engine;
  UiCanvas canvas;
  ui::ScreenManager* screens = nullptr;
  ui::ScreenBase* first = nullptr;
  ui::ScreenBase* second = nullptr;
};

// One switch: the other screen is enabled (the active one closes), and a frame runs.
void BM_ScreenSwitch(benchmark::State& state) {
  Setup s(false);
  if (!s.Ready(state)) return;
  bool toFirst = true;
  const long long before = bench::Allocations();
  long long switches = 0;
  for (auto _ : state) {
    s.screens->EnableScreen(
        toFirst ? ScreenType::ScreenStartOfRound : ScreenType::ScreenPreStartOfRound, true);
    s.Frames(1);
    toFirst = !toFirst;
    ++switches;
  }
  state.counters["allocations_per_switch"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(switches);
}
BENCHMARK(BM_ScreenSwitch)->Unit(benchmark::kMicrosecond);

// Frames of an enabled screen once its "in" group is over; `pulse` keeps an idle loop on.
void SteadyFrames(benchmark::State& state, bool pulse) {
  Setup s(pulse);
  if (!s.Ready(state)) return;
  s.screens->EnableScreen(ScreenType::ScreenStartOfRound, true);
  s.Frames(90);  // the "in" group ends; the idle loop has started
  const long long before = bench::Allocations();
  long long frames = 0;
  for (auto _ : state) {
    s.Frames(1);
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
  state.counters["running_tweens"] = static_cast<double>(Tweens::RunningCount());
}
void BM_UnchangedScreenFrame(benchmark::State& state) { SteadyFrames(state, false); }
void BM_PulsingScreenFrame(benchmark::State& state) { SteadyFrames(state, true); }
BENCHMARK(BM_UnchangedScreenFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PulsingScreenFrame)->Unit(benchmark::kMicrosecond);

// An animator's "in" group from start to end, headless: three chained entries, the second
// starting half-way through the first, 0.75 s in all.
void BM_AnimatorInGroup(benchmark::State& state) {
  Setup s(false);
  if (!s.Ready(state)) return;
  s.screens->EnableScreen(ScreenType::ScreenStartOfRound, true);
  s.engine.Frame(FRAME);
  ui::UIAnimator* animator = s.first->uiToAnimate.front().Get();
  long long completed = 0;
  animator->OnInAnimationComplete.Subscribe([&completed] { ++completed; });
  const long long before = bench::Allocations();
  long long plays = 0;
  for (auto _ : state) {
    animator->PlayInAnimation();
    for (int i = 0; i < 50; ++i) s.engine.Frame(FRAME);
    ++plays;
  }
  state.counters["allocations_per_play"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(plays);
  state.counters["completed_share"] = static_cast<double>(completed) / static_cast<double>(plays);
}
BENCHMARK(BM_AnimatorInGroup)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
