// Interface text: rich text tags, wrapping, alignment and auto-size.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/text_layout.h"
#include "platform/ui/ui_text.h"

namespace uitexttest {
using namespace platform;

const FontAtlas& Font() {
  const FontAtlas* font = UiFonts::Default();
  EXPECT_NE(font, nullptr);
  return *font;
}

TEST(UiTextTest, RichTextTagsBecomeStyledRuns) {
  RichText t;
  const TextStyle base{Color::White(), 40, false};
  t.Parse("Win <color=#FF8000>30</color> <b>now</b><br><size=50%>small</size> <sprite=2>!", base,
          true);
  EXPECT_EQ(t.plain.substr(0, 16), "Win 30 now\nsmall");  // sprite placeholder follows
  ASSERT_GE(t.runs.size(), 7u);
  EXPECT_EQ(t.plain.substr(t.runs[1].begin, t.runs[1].end - t.runs[1].begin), "30");
  EXPECT_NEAR(t.runs[1].style.color.g, 128 / 255.0f, 1e-4f);
  EXPECT_TRUE(t.runs[3].style.bold);
  EXPECT_FLOAT_EQ(t.runs[5].style.size, 20.0f);
  bool sprite = false;
  for (const auto& run : t.runs)
    if (run.sprite == 2) sprite = true;
  EXPECT_TRUE(sprite);

  // Unknown, unclosed or malformed tags are shown as written; markup off shows all.
  t.Parse("a <i>b</i> <color=red>c</b> <size=x>", base, true);
  EXPECT_EQ(t.plain, "a <i>b</i> <color=red>c</b> <size=x>");
  t.Parse("<b>x</b>", base, false);
  EXPECT_EQ(t.plain, "<b>x</b>");
  ASSERT_EQ(t.runs.size(), 1u);
  EXPECT_FALSE(t.runs[0].style.bold);
}

TEST(UiTextTest, WrappingBreaksAtSpacesAndSplitsWordsLongerThanALine) {
  RichText t;
  t.Parse("one two three four", TextStyle{Color::White(), 40, false}, false);
  TextLayout layout;
  TextLayoutSettings s;
  s.width = TextLayout::Measure(t, Font(), 1.0f).x * 0.6f;
  s.height = 1000;
  s.alignment = UiAlignment::UpperLeft;
  EXPECT_TRUE(layout.Build(t, Font(), s));
  ASSERT_EQ(layout.Lines().size(), 2u);
  // Every line fits and starts at the left edge; the first line ends with a whole word.
  for (const auto& line : layout.Lines()) {
    EXPECT_LE(line.width, s.width + 0.01f);
    EXPECT_FLOAT_EQ(layout.PlacedGlyphs()[line.first].pen.x, 0.0f);
  }
  const auto& first = layout.Lines()[0];
  const auto& lastGlyph =
      layout.Glyphs()[layout.PlacedGlyphs()[first.first + first.count - 1].glyph];
  EXPECT_TRUE(lastGlyph.codePoint == U' ' || lastGlyph.codePoint == U'o' ||
              lastGlyph.codePoint == U'e');

  t.Parse("abcdefghijklmnop", TextStyle{Color::White(), 40, false}, false);
  s.width = TextLayout::Measure(t, Font(), 1.0f).x / 3.0f;
  layout.Build(t, Font(), s);
  EXPECT_GE(layout.Lines().size(), 3u);
  s.wrap = false;
  EXPECT_FALSE(layout.Build(t, Font(), s));  // one line, too wide
  EXPECT_EQ(layout.Lines().size(), 1u);
}

TEST(UiTextTest, AlignmentPlacesLinesInTheRectangle) {
  RichText t;
  t.Parse("Hi\nthere", TextStyle{Color::White(), 40, false}, false);
  TextLayout layout;
  TextLayoutSettings s;
  s.width = 600;
  s.height = 400;
  struct Case {
    UiAlignment a;
    float lineLeft;  // fraction of the room left of line 0 (0, 0.5, 1)
    bool nearTop;
  } cases[] = {{UiAlignment::UpperLeft, 0, true},
               {UiAlignment::MiddleCenter, 0.5f, false},
               {UiAlignment::LowerRight, 1, false}};
  for (const Case& c : cases) {
    s.alignment = c.a;
    layout.Build(t, Font(), s);
    ASSERT_EQ(layout.Lines().size(), 2u);
    const auto& line = layout.Lines()[0];
    EXPECT_NEAR(layout.PlacedGlyphs()[line.first].pen.x, (600 - line.width) * c.lineLeft, 0.01f);
    EXPECT_EQ(line.baseline > 300, c.nearTop);
  }
  // Lower alignment: the last line's descent sits on the bottom.
  EXPECT_LT(layout.Lines()[1].baseline, 40.0f);
  EXPECT_GT(layout.Lines()[1].baseline, 0.0f);
}

TEST(UiTextTest, AutoSizeFindsTheLargestSizeThatFitsBetweenTheLimits) {
  RichText t;
  t.Parse("Claim your reward", TextStyle{Color::White(), 40, false}, false);
  TextLayout layout;
  TextLayoutSettings s;
  s.autoSize = true;
  s.baseSize = 40;
  s.minSize = 10;
  s.maxSize = 80;
  s.wrap = false;
  s.width = TextLayout::Measure(t, Font(), 1.0f).x * 1.5f;  // room for size 60
  s.height = 500;
  EXPECT_TRUE(layout.Build(t, Font(), s));
  EXPECT_NEAR(layout.Scale() * 40, 60, 0.5f);
  s.width = 10000;  // the upper limit holds
  layout.Build(t, Font(), s);
  EXPECT_FLOAT_EQ(layout.Scale() * 40, 80);
  s.width = 5;  // the lower limit holds, and it does not fit
  EXPECT_FALSE(layout.Build(t, Font(), s));
  EXPECT_NEAR(layout.Scale() * 40, 10, 0.01f);
}

}  // namespace uitexttest
