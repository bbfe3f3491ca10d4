#pragma once
// ScreenRewards: the rewards pop-up — a header over the reward's picture, name and
// description (and a currency's amount), and the claim button (its default button: Enter
// claims on the desktop). A reward record (progression::RewardsData, through the screen
// manager's EnableRewardsScreen) is granted when claimed, if the request asked for it:
// coins added (saved, with a fly-out), a bean unlocked, super powers counted. Claiming then
// runs the request's callback once and closes the pop-up; a second request while one is
// open is ignored.
//
// Its template is content/templates/screens/ScreenRewards.json.
#include <functional>
#include <optional>

#include "fx/audio_sound_relation_type.h"
#include "localisation/loc_ids.h"
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_image.h"
#include "progression/rewards_data.h"
#include "screens/popup_common.h"
#include "ui/header_flags.h"
#include "ui/popup_screens.h"
#include "ui/sprite_ref.h"
#include "ui/ui_animator.h"

namespace screens {

class ScreenRewards : public ui::RewardsScreenFor<progression::RewardsData> {
 public:
  static void DescribeFields(platform::FieldTable<ScreenRewards>& t) {
    t.Add("canvasGroup", &ScreenRewards::canvasGroup)
        .Add("uiToAnimate", &ScreenRewards::uiToAnimate)
        .Add("rewardNameText", &ScreenRewards::rewardNameText)
        .Add("rewardDescriptionText", &ScreenRewards::rewardDescriptionText)
        .Add("rewardImage", &ScreenRewards::rewardImage)
        .Add("rewardText", &ScreenRewards::rewardText)
        .Add("claimButtonObject", &ScreenRewards::claimButtonObject)
        .Add("enableAudio", &ScreenRewards::enableAudio);
  }

  platform::Ref<platform::CanvasGroup> canvasGroup;
  platform::Ref<ui::UIAnimator> uiToAnimate;
  platform::Ref<localisation::UILocLabelBase> rewardNameText;
  platform::Ref<localisation::UILocLabelBase> rewardDescriptionText;
  platform::Ref<platform::UiImage> rewardImage;
  // A currency reward's amount; hidden for other rewards.
  platform::Ref<localisation::UILocLabelBase> rewardText;
  platform::Ref<platform::Object> claimButtonObject;
  fx::AudioSoundRelationType enableAudio = fx::AudioSoundRelationType::DO_NOT_PLAY_AUDIO;

  std::function<void()> OnClaim;
  ui::HeaderFlags previousHeaderFlags = ui::HeaderFlags::Both;

  bool IsEnabled() const override { return isEnabled; }
  // Shows a reward: its name and description lines (each with its substitution) and its
  // picture (the image keeps its own when `icon` is empty). Ignored while open.
  void ShowReward(localisation::LocIDs name, const std::string& nameSubString,
                  localisation::LocIDs description, const std::string& descriptionSubString,
                  const ui::SpriteRef* icon, std::function<void()> onClaim);
  // Shows the reward record; the claim grants it when `claimReward`, then runs
  // `claimCallback`. Ignored while open.
  void Enable(const progression::RewardsData* rewardData, std::function<void()> claimCallback,
              bool claimReward) override;
  const progression::RewardsData* HeldReward() const { return heldReward ? &*heldReward : nullptr; }
  virtual void Disable();
  // Grants the held reward (when asked to), closes, then runs the claim callback once.
  void ButtonEvent_Claim();

 protected:
  void Awake() override;
  void OnDestroy() override { claimClick.Release(); }

 private:
  bool isEnabled = false;
  // The reward to grant on claim (a copy: the record may belong to a scene).
  std::optional<progression::RewardsData> heldReward;
  bool grantOnClaim = false;
  popup::ClickHook claimClick;
};

}  // namespace screens
