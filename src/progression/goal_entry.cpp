/*
 * Turns the state of one goal, looked up by id in the goal manager, into the texts, bar and object
 * groups of a card. Init picks the goal and starts at InProgress; from then on Update polls the
 * manager and UpdateState moves the card on, with SetState hiding the old state's objects, filling
 * in the new state's content and showing its objects. A running fill of the bar holds back the
 * move to CoinClaim through canClaimGoal. The buttons ask the manager to claim, and the card sees
 * the result when it next reads the goal.
 */
#include "progression/goal_entry.h"

#include <cmath>
#include <cstdio>

#include "core/helpers.h"
#include "fx/haptics_manager.h"
#include "localisation/loc_manager.h"
#include "platform/audio/audio.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "progression/currency_manager.h"
#include "progression/goal_manager.h"

namespace progression {

SK_REGISTER_COMPONENT(GoalEntry);

namespace {
// Null while no manager exists, so callers test it before use.
GoalManager* Goals() { return GoalManager::HasInstance() ? GoalManager::Instance() : nullptr; }

// "2" for a whole value, "2.5" otherwise.
std::string Number(float value) {
  if (std::floor(value) == value) return std::to_string(static_cast<long long>(value));
  // One decimal, rounded: 2.34 gives "2.3", and 2.96 gives "3.0" because the whole-number test
  // above looks at the unrounded value.
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

void SetText(const platform::Ref<platform::UiText>& label, const std::string& text) {
  if (platform::UiText* l = label.Get()) l->SetText(text);
}
}  // namespace

void GoalEntry::Awake() {
  if (platform::Button* button = claimButton.Get()) button->onClick.Subscribe([this] { Select(); });
  if (platform::Button* button = rushOrSkipButton.Get())
    button->onClick.Subscribe([this] { TryRushOrSkipGoal(); });
  // Without an id the card begins locked, until a caller's Init or a followed slot supplies a
  // goal.
  Init({});
}

// Looked up again at each use instead of keeping a pointer, since a claim can replace the goal
// while the card is shown.
const GoalInstance* GoalEntry::Instance() const {
  const GoalManager* goals = Goals();
  return goals && goalId.IsValid() ? goals->GetGoalInstance(goalId) : nullptr;
}

void GoalEntry::Init(const core::InstanceId& newGoalId) {
  goalId = newGoalId;
  if (const GoalInstance* goal = Instance()) {
    if (platform::UiImage* image = icon.Get())
      if (goal->goalData) goal->goalData->icon.ApplyTo(*image);
    // SetState hides just the roots of the state being left, so all four groups are hidden here to
    // start from a known picture.
    for (States s : {States::InProgress, States::CoinClaim, States::Opening, States::ChestClaim})
      ShowRoots(s, false);
    // Counting from zero makes a goal that already has progress fill its bar from empty: 5 of 10
    // runs from 0 to 0.5.
    currentValue = 0.0f;
    SetSlider(0.0f);
    SetState(States::InProgress);
  }
  // Asked again rather than reusing the lookup above, because SetState can run through to a claim.
  SetIsUnlocked(Instance() != nullptr);
}

void GoalEntry::SetIsUnlocked(bool unlocked) {
  isUnlocked = unlocked;
  if (const GoalInstance* goal = Instance()) {
    if (GoalManager* goals = Goals()) goals->SetGoalUnlocked(goalId, unlocked);
    // Init passes false only when there is no goal, so these texts are written when a caller locks
    // a card that has one. Slots are shown counted from one: slot 0 reads "1".
    if (!unlocked) {
      SetText(goalSlotText, std::to_string(goal->slot + 1));
      SetText(unlockAtRaceText,
              localisation::LocManager::Get(goalPriority == GoalPriority::Main
                                                ? localisation::LocIDs::Goals_State_Main_Unlocks
                                                : localisation::LocIDs::Goals_State_Side_Unlocks,
                                            {std::to_string(goal->unlockAtRace)}));
    }
  }
  if (platform::CanvasGroup* group = unlockedCanvasGroup.Get())
    group->SetAlpha(unlocked ? 1.0f : 0.0f);
  if (platform::CanvasGroup* group = lockedCanvasGroup.Get())
    group->SetAlpha(unlocked ? 0.0f : 1.0f);
}

void GoalEntry::ShowRoots(States of, bool shown) {
  const auto& roots = of == States::InProgress  ? inProgressRoots
                      : of == States::CoinClaim ? coinClaimRoots
                      : of == States::Opening   ? openingRoots
                                                : chestClaimRoots;
  for (const auto& root : roots)
    if (platform::Object* object = root.Get()) object->SetActive(shown);
}

void GoalEntry::SetState(States newState) {
  // Hiding comes before showing, so an object listed under both the old and the new state ends up
  // active.
  ShowRoots(state, false);
  state = newState;
  switch (state) {
    case States::InProgress:
      EnterInProgress();
      break;
    case States::CoinClaim:
      EnterCoinClaim();
      break;
    case States::Opening:
      EnterOpening();
      break;
    case States::ChestClaim:
      // Entering this state makes the claim by itself, without waiting for a button.
      if (GoalManager* goals = Goals()) goals->ClaimGoal(goalId, true, false);
      break;
  }
  ShowRoots(state, true);
  // Comes last because it can call SetState again: the nested call then hides the roots shown just
  // above. A card can pass through more than one state in a single call this way.
  UpdateState();
}

float GoalEntry::SliderValue() const {
  const platform::RectTransform* bar = slider.Get();
  return bar ? bar->GetObject().GetTransform().LocalScale().x : 0.0f;
}

void GoalEntry::SetSlider(float share) {
  platform::RectTransform* bar = slider.Get();
  if (!bar) return;
  platform::Transform& transform = bar->GetObject().GetTransform();
  platform::Vector3 scale = transform.LocalScale();
  // clamp would let a NaN through, so a share that is not finite becomes 0; 1.2 becomes 1.
  scale.x = std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0.0f;
  transform.SetLocalScale(scale);
}

void GoalEntry::ShowDescription(const GoalInstance& goal) {
  if (!goal.goalData) return;
  SetText(description, localisation::LocManager::GetWithSubstrings(
                           goal.goalData->description.LocID(), goal.goalData->substrings));
}

void GoalEntry::ShowRotationProgress(const GoalInstance& goal) {
  const GoalManager* goals = Goals();
  if (!goals) return;
  // The first number is the index of the next goal to start, already moved past the running one.
  // With a single slot, the first goal in a list of ten gives 1 and 10.
  const auto [next, count] = goal.goalPriority == GoalPriority::Main
                                 ? goals->GetMainGoalRotationProgress(goal.rotation)
                                 : goals->GetSideGoalRotationProgress(goal.rotation);
  SetText(eventProgressText,
          localisation::LocManager::Get(localisation::LocIDs::Goals_Progress_Description,
                                        {std::to_string(next), std::to_string(count)}));
}

void GoalEntry::EnterInProgress() {
  // A fill left over from before would go on writing its own share and could set canClaimGoal for
  // the goal shown now.
  platform::Tweens::Cancel(sliderTransition);
  const GoalInstance* goal = Instance();
  if (!goal || !goal->goalData) return;
  const float required = goal->Required();
  // A goal that requires nothing counts as full, which also avoids a division by zero.
  const float share = required > 0.0f ? goal->value / required : 1.0f;
  // There is no fill when it would show nothing: no progress, no change since the last value
  // shown, the bar already in place, or no duration. A complete goal can then be claimed at once.
  if (goal->value == 0.0f || goal->value == currentValue || SliderValue() == share ||
      sliderDuration <= 0.0f) {
    canClaimGoal = true;
    currentValue = goal->value;
    SetSlider(share);
  } else {
    // Keeps UpdateState in InProgress until the fill ends, even if the goal is already complete.
    canClaimGoal = false;
    // With currentValue 2, a new value of 5 and 10 required, the bar runs from 0.2 to 0.5.
    // currentValue moves on when the fill ends, so entering again midway starts from 0.2 once
    // more.
    const float from = required > 0.0f ? currentValue / required : 0.0f;
    // A copy, since the goal may be gone by the time the fill ends.
    const float target = goal->value;
    sliderTransition = platform::Tweens::Value(GetObject(), from, share, sliderDuration,
                                               [this](float v) { SetSlider(v); });
    sliderTransition.SetOnComplete([this, target] {
      canClaimGoal = true;
      currentValue = target;
    });
  }
  ShowRotationProgress(*goal);
  for (const auto& drawer : rewards)
    if (RewardDrawer* d = drawer.Get()) d->SetReward(goal->goalData);
  ShowDescription(*goal);
  SetText(progressCount, Number(goal->value) + "/" + Number(required));
}

void GoalEntry::EnterCoinClaim() {
  const GoalInstance* goal = Instance();
  if (!goal || !goal->goalData) return;
  ShowRotationProgress(*goal);
  SetSlider(1.0f);
  ShowDescription(*goal);
  SetText(progressCount, Number(goal->Required()) + "/" + Number(goal->Required()));
  if (claimAmountText)
    SetText(claimAmountText, std::to_string(goal->goalData->currencyAmount));
  else
    platform::Log::Error("ClaimAmountText is null on the goal entry, please check the insepctor");
  if (platform::UiImage* image = claimIcon.Get()) {
    // The currency kind is the index into currencySprites; a list too short for it leaves the icon
    // as it was.
    const auto kind = static_cast<size_t>(goal->goalData->currencyType);
    if (kind < currencySprites.size()) currencySprites[kind].ApplyTo(*image);
  } else {
    platform::Log::Error("claimIcon is null on the goal entry, please check the insepctor");
  }
}

void GoalEntry::EnterOpening() {
  // Sets the cost before the roots are shown; RefreshOpening then keeps it current.
  if (const GoalManager* goals = Goals())
    SetText(rushOrSkipCostText, std::to_string(goals->GetRushCost(goalId)));
}

void GoalEntry::RefreshOpening() {
  const GoalManager* goals = Goals();
  const GoalInstance* goal = Instance();
  if (!goals || !goal) return;
  // The count label doubles as the countdown. With no time to show, its text stays as it was.
  if (const auto left = goals->GetGoalOpenTimeRemaining(goalId))
    SetText(progressCount, core::Helpers::TimeToDynamicString(*left));
  ShowRotationProgress(*goal);
  const int cost = goals->GetRushCost(goalId);
  // Checked at every refresh, so the button and the cost's colour follow the soft currency as it
  // changes.
  const bool affordable = CurrencyManager::CanAfford(GameCurrencyTypes::Soft, cost);
  if (platform::UiText* label = rushOrSkipCostText.Get()) {
    label->SetText(std::to_string(cost));
    label->SetColor(affordable ? affordableRushOrSkipCostColour : unaffordableRushOrSkipCostColour);
  }
  if (platform::Button* button = rushOrSkipButton.Get()) button->SetInteractable(affordable);
}

void GoalEntry::Update() {
  if (followSlot >= 0) {
    if (const GoalManager* goals = Goals()) {
      const core::InstanceId* inSlot =
          goals->GoalIdInSlot(GoalRotations::Default, goalPriority, followSlot);
      // Starts over only on a change: the slot holds another goal, or it is empty while the card
      // still has an id. Calling Init every frame would restart the fill before it could end.
      if (inSlot ? !(*inSlot == goalId) : goalId.IsValid()) {
        // A copy, because inSlot points into the manager's slot list, which a claim made during
        // Init can change.
        const core::InstanceId shown = inSlot ? *inSlot : core::InstanceId();
        Init(shown);
      }
    }
  }
  UpdateState();
}

void GoalEntry::UpdateState() {
  const GoalInstance* goal = Instance();
  GoalManager* goals = Goals();
  if (!goal || !goals) return;
  switch (state) {
    case States::InProgress:
      if (goal->complete && canClaimGoal) SetState(States::CoinClaim);
      break;
    case States::CoinClaim:
      if (goal->claimedLevel != ClaimedLevel::None) {
        // The first claim was made: the second follows at once and the slot moves on.
        goals->OpenGoalNow(goalId);
        // The goal pointer must not be used after this call, as the claim can replace the goal.
        // Sound and haptics follow a successful claim.
        if (goals->ClaimGoal(goalId, false, true)) {
          platform::Audio::Play("UI_Claim");
          fx::HapticsManager::Play(fx::HapticTypes::Success);
        }
      }
      break;
    case States::Opening:
      RefreshOpening();
      if (goals->CanClaimGoal(goalId)) SetState(States::ChestClaim);
      break;
    case States::ChestClaim:
      break;
  }
}

void GoalEntry::Select() {
  // Presses in other states are ignored, so a button still visible during InProgress or Opening
  // claims nothing.
  if (state != States::CoinClaim && state != States::ChestClaim) return;
  if (GoalManager* goals = Goals()) goals->ClaimGoal(goalId, false, true);
}

void GoalEntry::TryRushOrSkipGoal() {
  if (state != States::Opening) return;
  GoalManager* goals = Goals();
  // The claim follows only when the skip or rush went through; otherwise the state stays as it is.
  if (goals && goals->SkipOrRushGoal(goalId) == SkipOrRushResult::Sucess)
    goals->ClaimGoal(goalId, false, false);
}

}  // namespace progression
