#pragma once
// ScreenRewards: the frame of the rewards pop-up — a header over the reward's picture,
// name and description, and the claim button (its default button: Enter claims on the
// desktop). Claiming runs the request's callback once and closes the pop-up; what a claim
// grants comes with the reward records, which will reach it through
// ui::RewardsScreenFor<ThatRecord>.
//
// Its template is content/templates/screens/ScreenRewards.json.
#include <functional>

#include "fx/audio_sound_relation_type.h"
#include "localisation/loc_ids.h"
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_image.h"
#include "screens/popup_common.h"
#include "ui/header_flags.h"
#include "ui/popup_screens.h"
#include "ui/sprite_ref.h"
#include "ui/ui_animator.h"

namespace screens {

class ScreenRewards : public ui::RewardsScreenBase {
 public:
  static void DescribeFields(platform::FieldTable<ScreenRewards>& t) {
    t.Add("canvasGroup", &ScreenRewards::canvasGroup)
        .Add("uiToAnimate", &ScreenRewards::uiToAnimate)
        .Add("rewardNameText", &ScreenRewards::rewardNameText)
        .Add("rewardDescriptionText", &ScreenRewards::rewardDescriptionText)
        .Add("rewardImage", &ScreenRewards::rewardImage)
        .Add("claimButtonObject", &ScreenRewards::claimButtonObject)
        .Add("enableAudio", &ScreenRewards::enableAudio);
  }

  platform::Ref<platform::CanvasGroup> canvasGroup;
  platform::Ref<ui::UIAnimator> uiToAnimate;
  platform::Ref<localisation::UILocLabelBase> rewardNameText;
  platform::Ref<localisation::UILocLabelBase> rewardDescriptionText;
  platform::Ref<platform::UiImage> rewardImage;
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
  virtual void Disable();
  // Runs the claim callback once, then closes.
  void ButtonEvent_Claim();

 protected:
  void Awake() override;
  void OnDestroy() override { claimClick.Release(); }

 private:
  bool isEnabled = false;
  popup::ClickHook claimClick;
};

}  // namespace screens
