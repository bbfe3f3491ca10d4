/*
 * Finds the camera, loads the interface font off the main thread and, where OpenGL is available,
 * draws the scene and the interface with it. A frame runs in a fixed order: the camera's view
 * culls and sorts the mesh renderers into passes, one upload sends their instances to a shared
 * buffer, and the passes draw from it by offset. World text is not drawn with the scene but added
 * to the interface canvas, which goes last and may itself ask for small model views that refill
 * the same passes. GPU copies of meshes and sprites are made on first use and kept between frames.
 * The GL part needs a current context from creation to destruction; without OpenGL, creation just
 * reports an error.
 */
#include "platform/render/renderer.h"

#include <array>

#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/font_atlas.h"

namespace platform {

// The main camera wins; failing that, the first active and enabled one in the engine's component
// list. Null when there is no engine or no such camera, and Render then draws just the interface
// over the cleared background.
Camera* Renderer::FindCamera() {
  if (!Engine::HasCurrent()) return nullptr;
  if (Camera* main = Camera::Main()) return main;
  for (Component* c : Engine::Current().AllComponents()) {
    auto* camera = dynamic_cast<Camera*>(c);
    if (camera && !camera->IsDestroyPending() && camera->IsActiveAndEnabled()) return camera;
  }
  return nullptr;
}

// Matches whole texts exactly, so "4" gives 4 while "16", "04" and "Auto" give no value, which the
// caller can tell apart from "off".
std::optional<int> Renderer::ParseSamples(std::string_view text) {
  if (text == "auto") return AUTO_SAMPLES;
  if (text == "off" || text == "0") return 0;
  for (const int samples : {2, 4, 8})
    if (text == std::to_string(samples)) return samples;
  return std::nullopt;
}

// The reverse of ParseSamples for the values it returns; a count of 0 reads "off".
std::string Renderer::SamplesName(int samples) {
  if (samples == AUTO_SAMPLES) return "auto";
  return samples > 0 ? std::to_string(samples) : "off";
}

// Looks for the names anywhere in the device string, with case mattering, because drivers add
// version details around them. SetSamples uses the answer to turn automatic multisampling off on a
// processor-drawn device.
bool Renderer::IsSoftwareDevice(std::string_view deviceName) {
  for (const std::string_view software :
       {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
    if (deviceName.find(software) != std::string_view::npos) return true;
  return false;
}

namespace {
// The web build has no threads: there the font is loaded when it is first asked for.
#ifdef __EMSCRIPTEN__
constexpr std::launch kFontLoading = std::launch::deferred;
#else
// Starts the load on another thread straight away. The deferred kind instead runs it inside the
// first get(), on the thread that asks.
constexpr std::launch kFontLoading = std::launch::async;
#endif
}  // namespace

std::shared_future<Renderer::LoadedFont> Renderer::LoadFontAsync() {
  // The content folder and the name messages show are worked out here, on the caller's
  // thread: neither may be asked from the loading thread.
  std::string file = FontAtlas::DefaultPath().string();
  // Both strings are moved into the task, which therefore touches nothing owned by the caller.
  std::string shown = Content::DisplayPath(file);
  return std::async(kFontLoading, [file = std::move(file), shown = std::move(shown)] {
    // A failed load is no exception: the atlas stays null and the reason travels in `error`, for
    // LoadFont to log.
    LoadedFont loaded;
    if (auto font = FontAtlas::Load(file, FontAtlas::kInterfacePixels, loaded.error, shown))
      loaded.atlas = std::make_shared<const FontAtlas>(std::move(*font));
    return loaded;
  });
}

}  // namespace platform

#if !SKEDADDLE_HAS_GL

namespace platform {
// Keeps the same signature as the OpenGL build's, so callers handle this build as an ordinary
// failure to start.
std::unique_ptr<Renderer> Renderer::Create(const Settings&, std::string& error) {
  error =
      "this build has no OpenGL support (GLFW and OpenGL were not found when it was configured)";
  return nullptr;
}
}  // namespace platform

#else

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

// Has to come before the GL headers, which declare the newer functions as plain prototypes only
// when it is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/frustum.h"
#include "platform/render/instance_batches.h"
#include "platform/render/mesh_chunks.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/shaders.h"
#include "platform/render/text_mesh.h"
#include "platform/render/ui_canvas.h"

namespace platform {

namespace {

// A program being compiled and linked. Every shader is handed to the driver before any
// result is asked for, so a driver that compiles on its own threads does them side by
// side; the statuses are read once the rest of the start-up is done.
struct PendingProgram {
  // Zero is GL's "no object" name, so a field that was not filled can still be passed to the
  // delete calls.
  GLuint program = 0, vertex = 0, fragment = 0;
};

// Returns without asking for the compile status, since that question would make the driver finish
// this shader first. GL copies the source text during glShaderSource, so the local string may go
// away on return.
GLuint StartShader(GLenum kind, const char* body) {
  const GLuint shader = glCreateShader(kind);
  const std::string source = shaders::WithVersion(body);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

// Only compiles; StartLink is a separate step so that the shaders of the other programs can be
// handed over before any link begins.
PendingProgram StartProgram(const char* vertexBody, const char* fragmentBody) {
  PendingProgram p;
  p.vertex = StartShader(GL_VERTEX_SHADER, vertexBody);
  p.fragment = StartShader(GL_FRAGMENT_SHADER, fragmentBody);
  return p;
}

// Linking needs both shaders attached. No result is read here either; FinishProgram does that.
void StartLink(PendingProgram& p) {
  p.program = glCreateProgram();
  glAttachShader(p.program, p.vertex);
  glAttachShader(p.program, p.fragment);
  glLinkProgram(p.program);
}

// The linked program, or 0 with `error` saying what failed; the shaders are freed.
GLuint FinishProgram(PendingProgram& p, const char* name, std::string& error) {
  // This query waits until the driver has finished the program, so it belongs after the other
  // start-up work.
  GLint linked = 0;
  glGetProgramiv(p.program, GL_LINK_STATUS, &linked);
  if (!linked) {
    // Starts as an empty string, so the message is still well formed if the driver writes no log.
    char log[2048] = "";
    // A shader that did not compile also makes the link fail, so the shaders are asked first:
    // their log names the real cause. The first failing one is reported.
    for (const GLuint shader : {p.vertex, p.fragment}) {
      GLint compiled = 0;
      glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
      if (!compiled) {
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("the ") + name + " shader does not compile: " + log;
        break;
      }
    }
    // Reached with an empty error when both shaders compiled and they do not fit together. An
    // error that is already set is kept.
    if (error.empty()) {
      glGetProgramInfoLog(p.program, sizeof log, nullptr, log);
      error = std::string("the ") + name + " shaders do not link: " + log;
    }
    glDeleteProgram(p.program);
    p.program = 0;
  }
  // A shader still attached to a linked program is only marked here and goes when the program is
  // deleted, so the returned program keeps working.
  glDeleteShader(p.vertex);
  glDeleteShader(p.fragment);
  p.vertex = p.fragment = 0;
  return p.program;
}

// Asks for the extensions one by one, as core profiles require, and compares whole names: a search
// in one long string could match a longer name that merely starts the same.
bool HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
    if (extension && std::strcmp(extension, name) == 0) return true;
  }
  return false;
}

// A mesh as GL draws it: plain triangle vertices without an index buffer, so `count` is vertices,
// three to a triangle. A zero `vao` means not uploaded yet; a zero `count` means there is nothing
// to draw, as after a failed file load.
struct GpuMesh {
  GLuint vao = 0, vbo = 0;
  GLsizei count = 0;
  BoundingSphere bounds;  // in the mesh's own space
  // A large mesh's pieces, each skipped when out of view; empty: drawn whole.
  std::vector<MeshChunk> chunks;
};

// The per-instance attributes of the lit shader: eight vec4s from LitInstance.
constexpr GLuint kFirstInstanceAttribute = 3;
// 32 floats, or 128 bytes, make 8 attributes of four floats, at locations 3 to 10; locations 0 to
// 2 hold the vertex's position, normal and colour. The check below stops the build if LitInstance
// changes size without the shader being looked at.
constexpr GLuint kInstanceAttributes = sizeof(LitInstance) / (4 * sizeof(float));
static_assert(kInstanceAttributes == 8);

// Owns the GL objects of one context. The passes, runs and sprite list are members rather than
// locals so that they can be refilled each frame, and again for each model view, by GatherLit and
// the drawing methods that read them.
class GlRenderer final : public Renderer {
 public:
  // Starts the shader work, does everything else, and only then waits for the programs. The device
  // name and the sample limit must be read before SetSamples, which relies on both. Returns false
  // with `error` set when a program fails.
  bool Initialise(const Settings& settings, std::string& error) {
    device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The thread hint is optional: without a loader function or either extension, start-up goes on
    // with the driver's own choice.
    if (settings.getProcAddress && (HasExtension("GL_KHR_parallel_shader_compile") ||
                                    HasExtension("GL_ARB_parallel_shader_compile"))) {
      using MaxThreads = void (*)(GLuint);
      auto maxThreads =
          reinterpret_cast<MaxThreads>(settings.getProcAddress("glMaxShaderCompilerThreadsKHR"));
      if (!maxThreads)
        maxThreads =
            reinterpret_cast<MaxThreads>(settings.getProcAddress("glMaxShaderCompilerThreadsARB"));
      if (maxThreads) maxThreads(0xFFFFFFFFu);  // as many threads as the driver likes
    }
    PendingProgram lit = StartProgram(shaders::LIT_VERTEX, shaders::LIT_FRAGMENT);
    PendingProgram sky = StartProgram(shaders::SKY_VERTEX, shaders::SKY_FRAGMENT);
    PendingProgram flat = StartProgram(shaders::FLAT_VERTEX, shaders::FLAT_FRAGMENT);
    // Linking starts after all six shaders are with the driver, so no link holds up the compile of
    // a later program.
    for (PendingProgram* p : {&lit, &sky, &flat}) StartLink(*p);

    // While the driver works on those: buffers, textures and the rest.
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The sky is drawn without vertex data, but a core profile still refuses to draw unless some
    // vertex array is bound.
    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceVbo);
    // Dynamic buffers: particles (position, uv, colour) and the canvas (position, uv, colour).
    MakeStreamBuffer(spriteVao, spriteVbo, 3, sizeof(SpriteVertex));
    MakeStreamBuffer(uiVao, uiVbo, 2, sizeof(UiVertex));
    glBindVertexArray(0);
    LoadFont(settings);
    // Needs `device` and `maxSamples`, both set above. It only records the number; the target
    // itself is built by the first Render.
    SetSamples(settings.samples);

    litProgram = FinishProgram(lit, "lit", error);
    skyProgram = FinishProgram(sky, "sky", error);
    flatProgram = FinishProgram(flat, "particle and interface", error);
    // Create then drops the renderer, and its destructor releases whatever was made, since GL
    // ignores deletes of name zero.
    if (!litProgram || !skyProgram || !flatProgram) return false;
    // Locations exist only once a program is linked, which is why they are looked up after
    // FinishProgram. The lists below fill their structs by position, so their order must match the
    // field order.
    const auto at = [](GLuint program, const char* name) {
      return glGetUniformLocation(program, name);
    };
    litUniforms = {at(litProgram, "uViewProj"),      at(litProgram, "uSunDir"),
                   at(litProgram, "uSunColor"),      at(litProgram, "uSkyAmbient"),
                   at(litProgram, "uGroundAmbient"), at(litProgram, "uEye"),
                   at(litProgram, "uFogColor"),      at(litProgram, "uFog")};
    skyUniforms = {at(skyProgram, "uInvViewProj"), at(skyProgram, "uTop"),
                   at(skyProgram, "uHorizon"), at(skyProgram, "uBelow")};
    flatUniforms = {at(flatProgram, "uTransform"), at(flatProgram, "uMode")};
    glUseProgram(flatProgram);
    // A sampler uniform can be set only while its program is in use. Unit 0 is the one
    // BeginCanvasState makes active before textures are bound.
    glUniform1i(at(flatProgram, "uAtlas"), 0);
    glUseProgram(0);
    return true;
  }

  // Makes GL calls, so the context has to be current still.
  ~GlRenderer() override {
    // The canvas holds a bare pointer to the atlas. It is cleared only if it is still this
    // renderer's, so a font set by someone else since stays in place.
    if (UiCanvas::Main().Font() == font.get()) UiCanvas::Main().SetFont(nullptr);
    for (GpuMesh& mesh : primitives) Free(mesh);
    for (auto& [file, mesh] : meshFiles) Free(mesh);
    for (auto& [key, entry] : customMeshes) Free(entry.gpu);
    ReleaseTarget();
    glDeleteBuffers(1, &instanceVbo);
    glDeleteBuffers(1, &spriteVbo);
    glDeleteBuffers(1, &uiVbo);
    glDeleteVertexArrays(1, &spriteVao);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteTextures(1, &fontTexture);
    for (const auto& [id, texture] : spriteTextures) glDeleteTextures(1, &texture);
    glDeleteProgram(litProgram);
    glDeleteProgram(skyProgram);
    glDeleteProgram(flatProgram);
  }

  // Draws one frame into the multisampled target, or straight into the window when there is none,
  // and leaves the finished picture in the window's framebuffer.
  void Render(int width, int height) override {
    stats = {};
    // A minimised window can report a size of 0, which would give a division by zero in the aspect
    // ratio and an empty target.
    width = std::max(width, 1);
    height = std::max(height, 1);
    PrepareTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, width, height);
    // The depth mask also governs glClear: with writing off, last frame's depths would stay.
    glDepthMask(GL_TRUE);
    glClearColor(look.skyHorizon.r, look.skyHorizon.g, look.skyHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Camera* camera = FindCamera();
    UiCanvas& canvas = UiCanvas::Main();
    // Comes before the scene because AddWorldText draws into the canvas, and needs its scale,
    // further down.
    canvas.Begin(width, height);
    if (camera) {
      camera->SetAspect(static_cast<float>(width) / height);
      const Matrix4x4 view = camera->ViewMatrix();
      const Matrix4x4 viewProj = camera->ProjectionMatrix() * view;
      const Vector3 eye = camera->GetTransform().Position();
      // The next three steps depend on each other: gathering fills the passes, the upload gives
      // each its place in the buffer, and only then may a pass be drawn.
      GatherLit(Frustum::FromViewProjection(viewProj), eye);
      UploadInstances();
      SetLitUniforms(viewProj, eye);
      // Opaque surfaces first, then the ground and the sky only where nothing is in
      // front (early depth rejection spares most of their pixels), then everything
      // see-through over them.
      glEnable(GL_DEPTH_TEST);
      // The sky lies at the far end of the depth range, equal to the cleared depth, so a strict
      // "less" test would reject it.
      glDepthFunc(GL_LEQUAL);
      glDisable(GL_BLEND);
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      DrawBatches(opaque);
      DrawPieces();
      DrawBatches(ground);
      // The front-face setting is whatever the last batch left, so with culling on the sky's
      // triangle could vanish depending on the scene.
      glDisable(GL_CULL_FACE);
      DrawSky(viewProj, eye);
      glEnable(GL_CULL_FACE);
      DrawShadows();
      // See-through surfaces show their far side through the near one, as glass does.
      glDisable(GL_CULL_FACE);
      DrawTranslucent();
      // BindInstances changes the winding for each batch; this puts back GL's default for the
      // drawing that follows.
      glFrontFace(GL_CCW);
      DrawParticles(viewProj, view);
      // Added before the interface's own drawing, so world text lies beneath it. Being part of the
      // canvas, it is not hidden by objects in front of it.
      AddWorldText(*camera, width, height);
    }
    UiCanvas::OnDraw().Invoke(canvas);
    // Still goes into the multisampled target, so the interface and its model views are smoothed
    // along with the scene; the resolve must come after.
    DrawCanvas(canvas, width, height);
    ResolveTarget(width, height);
    // Done last because the passes, including those of the model views, hold pointers to the
    // entries this may erase.
    PruneCustomMeshes();
  }

  Image ReadPixels(int width, int height) const override {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    // Reads the window's framebuffer, not the multisampled target, so it shows what Render has
    // resolved there.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Image image(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // GL's first row is the bottom one and the image's is the top: with a height of 4, y = 0
        // takes row 3 and y = 3 takes row 0.
        const unsigned char* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
        // Alpha is set to 1, because what blending left in the window's alpha says nothing about
        // the picture.
        image.SetPixel(x, y, Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f));
      }
    return image;
  }

  const Stats& LastFrameStats() const override { return stats; }
  void Finish() const override { glFinish(); }
  Look& GetLook() override { return look; }
  const std::string& DeviceName() const override { return device; }
  int Samples() const override { return sampleCount; }

  // Settles the number to use; the next Render sees the change in PrepareTarget and rebuilds the
  // target.
  void SetSamples(int samples) override {
    if (samples < AUTO_SAMPLES) {
      Log::Warning("multisampling of " + std::to_string(samples) +
                   " samples asked for; drawing without");
      samples = 0;
    }
    // Automatic means 4 on a graphics card and none on a software device, where each extra sample
    // costs processor time.
    if (samples == AUTO_SAMPLES) samples = IsSoftwareDevice(device) ? 0 : 4;
    // Asking for 8 where the driver allows 4 gives 4. A result of 1 would need an offscreen target
    // and smooth nothing, so it becomes 0.
    samples = std::min(samples, static_cast<int>(maxSamples));
    sampleCount = samples >= 2 ? samples : 0;
  }

 private:
  // Its layout is repeated by hand in MakeStreamBuffer: three position floats, two uv floats, then
  // four for the colour.
  struct SpriteVertex {
    float x, y, z, u, v;
    Color color;
  };
  // Holds the mesh as well as its GPU copy. While it does, no new mesh can get the same address,
  // so comparing pointers in MeshFor reliably tells a changed mesh.
  struct CustomEntry {
    std::shared_ptr<const Mesh> mesh;
    GpuMesh gpu;
  };
  // The multisampled offscreen target the scene is drawn into (none without multisampling).
  struct Target {
    // The size and sample count it was built with, kept so that PrepareTarget can tell when it no
    // longer fits.
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
  };
  struct LitUniforms {
    GLint viewProj, sunDir, sunColor, skyAmbient, groundAmbient, eye, fogColor, fog;
  };
  struct SkyUniforms {
    GLint invViewProj, top, horizon, below;
  };
  struct FlatUniforms {
    GLint transform, mode;
  };
  // These numbers are sent to the flat shader as `uMode`, so both sides have to change together.
  enum FlatMode { kFontMode = 0, kSpriteMode = 1, kParticleMode = 2 };

  void LoadFont(const Settings& settings) {
    // Waits here if the font is still loading. Without a future from the settings, a load is
    // started and waited for on the spot.
    LoadedFont loaded = settings.font.valid() ? settings.font.get() : LoadFontAsync().get();
    font = loaded.atlas;
    if (!font)
      Log::Warning("The interface font could not be loaded, so no text is drawn: " + loaded.error);
    glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    // The atlas has one byte a pixel, so a row need not be a multiple of four bytes; GL's default
    // alignment would then skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->Width(), font->Height(), 0, GL_RED,
                   GL_UNSIGNED_BYTE, font->Pixels().data());
    } else {
      // Canvas batches without a sprite bind this texture, so it must exist even without a font.
      // Being white throughout, it reads as 1 at every point.
      const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                       255, 255, 255, 255, 255, 255, 255, 255};
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 4, 4, 0, GL_RED, GL_UNSIGNED_BYTE, white);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The canvas gets a bare pointer, possibly null; the `font` member keeps the atlas alive until
    // the destructor takes the pointer back.
    UiCanvas::Main().SetFont(font.get());
  }

  // ---- the multisampled target ----

  void ReleaseTarget() {
    // May be called with no target, as GL skips zero names. Resetting the struct is what tells
    // Render and ResolveTarget to use the window directly.
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteRenderbuffers(1, &target.color);
    glDeleteRenderbuffers(1, &target.depth);
    target = {};
  }

  // Makes the target match the size and sample count, rebuilding it only when one of them changed,
  // so a steady window costs a few comparisons a frame.
  void PrepareTarget(int width, int height) {
    if (sampleCount == 0) {
      if (target.framebuffer) ReleaseTarget();
      return;
    }
    if (target.framebuffer && target.width == width && target.height == height &&
        target.samples == sampleCount)
      return;
    ReleaseTarget();
    target.width = width;
    target.height = height;
    target.samples = sampleCount;
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    // RGBA8 like the window's own buffer: resolving a multisampled buffer needs the
    // formats to match (WebGL2 insists).
    glGenRenderbuffers(1, &target.color);
    glBindRenderbuffer(GL_RENDERBUFFER, target.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_DEPTH_COMPONENT24, width,
                                     height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Setting the count to 0 makes this frame and later ones draw straight to the window, and
    // keeps the warning from repeating each frame until SetSamples asks again.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      Log::Warning("multisampling with " + std::to_string(sampleCount) +
                   " samples is not available here; drawing without");
      ReleaseTarget();
      sampleCount = 0;
    }
  }

  void ResolveTarget(int width, int height) {
    if (!target.framebuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination rectangles are equal because a multisampled blit cannot scale. Depth
    // is not copied, as nothing is drawn in the window afterwards.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // ---- meshes on the GPU ----

  static void Free(GpuMesh& mesh) {
    // Works for an entry that was never uploaded too, whose names are zero; the reset keeps a
    // second call from deleting names GL has since reused.
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteVertexArrays(1, &mesh.vao);
    mesh = {};
  }

  static GpuMesh Upload(const Mesh& mesh) {
    GpuMesh gpu;
    gpu.count = static_cast<GLsizei>(mesh.Vertices().size());
    gpu.bounds = BoundingSphere::Around(mesh.GetBounds());
    std::vector<MeshVertex> vertices;
    // The mesh is shared and constant, so splitting works on a copy. The pieces' vertex ranges
    // refer to that copy, so it is the copy that must be uploaded whenever there are pieces.
    if (mesh.TriangleCount() >= kChunkedMeshTriangles) {
      vertices = mesh.Vertices();
      gpu.chunks = SplitIntoChunks(vertices);
    }
    const std::vector<MeshVertex>& uploaded = gpu.chunks.empty() ? mesh.Vertices() : vertices;
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploaded.size() * sizeof(MeshVertex)),
                 uploaded.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound at this moment, so `gpu.vbo` has to be bound
    // before the attribute calls.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    // The instance attributes advance once per instance; each batch points them at its
    // slice of the instance buffer.
    for (GLuint i = 0; i < kInstanceAttributes; ++i) {
      // Only switched on here, with no buffer behind them yet: BindInstances must run before each
      // draw of this mesh.
      glEnableVertexAttribArray(kFirstInstanceAttribute + i);
      glVertexAttribDivisor(kFirstInstanceAttribute + i, 1);
    }
    glBindVertexArray(0);
    return gpu;
  }

  // Uploads the shape on its first use and returns null if it has no vertices. The enum value is
  // the index into `primitives`.
  const GpuMesh* Primitive(MeshRenderer::Primitive primitive) {
    GpuMesh& mesh = primitives[static_cast<size_t>(primitive)];
    if (!mesh.vao) mesh = Upload(MeshRenderer::PrimitiveMesh(primitive));
    return mesh.count ? &mesh : nullptr;
  }

  // A custom mesh comes before a primitive, and a primitive before a file. Null means nothing to
  // draw. The maps keep their elements in place as they grow, so the returned pointer stays good
  // until PruneCustomMeshes.
  const GpuMesh* MeshFor(const MeshRenderer& r) {
    if (const auto& custom = r.CustomMesh()) {
      CustomEntry& entry = customMeshes[&r];
      // Compares which mesh it is, not its contents. A new entry holds null and so always uploads;
      // a swapped mesh frees the old GPU copy first.
      if (entry.mesh != custom) {
        Free(entry.gpu);
        entry.mesh = custom;
        entry.gpu = Upload(*custom);
      }
      return entry.gpu.count ? &entry.gpu : nullptr;
    }
    if (r.primitive != MeshRenderer::Primitive::None) return Primitive(r.primitive);
    if (r.meshFile.empty()) return nullptr;
    auto it = meshFiles.find(r.meshFile);
    // A file that fails to load gets an empty entry, so the error is logged once and the disk is
    // not tried again every frame.
    if (it == meshFiles.end()) {
      std::string error;
      auto mesh = Mesh::Load((Content::Root() / "meshes" / r.meshFile).string(), error);
      if (!mesh) Log::Error(error);
      it = meshFiles.emplace(r.meshFile, mesh ? Upload(*mesh) : GpuMesh{}).first;
    }
    return it->second.count ? &it->second : nullptr;
  }

  void PruneCustomMeshes() {
    // A renderer that went away leaves its entry with the only reference to the mesh.
    const auto& live = MeshRenderer::All();
    for (auto it = customMeshes.begin(); it != customMeshes.end();) {
      // The key may point to a renderer that is gone, so it is looked for among the live ones by
      // address and followed only if found.
      const bool alive = std::find(live.begin(), live.end(), it->first) != live.end();
      if (!alive || it->first->CustomMesh() != it->second.mesh) {
        Free(it->second.gpu);
        // Erasing returns the next entry; stepping on from the erased one would be invalid.
        it = customMeshes.erase(it);
      } else {
        ++it;
      }
    }
  }

  // ---- the lit passes ----

  // A large mesh in view only in part: the runs of its pieces in view, drawn with one
  // instance. False when every piece is in view (it is drawn whole, like any mesh).
  bool AddVisiblePieces(const GpuMesh& mesh, const Matrix4x4& model, Color color, float emission,
                        const Frustum& frustum) {
    // Where this mesh's runs begin, so that they can be told from earlier meshes' runs and taken
    // back.
    const size_t firstRun = pieceRuns.size();
    // The index the instance will have if it is added below; the runs need it before that happens.
    const size_t instance = pieces.Size();
    int hidden = 0;
    for (const MeshChunk& chunk : mesh.chunks) {
      if (!frustum.Intersects(chunk.bounds.Transformed(model))) {
        ++hidden;
        continue;
      }
      // Neighbouring pieces join into one draw. With pieces of 300 vertices at 0, 300 and 600,
      // seeing the first two gives one run of 600, while hiding the middle one gives two runs of
      // 300. Only runs of this mesh are joined, since another's vertex numbers mean a different
      // buffer.
      PieceRun* last = pieceRuns.size() > firstRun ? &pieceRuns.back() : nullptr;
      if (last && last->first + last->count == chunk.firstVertex)
        last->count += chunk.vertexCount;
      else
        pieceRuns.push_back({&mesh, instance, chunk.firstVertex, chunk.vertexCount});
    }
    // The runs are dropped because the caller now puts the mesh in the opaque pass, where it can
    // share a draw with others; keeping them would draw it twice.
    if (hidden == 0) {
      pieceRuns.resize(firstRun);
      return false;
    }
    // Counts pieces here, whereas GatherLit adds one for a whole object.
    stats.culled += hidden;
    // The whole mesh's sphere can touch the view while no piece's does. Then no instance is added,
    // and returning true still tells the caller that the mesh is dealt with.
    if (pieceRuns.size() > firstRun) pieces.Add(&mesh, model, color, emission);
    return true;
  }

  // Sorts the frame's lit draws into batches, leaving out what the camera cannot see.
  void GatherLit(const Frustum& frustum, Vector3 eye) {
    // Everything is refilled from nothing, because a model view calls this again in the same frame
    // with another camera.
    opaque.Clear();
    pieces.Clear();
    pieceRuns.clear();
    ground.Clear();
    shadows.Clear();
    translucent.Clear();
    seeThrough.clear();
    for (MeshRenderer* r : MeshRenderer::All()) {
      if (r->IsDestroyPending()) continue;
      const GpuMesh* mesh = MeshFor(*r);
      if (!mesh) continue;
      const Matrix4x4 model = r->GetTransform().LocalToWorldMatrix();
      if (!frustum.Intersects(mesh->bounds.Transformed(model))) {
        ++stats.culled;
        continue;
      }
      const float emission = r->material.GetFloat("_Emission");
      // Slightly below 1, so rounding in a colour does not move a solid object to the slower
      // blended pass. A see-through mesh is taken here before its pieces are looked at, so it is
      // drawn whole.
      if (r->material.color.a < 0.999f) {
        seeThrough.push_back({r, mesh, model, emission});
        continue;
      }
      if (!mesh->chunks.empty() &&
          AddVisiblePieces(*mesh, model, r->material.color, emission, frustum))
        continue;
      opaque.Add(mesh, model, r->material.color, emission);
    }
    opaque.Build(false);
    // The runs refer to instances by the order they were added in, so this pass is built in that
    // order, as the sorted see-through one is; the opaque pass is free to regroup, as depth
    // testing sorts it out.
    pieces.Build(true);

    // From below, the plane would show its back, which culling drops anyway.
    if (look.ground && eye.y > look.groundHeight) {
      // A square under the eye reaching past the end of the fog, where it has become the
      // horizon colour and meets the sky without a seam.
      const float size = look.fogEnd * 2.5f;
      if (const GpuMesh* plane = Primitive(MeshRenderer::Primitive::Plane))
        ground.Add(plane,
                   Matrix4x4::TRS({eye.x, look.groundHeight, eye.z}, Quaternion::Identity(),
                                  {size, 1.0f, size}),
                   look.groundColor, 0.0f);
    }
    ground.Build(false);

    // Two discs under each shadow, a wide faint one and a smaller darker one, read as a
    // soft edge. All share one colour, so the order they blend in does not matter.
    if (const GpuMesh* disc = Primitive(MeshRenderer::Primitive::Disc)) {
      for (BlobShadow* s : BlobShadow::All()) {
        if (s->IsDestroyPending()) continue;
        const BlobShadow::Placement place = s->Place();
        if (place.opacity <= 0.01f) continue;
        // For a shadow radius of 0.4, d is 0.8: the wide disc is scaled to 1.0 and the test above
        // its drawing uses a sphere of radius 0.5, just enough to hold that disc.
        const float d = s->radius * 2.0f;
        if (!frustum.Intersects({place.centre, d * 0.625f})) {
          ++stats.culled;
          continue;
        }
        // An opacity of 0.5 gives alphas of 0.25 and 0.3. Where the discs overlap they blend to 1
        // - 0.75 * 0.7 = 0.475, so the middle is darker than the rim.
        shadows.Add(
            disc,
            Matrix4x4::TRS(place.centre, Quaternion::Identity(), {d * 1.25f, 1.0f, d * 1.25f}),
            Color(0.1f, 0.1f, 0.2f, place.opacity * 0.5f), 1.0f);
        shadows.Add(disc, Matrix4x4::TRS(place.centre, Quaternion::Identity(), {d, 1.0f, d}),
                    Color(0.1f, 0.1f, 0.2f, place.opacity * 0.6f), 1.0f);
      }
    }
    shadows.Build(false);

    // See-through surfaces farthest first; neighbours of one mesh still share a draw.
    std::sort(seeThrough.begin(), seeThrough.end(), [&](const SeeThrough& a, const SeeThrough& b) {
      // Squared distances give the same order without a square root. The distance is to each
      // object's position, not to its nearest surface.
      return (a.renderer->GetTransform().Position() - eye).SqrMagnitude() >
             (b.renderer->GetTransform().Position() - eye).SqrMagnitude();
    });
    for (const SeeThrough& t : seeThrough)
      translucent.Add(t.mesh, t.model, t.renderer->material.color, t.emission);
    translucent.Build(true);
  }

  // One upload of every lit instance of the frame; each pass remembers where its own start.
  void UploadInstances() {
    // With 10 opaque instances, 2 for pieces and 1 for the ground, the bases are 0, 10, 12 and
    // then 13 for the shadows.
    size_t total = 0;
    for (Pass* pass : {&opaque, &pieces, &ground, &shadows, &translucent}) {
      pass->base = total;
      total += pass->Instances().size();
    }
    if (total == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // Giving the buffer new, empty storage lets the driver keep the old contents for draws still
    // under way, instead of waiting for them. A model view uploads again within the frame, so this
    // happens more than once.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(LitInstance)), nullptr,
                 GL_STREAM_DRAW);
    for (Pass* pass : {&opaque, &pieces, &ground, &shadows, &translucent})
      if (!pass->Instances().empty())
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(pass->base * sizeof(LitInstance)),
                        static_cast<GLsizeiptr>(pass->Instances().size() * sizeof(LitInstance)),
                        pass->Instances().data());
  }

  // The frame's uniforms of the lit program, set once; every lit pass uses them.
  void SetLitUniforms(const Matrix4x4& viewProj, Vector3 eye) {
    // Uniforms stay with their program, so the passes only need to select it again. A model view
    // overwrites them with its own camera, and they are set anew each frame.
    const LitUniforms& u = litUniforms;
    glUseProgram(litProgram);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.m);
    const Vector3 sun = look.sunDirection.Normalized();
    glUniform3f(u.sunDir, sun.x, sun.y, sun.z);
    glUniform3f(u.sunColor, look.sunColor.r, look.sunColor.g, look.sunColor.b);
    glUniform3f(u.skyAmbient, look.skyAmbient.r, look.skyAmbient.g, look.skyAmbient.b);
    glUniform3f(u.groundAmbient, look.groundAmbient.r, look.groundAmbient.g, look.groundAmbient.b);
    // Fog fades to the sky's horizon colour, which is what hides the edge of the ground.
    glUniform3f(u.fogColor, look.skyHorizon.r, look.skyHorizon.g, look.skyHorizon.b);
    glUniform2f(u.fog, look.fogStart, look.fogEnd);
    glUniform3f(u.eye, eye.x, eye.y, eye.z);
  }

  // One group of lit draws and its place in the shared buffer. `base` is valid only after
  // UploadInstances; batch positions count from the pass's own start.
  struct Pass : InstanceBatches {
    size_t base = 0;  // where its instances start in the instance buffer
  };

  // Binds the mesh with the instance attributes at instance `instance` of the buffer.
  void BindInstances(const GpuMesh& mesh, size_t instance, bool mirrored) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // Moving the attribute pointers stands in for a "first instance" argument, which OpenGL ES 3
    // and WebGL2 lack. Instance 12 starts at byte 12 * 128 = 1536, and its second attribute at
    // 1552.
    const size_t offset = instance * sizeof(LitInstance);
    for (GLuint i = 0; i < kInstanceAttributes; ++i)
      glVertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, sizeof(LitInstance),
                            reinterpret_cast<void*>(offset + i * 4 * sizeof(float)));
    // Faces wind clockwise on screen; a mirrored instance turns them round.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
  }

  void DrawBatches(const Pass& pass) {
    if (pass.Batches().empty()) return;
    glUseProgram(litProgram);
    for (const InstanceBatches::Batch& batch : pass.Batches()) {
      // The batches store the mesh as an untyped pointer; this class adds nothing but GpuMesh
      // pointers, which the cast relies on.
      const auto* mesh = static_cast<const GpuMesh*>(batch.mesh);
      BindInstances(*mesh, pass.base + batch.first, batch.mirrored);
      glDrawArraysInstanced(GL_TRIANGLES, 0, mesh->count, static_cast<GLsizei>(batch.count));
      ++stats.drawCalls;
      // A mesh of 36 vertices drawn 5 times counts as 12 * 5 = 60 triangles.
      stats.triangles += mesh->count / 3 * static_cast<int>(batch.count);
    }
    // Unbound so that later buffer and attribute calls cannot change this mesh's vertex array by
    // accident.
    glBindVertexArray(0);
  }

  // The runs of large meshes' pieces in view, one instance each.
  void DrawPieces() {
    if (pieceRuns.empty()) return;
    glUseProgram(litProgram);
    for (const PieceRun& run : pieceRuns) {
      // Runs are drawn without the pass's batches, so whether the instance is mirrored is worked
      // out here from its matrix.
      const LitInstance& instance = pieces.Instances()[run.instance];
      BindInstances(*run.mesh, pieces.base + run.instance,
                    InstanceBatches::Mirrors(InstanceModel(instance)));
      glDrawArraysInstanced(GL_TRIANGLES, static_cast<GLint>(run.first),
                            static_cast<GLsizei>(run.count), 1);
      ++stats.drawCalls;
      stats.triangles += static_cast<int>(run.count / 3);
    }
    glBindVertexArray(0);
  }

  static Matrix4x4 InstanceModel(const LitInstance& instance) {
    Matrix4x4 m;
    for (int i = 0; i < 16; ++i) m.m[i] = instance.model[i];
    return m;
  }

  // The view matrix first moves the eye to the origin; moving by the eye's position beforehand
  // cancels that and leaves only the turn and the projection. The sky therefore stays put however
  // far the camera travels.
  void DrawSky(const Matrix4x4& viewProj, Vector3 eye) {
    // The inverse of the rotation-only view-projection turns a screen point into a view ray.
    Matrix4x4 rotOnly = viewProj * Matrix4x4::Translate(eye);
    const Matrix4x4 inv = rotOnly.Inverse();
    // At the far end of the depth range: drawn only where nothing else is.
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram);
    const SkyUniforms& u = skyUniforms;
    glUniformMatrix4fv(u.invViewProj, 1, GL_FALSE, inv.m);
    glUniform3f(u.top, look.skyTop.r, look.skyTop.g, look.skyTop.b);
    glUniform3f(u.horizon, look.skyHorizon.r, look.skyHorizon.g, look.skyHorizon.b);
    glUniform3f(u.below, look.skyBelow.r, look.skyBelow.g, look.skyBelow.b);
    glBindVertexArray(emptyVao);
    // Three vertices with no attributes behind them: the vertex shader has to make the positions
    // itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    // Turned on again for the passes that follow, which expect depth writing unless they switch it
    // off themselves.
    glDepthMask(GL_TRUE);
  }

  void DrawShadows() {
    if (shadows.Batches().empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The discs are tested against depth but do not write it, so they cannot hide each other or
    // what is blended later.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the discs slightly towards the viewer in depth. Lying almost in the ground's plane,
    // they would otherwise flicker against it.
    glPolygonOffset(-1.0f, -1.0f);
    DrawBatches(shadows);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  void DrawTranslucent() {
    if (translucent.Batches().empty()) return;
    // Without writing depth, so what is behind still shows through what is in front.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(translucent);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  // ---- particles, world text and the interface ----

  void DrawParticles(const Matrix4x4& viewProj, const Matrix4x4& view) {
    // Clearing keeps the memory, so a steady number of particles allocates nothing.
    sprites.clear();
    // The camera's right and up in world space: the rows of the view rotation.
    const Vector3 right{view(0, 0), view(0, 1), view(0, 2)};
    const Vector3 up{view(1, 0), view(1, 1), view(1, 2)};
    for (ParticleSystem* system : ParticleSystem::All()) {
      for (int i = 0; i < system->ParticleCount(); ++i) {
        const ParticleSystem::Particle& p = system->GetParticle(i);
        const float remaining = p.Remaining();
        // Half the width, shrinking over the last third of life: with a size of 0.2 and 0.2 of its
        // life left, the factor is 0.6 and the result 0.06. Above a third left, the factor stays
        // 1.
        const float size = p.size * std::min(1.0f, remaining * 3.0f) * 0.5f;
        if (size <= 0.0f) continue;
        const Vector3 c = system->ParticleWorldPosition(i);
        const Color color = system->ParticleColor(i);
        const Vector3 r = right * size, u = up * size;
        const Vector3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Two triangles sharing the diagonal from corner 0 to corner 2, six vertices in all since
        // there is no index buffer.
        for (int k : {0, 1, 2, 0, 2, 3})
          sprites.push_back(
              {corners[k].x, corners[k].y, corners[k].z, uvs[k][0], uvs[k][1], color});
      }
    }
    if (sprites.empty()) return;
    glEnable(GL_DEPTH_TEST);
    // Solid objects still hide particles, but particles do not write depth, so the clear corners
    // of one square cannot cut a hole in another.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(flatProgram);
    glUniformMatrix4fv(flatUniforms.transform, 1, GL_FALSE, viewProj.m);
    glUniform1i(flatUniforms.mode, kParticleMode);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteVertex)),
                 sprites.data(), GL_STREAM_DRAW);
    // The corners are already in world space, so the particles of every system go in a single
    // draw.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sprites.size()));
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  void AddWorldText(const Camera& camera, int width, int height) {
    UiCanvas& canvas = UiCanvas::Main();
    // Half the vertical field of view, from degrees to radians, as a tangent: at distance z the
    // view is 2 * z * tanHalf units high.
    const float tanHalf = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    // Runs only after a camera was found, which FindCamera does not do without a current engine.
    for (TextMesh* text : Engine::Current().FindObjectsOfType<TextMesh>()) {
      if (text->text.empty() || !text->Enabled()) continue;
      const Vector3 s = camera.WorldToScreenPoint(
          text->GetTransform().Position(), {static_cast<float>(width), static_cast<float>(height)});
      // Leaves out text at or behind the near plane, where the division by depth below would give
      // huge, infinite or negative sizes.
      if (s.z <= camera.nearClipPlane) continue;
      // Pixels per world unit at that distance, then into canvas units.
      const float pixels = text->characterSize * height / (2.0f * s.z * tanHalf);
      // With a character size of 1, a window 720 high, a depth of 10 and a 60 degree view,
      // `pixels` is 720 / (20 * 0.577), about 62; at a canvas scale of 2 that is a size of 31.
      const float size = pixels / canvas.Scale();
      // Screen points count from the bottom and the canvas from the top, so y is turned over
      // before scaling.
      const Vector2 at{s.x / canvas.Scale(), (height - s.y) / canvas.Scale()};
      // Six hundredths of the size, but at least one canvas unit: size 31 gives about 1.9 and size
      // 10 gives 1, so small text keeps a visible edge.
      const float outline = std::max(size * 0.06f, 1.0f);
      for (const Vector2 o :
           {Vector2{outline, 0}, Vector2{-outline, 0}, Vector2{0, outline}, Vector2{0, -outline}})
        canvas.DrawText({at.x + o.x, at.y + o.y}, text->text, size, text->outlineColor,
                        UiCanvas::Align::Center);
      // Drawn after the four shifted copies so that it covers their middle and leaves them showing
      // as an outline.
      canvas.DrawText(at, text->text, size, text->color, UiCanvas::Align::Center);
    }
  }

  // A vertex array over a buffer filled each frame with (position, uv, colour) vertices
  // whose position has `positionSize` floats.
  static void MakeStreamBuffer(GLuint& vao, GLuint& vbo, int positionSize, size_t stride) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Turns a count of floats into a byte offset. With three position floats the uv starts at byte
    // 12 and the colour at 20; with two, at 8 and 16.
    const auto at = [](int floats) {
      return reinterpret_cast<void*>(static_cast<size_t>(floats) * sizeof(float));
    };
    const auto size = static_cast<GLsizei>(stride);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, size, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, size, at(positionSize));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, size, at(positionSize + 2));
  }

  // The sprite's texture, uploaded on its first use.
  GLuint SpriteTexture(const UiSprite& sprite) {
    // Textures are kept by the sprite's id until the renderer is destroyed, and pixels are not
    // uploaded a second time for the same id.
    if (auto it = spriteTextures.find(sprite.Id()); it != spriteTextures.end()) return it->second;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const Image& image = sprite.Pixels();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    spriteTextures.emplace(sprite.Id(), texture);
    return texture;
  }

  // Draws the canvas in the order it was recorded, putting model views in between batches so that
  // later interface parts can cover them.
  void DrawCanvas(const UiCanvas& canvas, int width, int height) {
    const auto& vertices = canvas.Vertices();
    const auto& views = canvas.ModelViews();
    if (vertices.empty() && views.empty()) return;
    size_t nextView = 0;
    // The model views recorded before vertex `index`, then the interface state again.
    auto drawViewsBefore = [&](size_t index) {
      bool drew = false;
      // Views are taken in list order, each once, so the list has to be sorted by `at`. With
      // batches starting at 0 and 60, a view recorded at 60 is drawn between the two.
      for (; nextView < views.size() && views[nextView].at <= index; ++nextView) {
        DrawModelView(views[nextView], width, height);
        drew = true;
      }
      // A model view changes the program, buffers, viewport and depth state, so these are set
      // again, but only if one was drawn.
      if (drew) BeginCanvasState(width, height);
    };
    // Binds the interface's vertex buffer, which the upload just below fills.
    BeginCanvasState(width, height);
    if (!vertices.empty())
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                   vertices.data(), GL_STREAM_DRAW);
    for (const UiCanvas::Batch& batch : canvas.Batches()) {
      // Comes before the check for an empty batch, so a view recorded there still appears.
      drawViewsBefore(batch.first);
      if (batch.count == 0) continue;
      glBindTexture(GL_TEXTURE_2D, batch.sprite ? SpriteTexture(*batch.sprite) : fontTexture);
      glUniform1i(flatUniforms.mode, batch.sprite ? kSpriteMode : kFontMode);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first),
                   static_cast<GLsizei>(batch.count));
      ++stats.drawCalls;
    }
    // The views recorded after the last batch, or all of them when the canvas has no vertices.
    drawViewsBefore(vertices.size());
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
  }

  // The flat program, blending and the interface's buffers, for drawing the canvas.
  void BeginCanvasState(int width, int height) {
    // Sets the whole window again, as a model view narrows the viewport to its own rectangle. The
    // texture and mode are left to each batch.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(flatProgram);
    // Window pixels, top-left origin, to clip space.
    Matrix4x4 pixels = Matrix4x4::Identity();
    // In a window 800 wide, x = 0 goes to -1, 400 to 0 and 800 to 1. The y scale is negative, so 0
    // goes to 1, the top, and the full height to -1.
    pixels(0, 0) = 2.0f / static_cast<float>(width);
    pixels(0, 3) = -1.0f;
    pixels(1, 1) = -2.0f / static_cast<float>(height);
    pixels(1, 3) = 1.0f;
    glUniformMatrix4fv(flatUniforms.transform, 1, GL_FALSE, pixels.m);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  }

  // The lit meshes `view`'s camera sees, inside its rectangle with a depth of their own
  // (no sky, ground, shadows or particles: a picture of a model on the interface).
  void DrawModelView(const UiCanvas::ModelView& view, int width, int height) {
    // The camera may be gone or on its way out by the time the canvas is drawn; its view is then
    // left empty.
    Camera* camera = view.camera;
    if (!camera || camera->IsDestroyPending()) return;
    // Rounds outwards to whole pixels: x = 10.4 with a width of 20.2 covers pixels 10 to 31, so w
    // is 21 and no edge is lost.
    const int x = static_cast<int>(std::floor(view.pixels.x));
    const int w = static_cast<int>(std::ceil(view.pixels.x + view.pixels.width)) - x;
    const int top = static_cast<int>(std::floor(view.pixels.y));
    const int h = static_cast<int>(std::ceil(view.pixels.y + view.pixels.height)) - top;
    // In a window 720 high, a rectangle 200 high whose top is at 100 has its lower edge at y = 420
    // counted from the bottom.
    const int y = height - (top + h);  // GL's origin is the lower left
    // Empty rectangles and those wholly outside the window are skipped, which also keeps the
    // aspect ratio below from dividing by zero.
    if (w < 1 || h < 1 || x >= width || y >= height || x + w <= 0 || y + h <= 0) return;
    glViewport(x, y, w, h);
    // Clearing ignores the viewport but obeys the scissor, so without this the depth of the whole
    // target would be wiped.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    // Only depth is cleared: the model starts with a clean depth range while the interface already
    // drawn stays as its background.
    glClear(GL_DEPTH_BUFFER_BIT);
    camera->SetAspect(static_cast<float>(w) / static_cast<float>(h));
    const Matrix4x4 viewMatrix = camera->ViewMatrix();
    const Matrix4x4 viewProj = camera->ProjectionMatrix() * viewMatrix;
    const Vector3 eye = camera->GetTransform().Position();
    // Refills the passes of the main scene, which has been drawn by now. The ground and shadows
    // are gathered too but not drawn here.
    GatherLit(Frustum::FromViewProjection(viewProj), eye);
    UploadInstances();
    SetLitUniforms(viewProj, eye);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    DrawBatches(opaque);
    DrawPieces();
    // Left off on return too, because BeginCanvasState does not touch culling and the interface's
    // triangles must not be dropped.
    glDisable(GL_CULL_FACE);
    DrawTranslucent();
    glFrontFace(GL_CCW);
    glDisable(GL_SCISSOR_TEST);
  }

  // A see-through draw waiting to be sorted. Its pointers are good for the current gathering only;
  // the list is cleared before the next.
  struct SeeThrough {
    MeshRenderer* renderer;
    const GpuMesh* mesh;
    Matrix4x4 model;
    float emission;
  };

  std::string device;
  GLint maxSamples = 0;
  int sampleCount = 0;
  Target target;
  GLuint litProgram = 0, skyProgram = 0, flatProgram = 0;
  LitUniforms litUniforms{};
  SkyUniforms skyUniforms{};
  FlatUniforms flatUniforms{};
  GLuint emptyVao = 0, instanceVbo = 0, spriteVao = 0, spriteVbo = 0, uiVao = 0, uiVbo = 0,
         fontTexture = 0;
  // Shares ownership of the atlas, which the canvas uses through a bare pointer.
  std::shared_ptr<const FontAtlas> font;
  std::unordered_map<std::uint64_t, GLuint> spriteTextures;
  // The size has to cover every primitive value, since Primitive indexes it without a check.
  std::array<GpuMesh, 7> primitives{};  // by MeshRenderer::Primitive
  // Keyed by the name as the renderer gives it; entries, including empty ones for failed files,
  // last as long as the renderer.
  std::map<std::string, GpuMesh, std::less<> > meshFiles;
  std::unordered_map<const MeshRenderer*, CustomEntry> customMeshes;
  // A stretch of neighbouring vertices of one large mesh, drawn in one call.
  struct PieceRun {
    const GpuMesh* mesh;
    size_t instance;      // in pieces
    size_t first, count;  // vertices
  };
  Pass opaque, pieces, ground, shadows, translucent;
  std::vector<PieceRun> pieceRuns;
  std::vector<SeeThrough> seeThrough;
  std::vector<SpriteVertex> sprites;
  // Reset at the start of Render; model views add to the same counts.
  Stats stats;
  Look look;
};

}  // namespace

// Needs a current GL context. A renderer that fails to start is destroyed here, while that context
// is still there to free its objects.
std::unique_ptr<Renderer> Renderer::Create(const Settings& settings, std::string& error) {
  auto renderer = std::make_unique<GlRenderer>();
  if (!renderer->Initialise(settings, error)) return nullptr;
  return renderer;
}

}  // namespace platform

#endif
