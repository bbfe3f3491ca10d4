#pragma once
// StartOfRoundView: what the start-of-round screen shows while the race counts down —
// the seconds left as a big outlined number ("3", "2", "1") that pops as each one
// begins, and the hold-to-run prompt under it. It sits beside the screen
// (ui::ScreenStartOfRound, which the level enables for the countdown) on the screen's
// object; both are toolkit elements of the screen's template
// (content/templates/screens/ScreenStartOfRound.json).
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/ui_text.h"

namespace ui {
class ScreenStartOfRound;
}

namespace screens {

class StartOfRoundView : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<StartOfRoundView>& t) {
    t.Add("countdownText", &StartOfRoundView::countdownText)
        .Add("holdToRunObject", &StartOfRoundView::holdToRunObject)
        .Add("popScale", &StartOfRoundView::popScale)
        .InRange(1, 3);
  }

  // The number.
  platform::Ref<platform::UiText> countdownText;
  // The prompt (its label names the line).
  platform::Ref<platform::Object> holdToRunObject;
  // The number's scale as its second begins; it settles to 1 over a fifth of a second.
  float popScale = 1.25f;

  // The number on show with `secondsLeft` of the countdown to go: whole seconds rounded
  // up, never below 1.
  static int NumberShown(float secondsLeft);
  // The number's scale `intoSecond` seconds after it appeared.
  float PopScaleAt(float intoSecond) const;
  // Seconds of countdown left now, from the level's countdown time and the time the
  // screen has been enabled.
  float SecondsLeft() const;

  // Shows the countdown with `secondsLeft` to go.
  void Show(float secondsLeft);

  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Update() override;

 private:
  ui::ScreenStartOfRound* Screen() const;

  // The screen beside it, found once (again if it goes): asked every frame.
  mutable platform::Ref<platform::Component> screen;
  bool wasEnabled = false;
  float elapsed = 0.0f;
  int shownNumber = 0;
};

}  // namespace screens
