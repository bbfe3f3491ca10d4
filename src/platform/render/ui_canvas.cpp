/*
 * Turns interface shapes, text and sprites given in reference units into one flat triangle list in
 * window pixels, cut into batches by texture. Shapes are scaled with ToScreen, then Prepare picks
 * or opens a batch and applies the group alpha, and the caller appends exactly the vertices it
 * announced. Begin comes before a frame's drawing, because it sets the scale used to place points
 * and empties the previous list.
 */
#include "platform/render/ui_canvas.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {

namespace {
// Atomic, so sprites created on different threads still get distinct ids.
std::atomic<std::uint64_t> g_nextSpriteId{1};
}  // namespace

UiSprite::UiSprite(Image newPixels) : pixels(std::move(newPixels)), id(g_nextSpriteId++) {}

std::shared_ptr<const UiSprite> UiSprite::Load(const std::filesystem::path& png,
                                               std::string& error) {
  auto image = Image::ReadPng(png, error);
  if (!image) return nullptr;
  return std::make_shared<const UiSprite>(std::move(*image));
}

UiCanvas& UiCanvas::Main() {
  static UiCanvas canvas;
  return canvas;
}

Event<UiCanvas&>& UiCanvas::OnDraw() {
  static Event<UiCanvas&> event;
  return event;
}

void UiCanvas::Begin(int newScreenWidth, int newScreenHeight) {
  screenWidth = std::max(newScreenWidth, 1);
  screenHeight = std::max(newScreenHeight, 1);
  // A 1920 x 1080 window gives min(1.78, 0.5625) = 0.5625, so Size() is about 3413 x 1920. The
  // clamps to 1 above keep the scale positive, which Size() divides by.
  scale = std::min(screenWidth / REFERENCE_WIDTH, screenHeight / REFERENCE_HEIGHT);
  vertices.clear();
  batches.clear();
  groupAlpha.clear();
  modelViews.clear();
  breakBatch = false;
}

void UiCanvas::AddModelView(Camera& camera, const UiRect& pixels) {
  // Written as a negated test so that a NaN size is rejected too.
  if (!(pixels.width >= 1.0f && pixels.height >= 1.0f)) return;
  // With 12 vertices already listed, `at` is 12, and breakBatch makes the next batch start at 12
  // even if the texture is the same, so no batch straddles the view.
  modelViews.push_back({&camera, pixels, vertices.size()});
  breakBatch = true;
}

void UiCanvas::PushGroupAlpha(float alpha) {
  // Each entry holds the whole product: 0.5 pushed inside 0.5 stores 0.25. Popping therefore
  // restores the outer value with no division.
  groupAlpha.push_back(GroupAlpha() * std::clamp(alpha, 0.0f, 1.0f));
}

void UiCanvas::PopGroupAlpha() {
  if (!groupAlpha.empty()) groupAlpha.pop_back();
}

// Call this before appending: a new batch takes the current vertex count as its start, and its
// count grows by `newVertices` in advance.
Color UiCanvas::Prepare(const UiSprite* sprite, Color color, size_t newVertices) {
  if (batches.empty() || batches.back().sprite != sprite || breakBatch)
    batches.push_back({sprite, vertices.size(), 0});
  breakBatch = false;
  batches.back().count += newVertices;
  color.a *= GroupAlpha();
  return color;
}

void UiCanvas::Triangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
  const Vector2 uv = font ? font->WhiteTexel() : Vector2{};
  color = Prepare(nullptr, color, 3);
  vertices.push_back({ToScreen(a), uv, color});
  vertices.push_back({ToScreen(b), uv, color});
  vertices.push_back({ToScreen(c), uv, color});
}

void UiCanvas::Quad(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, Color color,
                    const UiSprite* sprite) {
  const Vector2 a = ToScreen(p0), b = ToScreen(p1);
  // Two triangles share the diagonal from a to b, hence six vertices.
  color = Prepare(sprite, color, 6);
  vertices.push_back({a, uv0, color});
  vertices.push_back({{b.x, a.y}, {uv1.x, uv0.y}, color});
  vertices.push_back({b, uv1, color});
  vertices.push_back({a, uv0, color});
  vertices.push_back({b, uv1, color});
  vertices.push_back({{a.x, b.y}, {uv0.x, uv1.y}, color});
}

void UiCanvas::AppendTriangle(const Vector2 pixels[3], const Vector2 uvs[3], Color color,
                              const UiSprite* sprite) {
  // The positions are already window pixels, so ToScreen is not applied.
  color = Prepare(sprite, color, 3);
  for (int i = 0; i < 3; ++i) vertices.push_back({pixels[i], uvs[i], color});
}

void UiCanvas::FillRect(const UiRect& r, Color color) {
  if (!(r.width > 0.0f && r.height > 0.0f)) return;
  const Vector2 uv = font ? font->WhiteTexel() : Vector2{};
  Quad({r.x, r.y}, {r.x + r.width, r.y + r.height}, uv, uv, color);
}

void UiCanvas::FillRoundedRect(const UiRect& r, float radius, Color color) {
  if (!(r.width > 0.0f && r.height > 0.0f)) return;
  // A 100 x 40 rectangle with radius 30 gets 20; the side columns then have no height and FillRect
  // drops them.
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
  if (radius <= 0.0f) return FillRect(r, color);
  // The middle column, the two side columns, and a fan at each corner.
  FillRect({r.x + radius, r.y, r.width - 2 * radius, r.height}, color);
  // The pieces meet without overlapping, so a translucent colour is not blended twice.
  FillRect({r.x, r.y + radius, radius, r.height - 2 * radius}, color);
  FillRect({r.x + r.width - radius, r.y + radius, radius, r.height - 2 * radius}, color);
  constexpr int kSteps = 8;
  constexpr float kHalfPi = 1.57079632679f;
  // The order must match the quarter turns below: corner 1 covers 90 to 180 degrees, the top left.
  const Vector2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                              {r.x + radius, r.y + radius},
                              {r.x + radius, r.y + r.height - radius},
                              {r.x + r.width - radius, r.y + r.height - radius}};
  for (int corner = 0; corner < 4; ++corner) {
    const Vector2 c = centres[corner];
    for (int s = 0; s < kSteps; ++s) {
      const float a0 = kHalfPi * (corner + static_cast<float>(s) / kSteps);
      const float a1 = kHalfPi * (corner + static_cast<float>(s + 1) / kSteps);
      // y grows downwards, so angle 0..pi/2 is the top-right corner.
      Triangle(c, {c.x + radius * std::cos(a0), c.y - radius * std::sin(a0)},
               {c.x + radius * std::cos(a1), c.y - radius * std::sin(a1)}, color);
    }
  }
}

void UiCanvas::DrawSprite(const UiRect& r, const UiSprite& sprite, Color tint) {
  if (!(r.width > 0.0f && r.height > 0.0f)) return;
  Quad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {0.0f, 0.0f}, {1.0f, 1.0f}, tint, &sprite);
}

float UiCanvas::MeasureText(std::string_view text, float size) const {
  return font ? font->TextWidth(text, size) : 0.0f;
}

void UiCanvas::DrawText(Vector2 baseline, std::string_view text, float size, Color color,
                        Align align) {
  if (!font || !(size > 0.0f)) return;
  // Converts atlas pixels to reference units: size 32 from a 64-pixel font gives 0.5.
  const float k = size / font->PixelHeight();
  float x = baseline.x;
  if (align != Align::Left) x -= MeasureText(text, size) * (align == Align::Center ? 0.5f : 1.0f);
  const float w = static_cast<float>(font->Width()), h = static_cast<float>(font->Height());
  // NextCodePoint moves `i` past the bytes it reads, so the loop has no step of its own.
  for (size_t i = 0; i < text.size();) {
    const FontAtlas::Glyph& g = font->GlyphFor(FontAtlas::NextCodePoint(text, i));
    // A glyph with no area adds no vertices but still advances the pen.
    if (g.x1 > g.x0 && g.y1 > g.y0)
      Quad({x + g.x0 * k, baseline.y + g.y0 * k}, {x + g.x1 * k, baseline.y + g.y1 * k},
           {g.u0 / w, g.v0 / h}, {g.u1 / w, g.v1 / h}, color);
    x += g.advance * k;
  }
}

}  // namespace platform
