#pragma once
// An RGBA8 picture in memory with simple anti-aliased drawing and PNG input/output.
//
// Coordinates are in pixels with the origin at the top-left corner and y growing
// downwards (row 0 is the first row written to a PNG). Pixel (x, y) covers the square
// [x, x + 1) x [y, y + 1), so its centre is (x + 0.5, y + 0.5): a one-pixel line centred
// on y = 10.5 lies exactly on row 10.
//
// Drawing blends source-over with the colour's alpha; colours are stored unpremultiplied.
// Drawing outside the image is clipped; non-finite coordinates or sizes draw nothing.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector2.h"

namespace platform {

class Image {
 public:
  // Glyph cell of the built-in font at scale 1: 5 x 7 pixels, one blank column between
  // characters.
  static constexpr int kGlyphWidth = 5;
  static constexpr int kGlyphHeight = 7;
  static constexpr int kGlyphSpacing = 1;

  // Negative sizes are treated as 0.
  Image(int width, int height, Color fill = Color::Clear());

  int Width() const { return width; }
  int Height() const { return height; }
  // RGBA8 rows, top row first (for uploading as a texture).
  const std::vector<std::uint8_t>& Pixels() const { return pixels; }
  // The same bytes to write in place (the size stays).
  std::uint8_t* MutableData() { return pixels.data(); }

  // The pixel's colour (channels k / 255); transparent black outside the image.
  Color GetPixel(int x, int y) const;
  // Replaces the pixel (channels clamped to 0..1 and rounded to bytes); ignored outside.
  void SetPixel(int x, int y, Color color);
  // Replaces every pixel.
  void Fill(Color color);
  // Source-over blend of `color` whose alpha is scaled by `coverage` (clamped to 0..1).
  void BlendPixel(int x, int y, Color color, float coverage = 1.0f);

  // Blends the pixels x0 <= x < x1, y0 <= y < y1 (corners in either order).
  void FillRect(int x0, int y0, int x1, int y1, Color color);
  // A thick line with round caps: every point within thickness / 2 of the segment.
  // A zero-length line is a dot.
  void DrawLine(Vector2 a, Vector2 b, float thickness, Color color);
  // Connected lines through the points with round joints and caps; every pixel is blended
  // once, so translucent polylines do not darken where segments overlap.
  void DrawPolyline(const std::vector<Vector2>& points, float thickness, Color color);
  void FillCircle(Vector2 centre, float radius, Color color);
  // A ring of the given thickness centred on the circle of `radius`.
  void StrokeCircle(Vector2 centre, float radius, float thickness, Color color);

  // Draws text in the built-in bitmap font, each font pixel a scale x scale block
  // (scale below 1 counts as 1), the top-left of the first glyph at `topLeft` rounded to
  // whole pixels. Printable ASCII (32..126) has glyphs; any other character (a UTF-8
  // sequence counts as one character) is drawn as a box outline. Single line only.
  void DrawText(Vector2 topLeft, std::string_view text, int scale, Color color);
  // Pixel size DrawText covers: characters * (5 + 1) * scale less the trailing spacing;
  // 0 for empty text.
  static int TextWidth(std::string_view text, int scale);
  static int TextHeight(int scale);

  // Writes the image as an RGBA PNG, creating parent folders. On failure returns false and
  // sets `error` to a message naming the file. Never throws.
  bool WritePng(const std::filesystem::path& file, std::string& error) const;
  // Reads any PNG as RGBA. On failure returns nullopt and sets `error` (naming the file).
  static std::optional<Image> ReadPng(const std::filesystem::path& file, std::string& error);

 private:
  // Calls plot(x, y, coverage) once for each clipped pixel the capsule around segment a-b
  // touches with coverage > 0.
  template <typename Plot>
  void RasteriseSegment(Vector2 a, Vector2 b, float thickness, Plot&& plot) const;

  size_t Index(int x, int y) const { return (static_cast<size_t>(y) * width + x) * 4; }

  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA rows, top row first
};

}  // namespace platform
