// The interface canvas without a window: reference units scaled to the screen, batches
// split where the texture changes, canvas-group alpha, and sprites read from PNGs.
#include <gtest/gtest.h>

#include <vector>

#include "platform/image/image.h"
#include "platform/render/ui_canvas.h"
#include "support/temp_dir.h"

namespace {
using namespace platform;

// Draws into a UiCanvas and reads back the vertices and batches it gathers, so neither a window
// nor a graphics device is needed. Begin sets the screen size and starts a frame with no vertices,
// batches or group alpha; fills and sprites then append vertices in drawing order, and a change of
// texture opens a new batch. Sprites are made from images in memory or read from a PNG written to
// a temporary folder.
TEST(UiCanvasTest, ReferenceUnitsAreScaledToTheWindow) {
  UiCanvas canvas;
  canvas.Begin(540, 960);  // half the 1080 x 1920 reference
  canvas.FillRect({100, 200, 50, 40}, Color::White());
  // A rectangle is two triangles of three vertices. Vertex 0 is its top left corner and vertex 2
  // the opposite one: at half scale x runs from 50 to 75 and y from 100 to 120.
  ASSERT_EQ(canvas.Vertices().size(), 6u);
  EXPECT_FLOAT_EQ(canvas.Vertices()[0].position.x, 50.0f);
  EXPECT_FLOAT_EQ(canvas.Vertices()[0].position.y, 100.0f);
  EXPECT_FLOAT_EQ(canvas.Vertices()[2].position.x, 75.0f);
  EXPECT_FLOAT_EQ(canvas.Vertices()[2].position.y, 120.0f);
  canvas.FillRect({0, 0, 0, 10}, Color::White());  // empty: nothing
  EXPECT_EQ(canvas.Vertices().size(), 6u);
}

TEST(UiCanvasTest, BatchesFollowTheTextureInDrawingOrder) {
  const UiSprite a(Image(4, 4, Color::White())), b(Image(2, 2, Color::White()));
  UiCanvas canvas;
  canvas.Begin(1080, 1920);
  canvas.FillRect({0, 0, 10, 10}, Color::White());
  canvas.DrawSprite({0, 0, 10, 10}, a);
  canvas.DrawSprite({20, 0, 10, 10}, a);  // the same sprite: the same batch
  canvas.FillRoundedRect({0, 0, 40, 40}, 8.0f, Color::White());
  canvas.DrawSprite({0, 0, 10, 10}, b);
  struct Expected {
    const UiSprite* sprite;
    size_t first, count;
  };
  // How many vertices the rounded corners take is left open, so the count is read back from the
  // canvas. The size guard keeps a missing batch from being indexed before the ASSERT below can
  // report it.
  const size_t rounded = canvas.Batches().size() > 2 ? canvas.Batches()[2].count : 0;
  // Plain fills carry a null sprite. The two draws of one sprite merge into 12 vertices starting
  // at 6, so the rounded rectangle starts at 18, and batches lie end to end without gaps.
  const std::vector<Expected> expected = {
      {nullptr, 0, 6}, {&a, 6, 12}, {nullptr, 18, rounded}, {&b, 18 + rounded, 6}};
  ASSERT_EQ(canvas.Batches().size(), expected.size());
  EXPECT_GT(rounded, 6u) << "a rounded rectangle is more than one quad";
  size_t total = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(canvas.Batches()[i].sprite, expected[i].sprite) << i;
    EXPECT_EQ(canvas.Batches()[i].first, expected[i].first) << i;
    EXPECT_EQ(canvas.Batches()[i].count, expected[i].count) << i;
    total += canvas.Batches()[i].count;
  }
  EXPECT_EQ(total, canvas.Vertices().size());
  // A sprite covers its whole picture.
  EXPECT_FLOAT_EQ(canvas.Vertices()[6].uv.x, 0.0f);
  EXPECT_FLOAT_EQ(canvas.Vertices()[8].uv.x, 1.0f);
  EXPECT_FLOAT_EQ(canvas.Vertices()[8].uv.y, 1.0f);

  canvas.Begin(1080, 1920);
  EXPECT_TRUE(canvas.Batches().empty());
  EXPECT_TRUE(canvas.Vertices().empty());
}

TEST(UiCanvasTest, GroupAlphaMultipliesNestsAndEndsWithItsGroup) {
  UiCanvas canvas;
  canvas.Begin(1080, 1920);
  struct Step {
    float push;  // < 0: pop
    float expected;
  };
  // Pushes multiply: 0.5 inside 0.5 gives 0.25, and the 0.8 fill comes out at 0.2. The third pop
  // finds the stack empty and leaves 1, and a push of 3 is held to 1 rather than brightening the
  // group.
  const Step steps[] = {{0.5f, 0.5f}, {0.5f, 0.25f}, {-1, 0.5f},   {-1, 1.0f},
                        {-1, 1.0f},   {3.0f, 1.0f},  {-0.5f, 1.0f}};
  for (const Step& step : steps) {
    if (step.push >= 0.0f)
      canvas.PushGroupAlpha(step.push);
    else
      canvas.PopGroupAlpha();  // popping an empty stack does nothing
    canvas.FillRect({0, 0, 10, 10}, {1, 1, 1, 0.8f});
    EXPECT_FLOAT_EQ(canvas.GroupAlpha(), step.expected);
    EXPECT_FLOAT_EQ(canvas.Vertices().back().color.a, 0.8f * step.expected);
  }
  // Left open on purpose, so that only Begin can bring the alpha back to 1.
  canvas.PushGroupAlpha(0.1f);
  canvas.Begin(1080, 1920);
  EXPECT_FLOAT_EQ(canvas.GroupAlpha(), 1.0f) << "each frame starts outside every group";
  const UiSprite sprite(Image(1, 1, Color::White()));
  canvas.PushGroupAlpha(0.5f);
  canvas.DrawSprite({0, 0, 4, 4}, sprite);
  EXPECT_FLOAT_EQ(canvas.Vertices().back().color.a, 0.5f) << "sprites fade with their group too";
}

TEST(UiSpriteTest, ReadsAPngAndNamesTheFileItCannotRead) {
  testsupport::TempDir dir;
  Image picture(3, 2, Color{1, 0, 0, 1});
  std::string error;
  ASSERT_TRUE(picture.WritePng(dir / "red.png", error)) << error;
  const auto sprite = UiSprite::Load(dir / "red.png", error);
  ASSERT_NE(sprite, nullptr) << error;
  EXPECT_EQ(sprite->Pixels().Width(), 3);
  EXPECT_EQ(sprite->Pixels().Height(), 2);
  const auto other = UiSprite::Load(dir / "red.png", error);
  EXPECT_NE(sprite->Id(), other->Id()) << "each sprite has its own texture key";

  // Cleared so that the file name found below can only come from the failed load.
  error.clear();
  EXPECT_EQ(UiSprite::Load(dir / "missing.png", error), nullptr);
  EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
}

}  // namespace
