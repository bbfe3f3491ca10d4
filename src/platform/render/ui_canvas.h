#pragma once
// UiCanvas: 2D drawing for the interface, laid out on the 1080 x 1920 portrait reference
// screen and scaled to the window. Coordinates are reference units from the top-left
// corner, y down; the scale is the largest that fits the reference into the window
// (min(width / 1080, height / 1920)), so the canvas is 1080 wide or 1920 high and longer
// the other way on a screen of another shape (Size()).
//
// Drawing appends triangles in window pixels (top-left origin) to a list the renderer
// draws over the scene, one call per batch of the same texture; text and solid shapes
// share the font atlas (solids sample its white texel), sprites bring their own.
// Each frame the renderer calls Begin, raises OnDraw for whatever draws interface
// (the HUD), then draws the list. Headless nothing raises OnDraw.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"
#include "platform/image/image.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/render/font_atlas.h"

namespace platform {

class Camera;

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// A picture for the interface (an icon, a badge): RGBA pixels, loaded once and shared;
// the renderer uploads each sprite the first time it is drawn.
class UiSprite {
 public:
  explicit UiSprite(Image pixels);
  // Reads a PNG; nullptr with `error` naming the file when it cannot be read.
  static std::shared_ptr<const UiSprite> Load(const std::filesystem::path& png, std::string& error);
  const Image& Pixels() const { return pixels; }
  // Unique for the program's run (the renderer's texture key).
  std::uint64_t Id() const { return id; }

 private:
  Image pixels;
  std::uint64_t id;
};

struct UiVertex {
  Vector2 position;  // window pixels, top-left origin
  Vector2 uv;        // 0..1 in the font atlas
  Color color;
};

class UiCanvas {
 public:
  static constexpr float REFERENCE_WIDTH = 1080.0f;
  static constexpr float REFERENCE_HEIGHT = 1920.0f;

  enum class Align { Left, Center, Right };

  // A run of vertices drawn with one texture: a sprite's, or (sprite null) the font atlas
  // that text and solid shapes use.
  struct Batch {
    const UiSprite* sprite = nullptr;
    size_t first = 0;
    size_t count = 0;
  };

  // Clears the list for a window of this size (sizes below 1 count as 1).
  void Begin(int screenWidth, int screenHeight);
  // The font text is drawn with; without one DrawText draws nothing.
  void SetFont(const FontAtlas* newFont) { font = newFont; }
  const FontAtlas* Font() const { return font; }

  float Scale() const { return scale; }
  // The canvas in reference units.
  Vector2 Size() const { return {screenWidth / scale, screenHeight / scale}; }
  // A reference point in window pixels.
  Vector2 ToScreen(Vector2 point) const { return {point.x * scale, point.y * scale}; }

  void FillRect(const UiRect& rect, Color color);
  // Corners rounded with `radius` (clamped to half the shorter side).
  void FillRoundedRect(const UiRect& rect, float radius, Color color);
  // One line of UTF-8 text `size` units high (the em height) with its baseline at
  // `baseline.y`; `baseline.x` is its left end, centre or right end by `align`.
  void DrawText(Vector2 baseline, std::string_view text, float size, Color color,
                Align align = Align::Left);
  // DrawText's width in reference units; 0 without a font.
  float MeasureText(std::string_view text, float size) const;

  const std::vector<UiVertex>& Vertices() const { return vertices; }
  // The vertices in drawing order, split where the texture changes. A sprite must stay
  // alive until the frame has been drawn.
  const std::vector<Batch>& Batches() const { return batches; }

  // One triangle already in window pixels (top-left origin) with its texture coordinates,
  // from `sprite` (nullptr: the font atlas); the group alpha applies.
  void AppendTriangle(const Vector2 pixels[3], const Vector2 uvs[3], Color color,
                      const UiSprite* sprite);

  // A view of the world through `camera` inside `pixels` (window pixels, top-left origin),
  // drawn in its place among the interface: over what was drawn before it, under what
  // comes after. The camera need not be enabled (a disabled one is never the scene's).
  struct ModelView {
    Camera* camera = nullptr;
    UiRect pixels;
    size_t at = 0;  // the vertices drawn before it
  };
  void AddModelView(Camera& camera, const UiRect& pixels);
  const std::vector<ModelView>& ModelViews() const { return modelViews; }

  // A sprite stretched over `rect`, its colours multiplied by `tint`.
  void DrawSprite(const UiRect& rect, const UiSprite& sprite, Color tint = Color::White());

  // Canvas groups: everything drawn until the matching PopGroupAlpha has its alpha
  // multiplied by `alpha` (0..1), and nested groups multiply. Begin clears the stack.
  void PushGroupAlpha(float alpha);
  void PopGroupAlpha();
  float GroupAlpha() const { return groupAlpha.empty() ? 1.0f : groupAlpha.back(); }

  // The canvas the renderer draws, and the event it raises after Begin each frame.
  static UiCanvas& Main();
  static Event<UiCanvas&>& OnDraw();

 private:
  void Quad(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, Color color,
            const UiSprite* sprite = nullptr);
  void Triangle(Vector2 a, Vector2 b, Vector2 c, Color color);
  // Starts a new batch when the texture changes; returns the colour with the group alpha.
  Color Prepare(const UiSprite* sprite, Color color, size_t vertices);

  const FontAtlas* font = nullptr;
  int screenWidth = 1080, screenHeight = 1920;
  float scale = 1.0f;
  std::vector<UiVertex> vertices;
  std::vector<Batch> batches;
  std::vector<float> groupAlpha;
  std::vector<ModelView> modelViews;
  bool breakBatch = false;  // the next vertices start a batch (a model view came between)
};

}  // namespace platform
