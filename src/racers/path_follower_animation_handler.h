#pragma once
// PathFollowerAnimationHandler: turns a racer's situation into the parameters of its
// body's animator. Every racer owns one; the racer initialises it when it is created
// (and again when it changes body) and updates it at the end of its frame update.
//
// Each frame it chooses the animation the racer's situation calls for (the finish pose,
// the path item's animation while interacting, the animation change point's state, else
// the sub-state, DefaultState unless set), and sets "MoveSpeed" (the racer's momentum speed), "TimeSpentIdling"
// (seconds without movement input, 0 while pressing) and "DistSqrFromGround". Every
// animation has one bool parameter, set while it plays and cleared when it ends.
// Parameter names are resolved once; the per-frame writes go by id.
#include <array>
#include <optional>

#include "course/path_follower_animation.h"
#include "platform/engine/ref.h"

namespace platform {
class Animator;
}

namespace racers {

class PathFollower;
using PathFollowerAnimation = course::PathFollowerAnimation;

class PathFollowerAnimationHandler {
 public:
  enum class AnimatorParamType {
    IsInDefaultAnimState = 0,
    ShowSuperHeroSpawn,
    ShowSuperHeroPose,
    SuperHeroPoseFidgetVariation,
    DanceId,
    MoveSpeed,
    TimeSpentIdling,
    DistSqrFromGround,
    IsNormalJumping,
    IsJumpingAndTryingToGrab,
    IsCrawling,
    IsClimbing,
    IsFlying,
    IsBalancing,
    IsOnMonkeyBars,
    InDuckingState,
    COUNT,
  };
  static constexpr float SpawnAnimationDuration = 1.5f;
  static constexpr int SuperHeroPosesCount = 3;

  // Binds the racer and the first animator under it (its body's), resolves the parameter
  // ids and enters the current sub-state.
  void Initialise(PathFollower& pathFollowerCharacter);
  // The frame's work: the applicable animation, the idle timer and the float parameters.
  void UpdateAnimation();

  // Nothing when `newAnimation` is current; otherwise restarts the animation timers,
  // remembers the current one and switches (the old one's bool off, the new one's on).
  void ChangeAnimation(PathFollowerAnimation newAnimation);
  // The animation to return to after special ones; shown at once when the sub-state is
  // the one showing.
  void SetAnimationSubState(PathFollowerAnimation animState);
  void RevertAnimationSubStateToDefault() {
    SetAnimationSubState(PathFollowerAnimation::DefaultState);
  }
  // Chooses the animation from the racer's situation (see the class comment).
  void CheckAndSetCurrentApplicableAnimSubState();
  void PlaySpawnAnimation() { ChangeAnimation(PathFollowerAnimation::Spawn); }
  void RevertToPreviousAnimation();
  // False only while spawning.
  bool IsCharacterAllowedToMove() const { return currentAnimation != PathFollowerAnimation::Spawn; }

  std::optional<PathFollowerAnimation> CurrentAnimation() const { return currentAnimation; }
  PathFollowerAnimation CurrentAnimSubState() const { return currentAnimSubState; }
  float TimeSpentInCurrentAnim() const { return timeSpentInCurrentAnim; }
  float TimeSpentIdling() const { return timeSpentIdling; }
  platform::Animator* GetAnimator() const;

 private:
  // The bool slot of an animation.
  static AnimatorParamType BoolSlotOf(PathFollowerAnimation animation);
  void SetBoolSlot(AnimatorParamType slot, bool value);
  void OnEnter(PathFollowerAnimation animation);

  platform::Ref<PathFollower> character;
  platform::Ref<platform::Animator> animator;
  std::array<int, static_cast<size_t>(AnimatorParamType::COUNT)> animParamHashIds{};
  std::optional<PathFollowerAnimation> currentAnimation;
  std::optional<PathFollowerAnimation> previousAnimSubState;
  PathFollowerAnimation currentAnimSubState = PathFollowerAnimation::DefaultState;
  float timeSpentInCurrentAnim = 0.0f;
  float timeSpentIdling = 0.0f;
  bool initialised = false;
};

}  // namespace racers
