#pragma once
// GoalEntry: the goal card of the goals and race select screens. It shows one running
// goal — its description, a progress bar that fills over sliderDuration seconds when the
// value has grown, "value/required", the rotation progress and the currency the claim
// pays — and moves through its states: InProgress → CoinClaim once the goal is complete
// and the bar has caught up; the claim button (Select) makes the first claim and the next
// frame makes the second, so the slot takes its next goal at once. Opening (a claimed
// goal waiting to open, with its rush cost) and ChestClaim are entered when a caller sets
// them. A card without a goal shows its locked group.
//
// With `followSlot` set (0 or more) the card follows that slot of the default rotation
// (of `goalPriority`): it shows whatever goal the slot holds, and the next one after a
// claim.
#include <string>
#include <vector>

#include "core/instance_id.h"
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/math/color.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "progression/goal_types.h"
#include "progression/reward_drawer.h"

namespace progression {

class GoalEntry : public platform::Component {
 public:
  enum class States { InProgress = 0, CoinClaim = 1, Opening = 2, ChestClaim = 3 };

  static void DescribeFields(platform::FieldTable<GoalEntry>& t) {
    t.Add("goalPriority", &GoalEntry::goalPriority)
        .Add("followSlot", &GoalEntry::followSlot)
        .InRange(-1, 8)
        .Add("lockedCanvasGroup", &GoalEntry::lockedCanvasGroup)
        .Add("unlockedCanvasGroup", &GoalEntry::unlockedCanvasGroup)
        .Add("sliderDuration", &GoalEntry::sliderDuration)
        .InRange(0, 30)
        .Add("goalSlotText", &GoalEntry::goalSlotText)
        .Add("unlockAtRaceText", &GoalEntry::unlockAtRaceText)
        .Add("rewards", &GoalEntry::rewards)
        .Add("inProgressRoots", &GoalEntry::inProgressRoots)
        .Add("coinClaimRoots", &GoalEntry::coinClaimRoots)
        .Add("openingRoots", &GoalEntry::openingRoots)
        .Add("chestClaimRoots", &GoalEntry::chestClaimRoots)
        .Add("icon", &GoalEntry::icon)
        .Add("slider", &GoalEntry::slider)
        .Add("progressCount", &GoalEntry::progressCount)
        .Add("description", &GoalEntry::description)
        .Add("eventProgressText", &GoalEntry::eventProgressText)
        .Add("timeRemainingText", &GoalEntry::timeRemainingText)
        .Add("claimAmountText", &GoalEntry::claimAmountText)
        .Add("claimIcon", &GoalEntry::claimIcon)
        .Add("currencySprites", &GoalEntry::currencySprites)
        .Add("rushOrSkipCostText", &GoalEntry::rushOrSkipCostText)
        .Add("rushOrSkipButton", &GoalEntry::rushOrSkipButton)
        .Add("claimButton", &GoalEntry::claimButton)
        .Add("affordableRushOrSkipCostColour", &GoalEntry::affordableRushOrSkipCostColour)
        .Add("unaffordableRushOrSkipCostColour", &GoalEntry::unaffordableRushOrSkipCostColour);
  }

  GoalPriority goalPriority = GoalPriority::Main;
  int followSlot = -1;
  platform::Ref<platform::CanvasGroup> lockedCanvasGroup;
  platform::Ref<platform::CanvasGroup> unlockedCanvasGroup;
  float sliderDuration = 2.0f;
  platform::Ref<platform::UiText> goalSlotText;
  platform::Ref<platform::UiText> unlockAtRaceText;
  std::vector<platform::Ref<RewardDrawer>> rewards;
  std::vector<platform::Ref<platform::Object>> inProgressRoots;
  std::vector<platform::Ref<platform::Object>> coinClaimRoots;
  std::vector<platform::Ref<platform::Object>> openingRoots;
  std::vector<platform::Ref<platform::Object>> chestClaimRoots;
  platform::Ref<platform::UiImage> icon;
  platform::Ref<platform::RectTransform> slider;  // horizontal scale = progress
  platform::Ref<platform::UiText> progressCount;
  platform::Ref<platform::UiText> description;
  platform::Ref<platform::UiText> eventProgressText;
  platform::Ref<platform::UiText> timeRemainingText;
  platform::Ref<platform::UiText> claimAmountText;
  platform::Ref<platform::UiImage> claimIcon;
  std::vector<ui::SpriteRef> currencySprites;  // by currency kind
  platform::Ref<platform::UiText> rushOrSkipCostText;
  platform::Ref<platform::Button> rushOrSkipButton;
  platform::Ref<platform::Button> claimButton;
  platform::Color affordableRushOrSkipCostColour = platform::Color::White();
  platform::Color unaffordableRushOrSkipCostColour{1.0f, 0.0f, 0.0f, 1.0f};

  // Shows that goal; an invalid id shows the locked card.
  void Init(const core::InstanceId& goalId);
  void SetState(States newState);
  void SetIsUnlocked(bool unlocked);
  // The claim button.
  void Select();
  // The rush or skip button, while Opening.
  void TryRushOrSkipGoal();
  bool IsClaimable() const { return state == States::CoinClaim; }
  States State() const { return state; }
  const core::InstanceId& Goal() const { return goalId; }
  // The bar's share shown now (0 … 1).
  float SliderValue() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  const struct GoalInstance* Instance() const;
  void ShowRoots(States of, bool shown);
  void EnterInProgress();
  void EnterCoinClaim();
  void EnterOpening();
  void UpdateState();
  void RefreshOpening();
  void ShowDescription(const GoalInstance& goal);
  void ShowRotationProgress(const GoalInstance& goal);
  void SetSlider(float share);

  core::InstanceId goalId;
  States state = States::InProgress;
  float currentValue = 0.0f;
  bool isUnlocked = false;
  bool canClaimGoal = false;
  platform::TweenHandle sliderTransition;
};

}  // namespace progression

SK_ENUM_NAMES(progression::GoalEntry::States,
              SK_ENUM_VALUE(progression::GoalEntry::States, InProgress),
              SK_ENUM_VALUE(progression::GoalEntry::States, CoinClaim),
              SK_ENUM_VALUE(progression::GoalEntry::States, Opening),
              SK_ENUM_VALUE(progression::GoalEntry::States, ChestClaim));
