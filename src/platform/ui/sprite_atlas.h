#pragma once
// SpriteAtlas: a data asset naming the pictures cut from one PNG sheet, for images and
// for the inline sprites of text (<sprite=N> is the atlas's N-th sprite).
//
//   content/data/ui/icons.json:
//   {"image": "ui/icons.png",                     // under content/sprites/
//    "sprites": [{"name": "Panel", "position": [0, 0], "size": [96, 96],
//                 "borderMin": [32, 32], "borderMax": [32, 32]},   // nine-slice
//                {"name": "Coin", "position": [96, 0], "size": [64, 64]}]}
//
// Positions are pixels from the sheet's top-left corner; borders (left, bottom) and
// (right, top) in pixels mark the nine-slice edges that keep their size when the image
// stretches. The sheet's pixels are read the first time something draws from it
// (headless runs never read them).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/fields.h"
#include "platform/math/vector2.h"

namespace platform {

class UiSprite;

struct SpriteAtlas {
  struct Sprite {
    static void DescribeFields(FieldTable<Sprite>& t) {
      t.Add("name", &Sprite::name);
      t.Add("position", &Sprite::position).InRange(0, 16384);
      t.Add("size", &Sprite::size).InRange(0, 16384);
      t.Add("borderMin", &Sprite::borderMin).InRange(0, 16384);
      t.Add("borderMax", &Sprite::borderMax).InRange(0, 16384);
    }
    std::string name;
    Vector2 position;
    Vector2 size;
    Vector2 borderMin;  // left, bottom
    Vector2 borderMax;  // right, top
    bool HasBorder() const {
      return borderMin.x > 0 || borderMin.y > 0 || borderMax.x > 0 || borderMax.y > 0;
    }
  };

  static void DescribeFields(FieldTable<SpriteAtlas>& t) {
    t.Add("image", &SpriteAtlas::image);
    t.Add("sprites", &SpriteAtlas::sprites);
  }

  std::string image;  // a PNG under content/sprites/
  std::vector<Sprite> sprites;

  const Sprite* Find(std::string_view name) const;
  // -1 when absent.
  int IndexOf(std::string_view name) const;
  // The sheet's pixels, read on first use; nullptr with the error logged once when the
  // file cannot be read.
  const UiSprite* Sheet() const;

 private:
  mutable std::shared_ptr<const UiSprite> sheet;
  mutable bool sheetTried = false;
};

}  // namespace platform
