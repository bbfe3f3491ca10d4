/*
 * Draws an interface image: a sprite from an atlas or, without one, a white texel tinted by the
 * colour. Populate takes the first path that applies (rounded rectangle, partial fill, nine
 * slices, plain quad) and passes the pieces to the UiDrawContext, which maps, fades and clips
 * them. Only the sprite's name is stored; CurrentSprite looks it up in the atlas when needed, so a
 * name that is not found there draws as a plain shape.
 */
#include "platform/ui/ui_image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_draw_context.h"

namespace platform {

SK_REGISTER_COMPONENT(UiImage);

namespace {
constexpr float kPi = 3.14159265358979f;

using UvRect = UiDrawContext::UvRect;

// The texture coordinate of a point of `r` for a picture spread over it.
Vector2 UvAt(const RectF& r, const UvRect& uv, Vector2 p) {
  const float fx = r.width > 0 ? (p.x - r.x) / r.width : 0.0f;
  const float fy = r.height > 0 ? (p.y - r.y) / r.height : 0.0f;
  // The y fraction counts from the bottom while uv y runs down, so the rectangle's top edge (fy 1)
  // gets uv.min.y.
  return {uv.min.x + (uv.max.x - uv.min.x) * fx, uv.max.y - (uv.max.y - uv.min.y) * fy};
}

// The part [f0, f1] of a uv span (uv y runs downwards, rectangle y upwards).
UvRect SubUv(const UvRect& uv, float fx0, float fx1, float fy0, float fy1) {
  const float w = uv.max.x - uv.min.x, h = uv.max.y - uv.min.y;
  // With uv y from 0.2 to 0.6, the lowest quarter (fy 0 to 0.25) becomes 0.5 to 0.6.
  return {{uv.min.x + w * fx0, uv.max.y - h * fy1}, {uv.min.x + w * fx1, uv.max.y - h * fy0}};
}

// Builds the shape from a full-height middle, two side strips and four corner fans. The pieces
// meet without overlapping, so a translucent colour is not blended twice.
void RoundedRect(UiDrawContext& ctx, const RectF& r, float radius, Vector2 white, Color color) {
  // A 100 x 40 rectangle with radius 30 is held to 20; its side strips then have height 0 and Quad
  // drops them.
  radius = std::min(radius, std::min(r.width, r.height) * 0.5f);
  const UvRect w{white, white};
  ctx.Quad({r.x + radius, r.y, r.width - 2 * radius, r.height}, w, color);
  ctx.Quad({r.x, r.y + radius, radius, r.height - 2 * radius}, w, color);
  ctx.Quad({r.x + r.width - radius, r.y + radius, radius, r.height - 2 * radius}, w, color);
  constexpr int kSteps = 8;
  const Vector2 centres[4] = {{r.x + r.width - radius, r.y + r.height - radius},
                              {r.x + radius, r.y + r.height - radius},
                              {r.x + radius, r.y + radius},
                              {r.x + r.width - radius, r.y + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    const Vector2 c = centres[corner];
    for (int s = 0; s < kSteps; ++s) {
      // Corner 0 covers the quarter turn from angle 0 and each next one starts a quarter later, so
      // centres has to run counter-clockwise from the upper right.
      const float a0 = kPi * 0.5f * (corner + static_cast<float>(s) / kSteps);
      const float a1 = kPi * 0.5f * (corner + static_cast<float>(s + 1) / kSteps);
      ctx.Triangle(c, {c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)},
                   {c.x + radius * std::cos(a1), c.y + radius * std::sin(a1)}, white, white, white,
                   color);
    }
  }
}

// Where a ray from the centre at `angle` leaves the rectangle.
Vector2 EdgePoint(const RectF& r, float angle) {
  const Vector2 c = r.Center();
  const float dx = std::cos(angle), dy = std::sin(angle);
  const float hx = r.width * 0.5f, hy = r.height * 0.5f;
  const float tx = std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e30f;
  const float ty = std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e30f;
  // The nearer edge stops the ray. In a 100 x 40 rectangle at angle 0, tx is 50 and ty is the 1e30
  // used for a ray parallel to an edge, so t is 50.
  const float t = std::min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}

// Fills a share of the turn with a fan of triangles about the centre, from the origin's direction.
// The uvs come from each point's place in the whole rectangle, so the picture stays still as the
// amount grows.
void RadialFill(UiDrawContext& ctx, const RectF& r, const UvRect& uv, float amount, int origin,
                bool clockwise, Color color) {
  if (amount <= 0.0f) return;
  // Origins: bottom, right, top, left.
  const float starts[4] = {-kPi * 0.5f, 0.0f, kPi * 0.5f, kPi};
  const float start = starts[std::clamp(origin, 0, 3)];
  const float sweep = amount * 2.0f * kPi * (clockwise ? -1.0f : 1.0f);
  // Steps of at most a sixteenth of a turn, with the rectangle's corners as extra points so
  // the edge stays straight.
  const Vector2 c = r.Center();
  const Vector2 uvC = UvAt(r, uv, c);
  constexpr int kSteps = 32;
  Vector2 previous = EdgePoint(r, start);
  for (int i = 1; i <= kSteps; ++i) {
    const float a0 = start + sweep * (i - 1) / kSteps;
    const float a1 = start + sweep * i / kSteps;
    // A corner between a0 and a1 is visited on the way.
    for (int k = 0; k < 4; ++k) {
      const Vector2 corner{k == 0 || k == 3 ? r.x + r.width : r.x, k < 2 ? r.y + r.height : r.y};
      float ca = std::atan2(corner.y - c.y, corner.x - c.x);
      // Bring the corner's angle into the sweep's direction from a0.
      float rel = ca - a0;
      while (rel < 0) rel += 2.0f * kPi;
      while (rel >= 2.0f * kPi) rel -= 2.0f * kPi;
      const float step = a1 - a0;
      // rel lies from 0 up to a full turn, so a clockwise step compares it less one turn: with
      // step -0.1, a rel of 6.2 becomes about -0.083 and counts as inside.
      const bool inside =
          step > 0 ? rel > 0 && rel < step : (rel - 2.0f * kPi) < 0 && (rel - 2.0f * kPi) > step;
      if (inside) {
        ctx.Triangle(c, previous, corner, uvC, UvAt(r, uv, previous), UvAt(r, uv, corner), color);
        previous = corner;
      }
    }
    const Vector2 next = EdgePoint(r, a1);
    ctx.Triangle(c, previous, next, uvC, UvAt(r, uv, previous), UvAt(r, uv, next), color);
    previous = next;
  }
}

}  // namespace

// An empty name clears the sprite. A name that is not found is logged and leaves the previous
// sprite in place, so the atlas has to be set before the name.
bool UiImage::SetSprite(std::string_view name) {
  if (name.empty()) {
    sprite.clear();
    return true;
  }
  if (!atlas || !atlas->Find(name)) {
    Log::Error("UiImage on \"" + GetObject().Name() + "\": no sprite named \"" + std::string(name) +
               "\" in its atlas");
    return false;
  }
  sprite = std::string(name);
  return true;
}

const SpriteAtlas::Sprite* UiImage::CurrentSprite() const {
  if (!atlas || sprite.empty()) return nullptr;
  return atlas->Find(sprite);
}

void UiImage::SetFillAmount(float value) {
  // Written as a negated test so that NaN also becomes 0.
  if (!(value > 0.0f)) value = 0.0f;
  fillAmount = std::min(value, 1.0f);
}

Vector2 UiImage::NativeSize() const {
  const SpriteAtlas::Sprite* s = CurrentSprite();
  return s ? s->size : Vector2{};
}

void UiImage::CheckConfiguration(std::vector<std::string>& problems) const {
  if (!sprite.empty() && !atlas)
    problems.push_back("field \"sprite\": names a sprite but \"atlas\" is empty");
  if (!sprite.empty() && atlas && !atlas->Find(sprite))
    problems.push_back("field \"sprite\": no sprite named \"" + sprite + "\" in atlas \"" +
                       atlas.Name() + "\"");
}

void UiImage::Populate(UiDrawContext& ctx) {
  const RectTransform* rt = Rect();
  if (!rt) return;
  RectF r = rt->Rect();
  // The aspect test further down divides by the height, so empty rectangles have to stop here.
  if (!(r.width > 0.0f && r.height > 0.0f)) return;

  const SpriteAtlas::Sprite* s = CurrentSprite();
  UvRect uv;
  if (s) {
    if (!ctx.SheetUv(*atlas, s->position, s->size, uv)) return;
  } else {
    const Vector2 white = ctx.WhiteUv();
    uv = {white, white};
    // Rounded corners apply only without a sprite; a Filled image ignores cornerRadius and goes on
    // to the fill below.
    if (type != Type::Filled && cornerRadius > 0.0f) {
      RoundedRect(ctx, r, cornerRadius, white, color);
      return;
    }
  }

  if (type == Type::Filled) {
    const float f = fillAmount;
    if (f <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
      if (f >= 1.0f)
        ctx.Quad(r, uv, color);
      else
        RadialFill(ctx, r, uv, f, fillOrigin, fillClockwise, color);
      return;
    }
    const bool horizontal = fillMethod == FillMethod::Horizontal;
    const bool fromEnd = fillOrigin == 1;
    // The filled span as fractions of the rectangle. A fill of 0.3 from the far end gives 0.7 to
    // 1: on a 200 wide image the part starts at 140, is 60 wide and shows the last 0.3 of the
    // picture, cropped rather than squeezed.
    float f0 = fromEnd ? 1.0f - f : 0.0f, f1 = fromEnd ? 1.0f : f;
    RectF part = r;
    UvRect partUv;
    if (horizontal) {
      part.x = r.x + r.width * f0;
      part.width = r.width * (f1 - f0);
      partUv = SubUv(uv, f0, f1, 0, 1);
    } else {
      part.y = r.y + r.height * f0;
      part.height = r.height * (f1 - f0);
      partUv = SubUv(uv, 0, 1, f0, f1);
    }
    ctx.Quad(part, partUv, color);
    return;
  }

  // A sliced image whose sprite has no border falls through to the plain quad.
  if (type == Type::Sliced && s && s->HasBorder()) {
    // Borders keep their size (one sprite pixel a reference unit), shrunk together when the
    // rectangle is smaller than both borders.
    float l = s->borderMin.x, b = s->borderMin.y, rt2 = s->borderMax.x, t = s->borderMax.y;
    // Two borders of 20 in a width of 30 give kx 0.75, so each takes 15 and the middle column has
    // width 0, which Quad skips.
    const float kx = (l + rt2) > r.width ? r.width / (l + rt2) : 1.0f;
    const float ky = (b + t) > r.height ? r.height / (b + t) : 1.0f;
    const float xs[4] = {r.x, r.x + l * kx, r.x + r.width - rt2 * kx, r.x + r.width};
    const float ys[4] = {r.y, r.y + b * ky, r.y + r.height - t * ky, r.y + r.height};
    // The uv cuts use the unshrunk borders, so a shrunken corner still shows its whole artwork.
    const float fx[4] = {0, l / s->size.x, 1 - rt2 / s->size.x, 1};
    const float fy[4] = {0, b / s->size.y, 1 - t / s->size.y, 1};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        ctx.Quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                 SubUv(uv, fx[i], fx[i + 1], fy[j], fy[j + 1]), color);
    return;
  }

  if (preserveAspect && s && s->size.x > 0 && s->size.y > 0) {
    const float aspect = s->size.x / s->size.y;
    // Fits the sprite inside and centres it: a square sprite in 200 x 100 gets width 100 and moves
    // right by 50. r is a local copy, so the layout's rectangle is unchanged.
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  ctx.Quad(r, uv, color);
}

}  // namespace platform
