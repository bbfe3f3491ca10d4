// A sprite named by atlas and picture, as pop-ups and currencies pass icons around.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/ui_image.h"
#include "support/engine_fixture.h"
#include "ui/sprite_ref.h"

namespace spritereftest {
namespace {
using namespace platform;

// Holds one atlas built in code with two pictures, which the test names through a SpriteRef and
// applies to a fresh image. The two differ in size, so the size on the image tells which picture
// was taken.
class SpriteRefTest : public testsupport::EngineTest {
 protected:
  SpriteRefTest() {
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->image = "ui/icons.png";
    SpriteAtlas::Sprite coin;
    coin.name = "Coin";
    coin.size = {64, 64};
    SpriteAtlas::Sprite gem;
    gem.name = "Gem";
    gem.position = {64, 0};
    gem.size = {32, 32};
    atlas->sprites = {coin, gem};
    icons = DataRef<SpriteAtlas>::Own(atlas, "ui/icons");
  }
  DataRef<SpriteAtlas> icons;
};

TEST_F(SpriteRefTest, OnlyANamedPictureOfAnAtlasIsShown) {
  struct Case {
    const char* what;
    bool withAtlas;
    std::string sprite;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"a picture of the atlas", true, "Gem", true},
      {"no picture named", true, "", false},
      {"a picture the atlas lacks", true, "Crown", false},
      {"no atlas", false, "Gem", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::SpriteRef ref;
    if (c.withAtlas) ref.atlas = icons;
    ref.sprite = c.sprite;
    // Empty looks only at whether an atlas and a name are given. "Crown" is therefore not empty,
    // yet Get finds nothing, so callers need the result of Get or ApplyTo to know that a picture
    // exists.
    EXPECT_EQ(ref.Empty(), !c.withAtlas || c.sprite.empty());
    EXPECT_EQ(ref.Get() != nullptr, c.shown);
    auto* image = Object::Create("icon")->AddComponent<UiImage>();
    // Sets a known empty name first, so that a failed ApplyTo can be seen to change nothing.
    image->SetSprite("");
    EXPECT_EQ(ref.ApplyTo(*image), c.shown);
    if (c.shown) {
      EXPECT_EQ(image->atlas.Get(), icons.Get());
      EXPECT_EQ(image->SpriteName(), c.sprite);
      ASSERT_NE(image->CurrentSprite(), nullptr);
      // This is the size of "Gem", the one row that is shown; another shown row would need its own
      // expected size.
      EXPECT_EQ(image->CurrentSprite()->size, Vector2(32, 32));
    } else {
      EXPECT_EQ(image->SpriteName(), "") << "an image is left as it was";
      EXPECT_FALSE(image->atlas);
    }
  }
}

}  // namespace
}  // namespace spritereftest
