#pragma once
// ScreenRaceRandomiser: replays a random race among those the player has reached. A play
// costs one RandomLevelEnergy (three held at most, refilled at the next UTC midnight) or a
// rewarded advert; the race is picked at random, its number (index + 1) shows on three
// digit dials (hundreds, tens, ones) that start half a second apart and stop on its digits;
// the result lingers three seconds and the race loads. Opened from the race tab over it
// (the race tab stays enabled beneath); its close button goes back to the race tab.
//
// Two keyed state machines run it: the randomisation (Idle, Setup, Animation, GoToRace),
// updated every frame while the screen is enabled, and the dials' animation (Idle,
// Accelerate, LingerOnSelection), updated while the randomisation is in Animation.
//
// Its template is content/templates/screens/ScreenRaceRandomiser.json; its default button
// is play, and while the dials turn Enter presses nothing (not the race tab beneath).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/state_machine.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "screens/popup_common.h"
#include "ui/screen_base.h"
#include "ui/scroll_dial.h"

namespace screens {
enum class RandomisationState { Idle = 0, Setup = 1, Animation = 2, GoToRace = 3 };
// Cruise and Decelerate are declared for content that times them; no state enters them.
enum class RandomiserAnimationState {
  Idle = 0,
  Accelerate = 1,
  Cruise = 2,
  Decelerate = 3,
  LingerOnSelection = 4
};
}  // namespace screens

#define SK_RANDOMISATION(V) SK_ENUM_VALUE(screens::RandomisationState, V)
SK_ENUM_NAMES(screens::RandomisationState, SK_RANDOMISATION(Idle), SK_RANDOMISATION(Setup),
              SK_RANDOMISATION(Animation), SK_RANDOMISATION(GoToRace));
#undef SK_RANDOMISATION
#define SK_RANDOMISER_ANIM(V) SK_ENUM_VALUE(screens::RandomiserAnimationState, V)
SK_ENUM_NAMES(screens::RandomiserAnimationState, SK_RANDOMISER_ANIM(Idle),
              SK_RANDOMISER_ANIM(Accelerate), SK_RANDOMISER_ANIM(Cruise),
              SK_RANDOMISER_ANIM(Decelerate), SK_RANDOMISER_ANIM(LingerOnSelection));
#undef SK_RANDOMISER_ANIM

namespace screens {

class ScreenRaceRandomiser : public ui::ScreenBase {
 public:
  using RandomisationState = screens::RandomisationState;
  using AnimationState = RandomiserAnimationState;
  static constexpr int TOTAL_DIALS = 3;
  // The placement of the advert that pays for a play.
  static constexpr const char* kAdPlacement = "Random_Level";

  static void DescribeFields(platform::FieldTable<ScreenRaceRandomiser>& t);

  // Configured in content.
  platform::Ref<platform::UiImage> counterIcon;
  platform::Ref<platform::UiText> counterText;  // "2/3"
  platform::Ref<platform::UiText> timerText;    // "01:05:09" until the refill
  platform::Ref<platform::CanvasGroup> playButton;
  platform::Ref<platform::CanvasGroup> watchAdButton;
  platform::Ref<platform::Object> closeButton;
  int switchesDuringAccelerationPhase = 10;  // kept for content; the flow does not read it
  int switchesDuringDecelerationPhase = 10;  // kept for content; the flow does not read it
  float startIdleLingerDuration = 2.0f;
  float animationCruiseDuration = 4.0f;  // kept for content; the flow does not read it
  float animationSelectionLingerDuration = 3.0f;
  float transitionEveryXSeconds = 0.1f;  // kept for content; the flow does not read it
  int dialLoopCount = 5;
  float dialDelay = 0.5f;
  // Left to right: hundreds, tens, ones.
  std::vector<platform::Ref<ui::ScrollView>> scrollViews;

  void Enable() override;
  void Disable() override;
  void ResetSpinners();
  void ChangeState(RandomisationState newState);
  void ChangeAnimationState(AnimationState newState);
  void OnCountdownComplete(const std::string& id);
  // A dial stopped (the index it reports is not used: dials count in the order they stop).
  void OnLevelSelected(int index);

  void ButtonEvent_PlayRandomLevel();
  void ButtonEvent_WatchAd();
  void ButtonEvent_Close();

  RandomisationState CurrentState() const { return screenStates.CurrentValue(); }
  AnimationState CurrentAnimationState() const { return animationStates.CurrentValue(); }
  bool IsSpinning() const { return isSpinning; }
  bool HasEnoughEnergy() const { return hasEnoughEnergy; }
  int SelectedRaceIndex() const { return selectedRaceIndex; }
  // The digit each dial stops on: [0] ones, [1] tens, [2] hundreds.
  const std::array<int, TOTAL_DIALS>& Results() const { return results; }
  const std::array<bool, TOTAL_DIALS>& DialsSelected() const { return dialsSelected; }
  const std::vector<std::string>& RaceNames() const { return raceNames; }

  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Initialise() override;
  void OnDestroy() override;
  void UpdateScreen() override;

 private:
  void InitialiseStates();
  void PickRace();
  void StartDials();
  void UpdateAnimation();
  // "2/3".
  void ShowCount();
  // The count, the flag and which of play and advert shows.
  void ShowEnergy();
  void ShowTimer();
  // Play and advert take presses only while no spin runs.
  void SetButtonsInteractable(bool interactable);

  std::vector<std::string> raceNames;
  int selectedRaceIndex = 0;
  int shownRaceNameIndex = 0;
  bool isSpinning = false;
  bool hasEnoughEnergy = false;
  std::array<int, TOTAL_DIALS> results{};
  std::array<bool, TOTAL_DIALS> dialsSelected{};
  float animationSubTransitionTimer = 0.0f;
  int switchesMadeDuringState = 0;
  // The randomisation's value starts as Setup while its machine starts in Idle, so the
  // first change to Idle (on Enable) runs Idle's entry.
  core::KeyedStateMachine<RandomisationState> screenStates{
      "ScreenRaceRandomiser", RandomisationState::Setup, "ChangeState",
      core::StateTableMessages::TableNameStyle()};
  core::KeyedStateMachine<AnimationState> animationStates{
      "ScreenRaceRandomiser", AnimationState::Idle, "ChangeAnimationState",
      core::StateTableMessages::TableNameStyle()};
  platform::EventToken countdownToken;
  bool countdownSubscribed = false;
  std::vector<std::pair<platform::Ref<ui::ScrollPositionController>, platform::EventToken>>
      dialTokens;
  popup::ClickHook playClick, adClick, closeClick;
};

}  // namespace screens
