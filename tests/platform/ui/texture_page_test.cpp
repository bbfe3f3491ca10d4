// The interface's texture page: sprite sheets packed below the glyphs; atlases that name
// the same picture share one copy of it, so three atlases on one sheet cost one place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/image/image.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/ui_texture_page.h"
#include "support/engine_fixture.h"

namespace uitexturepagetest {
using namespace platform;

class UiTexturePageTest : public testsupport::EngineTest {
 protected:
  void WriteSheet(const std::string& name, int width, int height) {
    const auto dir = std::filesystem::path(content.Path()) / "sprites";
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(Image(width, height, Color::White()).WritePng(dir / name, error)) << error;
  }
  static SpriteAtlas AtlasOn(const std::string& image) {
    SpriteAtlas atlas;
    atlas.image = image;
    return atlas;
  }
};

TEST_F(UiTexturePageTest, AtlasesOnTheSamePictureShareItsPlaceAndOthersGetTheirOwn) {
  WriteSheet("icons.png", 1000, 1000);
  WriteSheet("other.png", 64, 64);
  SpriteAtlas interfaceAtlas = AtlasOn("icons.png");
  SpriteAtlas currencyIcons = AtlasOn("icons.png");
  SpriteAtlas beanIcons = AtlasOn("icons.png");
  SpriteAtlas other = AtlasOn("other.png");
  UiTexturePage page;
  Vector2 first, second, third, fourth;
  ASSERT_TRUE(page.Place(interfaceAtlas, first));
  ASSERT_TRUE(page.Place(currencyIcons, second));
  ASSERT_TRUE(page.Place(beanIcons, third));
  ASSERT_TRUE(page.Place(other, fourth));
  EXPECT_EQ(second.x, first.x);
  EXPECT_EQ(second.y, first.y);
  EXPECT_EQ(third.x, first.x);
  EXPECT_EQ(third.y, first.y);
  EXPECT_FALSE(fourth.x == first.x && fourth.y == first.y) << "a different picture, its own place";
  // Three copies of a 1000-square sheet would not fit the page beside the glyphs; one does,
  // and the page still has room for another picture of that size.
  WriteSheet("more.png", 1000, 1000);
  SpriteAtlas more = AtlasOn("more.png");
  Vector2 fifth;
  EXPECT_TRUE(page.Place(more, fifth));
}

}  // namespace uitexturepagetest
