#pragma once
// StartOfRoundView: what the start-of-round screen shows while the race counts down —
// the seconds left as a big outlined number ("3", "2", "1") that pops as each one
// begins, and the hold-to-run prompt under it. It sits beside the screen
// (ui::ScreenStartOfRound, which the level enables for the countdown) on the screen's
// object and draws through the interface canvas while that screen is enabled.
#include <string>

#include "localisation/loc_ids.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/math/color.h"

namespace platform {
class UiCanvas;
}

namespace ui {
class ScreenStartOfRound;
}

namespace screens {

class StartOfRoundView : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<StartOfRoundView>& t) {
    t.Add("accentColor", &StartOfRoundView::accentColor)
        .Add("inkColor", &StartOfRoundView::inkColor)
        .Add("holdToRunLine", &StartOfRoundView::holdToRunLine)
        .Add("numberSize", &StartOfRoundView::numberSize)
        .InRange(40, 800);
  }

  // The number's fill; the prompt's pill.
  platform::Color accentColor{1.0f, 0.8f, 0.2f, 1.0f};
  platform::Color inkColor{0.16f, 0.18f, 0.32f, 1.0f};
  // The prompt's string-table line; no prompt when the table has no text for it.
  localisation::LocIDs holdToRunLine = localisation::LocIDs::FTUE_HoldToRun_;
  float numberSize = 400.0f;

  // The number on show with `secondsLeft` of the countdown to go: whole seconds rounded
  // up, never below 1.
  static int NumberShown(float secondsLeft);
  // Seconds of countdown left now, from the level's countdown time and the time the
  // screen has been enabled.
  float SecondsLeft() const;

  void Draw(platform::UiCanvas& canvas, float secondsLeft) const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  ui::ScreenStartOfRound* Screen() const;

  platform::EventToken drawToken;
  bool subscribed = false;
  bool wasEnabled = false;
  float elapsed = 0.0f;
};

}  // namespace screens
