/*
 * Sets a fly-out icon's default picture in Awake and starts its animation on each OnEnable,
 * skipping whichever reference is unset.
 */
#include "progression/flyout_currency_helper.h"

#include "platform/engine/component_registry.h"

namespace progression {

SK_REGISTER_COMPONENT(FlyoutCurrencyHelper);

void FlyoutCurrencyHelper::Awake() {
  if (platform::UiImage* image = currencyImage.Get()) currencyDefaultSprite.ApplyTo(*image);
}

void FlyoutCurrencyHelper::OnEnable() {
  if (ui::UIAnimator* pop = animator.Get()) pop->PlayInAnimation();
}

}  // namespace progression
