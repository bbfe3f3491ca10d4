#pragma once
// Renderer: the forward renderer over OpenGL 3.3 core (WebGL2 in the web build; one
// shader source, the version line swapped). Each frame it draws, for the current engine:
// a sky gradient, open ground to the horizon, every MeshRenderer lit and flat-shaded with
// distance fog, blob shadows, particles as round billboards, world text, and the
// interface canvas on top.
//
// Lit meshes are drawn instanced, one draw call per mesh in use (InstanceBatches), with
// back faces culled (every mesh winds clockwise seen from outside; see-through surfaces
// show both sides) and whatever lies wholly outside the camera's view skipped (Frustum).
// Multisampling is a setting: the frame is drawn into a multisampled offscreen target
// and resolved into the window, so it can change while running.
//
// The camera is Camera::Main(), else the first enabled camera; its aspect is set to the
// window's. Without GL support built in, Create says so and nothing can be drawn.
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/image/image.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace platform {

class Camera;
class FontAtlas;

class Renderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0;  // mesh renderers and shadows skipped as out of view
  };

  // Multisampling: samples per pixel (0 = off) or AUTO_SAMPLES, which takes 4 on a
  // graphics card and none on a software renderer (there it triples the frame time).
  static constexpr int AUTO_SAMPLES = -1;
  // "auto", "off" or a count: 0, 2, 4, 8. nullopt for anything else.
  static std::optional<int> ParseSamples(std::string_view text);
  static std::string SamplesName(int samples);

  // The interface font, loaded off the main thread.
  struct LoadedFont {
    std::shared_ptr<const FontAtlas> atlas;  // nullptr when it could not be loaded
    std::string error;
  };
  // Starts loading the interface font on a worker thread, so it overlaps opening the
  // window; give the result to Create.
  static std::shared_future<LoadedFont> LoadFontAsync();

  using GlFunction = void (*)();
  struct Settings {
    int samples = AUTO_SAMPLES;
    // Finds GL extension functions by name (the window system's lookup); without it no
    // extension that needs a function is used.
    GlFunction (*getProcAddress)(const char* name) = nullptr;
    // From LoadFontAsync; when not valid Create loads the font itself.
    std::shared_future<LoadedFont> font;
  };
  // The look: light, sky and fog.
  struct Look {
    Color skyTop{0.33f, 0.63f, 0.98f, 1.0f};
    Color skyHorizon{0.82f, 0.93f, 1.0f, 1.0f};
    Color skyBelow{0.93f, 0.88f, 0.80f, 1.0f};
    Vector3 sunDirection{-0.35f, -0.85f, 0.4f};  // the way the light travels
    Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    Color skyAmbient{0.62f, 0.68f, 0.78f, 1.0f};
    Color groundAmbient{0.42f, 0.38f, 0.36f, 1.0f};
    float fogStart = 35.0f;
    float fogEnd = 140.0f;
    // Open grass to the horizon at this height (just under the running surfaces).
    bool ground = true;
    Color groundColor{0.48f, 0.72f, 0.36f, 1.0f};
    float groundHeight = -0.05f;
  };

  // Needs a current OpenGL 3.3 core (or WebGL2) context. nullptr with `error` set when
  // GL support is not built in or the shaders fail.
  static std::unique_ptr<Renderer> Create(const Settings& settings, std::string& error);
  virtual ~Renderer() = default;

  // Draws one frame of the current engine into the current framebuffer.
  virtual void Render(int width, int height) = 0;
  // The framebuffer's pixels (top row first).
  virtual Image ReadPixels(int width, int height) const = 0;
  virtual const Stats& LastFrameStats() const = 0;
  // Waits until the GPU has finished every command given so far (for timing).
  virtual void Finish() const = 0;
  virtual Look& GetLook() = 0;
  // Changes multisampling from the next frame (a count above what the GPU offers takes
  // its most). Samples() is the count in use, after AUTO_SAMPLES has been decided.
  virtual void SetSamples(int samples) = 0;
  virtual int Samples() const = 0;
  // The GL renderer's name ("llvmpipe (LLVM 15.0.6, 256 bits)").
  virtual const std::string& DeviceName() const = 0;
  // Whether the GL renderer runs on the CPU (Mesa's llvmpipe and softpipe, SwiftShader).
  static bool IsSoftwareDevice(std::string_view deviceName);

  // The camera a frame is drawn from: Camera::Main(), else the first enabled camera on an
  // active object; nullptr when there is none.
  static Camera* FindCamera();
};

}  // namespace platform
