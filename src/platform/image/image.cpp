#include "platform/image/image.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

float Clamp01(float v) {
  if (!(v > 0.0f)) return 0.0f;  // also NaN
  return v < 1.0f ? v : 1.0f;
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The pixels 0 <= i < size whose centres (i + 0.5) may lie in [lo, hi]; false when none.
// Works on floats until the range is clipped, so huge or infinite bounds are safe.
bool PixelSpan(float lo, float hi, int size, int& first, int& last) {
  float f = std::ceil(lo - 0.5f);
  float l = std::floor(hi - 0.5f);
  if (!(f <= l)) return false;
  f = std::max(f, 0.0f);
  l = std::min(l, static_cast<float>(size - 1));
  if (f > l) return false;
  first = static_cast<int>(f);
  last = static_cast<int>(l);
  return true;
}

// Anti-aliasing treats a stroke as a band of at least one pixel whose coverage falls from
// 1 to 0 over the pixel at its edge; thinner strokes are drawn one pixel wide and fainter,
// so their total ink still matches their width.
struct Stroke {
  float reach;   // distance from the centre line at which coverage reaches 0
  float weight;  // coverage scale for strokes thinner than a pixel

  explicit Stroke(float thickness) {
    const float width = std::max(thickness, 1.0f);
    reach = width * 0.5f + 0.5f;
    weight = thickness / width;
  }
  float Coverage(float distance) const {
    const float c = reach - distance;
    return c <= 0.0f ? 0.0f : std::min(c, 1.0f) * weight;
  }
};

}  // namespace

Image::Image(int newWidth, int newHeight, Color fill)
    : width(std::max(newWidth, 0)), height(std::max(newHeight, 0)) {
  pixels.resize(static_cast<size_t>(width) * height * 4);
  Fill(fill);
}

Color Image::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const std::uint8_t* p = &pixels[Index(x, y)];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &pixels[Index(x, y)];
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
}

void Image::Fill(Color color) {
  const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  for (size_t i = 0; i < pixels.size(); i += 4) std::copy(rgba, rgba + 4, &pixels[i]);
}

void Image::BlendPixel(int x, int y, Color color, float coverage) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const float alpha = Clamp01(color.a) * Clamp01(coverage);
  if (alpha <= 0.0f) return;
  std::uint8_t* p = &pixels[Index(x, y)];
  if (alpha >= 1.0f) {
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = 255;
    return;
  }
  // Unpremultiplied source-over: weight each colour by the alpha it contributes.
  const float keep = (p[3] / 255.0f) * (1.0f - alpha);
  const float outAlpha = alpha + keep;
  const float source[3] = {Clamp01(color.r), Clamp01(color.g), Clamp01(color.b)};
  for (int i = 0; i < 3; ++i) {
    p[i] = ToByte((source[i] * alpha + (p[i] / 255.0f) * keep) / outAlpha);
  }
  p[3] = ToByte(outAlpha);
}

void Image::FillRect(int x0, int y0, int x1, int y1, Color color) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width);
  y1 = std::min(y1, height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) BlendPixel(x, y, color);
  }
}

template <typename Plot>
void Image::RasteriseSegment(Vector2 a, Vector2 b, float thickness, Plot&& plot) const {
  if (!Finite(a) || !Finite(b) || !std::isfinite(thickness) || !(thickness > 0.0f)) return;
  const Stroke stroke(thickness);
  const float reach = stroke.reach;
  const Vector2 d = b - a;
  const float lengthSq = d.SqrMagnitude();
  int yFirst = 0, yLast = -1;
  if (!PixelSpan(std::min(a.y, b.y) - reach, std::max(a.y, b.y) + reach, height, yFirst, yLast))
    return;
  for (int y = yFirst; y <= yLast; ++y) {
    const float py = y + 0.5f;
    // Only the part of the segment within `reach` of this row can cover it; its x extent
    // widened by `reach` bounds the pixels worth testing.
    float t0 = 0.0f, t1 = 1.0f;
    if (d.y != 0.0f) {
      t0 = (py - reach - a.y) / d.y;
      t1 = (py + reach - a.y) / d.y;
      if (t0 > t1) std::swap(t0, t1);
      t0 = std::max(t0, 0.0f);
      t1 = std::min(t1, 1.0f);
      if (t0 > t1) continue;
    } else if (std::fabs(py - a.y) >= reach) {
      continue;
    }
    const float xa = a.x + d.x * t0;
    const float xb = a.x + d.x * t1;
    int xFirst = 0, xLast = -1;
    if (!PixelSpan(std::min(xa, xb) - reach, std::max(xa, xb) + reach, width, xFirst, xLast))
      continue;
    for (int x = xFirst; x <= xLast; ++x) {
      const float px = x + 0.5f;
      float t = 0.0f;
      if (lengthSq > 0.0f) {
        t = std::clamp(((px - a.x) * d.x + (py - a.y) * d.y) / lengthSq, 0.0f, 1.0f);
      }
      const float distance = std::hypot(px - (a.x + d.x * t), py - (a.y + d.y * t));
      const float coverage = stroke.Coverage(distance);
      if (coverage > 0.0f) plot(x, y, coverage);
    }
  }
}

void Image::DrawLine(Vector2 a, Vector2 b, float thickness, Color color) {
  // Each pixel is visited once, so blending directly is safe.
  RasteriseSegment(a, b, thickness,
                   [&](int x, int y, float coverage) { BlendPixel(x, y, color, coverage); });
}

void Image::DrawPolyline(const std::vector<Vector2>& points, float thickness, Color color) {
  if (points.empty() || !std::isfinite(thickness) || !(thickness > 0.0f)) return;
  if (points.size() == 1) {
    DrawLine(points[0], points[0], thickness, color);
    return;
  }
  // Segments overlap at the joints, so coverage is gathered first (the most any segment
  // gives a pixel) and blended once.
  Vector2 lo(INFINITY, INFINITY), hi(-INFINITY, -INFINITY);
  for (const Vector2& p : points) {
    if (!Finite(p)) continue;
    lo = Vector2::Min(lo, p);
    hi = Vector2::Max(hi, p);
  }
  const float reach = Stroke(thickness).reach;
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
  if (!PixelSpan(lo.x - reach, hi.x + reach, width, x0, x1) ||
      !PixelSpan(lo.y - reach, hi.y + reach, height, y0, y1))
    return;
  const int spanWidth = x1 - x0 + 1;
  std::vector<float> coverage(static_cast<size_t>(spanWidth) * (y1 - y0 + 1), 0.0f);
  for (size_t i = 1; i < points.size(); ++i) {
    RasteriseSegment(points[i - 1], points[i], thickness, [&](int x, int y, float c) {
      float& slot = coverage[static_cast<size_t>(y - y0) * spanWidth + (x - x0)];
      slot = std::max(slot, c);
    });
  }
  for (int y = y0; y <= y1; ++y) {
    const float* row = &coverage[static_cast<size_t>(y - y0) * spanWidth];
    for (int x = x0; x <= x1; ++x) {
      if (row[x - x0] > 0.0f) BlendPixel(x, y, color, row[x - x0]);
    }
  }
}

void Image::FillCircle(Vector2 centre, float radius, Color color) {
  if (!Finite(centre) || !std::isfinite(radius) || !(radius > 0.0f)) return;
  // A filled circle is a stroke of width 2 * radius around its centre.
  RasteriseSegment(centre, centre, radius * 2.0f,
                   [&](int x, int y, float coverage) { BlendPixel(x, y, color, coverage); });
}

void Image::StrokeCircle(Vector2 centre, float radius, float thickness, Color color) {
  if (!Finite(centre) || !std::isfinite(radius) || radius < 0.0f || !std::isfinite(thickness) ||
      !(thickness > 0.0f))
    return;
  const Stroke stroke(thickness);
  const float outer = radius + stroke.reach;
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
  if (!PixelSpan(centre.x - outer, centre.x + outer, width, x0, x1) ||
      !PixelSpan(centre.y - outer, centre.y + outer, height, y0, y1))
    return;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float distance = std::hypot(x + 0.5f - centre.x, y + 0.5f - centre.y);
      const float coverage = stroke.Coverage(std::fabs(distance - radius));
      if (coverage > 0.0f) BlendPixel(x, y, color, coverage);
    }
  }
}

}  // namespace platform
