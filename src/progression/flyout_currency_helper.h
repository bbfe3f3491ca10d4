#pragma once
// FlyoutCurrencyHelper: on a fly-out icon's template. When the icon is made it shows its
// currency's default picture; each time it is shown (made, or taken again from the pool)
// it plays its animator's "in" group, the pop the icon makes as it sets off.
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/ui_image.h"
#include "ui/sprite_ref.h"
#include "ui/ui_animator.h"

namespace progression {

class FlyoutCurrencyHelper : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<FlyoutCurrencyHelper>& t) {
    t.Add("currencyImage", &FlyoutCurrencyHelper::currencyImage)
        .Add("currencyDefaultSprite", &FlyoutCurrencyHelper::currencyDefaultSprite)
        .Add("animator", &FlyoutCurrencyHelper::animator);
  }

  platform::Ref<platform::UiImage> currencyImage;
  ui::SpriteRef currencyDefaultSprite;
  platform::Ref<ui::UIAnimator> animator;

 protected:
  void Awake() override;
  void OnEnable() override;
};

}  // namespace progression
