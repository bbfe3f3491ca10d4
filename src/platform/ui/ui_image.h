#pragma once
// UiImage: a sprite from a sprite atlas (or, with no sprite, a plain block of colour with
// optional rounded corners) stretched over its rectangle and tinted by its colour.
//
// Types: Simple (the sprite stretched; `preserveAspect` fits it inside instead), Sliced
// (nine-slice: the sprite's borders keep their size, the middle stretches), Filled (a
// share `fillAmount` of the picture, for bars and timers: Horizontal from the left
// (fillOrigin 0) or right (1), Vertical from the bottom (0) or top (1), Radial360 from the
// bottom (0), right (1), top (2) or left (3), clockwise or not).
#include <string>

#include "platform/engine/data_asset.h"
#include "platform/engine/enum_names.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite_atlas.h"

namespace platform {
enum class ImageType { Simple = 0, Sliced, Filled };
enum class FillMethod { Horizontal = 0, Vertical, Radial360 };
}  // namespace platform

SK_ENUM_NAMES(platform::ImageType, SK_ENUM_VALUE(platform::ImageType, Simple),
              SK_ENUM_VALUE(platform::ImageType, Sliced),
              SK_ENUM_VALUE(platform::ImageType, Filled));
SK_ENUM_NAMES(platform::FillMethod, SK_ENUM_VALUE(platform::FillMethod, Horizontal),
              SK_ENUM_VALUE(platform::FillMethod, Vertical),
              SK_ENUM_VALUE(platform::FillMethod, Radial360));

namespace platform {

class UiImage : public Graphic {
 public:
  using Type = ImageType;

  static void DescribeFields(FieldTable<UiImage>& t) {
    Graphic::DescribeFields(t);
    t.Add("atlas", &UiImage::atlas);
    t.Add("sprite", &UiImage::sprite);
    t.Add("type", &UiImage::type);
    t.Add("fillMethod", &UiImage::fillMethod);
    t.Add("fillOrigin", &UiImage::fillOrigin).InRange(0, 3);
    t.Add("fillAmount", &UiImage::fillAmount).InRange(0, 1);
    t.Add("fillClockwise", &UiImage::fillClockwise);
    t.Add("preserveAspect", &UiImage::preserveAspect);
    t.Add("cornerRadius", &UiImage::cornerRadius).InRange(0, 4096);
  }

  // Names a sprite of the image's atlas; "" for none. False (and nothing changes) when
  // the atlas has no such sprite.
  bool SetSprite(std::string_view name);
  const std::string& SpriteName() const { return sprite; }
  const SpriteAtlas::Sprite* CurrentSprite() const;
  float FillAmount() const { return fillAmount; }
  // Clamped to 0..1; NaN reads as 0.
  void SetFillAmount(float value);
  // The sprite's pixel size (0, 0 without one): what a content size fitter uses.
  Vector2 NativeSize() const;

  void Populate(UiDrawContext& context) override;
  void CheckConfiguration(std::vector<std::string>& problems) const override;

  DataRef<SpriteAtlas> atlas;
  std::string sprite;
  Type type = Type::Simple;
  platform::FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;
  float cornerRadius = 0.0f;  // for a sprite-less image
};

}  // namespace platform
