/*
 * Draws into small images and reads the pixels back to check storage, source-over blending,
 * anti-aliased shapes and the built-in bitmap text. The shape and text tests share a fixture with
 * a black canvas, where white ink makes the red channel a direct measure of coverage. Single
 * pixels then show where an edge lies, and the sum over the canvas shows how much area was inked.
 * Ink stays on the canvas between draws, so a test that draws several times has to fill it with
 * black again before each new check.
 */
#include "platform/image/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace platform {
namespace {

struct Pixel {
  int x;
  int y;
};

// White ink on opaque black: a pixel's red channel is the coverage it received.
class ImageInkTest : public ::testing::Test {
 protected:
  // Blending white at coverage c over opaque black leaves c in red. It is stored as a byte, so
  // half coverage reads back as about 0.502 and not exactly 0.5, which is why checks of partial
  // ink need a tolerance.
  float Ink(int x, int y) const { return image.GetPixel(x, y).r; }
  // A fully covered pixel counts as 1 and an edge pixel as its fraction, so the sum is the inked
  // area in square pixels.
  float TotalInk() const {
    float total = 0.0f;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) total += Ink(x, y);
    return total;
  }
  // An exact comparison works here: stored channels cannot be negative, so the sum is zero only
  // when no pixel has ink.
  bool Untouched() const { return TotalInk() == 0.0f; }

  // The background must be opaque. Over a transparent one the colour is kept unpremultiplied, and
  // red would read 1 at any coverage above zero.
  Image image{200, 200, Color::Black()};
};

TEST(ImageTest, PixelsStoreBytesAndIgnoreOutOfRange) {
  Image image(4, 3, Color(0.2f, 0.4f, 0.6f, 0.8f));
  EXPECT_EQ(image.Width(), 4);
  EXPECT_EQ(image.Height(), 3);
  // These channels are whole bytes: 0.2 * 255 = 51 = 0x33, and likewise 0x66, 0x99 and 0xCC. (3,
  // 2) is the last pixel of the 4 x 3 image.
  EXPECT_EQ(image.GetPixel(3, 2).ToHex(), "#336699CC");

  image.SetPixel(1, 2, Color(1.0f, 0.0f, 0.5f, 1.0f));
  // 0.5 * 255 = 127.5 rounds up to 128, which is 0x80.
  EXPECT_EQ(image.GetPixel(1, 2).ToHex(), "#FF0080FF");
  // Channels outside 0..1 clamp.
  image.SetPixel(0, 0, Color(2.0f, -1.0f, 0.0f, 5.0f));
  EXPECT_EQ(image.GetPixel(0, 0).ToHex(), "#FF0000FF");

  // With everything blue, a red write that wrapped round shows up. An unchecked (4, 0), for
  // example, would land on (0, 1) in a row-by-row buffer four pixels wide.
  image.Fill(Color::Blue());
  const Pixel outside[] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {4, 3}, {-100000, 100000}};
  for (const Pixel& p : outside) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    image.SetPixel(p.x, p.y, Color::Red());
    image.BlendPixel(p.x, p.y, Color::Red(), 1.0f);
    // Reading outside gives transparent black, not the nearest edge pixel.
    EXPECT_EQ(image.GetPixel(p.x, p.y), Color::Clear());
  }
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(image.GetPixel(x, y), Color::Blue()) << x << "," << y;

  // A negative size counts as 0, which leaves no pixels, so even (0, 0) is out of range.
  const Image empty(-3, 5);
  EXPECT_EQ(empty.Width(), 0);
  EXPECT_EQ(empty.GetPixel(0, 0), Color::Clear());
}

TEST(ImageTest, BlendPixelIsSourceOver) {
  struct Case {
    const char* name;
    Color under;
    Color over;
    float coverage;
    const char* expected;
  };
  // The effective alpha is the ink's alpha times the clamped coverage. For "alpha and coverage
  // multiply" that is 0.25: red 63.75 rounds to 0x40 and blue 191.25 to 0xBF. For "half over half"
  // the alpha is 0.5 + 0.502 * 0.5 = 0.751, and dividing by it gives red 0.5 / 0.751 = 0.666, or
  // 0xAA.
  const Case cases[] = {
      {"half red over blue", Color::Blue(), Color(1, 0, 0, 0.5f), 1.0f, "#800080FF"},
      {"red at half coverage", Color::Blue(), Color::Red(), 0.5f, "#800080FF"},
      {"alpha and coverage multiply", Color::Blue(), Color(1, 0, 0, 0.5f), 0.5f, "#4000BFFF"},
      {"opaque replaces", Color::Blue(), Color::Green(), 1.0f, "#00FF00FF"},
      {"no coverage leaves it", Color::Blue(), Color::Red(), 0.0f, "#0000FFFF"},
      {"coverage above one clamps", Color::Blue(), Color::Red(), 3.0f, "#FF0000FF"},
      // Colours are kept unpremultiplied: half red over nothing is still pure red.
      {"over transparent", Color::Clear(), Color(1, 0, 0, 0.5f), 1.0f, "#FF000080"},
      // The half-alpha blue is stored as 128 / 255, so the result is just over 0.75.
      {"half over half", Color(0, 0, 1, 0.5f), Color(1, 0, 0, 0.5f), 1.0f, "#AA0055C0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new one-pixel image for each case, so that no case blends onto an earlier result.
    Image image(1, 1, c.under);
    image.BlendPixel(0, 0, c.over, c.coverage);
    EXPECT_EQ(image.GetPixel(0, 0).ToHex(), c.expected);
  }
}

TEST_F(ImageInkTest, FillRectCoversHalfOpenRangeInEitherOrder) {
  image.FillRect(30, 20, 10, 40, Color::White());  // x corners swapped
  // The corners are sorted first, so the rectangle covers x 10..29 and y 20..39. The larger x and
  // y are exclusive, which lets adjacent rectangles meet without sharing a column or row.
  EXPECT_EQ(Ink(10, 20), 1.0f);
  EXPECT_EQ(Ink(29, 39), 1.0f);
  EXPECT_EQ(Ink(30, 30), 0.0f);
  EXPECT_EQ(Ink(20, 40), 0.0f);
  EXPECT_EQ(Ink(9, 30), 0.0f);
  EXPECT_EQ(TotalInk(), 20.0f * 20.0f);

  // Clipped at the image's edges.
  image.Fill(Color::Black());
  image.FillRect(-50, 195, 3, 1000, Color::White());
  // Clipping leaves x 0..2 and y 195..199, which is 3 by 5 pixels.
  EXPECT_EQ(TotalInk(), 3.0f * 5.0f);
}

TEST_F(ImageInkTest, LinesCoverTheirBandAndNothingBeyond) {
  struct Case {
    const char* name;
    Vector2 a, b;
    float thickness;
    std::vector<Pixel> covered;  // fully inked
    std::vector<Pixel> clear;    // not touched at all
  };
  // Pixel (x, y) has its centre at (x + 0.5, y + 0.5), so a line at 10.5 runs through the middle
  // of row 10. In the diagonal case pixel (24, 20) is 4 / sqrt(2) = 2.83 from the line, well past
  // the half thickness of 1.5, and must stay clear.
  const Case cases[] = {
      // Centred on row 10, three pixels thick: rows 9..11 full, row 12 on is clear.
      {"horizontal",
       {5, 10.5f},
       {45, 10.5f},
       3.0f,
       {{25, 10}, {25, 9}, {25, 11}, {5, 10}, {44, 10}},
       {{25, 12}, {25, 8}, {25, 4}, {25, 16}, {48, 10}, {1, 10}}},
      {"vertical",
       {10.5f, 5},
       {10.5f, 45},
       3.0f,
       {{10, 25}, {9, 25}, {11, 25}},
       {{12, 25}, {8, 25}, {4, 25}, {16, 25}, {10, 48}}},
      {"diagonal",
       {0, 0},
       {40, 40},
       3.0f,
       {{20, 20}, {5, 5}, {35, 35}},
       {{30, 10}, {10, 30}, {24, 20}, {20, 24}, {45, 45}}},
      {"steep, right to left",
       {60, 10},
       {50, 90},
       3.0f,
       {{55, 50}, {59, 18}},
       {{50, 50}, {60, 50}, {62, 5}, {48, 95}}},
      // Round caps: within the radius of the end point is inked, the corner a square cap
      // would fill is not.
      {"round caps",
       {20.5f, 20.5f},
       {40.5f, 20.5f},
       10.0f,
       {{16, 20}, {20, 16}, {30, 16}, {44, 20}, {43, 23}},
       {{14, 20}, {16, 16}, {16, 24}, {45, 16}, {30, 26}, {46, 20}}},
      {"zero length is a dot",
       {100.5f, 100.5f},
       {100.5f, 100.5f},
       6.0f,
       {{100, 100}, {102, 100}, {100, 98}},
       {{104, 100}, {103, 103}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image.Fill(Color::Black());
    image.DrawLine(c.a, c.b, c.thickness, Color::White());
    // Covered pixels get a little slack for rounding, but clear ones must be exactly zero, so even
    // a faint fringe beyond the edge fails.
    for (const Pixel& p : c.covered) EXPECT_GT(Ink(p.x, p.y), 0.99f) << p.x << "," << p.y;
    for (const Pixel& p : c.clear) EXPECT_EQ(Ink(p.x, p.y), 0.0f) << p.x << "," << p.y;
  }
}

TEST_F(ImageInkTest, LineEdgesAreAntiAliased) {
  // Two pixels thick on row 10: rows 9 and 11 have their centres on the band's edge.
  image.DrawLine({10, 10.5f}, {90, 10.5f}, 2.0f, Color::White());
  EXPECT_GT(Ink(50, 10), 0.99f);
  EXPECT_NEAR(Ink(50, 9), 0.5f, 0.02f);
  EXPECT_NEAR(Ink(50, 11), 0.5f, 0.02f);
  // The band ends at 11.5 and this row's centre is at 12.5, a whole pixel outside, so the soft
  // edge must have faded out by here.
  EXPECT_EQ(Ink(50, 12), 0.0f);
}

// Compares total ink with the exact geometric area. This catches lines that are slightly too thick
// or too thin, wrong caps and bad edge weights, which checks of single pixels can miss.
TEST_F(ImageInkTest, ShapesLayDownInkMatchingTheirArea) {
  constexpr float kPi = std::numbers::pi_v<float>;
  const float diagonal = std::hypot(160.0f, 80.0f);
  struct Case {
    const char* name;
    std::function<void(Image&)> draw;
    float area;
  };
  const Case cases[] = {
      {"diagonal line",
       [](Image& im) {
         // The area is the band, 178.9 * 4, plus two round half caps of radius 2 that together
         // make one disc of pi * 4.
         im.DrawLine({20, 30}, {180, 110}, 4.0f, Color::White());
       },
       diagonal * 4.0f + kPi * 4.0f},
      {"hairline",
       [](Image& im) {
         // Thinner than a pixel, the line has to get fainter instead of staying one pixel wide.
         // Its caps add only about 0.2 to an area of 89.4, well within the tolerance, so the
         // expected area leaves them out.
         im.DrawLine({20, 30}, {180, 110}, 0.5f, Color::White());
       },
       diagonal * 0.5f},
      {"filled circle",
       [](Image& im) {
         // The fractional centre keeps the circle off the pixel grid, so the edge pixels get
         // uneven coverage.
         im.FillCircle({100.3f, 90.8f}, 20.5f, Color::White());
       },
       kPi * 20.5f * 20.5f},
      {"ring",
       [](Image& im) {
         // The stroke is centred on the radius, from 48.5 to 51.5, and pi * (51.5^2 - 48.5^2)
         // equals 2 * pi * 50 * 3.
         im.StrokeCircle({100, 100}, 50.0f, 3.0f, Color::White());
       },
       2.0f * kPi * 50.0f * 3.0f},
      {"polyline",
       [](Image& im) {
         im.DrawPolyline({{20, 20}, {120, 20}, {120, 150}}, 5.0f, Color::White());
       },
       // Two bands of 100 and 130 overlapping in a 2.5 square at the joint, half a cap at
       // each end and the quarter of the joint's disc outside both bands.
       100.0f * 5.0f + 130.0f * 5.0f - 6.25f + kPi * 6.25f + kPi * 6.25f * 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image.Fill(Color::Black());
    c.draw(image);
    EXPECT_NEAR(TotalInk(), c.area, c.area * 0.02f);
  }
}

TEST_F(ImageInkTest, FilledAndStrokedCircles) {
  // This is the centre of pixel (100, 100), so distances along its row and column are whole
  // numbers.
  const Vector2 centre(100.5f, 100.5f);
  image.FillCircle(centre, 10.0f, Color::White());
  EXPECT_GT(Ink(100, 100), 0.99f);
  EXPECT_GT(Ink(109, 100), 0.99f);          // 9 from the centre
  EXPECT_NEAR(Ink(110, 100), 0.5f, 0.02f);  // on the rim
  EXPECT_EQ(Ink(111, 100), 0.0f);
  EXPECT_EQ(Ink(108, 108), 0.0f);  // 11.3 from the centre, inside the bounding square

  image.Fill(Color::Black());
  // Two pixels centred on radius 10 cover distances 9 to 11. The pixels at distance 7 and 13
  // therefore stay clear, and those at 10 are full.
  image.StrokeCircle(centre, 10.0f, 2.0f, Color::White());
  EXPECT_EQ(Ink(100, 100), 0.0f);
  EXPECT_EQ(Ink(107, 100), 0.0f);
  EXPECT_GT(Ink(110, 100), 0.99f);
  EXPECT_GT(Ink(100, 90), 0.99f);
  EXPECT_EQ(Ink(113, 100), 0.0f);
}

TEST_F(ImageInkTest, PolylineJointsHaveNoGapsAndBlendOnce) {
  // A right-angle corner at (100, 40): the outside of the corner lies beyond both
  // segments' ends, so only round joints fill it.
  const std::vector<Vector2> corner = {{40, 40.5f}, {100.5f, 40.5f}, {100.5f, 120}};
  image.DrawPolyline(corner, 6.0f, Color::White());
  EXPECT_GT(Ink(101, 39), 0.99f);
  // This pixel's centre is 2.83 from the corner, just inside the joint's radius of 3, so the soft
  // edge has already begun and full ink cannot be expected.
  EXPECT_GT(Ink(102, 38), 0.6f);
  EXPECT_GT(Ink(100, 40), 0.99f);
  EXPECT_EQ(Ink(104, 36), 0.0f);

  // Half-transparent ink: where segments overlap the pixel is still blended once.
  image.Fill(Color::Black());
  image.DrawPolyline(corner, 6.0f, Color(1, 1, 1, 0.5f));
  EXPECT_NEAR(Ink(70, 40), 0.5f, 0.01f);
  // This pixel and (99, 42) lie in both segments' bands. Blending each segment separately would
  // give 0.75 here instead of 0.5.
  EXPECT_NEAR(Ink(100, 40), 0.5f, 0.01f);
  EXPECT_NEAR(Ink(99, 42), 0.5f, 0.01f);

  // A single point is a dot; no points draw nothing.
  image.Fill(Color::Black());
  image.DrawPolyline({{50.5f, 50.5f}}, 4.0f, Color::White());
  EXPECT_GT(Ink(50, 50), 0.99f);
  EXPECT_EQ(Ink(54, 50), 0.0f);
  image.Fill(Color::Black());
  image.DrawPolyline({}, 4.0f, Color::White());
  EXPECT_TRUE(Untouched());
}

TEST_F(ImageInkTest, LongPathsClipToTheImage) {
  // Far beyond the image on both sides; only the visible part is drawn.
  image.DrawLine({-1e6f, -1e6f}, {1e6f, 1e6f}, 3.0f, Color::White());
  EXPECT_GT(Ink(100, 100), 0.99f);
  // Floats near 1e6 are 0.0625 apart, so clipping must not shift the line noticeably: it still has
  // to pass through the corner pixel.
  EXPECT_GT(Ink(0, 0), 0.99f);
  EXPECT_EQ(Ink(150, 50), 0.0f);

  image.Fill(Color::Black());
  std::vector<Vector2> zigzag;
  // x runs from -500 to 1999.5 in half-pixel steps while y swings between 95.5 and 105.5. The
  // steep strokes, two pixels thick, merge into a solid band that ends well short of rows 90 and
  // 110.
  for (int i = 0; i < 5000; ++i) zigzag.push_back({i * 0.5f - 500.0f, (i % 2) ? 95.5f : 105.5f});
  image.DrawPolyline(zigzag, 2.0f, Color::White());
  EXPECT_GT(Ink(100, 100), 0.99f);
  EXPECT_EQ(Ink(100, 90), 0.0f);
  EXPECT_EQ(Ink(100, 110), 0.0f);
}

TEST_F(ImageInkTest, DegenerateInputsDrawNothing) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  struct Case {
    const char* name;
    std::function<void(Image&)> draw;
  };
  // The lambdas that need nan or inf capture these locals by reference, so the table must not
  // outlive this test body.
  const Case cases[] = {
      {"zero thickness",
       [](Image& im) {
         im.DrawLine({0, 0}, {100, 100}, 0.0f, Color::White());
       }},
      {"negative thickness",
       [](Image& im) {
         im.DrawLine({0, 0}, {100, 100}, -2.0f, Color::White());
       }},
      {"NaN end",
       [&](Image& im) {
         im.DrawLine({0, 0}, {nan, 100}, 2.0f, Color::White());
       }},
      {"infinite thickness",
       [&](Image& im) {
         im.DrawLine({0, 0}, {10, 10}, inf, Color::White());
       }},
      {"polyline of NaN points",
       [&](Image& im) {
         im.DrawPolyline({{nan, 1}, {2, nan}}, 2.0f, Color::White());
       }},
      {"zero radius",
       [](Image& im) {
         im.FillCircle({50, 50}, 0.0f, Color::White());
       }},
      {"NaN radius",
       [&](Image& im) {
         im.FillCircle({50, 50}, nan, Color::White());
       }},
      {"negative ring",
       [](Image& im) {
         im.StrokeCircle({50, 50}, -5.0f, 2.0f, Color::White());
       }},
      {"transparent ink",
       [](Image& im) {
         im.DrawLine({0, 0}, {100, 100}, 4.0f, Color(1, 1, 1, 0));
       }},
      {"off the image",
       [](Image& im) {
         // The circle reaches only to x = -400, so its bounding box misses the image entirely.
         im.FillCircle({-500, 50}, 100.0f, Color::White());
       }},
      {"text far away",
       [](Image& im) {
         // Both coordinates are beyond the range of a 32-bit int, and converting such a float to
         // int is undefined in C++. They have to be checked or clamped as floats first.
         im.DrawText({-1e20f, 3e9f}, "ABC", 1000000, Color::White());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image.Fill(Color::Black());
    c.draw(image);
    EXPECT_TRUE(Untouched());
  }
}

// ---- Text ----

// The inked pixels' bounding box as {x0, y0, x1, y1} (exclusive ends); all -1 if none.
struct Box {
  // -1 marks a box without ink, and a check against a cell's left edge fails on it.
  int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
  bool operator==(const Box&) const = default;
};

class ImageTextTest : public ImageInkTest {
 protected:
  // Counts any ink above zero, so a stray faint pixel widens the box. Ink at (10, 20) and (14, 26)
  // alone gives {10, 20, 15, 27}.
  Box InkBox() const {
    Box box;
    for (int y = 0; y < image.Height(); ++y) {
      for (int x = 0; x < image.Width(); ++x) {
        if (Ink(x, y) == 0.0f) continue;
        // The first inked pixel must replace the -1 markers before the box grows, or std::min
        // below would hold on to -1.
        if (box.x0 < 0) box = {x, y, x + 1, y + 1};
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1),
               std::max(box.y1, y + 1)};
      }
    }
    return box;
  }
  // Turns a run of pixels into text, so that a failing check prints the glyph's row in readable
  // form.
  std::string Row(int x, int y, int count) const {
    std::string row;
    for (int i = 0; i < count; ++i) row += Ink(x + i, y) > 0.5f ? '#' : '.';
    return row;
  }
};

TEST_F(ImageTextTest, GlyphIsUprightAndUnmirrored) {
  image.DrawText({10, 20}, "A", 1, Color::White());
  EXPECT_EQ(Row(10, 20, 5), ".###.");
  EXPECT_EQ(Row(10, 21, 5), "#...#");
  EXPECT_EQ(Row(10, 24, 5), "#####");
  EXPECT_EQ(Row(10, 26, 5), "#...#");

  image.Fill(Color::Black());
  image.DrawText({10, 20}, "L", 1, Color::White());
  // A is symmetric from left to right and cannot reveal mirroring. L can: its stem must be on the
  // left and its foot on the bottom row.
  EXPECT_EQ(Row(10, 20, 5), "#....");
  EXPECT_EQ(Row(10, 26, 5), "#####");
}

TEST_F(ImageTextTest, ScaledTextFillsExactlyItsBox) {
  // 'A' touches all four sides of its cell, so its ink box is the text box.
  image.DrawText({10.4f, 19.6f}, "A", 3, Color::White());
  // Text snaps to whole pixels, 10.4 to 10 and 19.6 to 20, so glyph edges stay sharp. At scale 3
  // the 5 x 7 cell becomes 15 x 21.
  EXPECT_EQ(InkBox(), (Box{10, 20, 10 + Image::TextWidth("A", 3), 20 + Image::TextHeight(3)}));
  // Each font pixel is a 3 x 3 block: the top row's first lit pixel is column 1.
  EXPECT_EQ(Row(10, 20, 6), "...###");
  EXPECT_EQ(Row(10, 22, 6), "...###");
  // The fourth pixel row begins the glyph's second row, whose leftmost font pixel is lit.
  EXPECT_EQ(Row(10, 23, 3), "###");
}

TEST_F(ImageTextTest, TextWidthCountsCharactersAndSpacing) {
  struct Case {
    const char* text;
    int scale;
    int width;
  };
  // Spacing goes between characters and not after the last: n characters take n widths and n - 1
  // gaps, times the scale. "A B" at scale 2 is 2 * (3 * 5 + 2 * 1) = 34. Characters are counted,
  // not bytes.
  const Case cases[] = {
      {"", 1, 0},
      {"A", 1, Image::kGlyphWidth},
      {"AB", 1, 2 * Image::kGlyphWidth + Image::kGlyphSpacing},
      {"AB", 3, 3 * (2 * Image::kGlyphWidth + Image::kGlyphSpacing)},
      {"A B", 2, 2 * (3 * Image::kGlyphWidth + 2 * Image::kGlyphSpacing)},
      {"\xC3\xA9", 1, Image::kGlyphWidth},  // one two-byte character
      {"\xE2\x82\xAC!", 1, 11},             // a three-byte character and '!'
      {"A", 0, Image::kGlyphWidth},         // scale below 1 counts as 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " x" + std::to_string(c.scale));
    EXPECT_EQ(Image::TextWidth(c.text, c.scale), c.width);
  }
  EXPECT_EQ(Image::TextWidth("AB", 1), 2 * Image::TextWidth("A", 1) + Image::kGlyphSpacing);
  EXPECT_EQ(Image::TextHeight(1), Image::kGlyphHeight);
  EXPECT_EQ(Image::TextHeight(4), 4 * Image::kGlyphHeight);
}

TEST_F(ImageTextTest, EveryGlyphStaysInItsCellAndIsDistinct) {
  std::vector<std::string> drawn;
  // '~' is 126, so ch can still step to 127 and end the loop. With an upper limit of 127 a signed
  // char could never pass it.
  for (char ch = '!'; ch <= '~'; ++ch) {
    SCOPED_TRACE(std::string(1, ch));
    image.Fill(Color::Black());
    image.DrawText({50, 50}, std::string(1, ch), 1, Color::White());
    const Box box = InkBox();
    // A blank glyph has x0 = -1 and stops the test here, before its empty pattern is compared.
    ASSERT_GE(box.x0, 50);
    EXPECT_GE(box.y0, 50);
    EXPECT_LE(box.x1, 50 + Image::kGlyphWidth);
    EXPECT_LE(box.y1, 50 + Image::kGlyphHeight);
    // Joins the seven rows of five into one 35-character string, so two glyphs are equal exactly
    // when their strings are.
    std::string pattern;
    for (int y = 0; y < Image::kGlyphHeight; ++y) pattern += Row(50, 50 + y, Image::kGlyphWidth);
    for (size_t i = 0; i < drawn.size(); ++i)
      EXPECT_NE(pattern, drawn[i]) << "same as '" << static_cast<char>('!' + i) << "'";
    // One pattern is added for each character in order, so index i belongs to the character '!' +
    // i in the message above.
    drawn.push_back(pattern);
  }
  image.Fill(Color::Black());
  image.DrawText({50, 50}, " ", 4, Color::White());
  EXPECT_TRUE(Untouched());
}

TEST_F(ImageTextTest, UnknownCharactersDrawABoxAndSpacesAdvance) {
  const char* unknown[] = {"\x7F", "\t", "\xC3\xA9"};
  for (const char* text : unknown) {
    SCOPED_TRACE(::testing::PrintToString(std::string(text)));
    image.Fill(Color::Black());
    image.DrawText({10, 10}, text, 1, Color::White());
    // The box is one glyph wide for the two-byte character as well; drawing one box per byte would
    // make it wider.
    EXPECT_EQ(InkBox(), (Box{10, 10, 15, 17}));
    EXPECT_EQ(Row(10, 10, 5), "#####");
    EXPECT_EQ(Row(10, 13, 5), "#...#");
    EXPECT_EQ(Row(10, 16, 5), "#####");
  }
  // "A A": the second glyph starts two advances along.
  image.Fill(Color::Black());
  image.DrawText({10, 10}, "A A", 1, Color::White());
  // Each advance is 6 pixels, 5 for the glyph and 1 for the gap, so the second A starts at x = 22.
  // Row 14 is the crossbar: 5 lit, 7 dark, 5 lit.
  EXPECT_EQ(Row(10, 14, 17), "#####.......#####");
  EXPECT_EQ(InkBox(), (Box{10, 10, 10 + Image::TextWidth("A A", 1), 17}));
}

}  // namespace
}  // namespace platform
