#include "screens/start_of_round_view.h"

#include <algorithm>
#include <cmath>

#include "localisation/loc_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/render/ui_canvas.h"
#include "race/level_gameplay.h"
#include "ui/screen_start_of_round.h"

namespace screens {

SK_REGISTER_COMPONENT(StartOfRoundView);

using platform::Color;
using platform::UiCanvas;
using platform::UiRect;

int StartOfRoundView::NumberShown(float secondsLeft) {
  return std::max(1, static_cast<int>(std::ceil(secondsLeft - 1e-4f)));
}

ui::ScreenStartOfRound* StartOfRoundView::Screen() const {
  return GetObject().GetComponent<ui::ScreenStartOfRound>();
}

float StartOfRoundView::SecondsLeft() const {
  const race::LevelGameplay* level = race::LevelGameplay::Instance();
  const float total = level ? level->countdownTime : 3.0f;
  return std::max(0.0f, total - elapsed);
}

void StartOfRoundView::Awake() {
  drawToken = UiCanvas::OnDraw().Subscribe([this](UiCanvas& canvas) {
    const ui::ScreenStartOfRound* screen = Screen();
    if (screen && screen->IsEnabled()) Draw(canvas, SecondsLeft());
  });
  subscribed = true;
}

void StartOfRoundView::OnDestroy() {
  if (subscribed) UiCanvas::OnDraw().Unsubscribe(drawToken);
  subscribed = false;
}

void StartOfRoundView::Update() {
  // The level counts the countdown by scaled time from the moment it enables the screen.
  const ui::ScreenStartOfRound* screen = Screen();
  const bool enabled = screen && screen->IsEnabled();
  if (enabled && !wasEnabled) elapsed = 0.0f;
  if (enabled) elapsed += platform::Time::DeltaTime();
  wasEnabled = enabled;
}

void StartOfRoundView::Draw(UiCanvas& canvas, float secondsLeft) const {
  const platform::Vector2 size = canvas.Size();
  const float cx = size.x * 0.5f;
  const Color shadow{0.08f, 0.1f, 0.22f, 0.3f};
  const Color white{1, 1, 1, 1};

  // The number pops: it starts a little large as its second begins and settles.
  const int number = NumberShown(secondsLeft);
  const float intoSecond = 1.0f - std::clamp(secondsLeft - (number - 1), 0.0f, 1.0f);
  const float pop = 1.0f + 0.25f * std::max(0.0f, 1.0f - intoSecond * 5.0f);
  const float textSize = numberSize * pop;
  const float y = size.y * 0.44f + textSize * 0.35f;
  const std::string text = std::to_string(number);
  const float o = textSize / 36.0f;
  canvas.DrawText({cx + o, y + o * 2.0f}, text, textSize, shadow, UiCanvas::Align::Center);
  for (const auto& [dx, dy] : {std::pair{-o, 0.0f},
                               {o, 0.0f},
                               {0.0f, -o},
                               {0.0f, o},
                               {-o * 0.7f, -o * 0.7f},
                               {o * 0.7f, o * 0.7f},
                               {-o * 0.7f, o * 0.7f},
                               {o * 0.7f, -o * 0.7f}})
    canvas.DrawText({cx + dx, y + dy}, text, textSize, inkColor, UiCanvas::Align::Center);
  canvas.DrawText({cx, y}, text, textSize, accentColor, UiCanvas::Align::Center);

  // The hold-to-run prompt: a white pill low on the screen, the text in ink.
  const std::string holdToRunText = localisation::LocManager::Get(holdToRunLine);
  if (holdToRunText.empty()) return;
  const float promptSize = 84.0f;
  const float width = canvas.MeasureText(holdToRunText, promptSize) + 120.0f;
  const UiRect pill{cx - width * 0.5f, size.y * 0.74f, width, 150.0f};
  canvas.FillRoundedRect({pill.x, pill.y + 10, pill.width, pill.height}, 75.0f, shadow);
  canvas.FillRoundedRect(pill, 75.0f, white);
  canvas.FillRoundedRect({pill.x + 14, pill.y + 14, pill.width - 28, pill.height - 28}, 61.0f,
                         accentColor);
  canvas.DrawText({cx, pill.y + 104.0f}, holdToRunText, promptSize, inkColor,
                  UiCanvas::Align::Center);
}

}  // namespace screens
