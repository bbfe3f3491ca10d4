#pragma once
// UiTexturePage: one texture for everything the interface draws — the font's glyphs
// (white, the coverage as alpha) at the top, and each sprite sheet in use packed below
// on shelves — so a canvas draws in one call. Texture coordinates are fractions of the
// fixed page size, so adding a sheet never moves what is already on it. A change makes
// a new UiSprite (the renderer uploads it once); the one before stays alive for a frame,
// since triangles of the current frame may still name it.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/vector2.h"
#include "platform/render/ui_canvas.h"

namespace platform {

class FontAtlas;
struct SpriteAtlas;

class UiTexturePage {
 public:
  static constexpr int SIZE = 2048;

  // The page with this font on it (rebuilt when the font changes; nullptr: none).
  void SetFont(const FontAtlas* font);
  // The pixel offset of the sheet's top-left on the page, adding it when new. false when
  // its pixels cannot be read or it does not fit (then it is drawn from its own texture).
  bool Place(const SpriteAtlas& atlas, Vector2& offset);
  const UiSprite* Sprite();
  // Called once a frame has been drawn: the page before the last change may go.
  void EndFrame() { retired.clear(); }
  int Builds() const { return builds; }
  const FontAtlas* Font() const { return font; }

 private:
  struct Placed {
    const SpriteAtlas* atlas;
    std::string image;
    int x, y;
  };
  void Rebuild();
  void Publish();

  const FontAtlas* font = nullptr;
  std::unique_ptr<Image> pixels;
  std::shared_ptr<UiSprite> sprite;
  std::vector<std::shared_ptr<UiSprite>> retired;
  std::vector<Placed> sheets;
  std::vector<const SpriteAtlas*> refused;
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  int builds = 0;
  bool dirty = true;
};

}  // namespace platform
