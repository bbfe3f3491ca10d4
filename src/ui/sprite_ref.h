#pragma once
// SpriteRef: one picture of a sprite atlas, as icons are passed around the interface (a
// pop-up's icon, a currency's picture). Content names it as {"atlas": "ui/icons",
// "sprite": "Coin"}.
#include <string>

#include "platform/engine/data_asset.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/ui_image.h"

namespace ui {

struct SpriteRef {
  static void DescribeFields(platform::FieldTable<SpriteRef>& t) {
    t.Add("atlas", &SpriteRef::atlas);
    t.Add("sprite", &SpriteRef::sprite);
  }
  platform::DataRef<platform::SpriteAtlas> atlas;
  std::string sprite;

  // No atlas or no picture named.
  bool Empty() const { return !atlas || sprite.empty(); }
  // The picture, or nullptr when empty or the atlas has no such sprite.
  const platform::SpriteAtlas::Sprite* Get() const {
    return Empty() ? nullptr : atlas->Find(sprite);
  }
  // Shows the picture on `image` (its atlas and sprite); false when empty or unknown.
  bool ApplyTo(platform::UiImage& image) const {
    if (!Get()) return false;
    image.atlas = atlas;
    return image.SetSprite(sprite);
  }
};

}  // namespace ui
