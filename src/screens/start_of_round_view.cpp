/*
 * Draws the countdown number by keeping its own clock beside the level's. Update restarts that
 * clock when the screen becomes enabled, adds each frame's time and hands the seconds left to
 * Show, which picks the number and its scale.
 */
#include "screens/start_of_round_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "race/level_gameplay.h"
#include "ui/screen_start_of_round.h"

namespace screens {

SK_REGISTER_COMPONENT(StartOfRoundView);

int StartOfRoundView::NumberShown(float secondsLeft) {
  // The small offset absorbs float error: 2.00005 gives 2, where a plain round-up would give 3. At
  // 0 the result is held at 1.
  return std::max(1, static_cast<int>(std::ceil(secondsLeft - 1e-4f)));
}

float StartOfRoundView::PopScaleAt(float intoSecond) const {
  // Five times the time reaches 1 after 0.2 s. With popScale 1.25 the scale is 1.25 at 0, 1.125 at
  // 0.1 s and 1 from 0.2 s on.
  const float settle = std::clamp(intoSecond * 5.0f, 0.0f, 1.0f);
  return popScale + (1.0f - popScale) * settle;
}

ui::ScreenStartOfRound* StartOfRoundView::Screen() const {
  // The cast holds because this method alone sets the reference, and only to a ScreenStartOfRound.
  if (platform::Component* found = screen.Get()) return static_cast<ui::ScreenStartOfRound*>(found);
  ui::ScreenStartOfRound* found = GetObject().GetComponent<ui::ScreenStartOfRound>();
  screen = found;
  return found;
}

float StartOfRoundView::SecondsLeft() const {
  const race::LevelGameplay* level = race::LevelGameplay::Instance();
  const float total = level ? level->countdownTime : 3.0f;
  return std::max(0.0f, total - elapsed);
}

void StartOfRoundView::CheckConfiguration(std::vector<std::string>& problems) const {
  if (!countdownText) problems.push_back("field \"countdownText\": the countdown needs its text");
}

void StartOfRoundView::Update() {
  // The level counts the countdown by scaled time from the moment it enables the screen.
  const ui::ScreenStartOfRound* screen = Screen();
  const bool enabled = screen && screen->IsEnabled();
  if (enabled && !wasEnabled) {
    elapsed = 0.0f;
    // NumberShown never returns 0, so the first Show of a new countdown must write its text.
    shownNumber = 0;
  }
  if (enabled) elapsed += platform::Time::DeltaTime();
  wasEnabled = enabled;
  if (enabled) Show(SecondsLeft());
}

void StartOfRoundView::Show(float secondsLeft) {
  platform::UiText* text = countdownText.Get();
  if (!text) return;
  const int number = NumberShown(secondsLeft);
  if (number != shownNumber) {
    text->SetText(std::to_string(number));
    shownNumber = number;
  }
  // With 2.9 s left the number is 3 and 0.1 s of its second has passed.
  const float intoSecond = std::clamp(static_cast<float>(number) - secondsLeft, 0.0f, 1.0f);
  const float scale = PopScaleAt(intoSecond);
  text->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace screens
