#pragma once
// UiDrawContext: what a graphic draws into. Graphics emit shapes in their own space
// (their RectTransform's); the context maps them to the canvas, multiplies the colour
// by the canvas groups' alpha, clips to the masks above and appends triangles to the
// UiCanvas the renderer draws. Everything is drawn from one texture page (the font's
// glyphs and every sprite sheet in use), so a canvas costs one draw call.
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

class Camera;

class UiCanvas;
class UiSprite;
class FontAtlas;
struct SpriteAtlas;

class UiDrawContext {
 public:
  // A place on the texture page, in 0..1 texture coordinates.
  struct UvRect {
    Vector2 min, max;  // min: the picture's top-left texel, max: its bottom-right
  };

  // Where a sprite sheet's rectangle (pixels from the sheet's top-left) lies on the page,
  // and draws from that sheet from now on; false when the sheet cannot be had (nothing
  // should be drawn).
  virtual bool SheetUv(const SpriteAtlas& atlas, Vector2 pixelPos, Vector2 pixelSize,
                       UvRect& out) = 0;
  // The page's place for a font glyph (pixels of the font atlas); draws from the page.
  virtual UvRect GlyphUv(float u0, float v0, float u1, float v1) = 0;
  // A texel that is fully white and opaque (solid shapes); draws from the page.
  virtual Vector2 WhiteUv() = 0;
  virtual const FontAtlas* Font() const = 0;
  // A view through `camera` over a rectangle of the element's space (UiModelView);
  // nothing where the interface is not drawn.
  virtual void ModelView(Camera& camera, const RectF& rect) {
    (void)camera;
    (void)rect;
  }

  // The element being drawn: its map to the canvas, the groups' alpha, the clip.
  Affine2 matrix;
  float alpha = 1.0f;
  bool clipped = false;
  RectF clip;  // canvas space

  // A rectangle of the element's space, textured from `uv` (min at the rectangle's upper
  // left), in `color` times alpha.
  void Quad(const RectF& rect, const UvRect& uv, Color color);
  // Any four corners (lower left, upper left, upper right, lower right) with their uvs.
  void QuadCorners(const Vector2 corners[4], const Vector2 uvs[4], Color color);
  void Triangle(Vector2 a, Vector2 b, Vector2 c, Vector2 uvA, Vector2 uvB, Vector2 uvC,
                Color color);

  virtual ~UiDrawContext() = default;

 protected:
  // Appends one triangle in canvas space (y up), already clipped.
  virtual void Emit(const Vector2 canvas[3], const Vector2 uv[3], Color color) = 0;
};

}  // namespace platform
