#pragma once
// Input: the pointer (mouse or touch screen), the touches and the keyboard, as they are
// this frame. Read anywhere through the static accessors, like Time.
//
// Sources. The backend pushes raw events between frames (SubmitMouseButton,
// SubmitMousePosition, SubmitTouch, SubmitKey), or an InputScript plays presses headless.
// Each frame begins (in the Input phase) by turning the queued events, in order, into
// this frame's state, so:
//   - GetMouseButtonDown / GetKeyDown are true for exactly the one frame in which the
//     press was taken in, GetMouseButtonUp / GetKeyUp for the frame of the release;
//   - a press and a release that arrive within one frame give Down and Up both true in
//     that frame; the button reads as held in that frame (it was pressed in it) and not
//     held afterwards;
//   - events submitted during a frame count from the next frame.
//
// The primary pointer. The mouse acts as finger 0: while mouse button 0 is down it is
// listed as the touch with fingerId 0 (Began, Moved or Stationary, Ended), and touch
// finger 0 drives mouse button 0 and the mouse position, so GetMouseButton(0) and its
// Down/Up follow the primary pointer whichever source feeds it. A backend feeds the
// primary pointer from one source, the mouse or the touch screen, and numbers fingers
// from 0 in the order they go down.
//
// Screen positions are in pixels with the origin at the bottom-left of the screen (a
// backend whose window counts from the top flips y). ScreenWidth/ScreenHeight are the
// backend's screen size (1080 x 1920 portrait until it says otherwise).
//
// Frames. Input attaches itself to the current engine (an Input-phase frame hook) the
// first time any Input function is called while an engine exists, so it works in every
// engine without setup; until then a read takes in the current frame's events itself.
// When that engine is destroyed, the input state goes back to its start (the screen size
// stays: it belongs to the window). Reset() puts everything back, screen size included.
//
// Steady state allocates nothing: the queue and the touch list keep their storage.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector2.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 deltaPosition;  // moved since the previous frame (0 in the frame it began)
  TouchPhase phase = TouchPhase::Began;
  float deltaTime = 0.0f;  // unscaled seconds since the previous frame (0 when it began)
};

enum class KeyCode {
  None = 0,
  Space,
  Escape,
  Return,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  BackQuote,  // the ` key left of 1 on most keyboards
};

// Presses of the primary pointer for headless play, from text, one step a line
// (whitespace-separated), times in unscaled game seconds since the engine started, never
// decreasing; '#' starts a comment, blank lines are allowed:
//   SECONDS down       press mouse button 0 (finger 0) at the screen centre
//   SECONDS up         release it
//   SECONDS tap PATH   press on the interface element at the object path PATH (e.g.
//                      "ScreenHUD/PauseButton") and release one frame later
//   SECONDS tap X Y    the same at reference-resolution coordinates (1080 x 1920, from
//                      the top-left corner, y down)
// A tap is a finger's tap: the pointer moves there, goes down in one frame and up in the
// next, so the event system sees it as any press. A tap while a "down" is held is refused
// (it would release the held press). Played with Input::PlayScript: at each frame every
// step whose time has been reached is submitted. Where a tap lands is asked of the tap
// resolver (Input::SetTapResolver), which knows the interface; a tap it cannot place
// (an unknown path) stops the script and is kept as Input::ScriptError().
//   SECONDS WORD       a command the game named (Input::SetScriptCommands, e.g. "power"):
//                      run by its handler when due, without touching the pointer (so also
//                      while a "down" is held); a word no one named is a parse error
class InputScript {
 public:
  enum class Action { Down, Up, Tap, Command };
  struct Step {
    double time = 0.0;
    Action action = Action::Down;
    // A tap's target: an object path, or (path empty) `point` in reference units.
    std::string path;
    Vector2 point;
    int line = 0;  // the script line it came from (0 when made in code)
  };

  // The script, or nullopt with `error` set to "line N: what is wrong".
  static std::optional<InputScript> Parse(std::string_view text, std::string& error);
  // Parse of a file; errors start with the file's path ("FILE: line N: ...").
  static std::optional<InputScript> Load(const std::string& path, std::string& error);
  // Pressed from the first frame on and never released.
  static InputScript HoldFromStart();
  // No presses at all.
  static InputScript Idle();

  const std::vector<Step>& Steps() const { return steps; }
  // The same steps `offset` seconds later (a script whose times count from a later start).
  InputScript Shifted(double offset) const;

 private:
  std::vector<Step> steps;
};

// Places a scripted tap: the screen point (pixels, origin bottom-left) for the step, or
// nullopt with `error` saying why (an unknown path names it).
using TapResolver =
    std::function<std::optional<Vector2>(const InputScript::Step& step, std::string& error)>;
// Runs a scripted command; false with `error` set when it cannot (the script stops).
using ScriptCommandHandler = std::function<bool(const std::string& word, std::string& error)>;

class Input {
 public:
  // Touches this frame, in the order they began. A touch is listed in the frame it ends
  // (Ended or Canceled) and gone the frame after; one that begins and ends within one
  // frame is Began in that frame and Ended in the next, so no phase is lost.
  static int TouchCount();
  // Index 0 .. TouchCount()-1; another index logs an error and reads as a Canceled touch
  // of finger -1. The reference holds until the next frame begins.
  static const Touch& GetTouch(int index);

  // Mouse buttons 0 (primary), 1 (secondary), 2 (middle); other buttons read false.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // The pointer's last position in screen pixels.
  static Vector2 MousePosition();
  // Mouse-wheel notches turned this frame (away from the user positive; 0 without a wheel).
  static float MouseScrollDelta();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  static int ScreenWidth();
  static int ScreenHeight();
  // Backend side: the screen's size in pixels.
  static void SetScreenSize(int width, int height);

  // Backend side: raw events, taken in when the next frame begins.
  static void SubmitMouseButton(int button, bool down);
  static void SubmitMousePosition(float x, float y);
  // Wheel notches (fractions for smooth wheels and touch pads); not a finite number: ignored.
  static void SubmitMouseScroll(float notches);
  static void SubmitTouch(int fingerId, TouchPhase phase, Vector2 position);
  static void SubmitKey(KeyCode key, bool down);

  // Plays the script from the next frame on, in place of any script before (Idle() stops
  // scripted input). Its times are unscaled game time since the engine started.
  static void PlayScript(InputScript script);
  // Where scripted taps land. Without one (or with an empty one) a tap at X Y maps the
  // 1080 x 1920 reference onto the screen at the largest scale that fits, anchored at the
  // top-left corner, and a tap at a path fails.
  static void SetTapResolver(TapResolver resolver);
  // The command words scripts may use and what runs them (replacing earlier ones). A
  // reset of the input forgets the handler with the tap resolver; the words stay, since
  // scripts are read before an engine runs.
  static void SetScriptCommands(std::vector<std::string> words, ScriptCommandHandler handler);
  // The reference point X Y (top-left origin, y down) in screen pixels by that default.
  static Vector2 ReferenceToScreen(Vector2 reference);
  // The first scripted tap that could not be placed, as "line N: tap PATH: why"; "" while
  // none failed. The script stops at such a tap. PlayScript and Reset clear it.
  static const std::string& ScriptError();

  // Everything back to its start, screen size included (a new engine or test).
  static void Reset();
};

}  // namespace platform
