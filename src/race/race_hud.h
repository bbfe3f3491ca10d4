#pragma once
// RaceHud: the in-race heads-up display drawn over the course while the race runs:
// the countdown ("3", "2", "1", then "GO!" for a second), a bar of the player's progress
// along its path with a marker, the player's place ("2nd / 4"), and that place big
// ("2nd") once the player is over the line.
//
// It draws through the interface canvas each frame the renderer raises the canvas' draw
// event, so it costs nothing headless. A front-end that draws adds it to the level with
// AddToLevel once a race scene is loaded.
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"

namespace platform {
class UiCanvas;
class UiSprite;
}  // namespace platform

namespace race {

class LevelGameplay;

class RaceHud : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<RaceHud>& t) {
    t.Add("goDuration", &RaceHud::goDuration)
        .InRange(0, 10)
        .Add("progressIcon", &RaceHud::progressIcon);
  }

  // Seconds "GO!" stays up after the countdown (fading out over them).
  float goDuration = 1.0f;
  // The picture riding the progress bar at the player's place along the course, a PNG
  // under content/; without one (or when it cannot be read) a plain dot.
  std::string progressIcon = "sprites/bean_icon.png";

  // What the HUD shows at one moment of a race.
  struct State {
    bool countingDown = false;
    float countdownLeft = 0.0f;  // seconds of countdown left
    float sinceStart = -1.0f;    // seconds since gameplay began; < 0 before
    float progress = 0.0f;       // the player's share of its path, 0..1
    int place = 0;               // 1 = first; 0 = unknown
    int racers = 0;
    bool finished = false;  // the player is over the line
  };

  // The countdown's big text: "3", "2", "1" while counting (whole seconds left, rounded
  // up), "GO!" for `goDuration` seconds after the start, else "".
  static std::string CountdownText(const State& state, float goDuration);
  // "1st / 4", "2nd / 4", "3rd / 4", "4th / 4", "11th / 12", "21st / 30"; "" when the
  // place or the racer count is unknown.
  static std::string PlaceText(int place, int racers);
  // "1st", "2nd", "3rd", "4th", "11th", "22nd"; "" when the place is unknown.
  static std::string OrdinalText(int place);

  // Draws the HUD for `state` on the canvas.
  void Draw(platform::UiCanvas& canvas, const State& state) const;
  // The state now, from the level and its player racer.
  State Current() const;

  // Adds a RaceHud to the level's object when the loaded race has a level and no HUD.
  static RaceHud* AddToLevel();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  void Update() override;

 private:
  // The progress icon, read on first use.
  const platform::UiSprite* Icon() const;
  mutable std::shared_ptr<const platform::UiSprite> icon;
  mutable bool iconTried = false;

  platform::EventToken drawToken;
  bool subscribed = false;
  bool wasCounting = false;
  float countdownElapsed = 0.0f;
  float sinceStart = -1.0f;
};

}  // namespace race
