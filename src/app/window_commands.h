#pragma once
// The commands that draw: `play` in a window and `screenshot`, and what they share:
// booting a race in an engine and dressing each race scene for drawing.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace platform {
class PreferencesStore;
}

namespace app {

struct PlayOptions {
  std::optional<int> race;  // after start-up, load this race (0 = first); else the saved one
  bool autopilot = false;
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  std::string dataDir;
  // Multisampling (platform::Renderer's samples: AUTO_SAMPLES, 0, 2, 4, 8). Given, it is
  // used and remembered in the preferences; else the remembered choice, else automatic.
  std::optional<int> msaa;
};
// Where play keeps the player's multisampling choice in the preferences.
inline constexpr const char* kMultisamplingKey = "Multisampling";
// The multisampling to draw with: the one asked for (remembered in `store` for later),
// else the remembered one, else automatic. A remembered value that is not a choice is
// reported on `err` (naming the file and key), removed, and automatic is used.
int ChooseMultisampling(const std::optional<int>& asked, platform::PreferencesStore& store,
                        std::ostream& err);

// Where no window can open (`why`): says so and plays one race headless with the autopilot.
int PlayHeadlessInstead(const PlayOptions& options, const std::string& why, std::ostream& out,
                        std::ostream& err);
// Opens the game window and plays until it is closed. Without a display it says so and
// plays a short headless demo instead. In the web build it is RunWebPlay.
int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);
// The game in the browser page's canvas: hands the frames to the browser and returns at
// once (the game goes on until the page closes). Under node, without a page, the same
// headless demo as RunPlay without a display.
int RunWebPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);

struct ScreenshotOptions {
  int race = 0;
  double seconds = 3.0;  // after the race scene has loaded
  bool autopilot = false;
  // An input script played instead of the hold, its times counted from the race scene's
  // load (as `seconds`); empty: none.
  std::string scriptFile;
  // A pop-up opened with one of the game's messages as the race scene loads (its class
  // name, screens::OpenSamplePopup); empty: none.
  std::string popup;
  std::string out;
  int width = 540;
  int height = 960;
  unsigned seed = 1;
  // Multisampling (as PlayOptions::msaa); automatic when not given. Never remembered.
  std::optional<int> msaa;
  // Print frame and drawing times (median, 99th percentile), draw calls, and how long
  // start-up took to the first drawn frame.
  bool framesReport = false;
  // A template (an interface card, a screen) placed over the race once it has loaded.
  std::string overlay;
  // What else the frame shows over the race: "header" (the currency header with coins
  // flying to it), "beans" (the bean select screen), "powers" (the pre-start screen's
  // power cards of a player at race 7: one owned, one cooling down, one locked), or
  // nothing.
  std::string show;
  // The player carries this super power (as sim --power: a test switch); "power" is then
  // a script word. Empty: none.
  std::string power;
  // Start on the menus of the saved race (no --race): the frame shows the menus and what a
  // script taps from there.
  bool menus = false;
  // Start from the saves in this folder (copied: the screenshot never writes to them);
  // empty: a fresh save.
  std::string savesFrom;
};

// Dresses the race for a screenshot with what `show` names (ScreenshotOptions::show);
// Step after each frame once the race is loaded, with the seconds since then and the
// moment of the capture.
class ScreenshotStage {
 public:
  explicit ScreenshotStage(std::string show) : show(std::move(show)) {}
  // "" when `show` is known, else what is wrong with it.
  static std::string Check(const std::string& show);
  void Step(double sinceLoaded, double captureAt);
  // Stored values the stage needs before start-up ("powers": the progress it shows).
  void PrepareSaves() const;

 private:
  std::string show;
  bool shown = false, flown = false;
};
// Runs the race with fixed 1/60 s frames in a hidden window (the screen held from the
// start of the race, the autopilot playing, or an input script) and writes the frame at `seconds` as a PNG.
int RunScreenshot(const ScreenshotOptions& options, std::ostream& out, std::ostream& err);

// Boots the game, then loads a race and dresses it for drawing (the course surface, the
// HUD, the racers' shadows and colours). AfterFrame after each frame.
class RaceBooter {
 public:
  // Without a race index the game's own start-up chooses the scene; each scene that
  // becomes active is dressed.
  // With `autopilot` the player's racer of each race plays itself.
  // With `startAtOnce` each race scene goes from its menu straight into the race; without,
  // the game starts on its menus and the player (or a script) presses start.
  RaceBooter(platform::Engine& engine, std::optional<int> race, bool autopilot = false,
             bool startAtOnce = true);
  // False when the race could not be loaded.
  bool AfterFrame();
  // The race scene is loaded (and dressed); seconds of unscaled time since then.
  bool RaceLoaded() const { return loaded; }
  double SinceLoaded() const;
  // Gameplay has begun (the countdown is over).
  bool RaceStarted() const;
  const std::string& Error() const { return error; }

 private:
  void Dress();

  platform::Engine& engine;
  std::optional<int> race;
  bool autopilot = false;
  bool startAtOnce = true;
  std::shared_ptr<platform::SceneLoadOperation> load;
  bool loaded = false;
  double loadedAt = 0.0;
  const platform::Scene* dressedScene = nullptr;
  int dressFrames = 0;
  std::string error;
};

}  // namespace app
