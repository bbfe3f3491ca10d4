/*
 * Shows one reward at a time and hands it over when the player claims it. ShowReward opens the
 * pop-up with its lines, picture and callback; Enable builds on it for a reward record, adding the
 * amount and a held copy to grant. ButtonEvent_Claim empties that state before it closes the
 * pop-up and runs the callback, so the callback meets a closed pop-up.
 */
#include "screens/screen_rewards.h"

#include "platform/audio/audio.h"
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
  // The flags in force are kept so that Disable can put them back.
  previousHeaderFlags = popup::SwapHeader(ui::HeaderFlags::None);
  popup::PlaySound(enableAudio);
  popup::SetShown(GetObject(), canvasGroup.Get(), true);
  if (ui::UIAnimator* a = uiToAnimate.Get()) a->PlayInAnimation();
  popup::ShowLine(rewardNameText.Get(), name, nameSubString);
  popup::ShowLine(rewardDescriptionText.Get(), description, descriptionSubString);
  if (icon && rewardImage) icon->ApplyTo(*rewardImage);
  OnClaim = std::move(onClaim);
}

void ScreenRewards::Enable(const progression::RewardsData* rewardData,
                           std::function<void()> claimCallback, bool claimReward) {
  // ShowReward has the same check, but returning from it would not stop the lines below from
  // replacing the held reward of the open pop-up.
  if (isEnabled) return;
  using progression::RewardType;
  const auto name = static_cast<localisation::LocIDs>(rewardData ? rewardData->RewardName() : 0);
  const auto description =
      static_cast<localisation::LocIDs>(rewardData ? rewardData->RewardDescription() : 0);
  const ui::SpriteRef* icon = rewardData ? rewardData->RewardIcon() : nullptr;
  // A reference that resolves to no sprite is passed as null, which leaves the image's own picture
  // in place.
  ShowReward(name, "", description, "", icon && icon->Get() ? icon : nullptr,
             std::move(claimCallback));
  // With a null record nothing is held, so claiming only closes the pop-up and runs the callback.
  heldReward.reset();
  if (rewardData) heldReward = *rewardData;
  grantOnClaim = claimReward;
  const bool currency = rewardData && rewardData->Type() == RewardType::Currency;
  if (localisation::UILocLabelBase* amount = rewardText.Get()) {
    amount->GetObject().SetActive(currency);
    if (currency)
      popup::ShowLine(amount, localisation::LocIDs::Empty, std::to_string(rewardData->Amount()));
  }
}

// Closing by itself neither grants the reward nor runs the callback; both belong to the claim.
void ScreenRewards::Disable() {
  isEnabled = false;
  popup::RestoreHeader(previousHeaderFlags);
  popup::SetShown(GetObject(), canvasGroup.Get(), false);
}

void ScreenRewards::ButtonEvent_Claim() {
  if (heldReward) {
    // Copied out and cleared before granting, so the same reward cannot be granted by a second
    // claim.
    const progression::RewardsData reward = *heldReward;
    heldReward.reset();
    if (grantOnClaim) progression::GrantReward(reward);
    platform::Audio::Play(reward.Type() == progression::RewardType::Currency
                              ? "UI_GoalScreen_ClaimButton_1stPress"
                              : "UI_EOR_Coin");
  }
  // A moved-from std::function has an unspecified value, hence the explicit null after the move.
  // Taking the callback out first and running it last lets it request another reward: isEnabled is
  // false by then, and the new OnClaim is not overwritten.
  std::function<void()> callback = std::move(OnClaim);
  OnClaim = nullptr;
  Disable();
  if (callback) callback();
}

}  // namespace screens
