#include "screens/screen_rewards.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenRewards);

void ScreenRewards::Awake() {
  claimClick.Hook(claimButtonObject.Get(), [this] { ButtonEvent_Claim(); });
  isEnabled = false;
  popup::SetShown(GetObject(), canvasGroup.Get(), false);
}

void ScreenRewards::ShowReward(localisation::LocIDs name, const std::string& nameSubString,
                               localisation::LocIDs description,
                               const std::string& descriptionSubString, const ui::SpriteRef* icon,
                               std::function<void()> onClaim) {
  if (isEnabled) return;
  isEnabled = true;
  previousHeaderFlags = popup::SwapHeader(ui::HeaderFlags::None);
  popup::PlaySound(enableAudio);
  popup::SetShown(GetObject(), canvasGroup.Get(), true);
  if (ui::UIAnimator* a = uiToAnimate.Get()) a->PlayInAnimation();
  popup::ShowLine(rewardNameText.Get(), name, nameSubString);
  popup::ShowLine(rewardDescriptionText.Get(), description, descriptionSubString);
  if (icon && rewardImage) icon->ApplyTo(*rewardImage);
  OnClaim = std::move(onClaim);
}

void ScreenRewards::Disable() {
  isEnabled = false;
  popup::RestoreHeader(previousHeaderFlags);
  popup::SetShown(GetObject(), canvasGroup.Get(), false);
}

void ScreenRewards::ButtonEvent_Claim() {
  std::function<void()> callback = std::move(OnClaim);
  OnClaim = nullptr;
  if (callback) callback();
  Disable();
}

}  // namespace screens
