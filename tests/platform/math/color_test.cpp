/*
 * Checks parsing colours from hex text, formatting them back, and channel arithmetic. Parsing
 * yields an optional, so malformed text is seen as an empty result, and the round-trip test joins
 * both directions by formatting what was parsed.
 */
#include <gtest/gtest.h>

#include "platform/math/color.h"
#include "platform/math/math_matchers.h"

namespace platform {
namespace {

TEST(ColorTest, FromHexAcceptsSixOrEightDigits) {
  struct Case {
    const char* text;
    Color expected;
  };
  // Each pair of digits is a byte divided by 255: 33 is 51, so 0.2. Six digits leave alpha at 1,
  // while eight set it, as 80 does with 128 / 255. The # is optional and letter case does not
  // matter.
  const Case cases[] = {
      {"#FF0000", Color::Red()},
      {"00ff00", Color::Green()},
      {"#0000FFFF", Color::Blue()},
      {"#00000000", Color::Clear()},
      {"#33669980", {0.2f, 0.4f, 0.6f, 128.0f / 255.0f}},
      {"aBcDeF", {171.0f / 255.0f, 205.0f / 255.0f, 239.0f / 255.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Color> parsed = Color::FromHex(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_FLOAT_EQ(parsed->r, c.expected.r);
    EXPECT_FLOAT_EQ(parsed->g, c.expected.g);
    EXPECT_FLOAT_EQ(parsed->b, c.expected.b);
    EXPECT_FLOAT_EQ(parsed->a, c.expected.a);
  }
}

TEST(ColorTest, FromHexRejectsMalformedText) {
  // Several entries have a valid length but a wrong character: a space, a sign or an x. A general
  // number parser could accept some of these, so every character has to be checked as a hex digit.
  const char* bad[] = {"",         "#",           "#FFF",     "#FFFF",    "FF00000",
                       "#FF0000F", "#FF0000FF00", "##FF0000", " #FF0000", "#FF0000 ",
                       "#GG0000",  "#FF 000",     "0xFF0000", "#-F0000"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Color::FromHex(text).has_value());
  }
}

TEST(ColorTest, ToHexFormatsClampsAndRoundTrips) {
  EXPECT_EQ(Color::Red().ToHex(), "#FF0000FF");
  EXPECT_EQ(Color::Clear().ToHex(), "#00000000");
  EXPECT_EQ(Color::Yellow().ToHex(), "#FFEB04FF");
  // Out-of-range channels clamp; 0.5 * 255 = 127.5 rounds to the even 128.
  EXPECT_EQ(Color(2.0f, -1.0f, 0.5f, 1.0f).ToHex(), "#FF0080FF");
  // ToHex writes #, upper case and eight digits, so only text already in that form comes back
  // unchanged. Six lower-case digits return in upper case with FF added.
  const char* texts[] = {"#12345678", "#ABCDEF01", "#00FF7FC0"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Color::FromHex(text)->ToHex(), text);
  }
  EXPECT_EQ(Color::FromHex("#abcdef")->ToHex(), "#ABCDEFFF");
}

TEST(ColorTest, LerpAndOperators) {
  const Color a(0, 0.5f, 1, 1), b(1, 0.5f, 0, 0);
  EXPECT_EQ(Color::Lerp(a, b, 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Color::Lerp(a, b, 2.0f), b);
  EXPECT_EQ(Color::Lerp(a, b, -1.0f), a);
  // Without clamping, t = 2 runs past b: red is 0 + 1 * 2 = 2 and blue is 1 - 1 * 2 = -1. Channels
  // are not limited to 0..1 here; ToHex does that when formatting.
  EXPECT_EQ(Color::LerpUnclamped(a, b, 2.0f), Color(2, 0.5f, -1, -1));
  EXPECT_EQ(Color(0.5f, 1, 0.25f, 1) * Color(0.5f, 0.5f, 1, 0.5f), Color(0.25f, 0.5f, 0.25f, 0.5f));
  // Scaling by a number includes alpha, which goes from 1 to 2.
  EXPECT_EQ(Color(0.5f, 1, 0.25f, 1) * 2.0f, Color(1, 2, 0.5f, 2));
  EXPECT_EQ(Color(1, 1, 1), Color::White());
  EXPECT_EQ(Color().a, 1.0f);
  EXPECT_NE(Color::Grey(), Color(0.5f, 0.5f, 0.5f, 0.9f));
}

}  // namespace
}  // namespace platform
