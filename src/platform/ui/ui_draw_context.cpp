/*
 * Maps shapes from the element's space to the canvas, fades them by the groups' alpha, clips them
 * and hands triangles to Emit. Quad cuts upright rectangles at the clip's edges; turned ones go
 * through QuadCorners to Triangle, which tests them one triangle at a time. The public state
 * (matrix, alpha, clip) has to describe the current element before a shape is drawn.
 */
#include "platform/ui/ui_draw_context.h"

namespace platform {

void UiDrawContext::Quad(const RectF& r, const UvRect& uv, Color color) {
  if (!(r.width > 0.0f && r.height > 0.0f)) return;
  color.a *= alpha;
  if (!(color.a > 0.0f)) return;
  if (matrix.IsAxisAligned()) {
    // Map to the canvas, clip there, and give the clipped edges their share of the uvs.
    Vector2 lo = matrix.Apply(r.Min()), hi = matrix.Apply(r.Max());
    Vector2 uvLo{uv.min.x, uv.max.y}, uvHi{uv.max.x, uv.min.y};  // uv y runs downwards
    // A negative scale turns the corners round. The uvs swap with them, so the picture stays
    // mirrored while lo is again the lower left the clipping relies on.
    if (lo.x > hi.x) {
      std::swap(lo.x, hi.x);
      std::swap(uvLo.x, uvHi.x);
    }
    if (lo.y > hi.y) {
      std::swap(lo.y, hi.y);
      std::swap(uvLo.y, uvHi.y);
    }
    if (clipped) {
      const float w = hi.x - lo.x, h = hi.y - lo.y;
      const float x0 = std::max(lo.x, clip.x), x1 = std::min(hi.x, clip.x + clip.width);
      const float y0 = std::max(lo.y, clip.y), y1 = std::min(hi.y, clip.y + clip.height);
      if (!(x1 > x0 && y1 > y0)) return;
      const Vector2 uvSpan = uvHi - uvLo;
      // A quad from 0 to 100 clipped at 25 starts a quarter of the way along uvSpan, so the
      // picture is cropped, not squeezed.
      const Vector2 newLo{uvLo.x + uvSpan.x * (x0 - lo.x) / w, uvLo.y + uvSpan.y * (y0 - lo.y) / h};
      const Vector2 newHi{uvLo.x + uvSpan.x * (x1 - lo.x) / w, uvLo.y + uvSpan.y * (y1 - lo.y) / h};
      lo = {x0, y0};
      hi = {x1, y1};
      uvLo = newLo;
      uvHi = newHi;
    }
    const Vector2 p[6] = {lo, {lo.x, hi.y}, hi, lo, hi, {hi.x, lo.y}};
    const Vector2 t[6] = {uvLo, {uvLo.x, uvHi.y}, uvHi, uvLo, uvHi, {uvHi.x, uvLo.y}};
    Emit(p, t, color);
    Emit(p + 3, t + 3, color);
    return;
  }
  const Vector2 corners[4] = {r.Min(), {r.x, r.y + r.height}, r.Max(), {r.x + r.width, r.y}};
  const Vector2 uvs[4] = {{uv.min.x, uv.max.y}, uv.min, {uv.max.x, uv.min.y}, uv.max};
  // The alpha test above has already returned for an alpha of 0, so this never divides by zero.
  color.a /= alpha;  // QuadCorners applies it again
  QuadCorners(corners, uvs, color);
}

void UiDrawContext::QuadCorners(const Vector2 corners[4], const Vector2 uvs[4], Color color) {
  Triangle(corners[0], corners[1], corners[2], uvs[0], uvs[1], uvs[2], color);
  Triangle(corners[0], corners[2], corners[3], uvs[0], uvs[2], uvs[3], color);
}

void UiDrawContext::Triangle(Vector2 a, Vector2 b, Vector2 c, Vector2 uvA, Vector2 uvB, Vector2 uvC,
                             Color color) {
  color.a *= alpha;
  if (!(color.a > 0.0f)) return;
  const Vector2 p[3] = {matrix.Apply(a), matrix.Apply(b), matrix.Apply(c)};
  // Under a mask a turned shape is kept or dropped whole, by its centre.
  if (clipped && !clip.Contains((p[0] + p[1] + p[2]) * (1.0f / 3.0f))) return;
  const Vector2 t[3] = {uvA, uvB, uvC};
  Emit(p, t, color);
}

}  // namespace platform
