/*
 * Runs the game in a browser page: a WebGL2 context on the page's canvas, page events turned into
 * Input calls, and a loop driven by the browser's animation frames. The event callbacks receive
 * State as their data pointer; UpdateSize keeps the canvas sizes there that ToScreen converts
 * with. When the page is hidden, OnVisibility releases input, suspends sound and pauses the
 * engine, and WebLoop::Frame skips its work. WebLoop attaches the engine to the window and draws
 * through a render hook. Outside emscripten, stubs stand in and Open fails.
 */
#include "platform/backend/web/web_window.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/backend/web/finger_ids.h"
#include "platform/input/input.h"

namespace platform {

namespace {
constexpr const char* kCanvas = "#canvas";

// Takes the browser's name for the physical key, not the character typed, so the keyboard layout
// does not matter. "KeyC" gives A + 2; this needs KeyCode's letters and digits to run in order
// without gaps. The tests stop at the first mismatch, so a short name is not read past its end,
// and the final '\0' test rejects longer names.
KeyCode ToKeyCode(const char* code) {
  if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + code[3] - 'A');
  if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == '\0')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + code[5] - '0');
  struct Named {
    const char* code;
    KeyCode key;
  };
  static constexpr Named kNamed[] = {
      {"Space", KeyCode::Space},          {"Escape", KeyCode::Escape},
      {"Enter", KeyCode::Return},         {"ArrowUp", KeyCode::UpArrow},
      {"ArrowDown", KeyCode::DownArrow},  {"ArrowLeft", KeyCode::LeftArrow},
      {"ArrowRight", KeyCode::RightArrow}};
  for (const Named& named : kNamed)
    if (std::strcmp(code, named.code) == 0) return named.key;
  return KeyCode::None;
}

// Browsers start audio contexts suspended until the page is touched; OpenAL's context is
// resumed from inside the gesture's event (the only place a browser allows it).
void ResumeAudio() {
  // AL is the object of emscripten's OpenAL; the typeof test lets this pass quietly when the
  // program has none.
  EM_ASM({
    if (typeof AL == 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var context = AL.contexts[id];
      if (context && context.audioCtx && context.audioCtx.state == 'suspended')
        context.audioCtx.resume();
    }
  });
}

// A hidden page's sounds stop with the game; they go on when it is shown again.
void SuspendAudio(bool suspend) {
  EM_ASM(
      {
        if (typeof AL == 'undefined' || !AL.contexts) return;
        for (var id in AL.contexts) {
          var context = AL.contexts[id];
          if (!context || !context.audioCtx) continue;
          if ($0)
            context.audioCtx.suspend();
          else
            context.audioCtx.resume();
        }
      },
      suspend);
}
}  // namespace

// Shared by the event callbacks, which hold a bare pointer to it. It lives on the heap, so its
// address stays the same when Open moves its owner into the WebWindow.
struct WebWindow::State {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  int width = 1;
  int height = 1;
  double cssWidth = 1.0;
  double cssHeight = 1.0;
  bool hidden = false;
  bool touchSeen = false;  // a touch screen feeds finger 0; the mouse then stays out
  FingerIds fingers;
  Engine* engine = nullptr;
  std::function<void(bool)> visibilityListener;

  // Canvas (CSS pixels, origin top-left) to screen pixels (origin bottom-left).
  Vector2 ToScreen(long x, long y) const {
    // A 360 x 640 canvas with 1080 x 1920 pixels has a scale of 3, so a touch at (100, 40) becomes
    // (300, 1800).
    const double sx = cssWidth > 0 ? width / cssWidth : 1.0;
    const double sy = cssHeight > 0 ? height / cssHeight : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(height - y * sy)};
  }

  // The last position of each finger, for ReleaseEverything, which has no event to take one from.
  std::array<Vector2, FingerIds::kMaxFingers> lastAt{};

  // Every finger and button let go (the page went out of sight with them down).
  void ReleaseEverything() {
    // The cancels go out before Clear, which forgets which fingers were down. If the browser later
    // ends one of these touches, its identifier is no longer found and OnTouch skips it.
    for (int finger = 0; finger < FingerIds::kMaxFingers; ++finger)
      if (fingers.IsDown(finger)) Input::SubmitTouch(finger, TouchPhase::Canceled, lastAt[finger]);
    fingers.Clear();
    for (int button = 0; button <= 2; ++button) Input::SubmitMouseButton(button, false);
  }
};

namespace {
// Serves the four touch events. An event lists the touches on the screen, so only those marked as
// changed are passed on.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
  auto* s = static_cast<WebWindow::State*>(data);
  s->touchSeen = true;
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    if (!t.isChanged) continue;
    const Vector2 at = s->ToScreen(t.targetX, t.targetY);
    int finger = -1;
    TouchPhase phase = TouchPhase::Moved;
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        // With every finger number taken this is -1 and the touch is skipped. Its moves and its
        // end are skipped too, as its identifier was never stored.
        finger = s->fingers.Begin(t.identifier);
        phase = TouchPhase::Began;
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        finger = s->fingers.Find(t.identifier);
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        // Frees the number but still returns it, so the final phase reaches the right finger.
        finger = s->fingers.End(t.identifier);
        phase = TouchPhase::Ended;
        break;
      default:
        // Touch cancel, the one remaining type this callback is registered for.
        finger = s->fingers.End(t.identifier);
        phase = TouchPhase::Canceled;
        break;
    }
    if (finger < 0) continue;
    s->lastAt[finger] = at;
    Input::SubmitTouch(finger, phase, at);
  }
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART || type == EMSCRIPTEN_EVENT_TOUCHEND) ResumeAudio();
  return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
  auto* s = static_cast<WebWindow::State*>(data);
  // Once a touch has been seen the mouse stays ignored for the life of the window.
  if (s->touchSeen) return EM_TRUE;
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    const Vector2 at = s->ToScreen(event->targetX, event->targetY);
    Input::SubmitMousePosition(at.x, at.y);
    return EM_FALSE;
  }
  // Extra buttons, such as back and forward, keep their browser meaning.
  if (event->button > 2) return EM_FALSE;
  // The browser's button numbers: 0 left, 1 middle, 2 right; the game's: 0, 1 right, 2 middle.
  const int button = event->button == 1 ? 2 : event->button == 2 ? 1 : 0;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    const Vector2 at = s->ToScreen(event->targetX, event->targetY);
    Input::SubmitMousePosition(at.x, at.y);
    Input::SubmitMouseButton(button, true);
    ResumeAudio();
  } else {
    // Sends no position: the release listener sits on the document, so its coordinates are not
    // relative to the canvas.
    Input::SubmitMouseButton(button, false);
  }
  return EM_TRUE;
}

// The wheel in notches, away from the user positive (the page's deltaY grows towards
// the user; a notch is about 100 pixels or 3 lines).
EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event, void*) {
  // Stays 1 for the remaining mode, whole pages. In pixels, a deltaY of -300 gives 3 notches and
  // 100 gives -1.
  double perNotch = 1.0;
  if (event->deltaMode == DOM_DELTA_PIXEL) perNotch = 100.0;
  if (event->deltaMode == DOM_DELTA_LINE) perNotch = 3.0;
  Input::SubmitMouseScroll(static_cast<float>(-event->deltaY / perNotch));
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
  if (event->repeat) return EM_FALSE;
  const KeyCode key = ToKeyCode(event->code);
  // Returning false leaves keys the game does not use to the browser. Mapped keys return true,
  // which stops defaults such as scrolling with the arrows.
  if (key == KeyCode::None) return EM_FALSE;
  Input::SubmitKey(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) ResumeAudio();
  return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
  auto* s = static_cast<WebWindow::State*>(data);
  const bool hidden = event->hidden;
  // Acts on changes only, so the engine does not get the same pause or resume twice.
  if (hidden == s->hidden) return EM_FALSE;
  s->hidden = hidden;
  // Comes before the engine is told, so the game does not go into the pause with a finger or
  // button held down.
  if (hidden) s->ReleaseEverything();
  SuspendAudio(hidden);
  // Null unless a WebLoop is attached. Coming back reverses the order of leaving: focus is lost
  // before the pause and regained after it.
  if (s->engine) {
    if (hidden) {
      s->engine->SendApplicationFocus(false);
      s->engine->SendApplicationPause(true);
    } else {
      s->engine->SendApplicationPause(false);
      s->engine->SendApplicationFocus(true);
    }
  }
  if (s->visibilityListener) s->visibilityListener(hidden);
  return EM_FALSE;
}
}  // namespace

std::unique_ptr<WebWindow> WebWindow::Open(std::string& error) {
  // Under node there is no document, and the typeof test avoids an error there. The selector
  // arrives in JavaScript as an address, which UTF8ToString turns into a string.
  const bool hasCanvas = EM_ASM_INT(
      {
        return typeof document != 'undefined' && document.querySelector(UTF8ToString($0)) ? 1 : 0;
      },
      kCanvas);
  if (!hasCanvas) {
    error = "no page with a canvas to draw in (the web build runs headless under node)";
    return nullptr;
  }
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  // Version 2 asks for WebGL2.
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;  // the renderer multisamples offscreen when it should
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(kCanvas, &attributes);
  // Emscripten reports a failure as zero or a negative handle.
  if (context <= 0) {
    error = "this browser has no WebGL2";
    return nullptr;
  }
  emscripten_webgl_make_context_current(context);

  auto state = std::make_unique<State>();
  state->context = context;
  // Visibility events report changes only, so a page opened in a background tab must be asked
  // once.
  state->hidden = EM_ASM_INT({ return document.hidden ? 1 : 0; });
  // Taken before state is moved away below; the callbacks need the bare pointer.
  State* s = state.get();
  emscripten_set_touchstart_callback(kCanvas, s, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, s, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, s, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, s, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, s, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, s, EM_FALSE, OnMouse);
  // A release outside the canvas still lets go.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, s, EM_FALSE, OnMouse);
  emscripten_set_wheel_callback(kCanvas, s, EM_FALSE, OnWheel);
  // Keys are listened for on the whole page window, since a canvas does not normally have keyboard
  // focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, s, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, s, EM_FALSE, OnKey);
  emscripten_set_visibilitychange_callback(s, EM_FALSE, OnVisibility);
  auto window = std::unique_ptr<WebWindow>(new WebWindow(std::move(state)));
  // State starts at 1 x 1; this sets the real size, also for Input, before the first frame.
  window->UpdateSize();
  return window;
}

WebWindow::WebWindow(std::unique_ptr<State> newState) : state(std::move(newState)) {}

WebWindow::~WebWindow() {
  // The listeners hold a bare pointer to State, so they go before it is freed. The call removes
  // every listener set through emscripten's HTML5 API, not just this window's.
  emscripten_html5_remove_all_event_listeners();
  emscripten_webgl_destroy_context(state->context);
}

Renderer::GlFunction WebWindow::GetProcAddress(const char*) {
  // WebGL's extensions that need functions of their own are not used.
  return nullptr;
}

// Looks for known software renderers in the name WebGL reports, ignoring case. It probes a canvas
// of its own, so it does not touch the game's context and can run before Open. No WebGL2, or an
// exception, counts as false.
bool WebWindow::IsSoftwareRenderer() {
  // clang-format off
  return EM_ASM_INT({
    try {
      var gl = document.createElement('canvas').getContext('webgl2');
      if (!gl) return 0;
      var info = gl.getExtension('WEBGL_debug_renderer_info');
      var name = String(info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER));
      // Gives the probe's context up at once, as browsers limit how many may exist.
      var lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      var software = 'swiftshader llvmpipe softpipe software'.split(' ');
      for (var i = 0; i < software.length; ++i)
        if (name.toLowerCase().indexOf(software[i]) >= 0) return 1;
      return 0;
    } catch (e) {
      return 0;
    }
  });
  // clang-format on
}

int WebWindow::Width() const { return state->width; }
int WebWindow::Height() const { return state->height; }
bool WebWindow::Hidden() const { return state->hidden; }
void WebWindow::SetEngine(Engine* engine) { state->engine = engine; }
void WebWindow::SetVisibilityListener(std::function<void(bool)> listener) {
  state->visibilityListener = std::move(listener);
}

void WebWindow::UpdateSize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
  const int width = std::clamp(static_cast<int>(std::lround(cssWidth * ratio)), 1, 8192);
  const int height = std::clamp(static_cast<int>(std::lround(cssHeight * ratio)), 1, 8192);
  // At least 1, since ToScreen divides by these.
  state->cssWidth = std::max(cssWidth, 1.0);
  state->cssHeight = std::max(cssHeight, 1.0);
  // Setting a canvas's size clears it and makes its buffer anew, even at the same size, so this is
  // done on a change only.
  if (width != state->width || height != state->height) {
    state->width = width;
    state->height = height;
    emscripten_set_canvas_element_size(kCanvas, width, height);
  }
  Input::SetScreenSize(width, height);
}

WebLoop::WebLoop(Engine& newEngine, WebWindow& newWindow, Renderer& newRenderer)
    : engine(newEngine), window(newWindow), renderer(newRenderer) {
  // The hook captures this and reads the size at drawing time. The engine, window and renderer are
  // held by reference and must outlive the loop.
  renderHook = engine.AddFrameHook(FramePhase::Render,
                                   [this] { renderer.Render(window.Width(), window.Height()); });
  window.SetEngine(&engine);
}

WebLoop::~WebLoop() {
  // From here OnVisibility finds no engine, so a page event after the loop is gone cannot reach
  // it.
  window.SetEngine(nullptr);
  engine.RemoveFrameHook(FramePhase::Render, renderHook);
}

// Keeps both callbacks, as Start returns before the first frame. Tick gets a bare pointer to this
// object, which must stay alive while frames keep coming.
void WebLoop::Start(std::function<bool()> newAfter, std::function<void()> newEnded) {
  after = std::move(newAfter);
  ended = std::move(newEnded);
  // 0 frames a second: the browser's animation frames; return to the caller at once.
  emscripten_set_main_loop_arg(&WebLoop::Tick, this, 0, EM_FALSE);
}

void WebLoop::Tick(void* self) { static_cast<WebLoop*>(self)->Frame(); }

void WebLoop::Frame() {
  // A frame that still arrives while hidden is neither run nor counted, and after is not called.
  if (window.Hidden()) {
    wasHidden = true;
    return;
  }
  const double now = emscripten_get_now() / 1000.0;
  // The first frame, and the first after the page was hidden, count one 60th of a second:
  // time spent in the background is not played.
  const double delta = lastTime < 0.0 || wasHidden ? 1.0 / 60.0 : now - lastTime;
  lastTime = now;
  wasHidden = false;
  // A stall of 0.4 s moves the game on by 0.1 s.
  lastDelta = static_cast<float>(std::clamp(delta, 0.0, 0.1));
  // Comes before the engine's frame, so the render hook draws at the new size. No swap follows:
  // the browser shows the canvas once the callback returns.
  window.UpdateSize();
  engine.Frame(lastDelta);
  ++frames;
  // The engine's own quit request is not looked at here; only after can end the loop. The loop is
  // cancelled before ended runs, so no further frame is scheduled.
  if (after && !after()) {
    emscripten_cancel_main_loop();
    if (ended) ended();
  }
}

// Frame does not call this when after ends the run; it is left to the owner.
void WebLoop::Shutdown() {
  engine.SendApplicationFocus(false);
  engine.SendApplicationPause(true);
  engine.SendApplicationQuit();
}

}  // namespace platform

#else

namespace platform {
// Empty but complete, so that unique_ptr can delete it.
struct WebWindow::State {};
std::unique_ptr<WebWindow> WebWindow::Open(std::string& error) {
  error = "the web window exists only in the web build";
  return nullptr;
}
WebWindow::WebWindow(std::unique_ptr<State> newState) : state(std::move(newState)) {}
WebWindow::~WebWindow() = default;
Renderer::GlFunction WebWindow::GetProcAddress(const char*) { return nullptr; }
bool WebWindow::IsSoftwareRenderer() { return false; }
int WebWindow::Width() const { return 1; }
int WebWindow::Height() const { return 1; }
bool WebWindow::Hidden() const { return false; }
void WebWindow::UpdateSize() {}
void WebWindow::SetEngine(Engine*) {}
void WebWindow::SetVisibilityListener(std::function<void(bool)>) {}
WebLoop::WebLoop(Engine& newEngine, WebWindow& newWindow, Renderer& newRenderer)
    : engine(newEngine), window(newWindow), renderer(newRenderer) {}
WebLoop::~WebLoop() = default;
// Calls neither callback and returns at once, so nothing may wait for ended in a native build.
void WebLoop::Start(std::function<bool()>, std::function<void()>) {}
void WebLoop::Tick(void*) {}
void WebLoop::Frame() {}
void WebLoop::Shutdown() {}
}  // namespace platform

#endif
