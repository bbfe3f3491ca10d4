#pragma once
// FontAtlas: the glyphs of a TrueType font rasterised once into one greyscale texture
// (coverage 0..255), with the metrics to lay text out. Covers printable ASCII and
// Latin-1 (U+0020..U+007E, U+00A0..U+00FF); other characters draw as '?'.
// A 4 x 4 block of full coverage sits in the top-left corner, so solid shapes can be
// drawn from the same texture (WhiteTexel).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector2.h"

namespace platform {

class FontAtlas {
 public:
  struct Glyph {
    // Texture rectangle in pixels.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // Quad corners relative to the pen on the baseline, y down, at the baked size.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float advance = 0;
  };

  // The game's interface font in the content folder (a subset of DejaVu Sans Bold cut by
  // scripts/make-font; its licence lies beside it).
  static std::filesystem::path DefaultPath();
  // The size the renderer bakes it at (text is drawn scaled from it).
  static constexpr float kInterfacePixels = 64.0f;

  // Bakes the font at `pixelHeight` (the em height in pixels). nullopt with `error` naming
  // the file when it cannot be read or is not a font. Messages name it `shownAs` when given
  // (Content::DisplayPath is for the main thread only; a caller loading on another thread
  // works the name out first), else as `fontFile` is written. Safe on any thread.
  static std::optional<FontAtlas> Load(const std::string& fontFile, float pixelHeight,
                                       std::string& error, const std::string& shownAs = {});

  int Width() const { return width; }
  int Height() const { return height; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels; }  // rows, top first
  float PixelHeight() const { return pixelHeight; }
  // Baseline metrics at the baked size: ascent above (positive), descent below
  // (negative), and the distance between lines.
  float Ascent() const { return ascent; }
  float Descent() const { return descent; }
  float LineHeight() const { return lineHeight; }

  // The glyph of a code point; nullptr when the font or the atlas has none.
  const Glyph* Find(char32_t codePoint) const;
  // The glyph drawn for a code point: its own, else '?'.
  const Glyph& GlyphFor(char32_t codePoint) const;
  // The width of a line of UTF-8 text at `size` pixels (the em height).
  float TextWidth(std::string_view text, float size) const;
  // The texture coordinate (0..1) of a fully covered texel.
  Vector2 WhiteTexel() const { return {1.5f / width, 1.5f / height}; }

  // Decodes one UTF-8 character at `i` and moves past it; a bad byte reads as U+FFFD.
  static char32_t NextCodePoint(std::string_view text, size_t& i);

 private:
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  float pixelHeight = 0, ascent = 0, descent = 0, lineHeight = 0;
  std::vector<Glyph> glyphs;  // index = code point - 32 (0x20..0xFF)
  std::vector<bool> present;
};

}  // namespace platform
