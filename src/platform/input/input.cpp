/*
 * Collects mouse, touch, key and wheel events, from a backend or a timed text script, and turns
 * them into input state that is settled once per frame. The Submit calls only append to a queue;
 * the first accessor, Submit call or engine hook to reach Sync in a new frame runs BeginFrame,
 * which adds due script steps, clears the per-frame flags and applies the queue in order. An event
 * submitted after that waits for the next frame. Mouse button 0 and finger 0 mirror each other, so
 * either source drives both. All state sits in one shared State, emptied when the attached engine
 * is destroyed.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/number_text.h"
#include "platform/engine/time.h"

namespace platform {

// ---- the script ----

namespace {

// Newline is left out because Parse has already cut the text at '\n'; '\r' is included so that
// CRLF files read the same.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Splits a line (comment removed) into whitespace-separated words.
void SplitWords(std::string_view line, std::vector<std::string_view>& words) {
  // The words are views into the line, so they last only as long as the script text does.
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsSpace(line[i])) ++i;
    // Trailing blanks leave i equal to start at the end of the line, and no empty word is added.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A whole word as a finite number.
// The command words a script may use (Input::SetScriptCommands); read by Parse.
std::vector<std::string>& CommandWords() {
  // Allocated once and never freed, so the list stays usable however late in shutdown it is read.
  static std::vector<std::string>* words = new std::vector<std::string>();
  return *words;
}

bool IsCommandWord(std::string_view word) {
  for (const std::string& w : CommandWords())
    if (w == word) return true;
  return false;
}

bool ParseFiniteNumber(std::string_view word, double& value) {
  // The finite check matters because a NaN time would pass every comparison in Parse and break the
  // ascending order of the steps.
  return ParseNumber(word, value) && std::isfinite(value);
}

// Reference coordinates beyond this are refused: no screen is that big, and the screen
// point made from them stays a sane float.
constexpr double kMaxTapCoordinate = 1e5;

}  // namespace

// Reads one step per line as "SECONDS ACTION ...", stopping at the first problem with the line
// number in `error`. Times may repeat but not go back; BeginFrame relies on that order, as it
// stops at the first step that is not yet due.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
  InputScript script;
  std::vector<std::string_view> words;
  // Keeps the previous time as it was spelled in the script, for the error message.
  std::string_view previousTime;
  bool held = false;  // a "down" not yet released
  int lineNumber = 0;
  size_t at = 0;
  while (at <= text.size()) {
    // With no newline left, find gives npos and min turns it into the text size, so `at` ends one
    // past the text and the loop stops. "a\n" yields two lines, "a" and an empty one; empty text
    // yields one empty line.
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    // Everything from '#' on is a comment, so an interface path cannot contain that character.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    SplitWords(line, words);
    // Blank and comment lines are skipped after being counted, which keeps reported line numbers
    // equal to those in an editor.
    if (words.empty()) continue;

    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (words.size() < 2) {
      error = where + "expected \"SECONDS down|up|tap\", got " + Quoted(words[0]);
      return std::nullopt;
    }
    double time = 0.0;
    const std::string_view timeWord = words[0];
    if (!ParseFiniteNumber(timeWord, time)) {
      error = where + Quoted(timeWord) + " is not a time in seconds";
      return std::nullopt;
    }
    if (time < 0.0) {
      error = where + "the time " + std::string(timeWord) + " is negative";
      return std::nullopt;
    }
    // Equal times are allowed and run in file order.
    if (!script.steps.empty() && time < script.steps.back().time) {
      error = where + "the time " + std::string(timeWord) + " is before the previous line's " +
              std::string(previousTime);
      return std::nullopt;
    }
    const std::string_view action = words[1];
    Step step;
    step.time = time;
    step.line = lineNumber;
    if (action == "down" || action == "up") {
      if (words.size() > 2) {
        error = where + "unexpected " + Quoted(words[2]) + " after " + Quoted(action);
        return std::nullopt;
      }
      step.action = action == "down" ? Action::Down : Action::Up;
      // Only "down" and "up" change this; a tap brings its own release.
      held = step.action == Action::Down;
    } else if (action == "tap") {
      if (words.size() < 3) {
        error = where + "tap needs an interface path or X Y after it";
        return std::nullopt;
      }
      if (held) {
        error = where + "tap while the pointer is held down (add an \"up\" before it)";
        return std::nullopt;
      }
      step.action = Action::Tap;
      double x = 0.0, y = 0.0;
      // Exactly two numbers make a point: "tap 540 960" is a position, while "tap Menu 2" is the
      // path "Menu 2".
      if (words.size() == 4 && ParseFiniteNumber(words[2], x) && ParseFiniteNumber(words[3], y)) {
        if (std::abs(x) > kMaxTapCoordinate || std::abs(y) > kMaxTapCoordinate) {
          error = where + "tap " + std::string(words[2]) + " " + std::string(words[3]) +
                  " is far off the screen";
          return std::nullopt;
        }
        step.point = {static_cast<float>(x), static_cast<float>(y)};
      } else {
        // A path: the rest of the line, words joined by single spaces (names may hold
        // spaces).
        for (size_t i = 2; i < words.size(); ++i) {
          if (i > 2) step.path += ' ';
          step.path += words[i];
        }
      }
    } else if (IsCommandWord(action)) {
      // The built-in actions are tested first, so a command word spelled like one of them never
      // gets here.
      if (words.size() > 2) {
        error = where + "unexpected " + Quoted(words[2]) + " after " + Quoted(action);
        return std::nullopt;
      }
      step.action = Action::Command;
      // The command word travels in `path`, which BeginFrame hands to the command handler.
      step.path = std::string(action);
    } else {
      error = where + Quoted(action) + " is not down, up or tap";
      for (const std::string& w : CommandWords()) error += ", nor " + w;
      return std::nullopt;
    }
    script.steps.push_back(std::move(step));
    previousTime = timeWord;
  }
  error.clear();
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot read the input script";
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  std::optional<InputScript> script = Parse(text.str(), error);
  if (!script) error = path + ": " + error;
  return script;
}

// A press with no release after it: the pointer stays down at the centre of the screen until
// something else lifts it.
InputScript InputScript::HoldFromStart() {
  InputScript script;
  Step press;
  press.action = Action::Down;
  script.steps.push_back(press);
  return script;
}

// Step times are compared with the engine's total unscaled time, not with the moment PlayScript is
// called. A step at 2 s shifted by 10 runs once unscaled time reaches 12 s. One offset for all
// steps keeps their order.
InputScript InputScript::Shifted(double offset) const {
  InputScript shifted = *this;
  for (Step& step : shifted.steps) step.time += offset;
  return shifted;
}

InputScript InputScript::Idle() { return InputScript(); }

// ---- the input state ----

namespace {

constexpr int kMouseButtons = 3;
// Relies on BackQuote having the highest code: keys numbered above it are ignored by TakeIn and
// KeyState.
constexpr int kKeyCount = static_cast<int>(KeyCode::BackQuote) + 1;
// Starting capacities, not limits; they spare allocations while the game runs.
constexpr size_t kReservedTouches = 16;
constexpr size_t kReservedEvents = 64;
// A script line counts once unscaled time is within this of it, so frame steps that add
// up to the line's time in float arithmetic do not slip a frame.
constexpr double kScriptTimeTolerance = 1e-6;

struct ButtonState {
  bool held = false;
  bool down = false;  // pressed this frame
  bool up = false;    // released this frame
};

// One event waiting for the next BeginFrame. `down` counts for buttons and keys, `phase` for
// touches only, and a scroll carries its notches in position.y. A mouse button's own position is
// not read: it acts at the last mouse position taken in.
struct QueuedEvent {
  enum class Kind { MouseButton, MousePosition, Touch, Key, Scroll };
  Kind kind;
  int code;  // button, finger or key
  bool down;
  TouchPhase phase;
  Vector2 position;
};

struct TouchRecord {
  Touch touch;
  Vector2 frameStart;                 // the position when this frame began
  std::optional<TouchPhase> endNext;  // began and ended within one frame: ends next frame
};

struct State {
  std::array<ButtonState, kMouseButtons> mouse{};
  std::array<ButtonState, kKeyCount> keys{};
  Vector2 mousePosition;
  float mouseScroll = 0.0f;  // wheel notches this frame (up positive)
  std::vector<TouchRecord> touches;
  // Kept in order of arrival, which matters: a position must come before the button press that
  // uses it.
  std::vector<QueuedEvent> queue;
  InputScript script;
  // The first step not yet run; equal to the number of steps when the script has finished or was
  // stopped by an error.
  size_t scriptNext = 0;
  bool tapReleaseDue = false;  // a scripted tap pressed last frame lifts this frame
  std::string scriptError;
  TapResolver tapResolver;
  ScriptCommandHandler commandHandler;
  int64_t lastFrame = 0;  // the Time frame whose events were taken in last
  int screenWidth = 1080;
  int screenHeight = 1920;
};

State& S() {
  // Never freed, because an Attachment may be destroyed late in shutdown and still writes here.
  static State* state = [] {
    auto* s = new State();
    s->touches.reserve(kReservedTouches);
    s->queue.reserve(kReservedEvents);
    return s;
  }();
  return *state;
}

// ---- attachment to the engine ----

bool g_attached = false;

// With keepScreen, used when an engine goes away, the screen size, script error, tap resolver and
// command handler survive. Without it, used by Reset, they return to their defaults as well.
void ClearState(bool keepScreen) {
  State& s = S();
  const int width = s.screenWidth, height = s.screenHeight;
  s.mouse = {};
  s.keys = {};
  s.mousePosition = {};
  s.mouseScroll = 0.0f;
  s.touches.clear();
  s.queue.clear();
  s.script = InputScript::Idle();
  s.scriptNext = 0;
  s.tapReleaseDue = false;
  // Marks the current frame as taken in, so the next Sync does not begin it a second time.
  s.lastFrame = Time::FrameCount();
  if (keepScreen) {
    s.screenWidth = width;
    s.screenHeight = height;
  } else {
    s.screenWidth = 1080;
    s.screenHeight = 1920;
    s.scriptError.clear();
    s.tapResolver = nullptr;
    s.commandHandler = nullptr;  // the words stay: scripts are read before an engine runs
  }
}

// Lives in the engine's Input-phase hook: when the engine is destroyed, so is its hook,
// and the input forgets that engine's state.
struct Attachment {
  Attachment() = default;
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;
  ~Attachment() {
    g_attached = false;
    ClearState(true);
    // Must follow ClearState, which stores the old engine's frame count. Frames count from 1, so 0
    // makes the new engine's first frame look new even if the old engine also stopped at frame 1.
    S().lastFrame = 0;  // the next engine counts its frames from the start
  }
};

void BeginFrame();

// Attaches to the current engine (once per engine) and takes in this frame's events if
// no one has yet. A nested scratch engine made while one is attached does not take over.
void Sync() {
  if (!g_attached && Engine::HasCurrent()) {
    g_attached = true;
    // Copies of the hook share this one Attachment, so its destructor runs once, when the last
    // copy is gone.
    auto attachment = std::make_shared<Attachment>();
    Engine::Current().AddFrameHook(FramePhase::Input, [attachment] { Sync(); });
  }
  // Tests for a difference rather than a larger count, so a frame count that started over is
  // noticed too.
  if (Time::FrameCount() != S().lastFrame) BeginFrame();
}

// ---- taking in events ----

void ApplyButton(ButtonState& b, bool down) {
  // Only a change of state sets a flag, so repeated "down" events of a held key do not count as
  // new presses. A press and release within one frame leave down and up both true and held false.
  if (down && !b.held) {
    b.held = true;
    b.down = true;
  } else if (!down && b.held) {
    b.held = false;
    b.up = true;
  }
}

bool IsEnded(const TouchRecord& r) {
  return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled ||
         r.endNext.has_value();
}

// Finds at most one record, since ApplyTouch adds a finger only when it has no live one. The
// pointer is good until `touches` next grows or shrinks.
TouchRecord* FindLiveTouch(int fingerId) {
  for (TouchRecord& r : S().touches)
    if (r.touch.fingerId == fingerId && !IsEnded(r)) return &r;
  return nullptr;
}

// A finger that ended can begin again in the same frame: its old record is no longer live, so a
// second one with the same id is added.
void ApplyTouch(int fingerId, TouchPhase phase, Vector2 position) {
  TouchRecord* r = FindLiveTouch(fingerId);
  if (phase == TouchPhase::Began && !r) {
    TouchRecord added;
    added.touch = Touch{fingerId, position, Vector2::Zero(), TouchPhase::Began, 0.0f};
    added.frameStart = position;
    S().touches.push_back(added);
    return;
  }
  if (!r) return;  // a move or an end of a finger that is not down
  // Also done for an end, so the lift reports where the finger left the screen.
  r->touch.position = position;
  if (r->touch.phase != TouchPhase::Began) {
    // Measured from the start of the frame, not from the previous event: from x = 100, moves to
    // 110 and then 130 give a delta of 30. A touch that began this frame keeps a zero delta.
    r->touch.deltaPosition = {position.x - r->frameStart.x, position.y - r->frameStart.y};
  }
  switch (phase) {
    case TouchPhase::Began:  // a second begin of a finger that is down: a move
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (r->touch.phase == TouchPhase::Stationary &&
          (r->touch.deltaPosition.x != 0.0f || r->touch.deltaPosition.y != 0.0f))
        r->touch.phase = TouchPhase::Moved;
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      // A quick tap must show both phases: it reads Began in this frame, and BeginFrame turns
      // endNext into Ended in the next one.
      if (r->touch.phase == TouchPhase::Began)
        r->endNext = phase;
      else
        r->touch.phase = phase;
      break;
  }
}

void TakeIn(const QueuedEvent& e) {
  State& s = S();
  switch (e.kind) {
    case QueuedEvent::Kind::MouseButton:
      if (e.code < 0 || e.code >= kMouseButtons) return;
      ApplyButton(s.mouse[static_cast<size_t>(e.code)], e.down);
      if (e.code == 0)
        ApplyTouch(0, e.down ? TouchPhase::Began : TouchPhase::Ended, s.mousePosition);
      return;
    case QueuedEvent::Kind::MousePosition:
      s.mousePosition = e.position;
      // Without a pressed button there is no live finger 0, and ApplyTouch ignores the move.
      ApplyTouch(0, TouchPhase::Moved, e.position);
      return;
    case QueuedEvent::Kind::Touch:
      ApplyTouch(e.code, e.phase, e.position);
      // Finger 0 also acts as the left mouse button. The button state is changed directly, not
      // through a MouseButton event, which would apply the touch twice.
      if (e.code == 0) {
        s.mousePosition = e.position;
        if (e.phase == TouchPhase::Began) ApplyButton(s.mouse[0], true);
        if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
          ApplyButton(s.mouse[0], false);
      }
      return;
    case QueuedEvent::Kind::Scroll:
      // Several wheel events in one frame add up; BeginFrame sets the sum back to zero.
      s.mouseScroll += e.position.y;
      return;
    case QueuedEvent::Kind::Key:
      if (e.code <= 0 || e.code >= kKeyCount) return;
      ApplyButton(s.keys[static_cast<size_t>(e.code)], e.down);
      return;
  }
}

void Queue(QueuedEvent e) { S().queue.push_back(e); }

std::string PointText(Vector2 point) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g %g", point.x, point.y);
  return buffer;
}

// Scales by the smaller ratio so the whole 1080 x 1920 reference area fits, and flips y. On a 540
// x 960 screen the scale is 0.5, and (200, 100) becomes (100, 910).
Vector2 DefaultReferenceToScreen(const State& s, Vector2 reference) {
  const float scale = std::min(static_cast<float>(s.screenWidth) / 1080.0f,
                               static_cast<float>(s.screenHeight) / 1920.0f);
  return {reference.x * scale, static_cast<float>(s.screenHeight) - reference.y * scale};
}

std::optional<Vector2> ResolveTap(const State& s, const InputScript::Step& step,
                                  std::string& error) {
  // A resolver, when set, decides for points as well as paths; without one only points can be
  // tapped.
  if (s.tapResolver) return s.tapResolver(step, error);
  if (step.path.empty()) return DefaultReferenceToScreen(s, step.point);
  error = "no interface to find it in";
  return std::nullopt;
}

void BeginFrame() {
  State& s = S();
  // Set before anything else: a tap resolver or command handler that reads the input calls Sync
  // again, which would otherwise start this frame a second time.
  s.lastFrame = Time::FrameCount();

  // The script's presses that are due join the queue, after what the backend sent.
  const auto& steps = s.script.Steps();
  // Unscaled time keeps a script running while the time scale is 0.
  const double now = Time::UnscaledTime();
  const Vector2 centre{static_cast<float>(s.screenWidth) * 0.5f,
                       static_cast<float>(s.screenHeight) * 0.5f};
  if (s.tapReleaseDue) {
    // Queued ahead of this frame's steps, so a waiting tap can press again right after the
    // release.
    Queue({QueuedEvent::Kind::MouseButton, 0, false, TouchPhase::Began, {}});
    s.tapReleaseDue = false;
  }
  // Takes every due step in turn, so a long frame catches up on several at once.
  while (s.scriptNext < steps.size() && steps[s.scriptNext].time <= now + kScriptTimeTolerance) {
    const InputScript::Step& step = steps[s.scriptNext];
    // Commands run right here, before this frame's queued events are applied.
    if (step.action == InputScript::Action::Command) {
      // Reported when no handler is set, or when the handler fails without giving a reason of its
      // own.
      std::string error = "nothing runs it";
      if (!s.commandHandler || !s.commandHandler(step.path, error)) {
        s.scriptError = "line " + std::to_string(step.line) + ": " + step.path + ": " + error;
        Log::Error("Input script: " + s.scriptError);
        s.scriptNext = steps.size();
        break;
      }
    } else if (step.action == InputScript::Action::Tap) {
      // A tap lifts in the next frame; a step due in the same frame waits for it.
      if (s.tapReleaseDue) break;
      std::string error;
      const std::optional<Vector2> at = ResolveTap(s, step, error);
      if (!at) {
        s.scriptError = "line " + std::to_string(step.line) + ": tap " +
                        (step.path.empty() ? PointText(step.point) : step.path) + ": " + error;
        Log::Error("Input script: " + s.scriptError);
        s.scriptNext = steps.size();  // the script stops here
        break;
      }
      // The move goes first because the press lands at the last known mouse position.
      Queue({QueuedEvent::Kind::MousePosition, 0, false, TouchPhase::Moved, *at});
      Queue({QueuedEvent::Kind::MouseButton, 0, true, TouchPhase::Began, *at});
      s.tapReleaseDue = true;
    } else {
      Queue({QueuedEvent::Kind::MousePosition, 0, false, TouchPhase::Moved, centre});
      Queue({QueuedEvent::Kind::MouseButton, 0, step.action == InputScript::Action::Down,
             TouchPhase::Began, centre});
    }
    // Not reached when a tap has to wait, so the same step is tried again in the next frame.
    ++s.scriptNext;
  }

  // Has to happen before the queue is applied, which sets the flags for the new frame; `held`
  // carries over.
  for (ButtonState& b : s.mouse) b.down = b.up = false;
  for (ButtonState& b : s.keys) b.down = b.up = false;
  s.mouseScroll = 0.0f;

  // Touches that ended last frame leave; the rest start the frame still.
  std::erase_if(s.touches, [](const TouchRecord& r) {
    // A touch with only endNext set is kept, since its end has not been shown yet.
    return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
  });
  const float dt = Time::UnscaledDeltaTime();
  for (TouchRecord& r : s.touches) {
    r.frameStart = r.touch.position;
    r.touch.deltaPosition = Vector2::Zero();
    r.touch.deltaTime = dt;
    r.touch.phase = r.endNext ? *r.endNext : TouchPhase::Stationary;
    r.endNext.reset();
  }

  for (const QueuedEvent& e : s.queue) TakeIn(e);
  // Clearing keeps the capacity, so later frames can queue without allocating.
  s.queue.clear();
}

}  // namespace

// ---- the accessors ----

int Input::TouchCount() {
  Sync();
  return static_cast<int>(S().touches.size());
}

// The reference points into the touch list, which the next frame rearranges; copy the touch to
// keep it longer. A bad index logs an error and gives a cancelled touch with finger id -1.
const Touch& Input::GetTouch(int index) {
  Sync();
  const auto& touches = S().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    static const Touch none{-1, {}, {}, TouchPhase::Canceled, 0.0f};
    Log::Error("Input::GetTouch(" + std::to_string(index) + "): there are " +
               std::to_string(touches.size()) + " touches.");
    return none;
  }
  return touches[static_cast<size_t>(index)].touch;
}

bool Input::GetMouseButton(int button) {
  Sync();
  if (button < 0 || button >= kMouseButtons) return false;
  const ButtonState& b = S().mouse[static_cast<size_t>(button)];
  // Including `down` makes a press that was released within the same frame still read as held for
  // that frame.
  return b.held || b.down;
}

bool Input::GetMouseButtonDown(int button) {
  Sync();
  return button >= 0 && button < kMouseButtons && S().mouse[static_cast<size_t>(button)].down;
}

bool Input::GetMouseButtonUp(int button) {
  Sync();
  return button >= 0 && button < kMouseButtons && S().mouse[static_cast<size_t>(button)].up;
}

Vector2 Input::MousePosition() {
  Sync();
  return S().mousePosition;
}

namespace {
const ButtonState* KeyState(KeyCode key) {
  const int code = static_cast<int>(key);
  // Code 0 stands for no key here, as in TakeIn; callers get null and answer false.
  if (code <= 0 || code >= kKeyCount) return nullptr;
  return &S().keys[static_cast<size_t>(code)];
}
}  // namespace

bool Input::GetKey(KeyCode key) {
  Sync();
  const ButtonState* b = KeyState(key);
  return b && (b->held || b->down);
}

bool Input::GetKeyDown(KeyCode key) {
  Sync();
  const ButtonState* b = KeyState(key);
  return b && b->down;
}

bool Input::GetKeyUp(KeyCode key) {
  Sync();
  const ButtonState* b = KeyState(key);
  return b && b->up;
}

int Input::ScreenWidth() { return S().screenWidth; }
int Input::ScreenHeight() { return S().screenHeight; }

void Input::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Input::SetScreenSize: the size must be above 0, got " + std::to_string(width) +
               " x " + std::to_string(height) + ".");
    return;
  }
  S().screenWidth = width;
  S().screenHeight = height;
}

void Input::SubmitMouseButton(int button, bool down) {
  // Syncing first closes the current frame's intake, so this event cannot slip into a frame that
  // others have already begun to read.
  Sync();
  Queue({QueuedEvent::Kind::MouseButton, button, down, TouchPhase::Began, {}});
}

void Input::SubmitMousePosition(float x, float y) {
  Sync();
  Queue({QueuedEvent::Kind::MousePosition, 0, false, TouchPhase::Moved, {x, y}});
}

void Input::SubmitMouseScroll(float notches) {
  Sync();
  if (!std::isfinite(notches)) return;  // a backend's bad value never reaches the game
  Queue({QueuedEvent::Kind::Scroll, 0, false, TouchPhase::Began, {0.0f, notches}});
}

float Input::MouseScrollDelta() {
  Sync();
  return S().mouseScroll;
}

void Input::SubmitTouch(int fingerId, TouchPhase phase, Vector2 position) {
  Sync();
  Queue({QueuedEvent::Kind::Touch, fingerId, false, phase, position});
}

void Input::SubmitKey(KeyCode key, bool down) {
  Sync();
  Queue({QueuedEvent::Kind::Key, static_cast<int>(key), down, TouchPhase::Began, {}});
}

void Input::PlayScript(InputScript script) {
  // The current frame is taken in under the old script; the new one's steps are first looked at in
  // the next frame.
  Sync();
  S().script = std::move(script);
  S().scriptNext = 0;
  S().tapReleaseDue = false;
  S().scriptError.clear();
}

void Input::SetTapResolver(TapResolver resolver) { S().tapResolver = std::move(resolver); }

void Input::SetScriptCommands(std::vector<std::string> words, ScriptCommandHandler handler) {
  // Parse checks words against this list, so it must be set before a script using them is read.
  // Reset drops the handler but keeps the words.
  CommandWords() = std::move(words);
  S().commandHandler = std::move(handler);
}

Vector2 Input::ReferenceToScreen(Vector2 reference) {
  return DefaultReferenceToScreen(S(), reference);
}

// Empty unless a tap or command failed and stopped the script; PlayScript and Reset clear it.
const std::string& Input::ScriptError() { return S().scriptError; }

void Input::Reset() {
  // Takes in the pending events first so that ClearState discards them too, and none shows up in a
  // later frame.
  Sync();
  ClearState(false);
}

}  // namespace platform
