#pragma once
// The web front-end: the game in a page's <canvas id="canvas"> with a WebGL2 context, its
// frames handed out by the browser (requestAnimationFrame), never a blocking loop.
//
// The canvas's drawing buffer follows its size on the page times the device pixel ratio,
// checked every frame (a rotated phone, a resized window). Touches are the game's fingers
// numbered from 0 in the order they go down (finger 0 is the player's press); the mouse
// is finger 0 where there is no touch. Keys go to Input's keyboard. The page hidden (a
// tab in the background, a phone's home button) is the application losing focus and
// pausing: the game saves and no frame runs until the page is shown again, when it gets
// focus back and resumes with a fresh frame clock. The audio context, which browsers
// keep suspended until the player touches the page, is resumed on the first touch, click
// or key.
//
// Only built for emscripten; elsewhere Open fails with a message.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/renderer.h"

namespace platform {

class WebWindow {
 public:
  // The WebGL2 context on the page's canvas, made current. nullptr with `error` set when
  // there is no page (node) or the browser has no WebGL2.
  static std::unique_ptr<WebWindow> Open(std::string& error);
  static Renderer::GlFunction GetProcAddress(const char* name);
  // Whether the browser draws WebGL on the CPU (SwiftShader), by the unmasked renderer
  // name the browser reports; the context's own name says only "WebGL".
  static bool IsSoftwareRenderer();
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  // The drawing buffer in pixels.
  int Width() const;
  int Height() const;
  bool Hidden() const;
  // Sizes the drawing buffer to the canvas (once a frame).
  void UpdateSize();
  // Where the window's focus and pause go; nullptr: nowhere.
  void SetEngine(Engine* engine);
  // Called when the page is hidden (true) or shown again (false), after the engine has
  // been told: a phone may close a hidden page without another word, so the game saves.
  void SetVisibilityListener(std::function<void(bool hidden)> listener);

  struct State;  // what the browser's event callbacks work on

 private:
  explicit WebWindow(std::unique_ptr<State> state);
  std::unique_ptr<State> state;
};

// Runs the game's frames as the browser hands them out: the canvas's size, one engine
// frame of the real time since the last (at most 0.1 s), the renderer in the frame's
// render phase. No frame runs while the page is hidden.
class WebLoop {
 public:
  WebLoop(Engine& engine, WebWindow& window, Renderer& renderer);
  ~WebLoop();

  // Hands the frames to the browser and returns at once. `after` runs after each frame
  // and ends the loop by returning false; `ended` then runs once (the game saves there).
  void Start(std::function<bool()> after, std::function<void()> ended);
  // Frames run since Start; seconds of real time the last one was given.
  long long Frames() const { return frames; }
  float LastDelta() const { return lastDelta; }
  // Focus lost, paused, quit: the game saves.
  void Shutdown();

 private:
  static void Tick(void* self);
  void Frame();

  Engine& engine;
  WebWindow& window;
  Renderer& renderer;
  EventToken renderHook;
  std::function<bool()> after;
  std::function<void()> ended;
  double lastTime = -1.0;
  bool wasHidden = false;
  long long frames = 0;
  float lastDelta = 0.0f;
};

}  // namespace platform
