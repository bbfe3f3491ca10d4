#pragma once
// ScreenHUD: the heads-up display of a race, enabled through the screen manager when
// gameplay starts: the course map (a bar of the player's share of its path with the
// bean riding it and a flag at the finish), the pause button and the player's live
// place ("2nd / 4"), which becomes the big finishing place once over the line.
//
// The pause button is the child object named by `pauseButtonName`; its touch target is
// placed from the layout every frame, so the event system takes a press on it and the
// player's racer does not run. A tap released on it raises Pause_OnPress.
//
// Layout is in reference units (1080 x 1920, from the top-left corner) and drawn through
// the interface canvas while the screen is enabled; headless nothing is drawn but the
// button still takes touches.
#include <memory>
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "ui/screen_base.h"

namespace platform {
class UiCanvas;
class UiSprite;
}  // namespace platform

namespace screens {

class ScreenHUD : public ui::ScreenBase {
 public:
  static void DescribeFields(platform::FieldTable<ScreenHUD>& t) {
    ui::ScreenBase::DescribeFields(t);
    t.Add("accentColor", &ScreenHUD::accentColor)
        .Add("inkColor", &ScreenHUD::inkColor)
        .Add("progressIcon", &ScreenHUD::progressIcon)
        .Add("pauseButtonName", &ScreenHUD::pauseButtonName)
        .Add("pauseButtonSize", &ScreenHUD::pauseButtonSize)
        .InRange(40, 400)
        .Add("margin", &ScreenHUD::margin)
        .InRange(0, 300);
  }

  // The screen's one accent: the map's filled share and the pause button.
  platform::Color accentColor{1.0f, 0.62f, 0.12f, 1.0f};
  // Text and outlines.
  platform::Color inkColor{0.16f, 0.18f, 0.32f, 1.0f};
  // The bean on the map, a PNG under content/; without one a round dot.
  std::string progressIcon = "sprites/bean_icon.png";
  std::string pauseButtonName = "PauseButton";
  float pauseButtonSize = 150.0f;
  // Space kept free along the screen's edges.
  float margin = 48.0f;

  // What the HUD shows at one moment of a race.
  struct State {
    float progress = 0.0f;  // the player's share of its path, 0..1
    int place = 0;          // 1 = first; 0 = unknown
    int racers = 0;
    bool finished = false;  // the player is over the line
  };
  // The state now, from the level and its player racer.
  static State Current();

  // "1st / 4", "2nd / 4", "11th / 12", "21st / 30"; "" when the place or the count is
  // unknown.
  static std::string PlaceText(int place, int racers);
  // "1st", "2nd", "3rd", "4th", "11th", "22nd"; "" when the place is unknown.
  static std::string OrdinalText(int place);

  // The pause button's rectangle in reference units on a canvas of `canvasSize`.
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
  };
  Rect PauseButtonRect(platform::Vector2 canvasSize) const;

  // Draws the screen for `state` on the canvas.
  void Draw(platform::UiCanvas& canvas, const State& state) const;

  // The pause button was tapped.
  void ButtonEvent_Pause();
  platform::Event<> Pause_OnPress;

  void Enable() override;
  void Disable() override;

 protected:
  void Initialise() override;
  void UpdateScreen() override;
  void OnDestroy() override;

 private:
  // The pause button's object, or nullptr when the template has none.
  platform::Object* PauseButton() const;
  // Places the pause button's touch target on the screen from the layout.
  void PlacePauseButton();
  const platform::UiSprite* Icon() const;

  mutable std::shared_ptr<const platform::UiSprite> icon;
  mutable bool iconTried = false;
  platform::EventToken drawToken;
  bool subscribed = false;
};

}  // namespace screens
