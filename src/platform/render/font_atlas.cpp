/*
 * Bakes the characters 0x20 to 0xFF of a font file into one square greyscale texture and measures
 * text with the result. Load checks the file's structure, then the outlines to be baked, and only
 * then lets stb_truetype measure and pack them, trying larger textures up to 4096 pixels. The
 * packed rectangles go into a table indexed by code point minus 0x20, beside a list of flags for
 * slots holding a real glyph. The text methods decode UTF-8 and look code points up there, relying
 * on Load having refused a font without '?'.
 */
#include "platform/render/font_atlas.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/engine/content.h"
#include "platform/render/font_check.h"

namespace platform {

namespace {
constexpr char32_t kFirst = 0x20;
constexpr char32_t kLast = 0xFF;
constexpr int kReservedRows = 4;  // the white block above the packed glyphs
}  // namespace

std::filesystem::path FontAtlas::DefaultPath() {
  return Content::Root() / "fonts" / "DejaVuSans-Bold.ttf";
}

std::optional<FontAtlas> FontAtlas::Load(const std::string& fontFile, float pixelHeight,
                                         std::string& error, const std::string& shownAs) {
  const std::string& shown = shownAs.empty() ? fontFile : shownAs;
  std::error_code ec;
  // A folder opens like a file, and reading it then throws.
  if (std::filesystem::is_directory(fontFile, ec)) {
    error = shown + ": is a folder, not a font file";
    return std::nullopt;
  }
  std::ifstream in(fontFile, std::ios::binary);
  if (!in) {
    error = shown + ": cannot be read";
    return std::nullopt;
  }
  std::vector<unsigned char> data;
  try {
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception& e) {
    error = shown + ": cannot be read (" + e.what() + ")";
    return std::nullopt;
  }
  // stb_truetype trusts the file's offsets: check them before it reads any.
  fontcheck::FontLayout layout;
  std::string problem;
  if (!fontcheck::CheckFont(data, layout, problem)) {
    error = shown + ": not a usable TrueType font (" + problem + ")";
    return std::nullopt;
  }
  stbtt_fontinfo info;
  const int start = stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (start < 0 || !stbtt_InitFont(&info, data.data(), start)) {
    error = shown + ": not a TrueType font";
    return std::nullopt;
  }
  // A character the font lacks gives index 0, the font's missing-glyph shape, so that outline is
  // checked too. The packer looks up the same code points later and meets only glyphs checked
  // here.
  std::vector<int> baked;
  for (char32_t cp = kFirst; cp <= kLast; ++cp)
    baked.push_back(stbtt_FindGlyphIndex(&info, static_cast<int>(cp)));
  if (!fontcheck::CheckGlyphs(data, layout, baked, problem)) {
    error = shown + ": not a usable TrueType font (" + problem + ")";
    return std::nullopt;
  }
  // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
  if (!(pixelHeight >= 4.0f && pixelHeight <= 256.0f)) {
    error = shown + ": size " + std::to_string(pixelHeight) + " is outside 4..256 pixels";
    return std::nullopt;
  }

  FontAtlas atlas;
  atlas.pixelHeight = pixelHeight;
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, pixelHeight);
  int ascent, descent, lineGap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  atlas.ascent = ascent * scale;
  atlas.descent = descent * scale;
  // Descent is negative, so subtracting it adds the depth below the baseline.
  atlas.lineHeight = (ascent - descent + lineGap) * scale;

  const int count = static_cast<int>(kLast - kFirst + 1);
  std::vector<stbtt_packedchar> packed(count);
  // stb_truetype's packer places a glyph wider than the texture all the same, drawing it
  // past the end of its rows: start from a texture that every glyph fits across.
  int widest = 0, tallest = 0;
  for (const int glyph : baked) {
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    widest = std::max(widest, x1 - x0 + 1);  // with the packer's padding
    tallest = std::max(tallest, y1 - y0 + 1);
  }
  // A tallest glyph of 300 rows exceeds 256 - 4 - 1 = 251, so packing starts at 512. A glyph too
  // big even for 4096 leaves side at 8192: the packing loop never runs and the width stays 0,
  // which is reported below.
  int side = 256;
  while (side <= 4096 && (widest > side - 1 || tallest > side - kReservedRows - 1)) side *= 2;
  // Grow the texture until every glyph fits.
  for (; side <= 4096; side *= 2) {
    atlas.width = side;
    atlas.height = side;
    atlas.pixels.assign(static_cast<size_t>(side) * side, 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, atlas.pixels.data() + kReservedRows * side, side,
                         side - kReservedRows, side, 1, nullptr))
      continue;
    stbtt_pack_range range{};
    // STBTT_POINT_SIZE makes the packer scale by the em height, matching the scale used for the
    // metrics above.
    range.font_size = STBTT_POINT_SIZE(pixelHeight);
    range.first_unicode_codepoint_in_range = static_cast<int>(kFirst);
    range.num_chars = count;
    range.chardata_for_range = packed.data();
    const bool ok = stbtt_PackFontRanges(&pack, data.data(), start, &range, 1) != 0;
    stbtt_PackEnd(&pack);
    if (ok) break;
    atlas.width = 0;
  }
  if (atlas.width == 0) {
    error = shown + ": the glyphs do not fit a 4096 x 4096 texture";
    return std::nullopt;
  }
  // Done after packing because each attempt clears the whole texture.
  for (int y = 0; y < kReservedRows; ++y)
    for (int x = 0; x < kReservedRows; ++x)
      atlas.pixels[static_cast<size_t>(y) * atlas.width + x] = 255;

  atlas.glyphs.resize(count);
  atlas.present.assign(count, false);
  for (int i = 0; i < count; ++i) {
    const char32_t cp = kFirst + i;
    const bool inRange = cp <= 0x7E || cp >= 0xA0;
    // Skipped slots keep their flag false, so 0x7F to 0x9F and characters missing from the font
    // fall back to '?'.
    if (!inRange || stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) continue;
    const stbtt_packedchar& p = packed[i];
    Glyph& g = atlas.glyphs[i];
    g.u0 = p.x0;
    // The packer was handed the texture from row 4 on, so its rows are moved down by 4 to count
    // from the top.
    g.v0 = p.y0 + kReservedRows;
    g.u1 = p.x1;
    g.v1 = p.y1 + kReservedRows;
    g.x0 = p.xoff;
    g.y0 = p.yoff;
    g.x1 = p.xoff2;
    g.y1 = p.yoff2;
    g.advance = p.xadvance;
    atlas.present[i] = true;
  }
  // GlyphFor returns the '?' slot without testing its flag, so an atlas must not leave here
  // without it.
  if (!atlas.Find(U'?')) {
    error = shown + ": the font has no '?' glyph";
    return std::nullopt;
  }
  return atlas;
}

const FontAtlas::Glyph* FontAtlas::Find(char32_t codePoint) const {
  if (codePoint < kFirst || codePoint > kLast) return nullptr;
  const size_t i = codePoint - kFirst;
  return present[i] ? &glyphs[i] : nullptr;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(char32_t codePoint) const {
  if (const Glyph* g = Find(codePoint)) return *g;
  return glyphs['?' - kFirst];
}

float FontAtlas::TextWidth(std::string_view text, float size) const {
  float newWidth = 0.0f;
  // NextCodePoint moves i itself. Control characters such as a newline count as the width of '?'.
  for (size_t i = 0; i < text.size();) newWidth += GlyphFor(NextCodePoint(text, i)).advance;
  return newWidth * size / pixelHeight;
}

// Needs i below text.size(). It moves at least one byte on, so a loop over the text ends even on
// bad input.
char32_t FontAtlas::NextCodePoint(std::string_view text, size_t& i) {
  // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and pass as
  // ASCII.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  int extra = 0;
  char32_t cp;
  if (c < 0x80) {
    cp = c;
  } else if ((c & 0xE0) == 0xC0) {
    cp = c & 0x1F;
    extra = 1;
  } else if ((c & 0xF0) == 0xE0) {
    cp = c & 0x0F;
    extra = 2;
  } else if ((c & 0xF8) == 0xF0) {
    cp = c & 0x07;
    extra = 3;
  } else {
    ++i;
    return U'\uFFFD';
  }
  ++i;
  // A byte that does not continue the sequence is left unread, so 0xC3 followed by 'A' gives
  // U+FFFD and then 'A'. For the pair 0xC3 0xA9, 3 shifted left by 6 is 192, plus 0x29 gives 0xE9.
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return U'\uFFFD';
    cp = (cp << 6) | (byte(i) & 0x3F);
    ++i;
  }
  return cp;
}

}  // namespace platform
