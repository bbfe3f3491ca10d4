#pragma once
// How a reward is drawn on a card. RewardElementData is one reward entry (an icon, a title,
// a line under it, a progress bar, shard counts, an object shown once unlocked; each part
// optional). RewardDrawer shows a goal's currency reward through its entry: the
// currency's picture (from `currencySprites`, indexed by the currency kind) and the amount.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "progression/goal_types.h"
#include "ui/sprite_ref.h"

namespace progression {

class RewardElementData : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<RewardElementData>& t) {
    t.Add("imageIcon", &RewardElementData::imageIcon)
        .Add("rewardTitle", &RewardElementData::rewardTitle)
        .Add("rewardSubstring", &RewardElementData::rewardSubstring)
        .Add("progressBarSlider", &RewardElementData::progressBarSlider)
        .Add("shardsObtained", &RewardElementData::shardsObtained)
        .Add("shardsRequired", &RewardElementData::shardsRequired)
        .Add("objToActivateWhenItemUnlocked", &RewardElementData::objToActivateWhenItemUnlocked);
  }

  platform::Ref<platform::UiImage> imageIcon;
  platform::Ref<platform::UiText> rewardTitle;
  platform::Ref<platform::UiText> rewardSubstring;
  platform::Ref<platform::UiImage> progressBarSlider;  // a filled image: fill = value
  platform::Ref<platform::UiText> shardsObtained;
  platform::Ref<platform::UiText> shardsRequired;
  platform::Ref<platform::Object> objToActivateWhenItemUnlocked;

  // Each returns false and changes nothing when its part is missing.
  bool SetImageIcon(const ui::SpriteRef& icon);
  bool SetImageIcon(const platform::UiImage& image);
  // The string-table line's text in the current language; line 0 clears the text.
  bool SetTitleText(int locId);
  bool SetSubstringText(int locId);
  bool SetTitleTextDirectly(const std::string& title);
  bool SetSubstringTextDirectly(const std::string& substring);
  // A value outside 0 … 1 (or not finite) is kept within it.
  bool SetProgressBarValue(float value);
  bool SetShardsObtainedNum(int obtainedCount);
  bool SetShardsRequiredNum(int requiredCount);
  bool ActivateUnlockObject();
};

class RewardDrawer : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<RewardDrawer>& t) {
    t.Add("entry", &RewardDrawer::entry).Add("currencySprites", &RewardDrawer::currencySprites);
  }

  platform::Ref<RewardElementData> entry;
  // The picture of each currency kind (Soft, Hard, Energy, RandomLevelEnergy).
  std::vector<ui::SpriteRef> currencySprites;

  // Keeps the definition (not owned; it lives with the goal settings) and refreshes.
  void SetReward(const GoalData* goalData);
  // Shows the definition's currency reward.
  void Refresh();
  void SpawnCurrencyEntry(GameCurrencyTypes type, int amount);
  const std::vector<RewardElementData*>& ActiveRewards() const { return activeRewards; }

 protected:
  void OnEnable() override { Refresh(); }

 private:
  const GoalData* goalData = nullptr;
  std::vector<RewardElementData*> activeRewards;
};

}  // namespace progression
