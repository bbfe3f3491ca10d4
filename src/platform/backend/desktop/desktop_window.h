#pragma once
// The desktop front-end: a GLFW window with an OpenGL 3.3 core context, and the loop that
// runs the game in it with real frame times.
//
// The mouse is the phone's touch: the left button held is a finger down (finger 0 through
// Input's mouse button 0), its position the finger's. Keys go to Input's keyboard. Window
// focus and iconify are the application's focus and pause; closing the window quits,
// sending what a phone sends when an app is closed (focus lost, paused, quit) so the
// game saves.
//
// Without GL support built in, or without a display, Open fails with a message.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/renderer.h"

namespace platform {

class DesktopWindow {
 public:
  struct Options {
    int width = 540;  // window size in screen coordinates (portrait 9:16)
    int height = 960;
    bool fullscreen = false;
    bool visible = true;  // false: a hidden window for off-screen frames (screenshots)
    bool vsync = true;
    std::string title = "Skedaddle";
  };

  // Opens the window and makes its context current. nullptr with `error` set when there
  // is no display, no GLFW/OpenGL in this build, or no OpenGL 3.3 context.
  static std::unique_ptr<DesktopWindow> Open(const Options& options, std::string& error);
  // A GL function of the current context by name (for Renderer::Settings); nullptr when
  // there is none or no window support is built in.
  static Renderer::GlFunction GetProcAddress(const char* name);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Framebuffer size in pixels.
  int Width() const;
  int Height() const;
  bool CloseRequested() const;
  // Sends the window's events (input, focus, iconify) to Input and `engine`.
  void PollEvents(Engine& engine);
  void SwapBuffers();

 private:
  struct State;
  explicit DesktopWindow(std::unique_ptr<State> state);
  std::unique_ptr<State> state;
};

// Runs frames in a window: events, one engine frame of the real time since the last
// (at most 0.1 s, so a stall does not fast-forward the race), the renderer in the
// frame's render phase, then the buffer swap.
class DesktopLoop {
 public:
  DesktopLoop(Engine& engine, DesktopWindow& window, Renderer& renderer);
  ~DesktopLoop();

  // One frame of `delta` seconds (drawn).
  void Step(float delta);
  // Until the window is closed or the game asks to quit; `after` runs after each frame
  // and stops the loop by returning false. Returns the frames run.
  long long Run(const std::function<bool()>& after = {});
  // Focus lost, paused, quit: the game saves.
  void Shutdown();

 private:
  Engine& engine;
  DesktopWindow& window;
  Renderer& renderer;
  EventToken renderHook;
};

}  // namespace platform
