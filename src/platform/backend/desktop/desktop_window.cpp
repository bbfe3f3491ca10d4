/*
 * Opens a GLFW window, feeds its events to Input and the engine, and runs the frame loop in it.
 * The callbacks that concern the application reach the engine through State, which hangs on the
 * window as its user pointer and holds the engine only during PollEvents. DesktopLoop ties the
 * parts together: Step polls, lets the engine run a frame whose render phase calls the loop's
 * hook, then swaps. Without GL, or in the web build, stubs take the window's place and Open
 * returns nullptr.
 */
#include "platform/backend/desktop/desktop_window.h"

#include <algorithm>

#include "platform/input/input.h"

// The web build has a window of its own (backend/web); GLFW's is the desktop's.
#if SKEDADDLE_HAS_GL && !defined(__EMSCRIPTEN__)
#define SKEDADDLE_DESKTOP_WINDOW 1
#else
#define SKEDADDLE_DESKTOP_WINDOW 0
#endif

#if SKEDADDLE_DESKTOP_WINDOW
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#endif

namespace platform {

#if SKEDADDLE_DESKTOP_WINDOW

namespace {
// Counts live windows, which share one GLFW: it is initialized when the count is 0 and terminated
// when the count falls back to 0.
int g_openWindows = 0;

KeyCode ToKeyCode(int key) {
  // Relies on KeyCode's letters and digits running in order without gaps, as GLFW's do: C is A +
  // 2.
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + key - GLFW_KEY_A);
  if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + key - GLFW_KEY_0);
  switch (key) {
    case GLFW_KEY_SPACE:
      return KeyCode::Space;
    case GLFW_KEY_ESCAPE:
      return KeyCode::Escape;
    case GLFW_KEY_ENTER:
      return KeyCode::Return;
    case GLFW_KEY_UP:
      return KeyCode::UpArrow;
    case GLFW_KEY_DOWN:
      return KeyCode::DownArrow;
    case GLFW_KEY_LEFT:
      return KeyCode::LeftArrow;
    case GLFW_KEY_RIGHT:
      return KeyCode::RightArrow;
    case GLFW_KEY_GRAVE_ACCENT:
      return KeyCode::BackQuote;
    default:
      return KeyCode::None;
  }
}
}  // namespace

struct DesktopWindow::State {
  GLFWwindow* window = nullptr;
  Engine* engine = nullptr;  // the engine of the PollEvents in progress
};

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const Options& options, std::string& error) {
  if (g_openWindows == 0 && !glfwInit()) {
    const char* description = nullptr;
    glfwGetError(&description);
    error = std::string("no display could be opened") +
            (description ? std::string(" (") + description + ")" : "");
    return nullptr;
  }
  // Hints stay set from one window to the next, so they are reset before this window's own are put
  // in.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
  // No multisampling in the window itself: the renderer multisamples offscreen when
  // asked, and a multisampled window takes far longer to open on a software renderer.
  glfwWindowHint(GLFW_SAMPLES, 0);
  GLFWmonitor* monitor = options.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
  int width = std::max(options.width, 1), height = std::max(options.height, 1);
  if (monitor) {
    // Fullscreen takes the monitor's current mode, so options.width and options.height are ignored
    // and the resolution does not switch.
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    width = mode->width;
    height = mode->height;
  }
  // EGL first: with Mesa it opens the context in about half the time GLX takes. Where
  // EGL is missing or cannot make the context, the window system's own API (GLX) does.
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  GLFWwindow* window = glfwCreateWindow(width, height, options.title.c_str(), monitor, nullptr);
  if (!window) {
    // Only the API hint changes; the others still hold for the second attempt.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
    window = glfwCreateWindow(width, height, options.title.c_str(), monitor, nullptr);
  }
  if (!window) {
    const char* description = nullptr;
    glfwGetError(&description);
    error = std::string("no OpenGL 3.3 window could be opened") +
            (description ? std::string(" (") + description + ")" : "");
    // With another window open GLFW is still in use and must stay initialized.
    if (g_openWindows == 0) glfwTerminate();
    return nullptr;
  }
  ++g_openWindows;
  glfwMakeContextCurrent(window);
  // Acts on the current context, so it has to follow glfwMakeContextCurrent.
  glfwSwapInterval(options.vsync ? 1 : 0);

  auto state = std::make_unique<State>();
  state->window = window;
  // Points at the State on the heap, so it stays valid when the unique_ptr is moved into the
  // DesktopWindow below.
  glfwSetWindowUserPointer(window, state.get());
  glfwSetMouseButtonCallback(window, [](GLFWwindow*, int button, int action, int) {
    // GLFW's 0 left, 1 right and 2 middle are passed on as they are; further buttons are dropped.
    if (button <= 2) Input::SubmitMouseButton(button, action == GLFW_PRESS);
  });
  glfwSetScrollCallback(window, [](GLFWwindow*, double, double yOffset) {
    Input::SubmitMouseScroll(static_cast<float>(yOffset));
  });
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
    // Window coordinates to framebuffer pixels, origin at the bottom-left.
    int ww, wh, fw, fh;
    glfwGetWindowSize(w, &ww, &wh);
    glfwGetFramebufferSize(w, &fw, &fh);
    // With a 540 x 960 window on a 1080 x 1920 framebuffer, (100, 200) becomes (200, 1520). A zero
    // window size falls back to a scale of 1.
    const double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0,
                 sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
    Input::SubmitMousePosition(static_cast<float>(x * sx), static_cast<float>(fh - y * sy));
  });
  glfwSetKeyCallback(window, [](GLFWwindow*, int key, int, int action, int) {
    if (action == GLFW_REPEAT) return;
    if (const KeyCode code = ToKeyCode(key); code != KeyCode::None)
      Input::SubmitKey(code, action == GLFW_PRESS);
  });
  glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
    auto* s = static_cast<State*>(glfwGetWindowUserPointer(w));
    // The engine is null outside PollEvents, and a change reported then is dropped.
    if (s->engine) s->engine->SendApplicationFocus(focused == GLFW_TRUE);
  });
  glfwSetWindowIconifyCallback(window, [](GLFWwindow* w, int iconified) {
    auto* s = static_cast<State*>(glfwGetWindowUserPointer(w));
    if (s->engine) s->engine->SendApplicationPause(iconified == GLFW_TRUE);
  });
  auto result = std::unique_ptr<DesktopWindow>(new DesktopWindow(std::move(state)));
  Input::SetScreenSize(result->Width(), result->Height());
  return result;
}

DesktopWindow::DesktopWindow(std::unique_ptr<State> newState) : state(std::move(newState)) {}

Renderer::GlFunction DesktopWindow::GetProcAddress(const char* name) {
  return g_openWindows > 0 ? glfwGetProcAddress(name) : nullptr;
}

// The window goes while its State still exists, as members are destroyed after this body.
// glfwTerminate waits until no other window needs GLFW.
DesktopWindow::~DesktopWindow() {
  glfwDestroyWindow(state->window);
  if (--g_openWindows == 0) glfwTerminate();
}

int DesktopWindow::Width() const {
  int w, h;
  glfwGetFramebufferSize(state->window, &w, &h);
  // A minimized window can report a size of 0; callers get at least 1.
  return std::max(w, 1);
}

int DesktopWindow::Height() const {
  int w, h;
  glfwGetFramebufferSize(state->window, &w, &h);
  return std::max(h, 1);
}

bool DesktopWindow::CloseRequested() const { return glfwWindowShouldClose(state->window); }

void DesktopWindow::PollEvents(Engine& engine) {
  // The engine is lent for this poll only, so no callback keeps a pointer to an engine that may be
  // gone later.
  state->engine = &engine;
  glfwPollEvents();
  state->engine = nullptr;
  // Read after the events, so the frame that follows sees a resize.
  Input::SetScreenSize(Width(), Height());
}

void DesktopWindow::SwapBuffers() { glfwSwapBuffers(state->window); }

#else

// Empty but complete, as unique_ptr needs in order to delete it in the defaulted destructor.
struct DesktopWindow::State {};

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const Options&, std::string& error) {
  error =
      "this build has no window support (GLFW and OpenGL were not found when it was configured)";
  return nullptr;
}
DesktopWindow::DesktopWindow(std::unique_ptr<State> state) : state(std::move(state)) {}
DesktopWindow::~DesktopWindow() = default;
Renderer::GlFunction DesktopWindow::GetProcAddress(const char*) { return nullptr; }
int DesktopWindow::Width() const { return 1; }
int DesktopWindow::Height() const { return 1; }
bool DesktopWindow::CloseRequested() const { return true; }
void DesktopWindow::PollEvents(Engine&) {}
void DesktopWindow::SwapBuffers() {}

#endif

DesktopLoop::DesktopLoop(Engine& newEngine, DesktopWindow& newWindow, Renderer& newRenderer)
    : engine(newEngine), window(newWindow), renderer(newRenderer) {
  // The hook captures this, so the destructor has to remove it. The engine, window and renderer
  // are held by reference and must outlive the loop.
  renderHook = engine.AddFrameHook(FramePhase::Render,
                                   [this] { renderer.Render(window.Width(), window.Height()); });
}

DesktopLoop::~DesktopLoop() { engine.RemoveFrameHook(FramePhase::Render, renderHook); }

void DesktopLoop::Step(float delta) {
  window.PollEvents(engine);
  engine.Frame(delta);
  window.SwapBuffers();
}

long long DesktopLoop::Run(const std::function<bool()>& after) {
  long long frames = 0;
#if SKEDADDLE_DESKTOP_WINDOW
  double last = glfwGetTime();
  while (!window.CloseRequested() && !engine.QuitRequested()) {
    const double now = glfwGetTime();
    // A stall of 0.4 s counts as 0.1 s. The first frame's delta is close to 0, since last was read
    // just before the loop.
    const float delta = static_cast<float>(std::clamp(now - last, 0.0, 0.1));
    last = now;
    Step(delta);
    ++frames;
    // The frame just run is already counted when after stops the loop.
    if (after && !after()) break;
  }
#else
  (void)after;
#endif
  return frames;
}

// Run does not call this when it ends; that is left to its caller.
void DesktopLoop::Shutdown() {
  engine.SendApplicationFocus(false);
  engine.SendApplicationPause(true);
  engine.SendApplicationQuit();
}

}  // namespace platform
