/*
 * Packs the font atlas and the sprite sheets into one square image and hands it out as a UiSprite.
 * SetFont redraws the image for a new font; Place copies one sheet in and answers where it lies.
 * Changes only mark the page dirty until Sprite makes the new texture, so several sheets added
 * before it is asked for cost one.
 */
#include "platform/ui/ui_texture_page.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/log.h"
#include "platform/render/font_atlas.h"
#include "platform/ui/sprite_atlas.h"

namespace platform {

void UiTexturePage::SetFont(const FontAtlas* newFont) {
  if (newFont == font && pixels) return;
  font = newFont;
  Rebuild();
}

void UiTexturePage::Rebuild() {
  pixels = std::make_unique<Image>(SIZE, SIZE);
  std::uint8_t* out = pixels->MutableData();
  int fontHeight = 4;
  if (font) {
    const int w = std::min(font->Width(), SIZE), h = std::min(font->Height(), SIZE);
    const auto& coverage = font->Pixels();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = out + (static_cast<size_t>(y) * SIZE + x) * 4;
        p[0] = p[1] = p[2] = 255;
        p[3] = coverage[static_cast<size_t>(y) * font->Width() + x];
      }
    }
    fontHeight = h;
  } else {
    // No font: still a white block for solid shapes, where the font's would be.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        std::memset(out + (static_cast<size_t>(y) * SIZE + x) * 4, 255, 4);
  }
  shelfX = 0;
  // Two empty rows stay between the font and the sheets: a font 512 high puts the first shelf at
  // 514.
  shelfY = fontHeight + 2;
  shelfHeight = 0;
  // The sheets go back on in the order they came.
  std::vector<Placed> before;
  // Emptied first because Place looks for the picture in sheets: left in, it would be found there
  // and not copied to the new image. The atlas pointers are used again here, so a placed atlas
  // must still exist at a rebuild.
  before.swap(sheets);
  for (const Placed& p : before) {
    Vector2 ignored;
    Place(*p.atlas, ignored);
  }
  dirty = true;
}

bool UiTexturePage::Place(const SpriteAtlas& atlas, Vector2& offset) {
  // Atlases that name the same picture (the interface atlas, the currency and bean icons)
  // share its one copy on the page.
  for (const Placed& p : sheets) {
    if (p.image == atlas.image) {
      offset = {static_cast<float>(p.x), static_cast<float>(p.y)};
      return true;
    }
  }
  // Remembered by address, so a refused sheet is not read or warned about again on later calls.
  if (std::find(refused.begin(), refused.end(), &atlas) != refused.end()) return false;
  if (!pixels) Rebuild();
  const UiSprite* sheet = atlas.Sheet();
  if (!sheet) {
    refused.push_back(&atlas);
    return false;
  }
  const Image& image = sheet->Pixels();
  const int w = image.Width(), h = image.Height();
  // A sheet that would cross the right edge starts a new shelf, 2 pixels below the tallest sheet
  // of this one: at shelfX 2000, a sheet 100 wide moves to x 0.
  if (shelfX + w > SIZE) {
    shelfX = 0;
    shelfY += shelfHeight + 2;
    shelfHeight = 0;
  }
  if (w > SIZE || shelfY + h > SIZE) {
    Log::Warning("The interface texture page is full; sprite sheet \"" + atlas.image +
                 "\" is drawn on its own");
    refused.push_back(&atlas);
    return false;
  }
  std::uint8_t* out = pixels->MutableData();
  const auto& in = image.Pixels();
  // Copied row by row, since a page row is SIZE pixels wide and a sheet row only w.
  for (int y = 0; y < h; ++y)
    std::memcpy(out + (static_cast<size_t>(shelfY + y) * SIZE + shelfX) * 4,
                in.data() + static_cast<size_t>(y) * w * 4, static_cast<size_t>(w) * 4);
  sheets.push_back({&atlas, atlas.image, shelfX, shelfY});
  offset = {static_cast<float>(shelfX), static_cast<float>(shelfY)};
  shelfX += w + 2;
  shelfHeight = std::max(shelfHeight, h);
  dirty = true;
  return true;
}

void UiTexturePage::Publish() {
  if (sprite) retired.push_back(std::move(sprite));
  sprite = std::make_shared<UiSprite>(*pixels);
  ++builds;
  dirty = false;
}

const UiSprite* UiTexturePage::Sprite() {
  if (!pixels) Rebuild();
  if (dirty) Publish();
  return sprite.get();
}

}  // namespace platform
