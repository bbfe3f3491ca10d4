// The interface toolkit: layout and drawing of a full screen (a header, a scrolling list of
// cards with icons and text, buttons), the heap allocations of a steady frame and the
// draw calls it costs; a frame of running tweens.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "interface_frames.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/render/ui_canvas.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace {
using namespace platform;

// Anchors are fractions of the parent's rectangle. Where minimum and maximum differ on an axis,
// `size` is added to the stretched span, so a negative value is an inset; where they are equal, it
// is the size itself.
RectTransform* Rect(const char* name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax,
                    Vector2 position, Vector2 size) {
  auto* r = Object::Create(name, &parent)->AddComponent<RectTransform>();
  r->SetAnchors(anchorMin, anchorMax);
  r->SetAnchoredPosition(position);
  r->SetSizeDelta(size);
  return r;
}

// Stretches over the parent, 20 units narrower and 10 shorter than it, so the parent's size must
// be set for the text to have room. The component is returned so that a caller can change more, as
// the cards do with the alignment.
UiText* Label(Transform& parent, const char* text, float size) {
  RectTransform* r = Rect("Label", parent, {0, 0}, {1, 1}, {}, {-20, -10});
  auto* t = r->GetObject().AddComponent<UiText>();
  t->text = text;
  t->fontSize = size;
  t->outlineWidth = 2;
  return t;
}

// A menu screen of about a hundred elements.
void BuildScreen() {
  auto* root = Object::Create("Canvas");
  root->AddComponent<Canvas>();
  Transform& screen = root->GetTransform();
  auto* header = Rect("Header", screen, {0, 1}, {1, 1}, {0, -90}, {0, 180});
  header->GetObject().AddComponent<UiImage>()->cornerRadius = 24;
  Label(header->GetTransform(), "Goals <sprite=0> 1,250 <b>coins</b>", 56);
  // On a 1080 × 1920 canvas this leaves 1020 × 1440, the margins above and below being kept for
  // the header and the play button.
  auto* view = Rect("View", screen, {0, 0}, {1, 1}, {0, -40}, {-60, -480});
  view->GetObject().AddComponent<RectMask>();
  auto* scroll = view->GetObject().AddComponent<ScrollRect>();
  auto* content = Rect("Content", view->GetTransform(), {0, 1}, {1, 1}, {}, {0, 0});
  // With the pivot on the top edge, the content grows downwards from the top of the view when the
  // fitter changes its height.
  content->SetPivot({0.5f, 1});
  scroll->content = content;
  auto* column = content->GetObject().AddComponent<VerticalLayoutGroup>();
  column->spacing = 20;
  column->childControlWidth = true;
  column->childForceExpandWidth = true;
  // The content starts with height 0 and gets its real one here: twelve cards of 220 and eleven
  // gaps of 20 make 2860, about twice the view's height, so there is a list to scroll and cards
  // for the mask to clip.
  content->GetObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  for (int i = 0; i < 12; ++i) {
    // The column controls the width of its children, so 900 is only a starting value; the height
    // of 220 is what the list's length is built from.
    auto* card = Rect("Card", content->GetTransform(), {0, 1}, {0, 1}, {}, {900, 220});
    card->GetObject().AddComponent<UiImage>()->cornerRadius = 30;
    Label(card->GetTransform(), "Win three races without falling off the course", 40)->alignment =
        UiAlignment::UpperLeft;
    auto* bar = Rect("Bar", card->GetTransform(), {0, 0}, {1, 0}, {0, 40}, {-80, 30});
    auto* fill = bar->GetObject().AddComponent<UiImage>();
    fill->type = ImageType::Filled;
    fill->SetFillAmount(0.1f * i);
    auto* claim = Rect("Claim", card->GetTransform(), {1, 0.5f}, {1, 0.5f}, {-120, 0}, {200, 90});
    claim->GetObject().AddComponent<UiImage>()->cornerRadius = 20;
    claim->GetObject().AddComponent<Button>()->pressScale = 0.95f;
    Label(claim->GetTransform(), "Claim", 40);
  }
  auto* play = Rect("Play", screen, {0.5f, 0}, {0.5f, 0}, {0, 140}, {560, 160});
  play->GetObject().AddComponent<UiImage>()->cornerRadius = 40;
  play->GetObject().AddComponent<Button>();
  Label(play->GetTransform(), "Play", 72);
}

void BM_UiLayoutAndDraw(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  Engine engine;
  Input::SetScreenSize(1080, 1920);
  BuildScreen();
  // The size must match the one given to Input above, so that layout and drawing work on the same
  // screen. The helper runs its own warm-up frames before it counts.
  bench::MeasureInterfaceFrames(state, engine, 1080, 1920);
}
BENCHMARK(BM_UiLayoutAndDraw)->Unit(benchmark::kMicrosecond);

// Layout alone, as headless runs do every frame.
void BM_UiLayoutOnly(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  Engine engine;
  Input::SetScreenSize(1080, 1920);
  BuildScreen();
  // One whole frame first, so that the first layout of the new objects stays out of the timing.
  engine.Frame(1.0f / 60.0f);
  // Nothing changes the screen between passes, so this is the cost of laying out a settled tree.
  for (auto _ : state) UiSystem::UpdateLayout();
}
BENCHMARK(BM_UiLayoutOnly)->Unit(benchmark::kMicrosecond);

// A hundred looping tweens stepped for a frame.
void BM_TweenFrame(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  Engine engine;
  auto* root = Object::Create("Root");
  for (int i = 0; i < 100; ++i) {
    auto* o = Object::Create("T", &root->GetTransform());
    // Looping keeps all hundred tweens alive however many iterations the benchmark picks; without
    // it they would end after 0.5 s, some 30 updates, and the rest would time an empty list.
    Tweens::Scale(o->GetTransform(), {1.2f, 1.2f, 1}, 0.5f)
        .SetLoopPingPong()
        .SetEase(EaseType::EaseInOutSine);
  }
  engine.Frame(1.0f / 60.0f);
  // Counted from here, after the set-up and a first frame, so that creating the objects and tweens
  // is not charged to the frames.
  const long long before = bench::Allocations();
  long long frames = 0;
  for (auto _ : state) {
    // Steps the tweens directly instead of through the engine's frame, which keeps layout and
    // other engine work out of the figure.
    Tweens::Update(1.0f / 60.0f, 1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
