/*
 * Turns marked-up text into placed glyphs in three steps. RichText::Parse strips the tags into
 * plain text and runs of one style each; the shaper turns the runs into glyphs with advances at
 * their style's size; TextLayout::Arrange breaks these into lines and gives each glyph a pen
 * position. Build shapes once and may arrange many times, because automatic sizing only changes a
 * factor on the advances and line heights.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/number_text.h"

namespace platform {

namespace {

bool ParseHexColor(std::string_view hex, Color& out) {
  if (hex.empty() || hex[0] != '#') return false;
  hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return false;
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
  if (ec != std::errc() || end != hex.data() + hex.size()) return false;
  // Six digits get an opaque alpha, so both forms are unpacked alike: #FF8000 becomes FF8000FF,
  // that is red 1, green about 0.5, blue 0 and alpha 1.
  if (hex.size() == 6) value = (value << 8) | 0xFFu;
  out = {((value >> 24) & 0xFF) / 255.0f, ((value >> 16) & 0xFF) / 255.0f,
         ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f};
  return true;
}

// A tag's number: the whole text, finite (the portable parser: the web's library has no
// floating-point from_chars).
bool ParseTagNumber(std::string_view text, float& out) {
  return !text.empty() && ParseNumber(text, out) && std::isfinite(out);
}

void AppendUtf8(std::string& s, char32_t c) {
  // Writes one to three bytes, so c must not be above U+FFFF. U+20AC, for example, becomes E2 82
  // AC.
  if (c < 0x80) {
    s.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (c >> 6)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xE0 | (c >> 12)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

enum class TagKind : unsigned char { Bold, Color, Size };

// Not owned: whoever sets a shaper must keep it alive while it is current. Null selects the
// built-in one.
const TextShaper* g_shaper = nullptr;

}  // namespace

void RichText::Parse(std::string_view text, const TextStyle& base, bool markup) {
  plain.clear();
  runs.clear();
  // The styles opened by tags, innermost last. Kept small; a fixed array avoids allocation.
  constexpr int kMaxDepth = 16;
  TextStyle styles[kMaxDepth + 1];
  TagKind kinds[kMaxDepth + 1];
  int depth = 0;
  styles[0] = base;
  std::uint32_t runStart = 0;
  // Ends the run with the style now on top of the stack, so it must be called before `depth`
  // changes. Empty runs are dropped, and the runs kept cover the plain text in order without gaps.
  auto closeRun = [&] {
    const auto end = static_cast<std::uint32_t>(plain.size());
    if (end > runStart) runs.push_back({runStart, end, styles[depth], -1});
    runStart = end;
  };
  auto push = [&](TagKind kind, const TextStyle& style) {
    // A tag nested too deeply is refused, and like other unhandled tags it then shows as ordinary
    // text.
    if (depth == kMaxDepth) return false;
    closeRun();
    ++depth;
    styles[depth] = style;
    kinds[depth] = kind;
    return true;
  };
  auto pop = [&](TagKind kind) {
    // Only the innermost tag can be closed. In "<b><size=20>x</b>" the "</b>" does not match the
    // open size, so it stays in the text.
    if (depth == 0 || kinds[depth] != kind) return false;
    closeRun();
    --depth;
    return true;
  };

  for (size_t i = 0; i < text.size(); ++i) {
    if (markup && text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool handled = false;
        TextStyle style = styles[depth];
        float number = 0;
        if (tag == "b") {
          style.bold = true;
          handled = push(TagKind::Bold, style);
        } else if (tag == "/b") {
          handled = pop(TagKind::Bold);
        } else if (tag.starts_with("color=")) {
          handled = ParseHexColor(tag.substr(6), style.color) && push(TagKind::Color, style);
        } else if (tag == "/color") {
          handled = pop(TagKind::Color);
        } else if (tag.starts_with("size=")) {
          std::string_view value = tag.substr(5);
          const bool percent = !value.empty() && value.back() == '%';
          if (percent) value.remove_suffix(1);
          if (ParseTagNumber(value, number) && number > 0) {
            // A percentage is taken of the enclosing size: within a size of 40, "<size=50%>" gives
            // 20, and another one inside it gives 10.
            style.size = percent ? style.size * number / 100.0f : number;
            handled = push(TagKind::Size, style);
          }
        } else if (tag == "/size") {
          handled = pop(TagKind::Size);
        } else if (tag == "br") {
          plain.push_back('\n');
          handled = true;
        } else if (tag.starts_with("sprite=")) {
          int index = 0;
          const std::string_view value = tag.substr(7);
          const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
          if (ec == std::errc() && end == value.data() + value.size() && index >= 0) {
            // Ends the text before the sprite, so the placeholder gets a run to itself and the
            // shaper can tell it by its index.
            closeRun();
            AppendUtf8(plain, kSpritePlaceholder);
            runs.push_back(
                {runStart, static_cast<std::uint32_t>(plain.size()), styles[depth], index});
            runStart = static_cast<std::uint32_t>(plain.size());
            handled = true;
          }
        }
        if (handled) {
          i = close;
          continue;
        }
      }
    }
    // Reached for an unhandled '<' too. Only that character is copied and the scan goes on right
    // behind it, so in "a < b <b>c" the real tag is still found.
    plain.push_back(text[i]);
  }
  closeRun();
}

void TextShaper::Shape(const RichText& text, const FontAtlas& font,
                       std::vector<ShapedGlyph>& out) const {
  const float pixelHeight = font.PixelHeight();
  for (const RichText::Run& run : text.runs) {
    if (run.sprite >= 0) {
      ShapedGlyph g;
      g.codePoint = kSpritePlaceholder;
      g.cluster = run.begin;
      g.sprite = run.sprite;
      // A sprite advances by the full text size, whatever its own proportions.
      g.advance = run.style.size;
      g.style = run.style;
      out.push_back(g);
      continue;
    }
    const std::string_view s(text.plain.data() + run.begin, run.end - run.begin);
    // From the font's pixels to the run's size: with a pixel height of 64 and a size of 32, an
    // advance of 40 becomes 20.
    const float k = run.style.size / pixelHeight;
    for (size_t i = 0; i < s.size();) {
      ShapedGlyph g;
      // The glyph's byte offset in the plain text, taken before NextCodePoint moves i on.
      g.cluster = run.begin + static_cast<std::uint32_t>(i);
      g.codePoint = FontAtlas::NextCodePoint(s, i);
      g.style = run.style;
      // A line break stays in the list without a font glyph, so that Arrange can see where to end
      // the line.
      if (g.codePoint != U'\n') {
        g.glyph = &font.GlyphFor(g.codePoint);
        g.advance = g.glyph->advance * k + (run.style.bold ? run.style.size * 0.06f : 0.0f);
      }
      out.push_back(g);
    }
  }
}

const TextShaper& TextShaper::Current() {
  static const TextShaper simple;
  return g_shaper ? *g_shaper : simple;
}
void TextShaper::SetCurrent(const TextShaper* shaper) { g_shaper = shaper; }

bool TextLayout::Build(const RichText& text, const FontAtlas& font,
                       const TextLayoutSettings& settings) {
  glyphs.clear();
  TextShaper::Current().Shape(text, font, glyphs);
  if (!settings.autoSize || !(settings.baseSize > 0.0f)) return Arrange(font, settings, 1.0f);
  const float lo0 = settings.minSize / settings.baseSize;
  const float hi0 = std::max(settings.maxSize, settings.minSize) / settings.baseSize;
  // The largest size is tried first, so text that fits there needs no search.
  if (Arrange(font, settings, hi0)) return true;
  float lo = lo0, hi = hi0;
  // Twelve halvings narrow the range to 1/4096 of its width. `hi` is a factor that did not fit;
  // `lo` is one that did, or the minimum, which has not been tried yet.
  for (int i = 0; i < 12; ++i) {
    const float mid = (lo + hi) * 0.5f;
    (Arrange(font, settings, mid) ? lo : hi) = mid;
  }
  // The last trial may have been one that failed, so the lines are built again at `lo`. The result
  // is false when even the smallest size does not fit.
  return Arrange(font, settings, lo);
}

bool TextLayout::Arrange(const FontAtlas& font, const TextLayoutSettings& settings, float factor) {
  scale = factor;
  placed.clear();
  lines.clear();
  const float em = 1.0f / font.PixelHeight();
  // The small allowance keeps rounding from wrapping text that fills the width exactly.
  const float maxWidth = settings.width + 0.01f;

  // Break into lines: [first, end) of glyphs, with the width that shows.
  struct Pending {
    std::uint32_t first, end;
    float width;
    float size;
  };
  auto isSpace = [](char32_t c) { return c == U' ' || c == U'\t'; };
  std::uint32_t lineStart = 0;
  const auto count = static_cast<std::uint32_t>(glyphs.size());
  float totalHeight = 0;
  float widest = 0;
  fits = true;

  auto emitLine = [&](std::uint32_t first, std::uint32_t end) {
    // Trailing spaces do not count towards the width.
    std::uint32_t shown = end;
    while (shown > first && isSpace(glyphs[shown - 1].codePoint)) --shown;
    float width = 0, size = 0;
    for (std::uint32_t i = first; i < end; ++i) {
      size = std::max(size, glyphs[i].style.size);
      if (i < shown) width += glyphs[i].advance * factor;
    }
    // Only a line without glyphs gets here, as in empty text or after a final line break; it still
    // needs a height.
    if (size == 0) size = settings.baseSize > 0 ? settings.baseSize : 1.0f;
    Line line;
    line.first = static_cast<std::uint32_t>(placed.size());
    line.width = width;
    const float s = size * factor;
    const float lineHeight = font.LineHeight() * em * s * settings.lineSpacing;
    // Baselines run downwards from 0. With an ascent of 16 and a line height of 24, the first is
    // at -16 and the second at -40.
    line.baseline = -(totalHeight + font.Ascent() * em * s);  // from the block's top; fixed below
    totalHeight += lineHeight;
    // Line breaks are not placed, so a line's first and count index `placed`, not `glyphs`.
    for (std::uint32_t i = first; i < end; ++i)
      if (glyphs[i].codePoint != U'\n') placed.push_back({i, {0, 0}, factor});
    line.count = static_cast<std::uint32_t>(placed.size()) - line.first;
    lines.push_back(line);
    widest = std::max(widest, width);
    if (width > maxWidth) fits = false;
  };

  float width = 0;
  std::uint32_t lastBreak = 0;  // one past the last space of the line; 0: none
  for (std::uint32_t i = 0; i < count; ++i) {
    const ShapedGlyph& g = glyphs[i];
    if (g.codePoint == U'\n') {
      emitLine(lineStart, i + 1);
      lineStart = i + 1;
      width = 0;
      lastBreak = 0;
      continue;
    }
    const float advance = g.advance * factor;
    // Spaces never start a new line themselves. The test on i leaves at least one glyph on each
    // line, so one wider than the box cannot wrap endlessly.
    if (settings.wrap && !isSpace(g.codePoint) && i > lineStart && width + advance > maxWidth) {
      // Cuts after the last space, or before this glyph when the line has none. Take "aaa bb" with
      // advances of 10 in a width of 50: the last b would reach 60, so the cut is at 4 and the
      // first b moves down with it.
      const std::uint32_t cut = lastBreak > lineStart ? lastBreak : i;
      emitLine(lineStart, cut);
      lineStart = cut;
      width = 0;
      // The part of the word already passed now belongs to the new line, so its width is counted
      // again.
      for (std::uint32_t j = cut; j < i; ++j) width += glyphs[j].advance * factor;
      lastBreak = 0;
    }
    width += advance;
    if (isSpace(g.codePoint)) lastBreak = i + 1;
  }
  // Empty text gets one line, and a final line break opens an empty one, so both have a height.
  // Testing the count first keeps back() off an empty list.
  if (lineStart < count || count == 0 || glyphs.back().codePoint == U'\n')
    emitLine(lineStart, count);

  if (totalHeight > settings.height + 0.01f) fits = false;
  size = {widest, totalHeight};

  // Place the block and each line by the alignment.
  const float ax = AlignmentX(settings.alignment), ay = AlignmentY(settings.alignment);
  // Measured upwards from the bottom of the box. With a height of 100, a block of 40 and ay at
  // 0.5, the top is at 70 and the block fills 30 to 70.
  const float top = settings.height - (settings.height - totalHeight) * (1.0f - ay);
  for (Line& line : lines) {
    line.baseline += top;
    float x = (settings.width - line.width) * ax;
    for (std::uint32_t k = line.first; k < line.first + line.count; ++k) {
      placed[k].pen = {x, line.baseline};
      x += glyphs[placed[k].glyph].advance * factor;
    }
  }
  return fits;
}

Vector2 TextLayout::Measure(const RichText& text, const FontAtlas& font, float lineSpacing) {
  TextLayout layout;
  TextLayoutSettings settings;
  // A box too large to matter, so only line breaks in the text end a line. Just the size is read,
  // as pens placed in such a box would be of no use.
  settings.width = 1e9f;
  settings.height = 1e9f;
  settings.wrap = false;
  settings.lineSpacing = lineSpacing;
  layout.Build(text, font, settings);
  return layout.Size();
}

}  // namespace platform
