#pragma once
// Structural checks of a TrueType font before stb_truetype reads it. stb_truetype trusts
// every offset and count in the file, so a damaged or hostile font makes it read (and
// write) outside its buffers. These checks cover what the atlas baker makes it read: the
// table directory, head, hhea, maxp, hmtx, loca, the cmap subtables and the outlines of
// the glyphs baked. Fonts with CFF outlines are refused.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::fontcheck {

// The tables and the font's layout, or an empty `problem`-setting failure.
struct FontLayout {
  uint32_t fontStart = 0;
  uint32_t head = 0, hhea = 0, maxp = 0, hmtx = 0, loca = 0, glyf = 0, cmap = 0;
  uint32_t hmtxLength = 0, locaLength = 0, glyfLength = 0, cmapLength = 0;
  int numGlyphs = 0;
  int locaFormat = 0;  // 0: 16-bit offsets / 2, 1: 32-bit offsets
};

// Checks everything stb_truetype reads when it opens the font and looks up code points.
// False with `problem` set ("the loca table is cut short") when it must not be opened.
bool CheckFont(std::span<const uint8_t> data, FontLayout& layout, std::string& problem);

// Checks the outlines of `glyphs` (and of the glyphs their composites use) and their
// metrics. Every glyph must be below the font's glyph count.
bool CheckGlyphs(std::span<const uint8_t> data, const FontLayout& layout,
                 const std::vector<int>& glyphs, std::string& problem);

}  // namespace platform::fontcheck
