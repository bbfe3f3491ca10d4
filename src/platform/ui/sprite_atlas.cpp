/*
 * Looks sprites up by name, the first match winning, and loads the sheet they are cut from on
 * demand.
 */
#include "platform/ui/sprite_atlas.h"

#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/render/ui_canvas.h"

namespace platform {

const SpriteAtlas::Sprite* SpriteAtlas::Find(std::string_view name) const {
  for (const Sprite& s : sprites)
    if (s.name == name) return &s;
  return nullptr;
}

int SpriteAtlas::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < sprites.size(); ++i)
    if (sprites[i].name == name) return static_cast<int>(i);
  return -1;
}

const UiSprite* SpriteAtlas::Sheet() const {
  if (!sheetTried) {
    // Set before loading, so a sheet that fails is not read and logged again at every draw.
    sheetTried = true;
    std::string error;
    sheet = UiSprite::Load(Content::Root() / "sprites" / image, error);
    if (!sheet) Log::Error("Sprite sheet could not be read: " + error);
  }
  return sheet.get();
}

}  // namespace platform
