#pragma once
// Text layout for the interface, in three steps kept apart so a shaping library can take
// the middle one later (right-to-left and joined scripts):
//   1. RichText::Parse turns marked-up text into plain text and styled runs;
//   2. a TextShaper turns the runs into glyphs with advances (the simple shaper takes one
//      glyph per character from the font atlas);
//   3. TextLayout breaks the glyphs into lines (at spaces when wrapping, always at line
//      breaks), aligns them and, with auto-size, finds the largest size that fits.
//
// Rich text tags (unknown or malformed tags are shown as written):
//   <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>
//   <size=N> (reference units) or <size=P%> (of the size around it) ... </size>
//   <b> ... </b>            bold
//   <br>                    a line break (as is "\n")
//   <sprite=N>              the N-th sprite of the text's sprite atlas, one em square
// Storage is reused: laying out the same text again allocates nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/render/font_atlas.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

struct TextStyle {
  Color color = Color::White();
  float size = 40.0f;  // em height in reference units
  bool bold = false;
  bool operator==(const TextStyle&) const = default;
};

// A character that stands for an inline sprite in the plain text.
inline constexpr char32_t kSpritePlaceholder = U'\uFFFC';

struct RichText {
  struct Run {
    std::uint32_t begin = 0, end = 0;  // byte range of `plain`
    TextStyle style;
    int sprite = -1;  // an inline sprite's index (the run is its placeholder)
  };
  std::string plain;
  std::vector<Run> runs;

  // With `markup` false the text is taken as written (one run).
  void Parse(std::string_view text, const TextStyle& base, bool markup);
};

struct ShapedGlyph {
  char32_t codePoint = 0;
  std::uint32_t cluster = 0;  // byte offset in the plain text
  int sprite = -1;
  const FontAtlas::Glyph* glyph = nullptr;  // nullptr for sprites and line breaks
  float advance = 0;                        // reference units at the run's size
  TextStyle style;
};

class TextShaper {
 public:
  virtual ~TextShaper() = default;
  // Appends the glyphs of every run, in visual order within each line, to `out`.
  virtual void Shape(const RichText& text, const FontAtlas& font,
                     std::vector<ShapedGlyph>& out) const;
  // The shaper in use (the simple one unless another is set).
  static const TextShaper& Current();
  static void SetCurrent(const TextShaper* shaper);
};

struct TextLayoutSettings {
  float width = 0, height = 0;  // the rectangle to fill
  bool wrap = true;
  UiAlignment alignment = UiAlignment::MiddleCenter;
  float lineSpacing = 1.0f;  // times the font's line height
  bool autoSize = false;     // find the size between minSize and maxSize that fits
  float minSize = 18.0f, maxSize = 72.0f;
  float baseSize = 40.0f;  // the size the runs were parsed at (auto-size scales from it)
};

class TextLayout {
 public:
  struct Placed {
    std::uint32_t glyph;  // index into Glyphs()
    Vector2 pen;          // baseline-left, in the rectangle's space (origin lower left, y up)
    float scale;          // size factor applied by auto-size (1 without)
  };
  struct Line {
    std::uint32_t first = 0, count = 0;  // into Placed()
    float width = 0;
    float baseline = 0;  // y of the baseline
  };

  // Lays `text` out; returns whether it fits the rectangle (no line wider, the lines no
  // taller). Sizes are the runs' own, all scaled by auto-size when it is set.
  bool Build(const RichText& text, const FontAtlas& font, const TextLayoutSettings& settings);

  const std::vector<ShapedGlyph>& Glyphs() const { return glyphs; }
  const std::vector<Placed>& PlacedGlyphs() const { return placed; }
  const std::vector<Line>& Lines() const { return lines; }
  // The size the text takes (widest line, height of the lines).
  Vector2 Size() const { return size; }
  // The factor auto-size chose (1 without auto-size).
  float Scale() const { return scale; }
  bool Fits() const { return fits; }

  // Preferred size: the text on lines broken only at line breaks.
  static Vector2 Measure(const RichText& text, const FontAtlas& font, float lineSpacing);

 private:
  bool Arrange(const FontAtlas& font, const TextLayoutSettings& settings, float factor);
  std::vector<ShapedGlyph> glyphs;
  std::vector<Placed> placed;
  std::vector<Line> lines;
  Vector2 size;
  float scale = 1.0f;
  bool fits = true;
};

}  // namespace platform
