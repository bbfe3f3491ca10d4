#include "platform/render/renderer.h"

#include "platform/engine/engine.h"
#include "platform/render/camera.h"

namespace platform {

Camera* Renderer::FindCamera() {
  if (!Engine::HasCurrent()) return nullptr;
  if (Camera* main = Camera::Main()) return main;
  for (Component* c : Engine::Current().AllComponents()) {
    auto* camera = dynamic_cast<Camera*>(c);
    if (camera && !camera->IsDestroyPending() && camera->IsActiveAndEnabled()) return camera;
  }
  return nullptr;
}

}  // namespace platform

#if !SKEDADDLE_HAS_GL

namespace platform {
std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
  error =
      "this build has no OpenGL support (GLFW and OpenGL were not found when it was configured)";
  return nullptr;
}
}  // namespace platform

#else

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/font_atlas.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/shaders.h"
#include "platform/render/text_mesh.h"
#include "platform/render/ui_canvas.h"

namespace platform {

namespace {

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const char* vertexBody, const char* fragmentBody, std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, shaders::WithVersion(vertexBody), error);
  if (!vs) return 0;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, shaders::WithVersion(fragmentBody), error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shaders do not link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0;
  GLsizei count = 0;
};

// The upper 3x3 of the inverse transpose: turns normals under non-uniform scale.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
  const Matrix4x4 it = model.Inverse().Transpose();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = it(r, c);
}

class GlRenderer final : public Renderer {
 public:
  bool Initialise(std::string& error) {
    lit_ = Link(shaders::LIT_VERTEX, shaders::LIT_FRAGMENT, error);
    if (!lit_) return false;
    sky_ = Link(shaders::SKY_VERTEX, shaders::SKY_FRAGMENT, error);
    if (!sky_) return false;
    sprite_ = Link(shaders::SPRITE_VERTEX, shaders::SPRITE_FRAGMENT, error);
    if (!sprite_) return false;
    ui_ = Link(shaders::UI_VERTEX, shaders::UI_FRAGMENT, error);
    if (!ui_) return false;

    glGenVertexArrays(1, &emptyVao_);
    // Dynamic buffers: particles (position, uv, colour) and the canvas (position, uv, colour).
    MakeStreamBuffer(spriteVao_, spriteVbo_, 3, sizeof(SpriteVertex));
    MakeStreamBuffer(uiVao_, uiVbo_, 2, sizeof(UiVertex));
    glBindVertexArray(0);

    std::string fontError;
    auto font = FontAtlas::Load(FontAtlas::DEFAULT_FONT, 64.0f, fontError);
    if (font) {
      font_ = std::make_unique<FontAtlas>(std::move(*font));
    } else {
      Log::Warning("The interface font could not be loaded, so no text is drawn: " + fontError);
    }
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font_) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->Width(), font_->Height(), 0, GL_RED,
                   GL_UNSIGNED_BYTE, font_->Pixels().data());
    } else {
      const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                       255, 255, 255, 255, 255, 255, 255, 255};
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 4, 4, 0, GL_RED, GL_UNSIGNED_BYTE, white);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    UiCanvas::Main().SetFont(font_.get());
    return true;
  }

  ~GlRenderer() override {
    if (UiCanvas::Main().Font() == font_.get()) UiCanvas::Main().SetFont(nullptr);
    for (auto& [key, mesh] : meshes_) Free(mesh);
    for (auto& [key, entry] : custom_) Free(entry.gpu);
    glDeleteBuffers(1, &spriteVbo_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteVertexArrays(1, &spriteVao_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteTextures(1, &fontTexture_);
    for (const auto& [id, texture] : spriteTextures_) glDeleteTextures(1, &texture);
    glDeleteProgram(lit_);
    glDeleteProgram(sky_);
    glDeleteProgram(sprite_);
    glDeleteProgram(ui_);
  }

  void Render(int width, int height) override {
    stats_ = {};
    width = std::max(width, 1);
    height = std::max(height, 1);
    glViewport(0, 0, width, height);
    glClearColor(look_.skyHorizon.r, look_.skyHorizon.g, look_.skyHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Camera* camera = FindCamera();
    UiCanvas& canvas = UiCanvas::Main();
    canvas.Begin(width, height);
    if (camera) {
      camera->SetAspect(static_cast<float>(width) / height);
      const Matrix4x4 view = camera->ViewMatrix();
      const Matrix4x4 viewProj = camera->ProjectionMatrix() * view;
      const Vector3 eye = camera->GetTransform().Position();
      // Opaque surfaces first, then the ground and the sky only where nothing is in
      // front (early depth rejection spares most of their pixels), then everything
      // see-through over them.
      DrawOpaque(viewProj, eye);
      DrawGround(viewProj, eye);
      DrawSky(viewProj, eye);
      DrawShadows(viewProj, eye);
      DrawTranslucent(viewProj, eye);
      DrawParticles(viewProj, view);
      AddWorldText(*camera, width, height);
    }
    UiCanvas::OnDraw().Invoke(canvas);
    DrawCanvas(canvas, width, height);
    PruneCustomMeshes();
  }

  Image ReadPixels(int width, int height) const override {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Image image(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const unsigned char* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
        image.SetPixel(x, y, Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f));
      }
    return image;
  }

  const Stats& LastFrameStats() const override { return stats_; }
  void Finish() const override { glFinish(); }
  Look& GetLook() override { return look_; }

 private:
  struct SpriteVertex {
    float x, y, z, u, v;
    Color color;
  };
  struct CustomEntry {
    std::shared_ptr<const Mesh> mesh;
    GpuMesh gpu;
  };

  static void Free(GpuMesh& mesh) {
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteVertexArrays(1, &mesh.vao);
    mesh = {};
  }

  static GpuMesh Upload(const Mesh& mesh) {
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindVertexArray(0);
    gpu.count = static_cast<GLsizei>(mesh.Vertices().size());
    return gpu;
  }

  const GpuMesh* MeshFor(const MeshRenderer& r) {
    if (const auto& custom = r.CustomMesh()) {
      CustomEntry& entry = custom_[&r];
      if (entry.mesh != custom) {
        Free(entry.gpu);
        entry.mesh = custom;
        entry.gpu = Upload(*custom);
      }
      return &entry.gpu;
    }
    std::string key;
    if (r.primitive != MeshRenderer::Primitive::None) {
      key = "#" + std::to_string(static_cast<int>(r.primitive));
    } else if (!r.meshFile.empty()) {
      key = r.meshFile;
    } else {
      return nullptr;
    }
    auto it = meshes_.find(key);
    if (it == meshes_.end()) {
      if (r.primitive != MeshRenderer::Primitive::None) {
        it = meshes_.emplace(key, Upload(MeshRenderer::PrimitiveMesh(r.primitive))).first;
      } else {
        std::string error;
        auto mesh = Mesh::Load((Content::Root() / "meshes" / r.meshFile).string(), error);
        if (!mesh) Log::Error(error);
        it = meshes_.emplace(key, mesh ? Upload(*mesh) : GpuMesh{}).first;
      }
    }
    return it->second.count ? &it->second : nullptr;
  }

  void PruneCustomMeshes() {
    // A renderer that went away leaves its entry with the only reference to the mesh.
    const auto& live = MeshRenderer::All();
    for (auto it = custom_.begin(); it != custom_.end();) {
      const bool alive = std::find(live.begin(), live.end(), it->first) != live.end();
      if (!alive || it->first->CustomMesh() != it->second.mesh) {
        Free(it->second.gpu);
        it = custom_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void SetLitUniforms(const Matrix4x4& viewProj, Vector3 eye) {
    glUseProgram(lit_);
    glUniformMatrix4fv(glGetUniformLocation(lit_, "uViewProj"), 1, GL_FALSE, viewProj.m);
    const Vector3 sun = look_.sunDirection.Normalized();
    glUniform3f(glGetUniformLocation(lit_, "uSunDir"), sun.x, sun.y, sun.z);
    glUniform3f(glGetUniformLocation(lit_, "uSunColor"), look_.sunColor.r, look_.sunColor.g,
                look_.sunColor.b);
    glUniform3f(glGetUniformLocation(lit_, "uSkyAmbient"), look_.skyAmbient.r, look_.skyAmbient.g,
                look_.skyAmbient.b);
    glUniform3f(glGetUniformLocation(lit_, "uGroundAmbient"), look_.groundAmbient.r,
                look_.groundAmbient.g, look_.groundAmbient.b);
    glUniform3f(glGetUniformLocation(lit_, "uFogColor"), look_.skyHorizon.r, look_.skyHorizon.g,
                look_.skyHorizon.b);
    glUniform2f(glGetUniformLocation(lit_, "uFog"), look_.fogStart, look_.fogEnd);
    glUniform3f(glGetUniformLocation(lit_, "uEye"), eye.x, eye.y, eye.z);
    uModel_ = glGetUniformLocation(lit_, "uModel");
    uNormal_ = glGetUniformLocation(lit_, "uNormalMatrix");
    uColor_ = glGetUniformLocation(lit_, "uColor");
    uEmission_ = glGetUniformLocation(lit_, "uEmission");
  }

  void DrawLit(const GpuMesh& mesh, const Matrix4x4& model, Color color, float emission) {
    float normal[9];
    NormalMatrix(model, normal);
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, model.m);
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, normal);
    glUniform4f(uColor_, color.r, color.g, color.b, color.a);
    glUniform1f(uEmission_, emission);
    glBindVertexArray(mesh.vao);
    glDrawArrays(GL_TRIANGLES, 0, mesh.count);
    ++stats_.drawCalls;
    stats_.triangles += mesh.count / 3;
  }

  void DrawSky(const Matrix4x4& viewProj, Vector3 eye) {
    // The inverse of the rotation-only view-projection turns a screen point into a view ray.
    Matrix4x4 rotOnly = viewProj * Matrix4x4::Translate(eye);
    const Matrix4x4 inv = rotOnly.Inverse();
    // At the far end of the depth range: drawn only where nothing else is.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(sky_);
    glUniformMatrix4fv(glGetUniformLocation(sky_, "uInvViewProj"), 1, GL_FALSE, inv.m);
    glUniform3f(glGetUniformLocation(sky_, "uTop"), look_.skyTop.r, look_.skyTop.g, look_.skyTop.b);
    glUniform3f(glGetUniformLocation(sky_, "uHorizon"), look_.skyHorizon.r, look_.skyHorizon.g,
                look_.skyHorizon.b);
    glUniform3f(glGetUniformLocation(sky_, "uBelow"), look_.skyBelow.r, look_.skyBelow.g,
                look_.skyBelow.b);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
  }

  void DrawGround(const Matrix4x4& viewProj, Vector3 eye) {
    if (!look_.ground || eye.y <= look_.groundHeight) return;
    // A square under the eye reaching past the end of the fog, where it has become the
    // horizon colour and meets the sky without a seam.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    SetLitUniforms(viewProj, eye);
    const auto key = "#" + std::to_string(static_cast<int>(MeshRenderer::Primitive::Plane));
    auto it = meshes_.find(key);
    if (it == meshes_.end())
      it = meshes_.emplace(key, Upload(MeshRenderer::PrimitiveMesh(MeshRenderer::Primitive::Plane)))
               .first;
    const float size = look_.fogEnd * 2.5f;
    DrawLit(it->second,
            Matrix4x4::TRS({eye.x, look_.groundHeight, eye.z}, Quaternion::Identity(),
                           {size, 1.0f, size}),
            look_.groundColor, 0.0f);
  }

  void DrawOpaque(const Matrix4x4& viewProj, Vector3 eye) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    SetLitUniforms(viewProj, eye);
    translucent_.clear();
    for (MeshRenderer* r : MeshRenderer::All()) {
      if (r->IsDestroyPending()) continue;
      const GpuMesh* mesh = MeshFor(*r);
      if (!mesh) continue;
      if (r->material.color.a < 0.999f) {
        translucent_.push_back({r, mesh});
        continue;
      }
      DrawLit(*mesh, r->GetTransform().LocalToWorldMatrix(), r->material.color,
              r->material.GetFloat("_Emission"));
    }
  }

  void DrawTranslucent(const Matrix4x4& viewProj, Vector3 eye) {
    if (translucent_.empty()) return;
    SetLitUniforms(viewProj, eye);
    // See-through surfaces last, farthest first, without writing depth.
    std::sort(translucent_.begin(), translucent_.end(), [&](const auto& a, const auto& b) {
      return (a.first->GetTransform().Position() - eye).SqrMagnitude() >
             (b.first->GetTransform().Position() - eye).SqrMagnitude();
    });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const auto& [r, mesh] : translucent_)
      DrawLit(*mesh, r->GetTransform().LocalToWorldMatrix(), r->material.color,
              r->material.GetFloat("_Emission"));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  void DrawShadows(const Matrix4x4& viewProj, Vector3 eye) {
    const auto& shadows = BlobShadow::All();
    if (shadows.empty()) return;
    SetLitUniforms(viewProj, eye);
    const auto key = "#" + std::to_string(static_cast<int>(MeshRenderer::Primitive::Disc));
    auto it = meshes_.find(key);
    if (it == meshes_.end())
      it = meshes_.emplace(key, Upload(MeshRenderer::PrimitiveMesh(MeshRenderer::Primitive::Disc)))
               .first;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -1.0f);
    for (BlobShadow* s : shadows) {
      if (s->IsDestroyPending()) continue;
      const BlobShadow::Placement place = s->Place();
      if (place.opacity <= 0.01f) continue;
      const float d = s->radius * 2.0f;
      // Two discs, a wide faint one and a smaller darker one, read as a soft edge.
      DrawLit(it->second,
              Matrix4x4::TRS(place.centre, Quaternion::Identity(), {d * 1.25f, 1.0f, d * 1.25f}),
              Color(0.1f, 0.1f, 0.2f, place.opacity * 0.5f), 1.0f);
      DrawLit(it->second, Matrix4x4::TRS(place.centre, Quaternion::Identity(), {d, 1.0f, d}),
              Color(0.1f, 0.1f, 0.2f, place.opacity * 0.6f), 1.0f);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  void DrawParticles(const Matrix4x4& viewProj, const Matrix4x4& view) {
    sprites_.clear();
    // The camera's right and up in world space: the rows of the view rotation.
    const Vector3 right{view(0, 0), view(0, 1), view(0, 2)};
    const Vector3 up{view(1, 0), view(1, 1), view(1, 2)};
    for (ParticleSystem* system : ParticleSystem::All()) {
      for (int i = 0; i < system->ParticleCount(); ++i) {
        const ParticleSystem::Particle& p = system->GetParticle(i);
        const float remaining = p.Remaining();
        const float size = p.size * std::min(1.0f, remaining * 3.0f) * 0.5f;
        if (size <= 0.0f) continue;
        const Vector3 c = system->ParticleWorldPosition(i);
        const Color color = system->ParticleColor(i);
        const Vector3 r = right * size, u = up * size;
        const Vector3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k : {0, 1, 2, 0, 2, 3})
          sprites_.push_back(
              {corners[k].x, corners[k].y, corners[k].z, uvs[k][0], uvs[k][1], color});
      }
    }
    if (sprites_.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(sprite_);
    glUniformMatrix4fv(glGetUniformLocation(sprite_, "uViewProj"), 1, GL_FALSE, viewProj.m);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites_.size() * sizeof(SpriteVertex)),
                 sprites_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sprites_.size()));
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  void AddWorldText(const Camera& camera, int width, int height) {
    UiCanvas& canvas = UiCanvas::Main();
    const float tanHalf = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    for (TextMesh* text : Engine::Current().FindObjectsOfType<TextMesh>()) {
      if (text->text.empty() || !text->Enabled()) continue;
      const Vector3 s = camera.WorldToScreenPoint(
          text->GetTransform().Position(), {static_cast<float>(width), static_cast<float>(height)});
      if (s.z <= camera.nearClipPlane) continue;
      // Pixels per world unit at that distance, then into canvas units.
      const float pixels = text->characterSize * height / (2.0f * s.z * tanHalf);
      const float size = pixels / canvas.Scale();
      const Vector2 at{s.x / canvas.Scale(), (height - s.y) / canvas.Scale()};
      const float outline = std::max(size * 0.06f, 1.0f);
      for (const Vector2 o :
           {Vector2{outline, 0}, Vector2{-outline, 0}, Vector2{0, outline}, Vector2{0, -outline}})
        canvas.DrawText({at.x + o.x, at.y + o.y}, text->text, size, text->outlineColor,
                        UiCanvas::Align::Center);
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
    if (auto it = spriteTextures_.find(sprite.Id()); it != spriteTextures_.end()) return it->second;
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
    spriteTextures_.emplace(sprite.Id(), texture);
    return texture;
  }

  void DrawCanvas(const UiCanvas& canvas, int width, int height) {
    const auto& vertices = canvas.Vertices();
    if (vertices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui_);
    glUniform2f(glGetUniformLocation(ui_, "uScreen"), static_cast<float>(width),
                static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(glGetUniformLocation(ui_, "uAtlas"), 0);
    const GLint spriteMode = glGetUniformLocation(ui_, "uSprite");
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    for (const UiCanvas::Batch& batch : canvas.Batches()) {
      if (batch.count == 0) continue;
      glBindTexture(GL_TEXTURE_2D, batch.sprite ? SpriteTexture(*batch.sprite) : fontTexture_);
      glUniform1f(spriteMode, batch.sprite ? 1.0f : 0.0f);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first),
                   static_cast<GLsizei>(batch.count));
      ++stats_.drawCalls;
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
  }

  GLuint lit_ = 0, sky_ = 0, sprite_ = 0, ui_ = 0;
  GLint uModel_ = -1, uNormal_ = -1, uColor_ = -1, uEmission_ = -1;
  GLuint emptyVao_ = 0, spriteVao_ = 0, spriteVbo_ = 0, uiVao_ = 0, uiVbo_ = 0, fontTexture_ = 0;
  std::unique_ptr<FontAtlas> font_;
  std::unordered_map<std::uint64_t, GLuint> spriteTextures_;
  std::map<std::string, GpuMesh> meshes_;
  std::unordered_map<const MeshRenderer*, CustomEntry> custom_;
  std::vector<std::pair<MeshRenderer*, const GpuMesh*> > translucent_;
  std::vector<SpriteVertex> sprites_;
  Stats stats_;
  Look look_;
};

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
  auto renderer = std::make_unique<GlRenderer>();
  if (!renderer->Initialise(error)) return nullptr;
  return renderer;
}

}  // namespace platform

#endif
