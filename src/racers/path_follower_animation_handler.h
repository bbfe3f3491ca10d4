#pragma once
// PathFollowerAnimationHandler: turns a racer's situation into the parameters of its
// body's animator. Every racer owns one; the racer initialises it when it is created
// (and again when it changes body) and updates it at the end of its frame update.
//
// It runs a keyed state machine with one state per PathFollowerAnimation value: entering
// a state sets that animation's bool parameter, leaving it clears it ("IsCrawling",
// "IsClimbing", ...). The racer picks the animation through the hooks below: its status
// changes and its item range exits ask CheckAndSetCurrentApplicableAnimSubState (the
// path item's animation, else the animation change point's, else DefaultState), items
// name the animation of the moment (a jump, a duck), animation change points set the
// sub-state, and reaching the end of the path after the finish shows the superhero pose.
//
// Each frame it also sets "MoveSpeed" (the racer's momentum speed), "TimeSpentIdling"
// (seconds without movement input, 0 while pressing) and "DistSqrFromGround", keeps a
// dance chosen for the idle animation ("DanceId", one no other racer of the level
// dances while there is one free), and tunes the cape's spring bone to the animation.
// Parameter names are resolved once; the per-frame writes go by id. Nothing here reads
// or advances the engine's shared random numbers except the finish pose's fidget, so
// the idle dances leave every race's outcome as it was.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/state_machine.h"
#include "course/path_follower_animation.h"
#include "platform/engine/random.h"
#include "platform/engine/ref.h"
#include "platform/math/vector3.h"

namespace platform {
class Animator;
class SpringBone;
}  // namespace platform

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
  static constexpr PathFollowerAnimation DefaultAnimationState =
      PathFollowerAnimation::DefaultState;
  static constexpr float SpawnAnimationDuration = 1.5f;
  static constexpr int SuperHeroPosesCount = 3;
  static constexpr int DancesCount = 4;
  // The cape's constant force: swept back along the ground while crawling, a light pull
  // down otherwise.
  static constexpr platform::Vector3 CapeForceCrawling{0.0f, -0.0f, -0.025f};
  static constexpr platform::Vector3 CapeForceDefault{0.0f, -0.003f, 0.0f};

  PathFollowerAnimationHandler();
  ~PathFollowerAnimationHandler();
  PathFollowerAnimationHandler(const PathFollowerAnimationHandler&) = delete;
  PathFollowerAnimationHandler& operator=(const PathFollowerAnimationHandler&) = delete;

  // Binds the racer and the first animator under it (its body's), resolves the parameter
  // ids, builds the state machine in DefaultState, chooses a dance and enters the current
  // sub-state (through a self transition when that is DefaultState).
  void Initialise(PathFollower& pathFollowerCharacter);
  // The frame's work: the animation timers, the cape, the idle timer and dance, the
  // state machine's update and the float parameters.
  void UpdateAnimation();

  // Nothing when `newAnimation` is current; otherwise restarts the animation timers,
  // remembers the current one and switches (the old one's bool off, the new one's on).
  void ChangeAnimation(PathFollowerAnimation newAnimation);
  // The animation to return to after special ones; shown at once when the sub-state is
  // the one showing.
  void SetAnimationSubState(PathFollowerAnimation animState);
  void RevertAnimationSubStateToDefault() { SetAnimationSubState(DefaultAnimationState); }
  // Chooses the animation from the racer's situation: nothing early in a spawn, else
  // the current path item's animation while interacting, else the current animation
  // change point's, else DefaultState.
  void CheckAndSetCurrentApplicableAnimSubState();
  void PlaySpawnAnimation() { ChangeAnimation(PathFollowerAnimation::Spawn); }
  void RevertToPreviousAnimation();
  // False only while spawning.
  bool IsCharacterAllowedToMove() const { return currentAnimation != PathFollowerAnimation::Spawn; }
  // Picks a dance no other racer of the level has chosen (any of them when all are
  // taken), stores it and sets "DanceId".
  void SelectRandomDance();

  std::optional<PathFollowerAnimation> CurrentAnimation() const { return currentAnimation; }
  PathFollowerAnimation CurrentAnimSubState() const { return currentAnimSubState; }
  std::optional<PathFollowerAnimation> PreviousAnimSubState() const { return previousAnimSubState; }
  float TimeSpentInCurrentAnim() const { return timeSpentInCurrentAnim; }
  float TimeSpentIdling() const { return timeSpentIdling; }
  // The dance chosen, -1 for none (the racer is running).
  int SelectedDanceId() const { return selectedDanceId; }
  // The state the machine is in (its value; DefaultState before Initialise).
  PathFollowerAnimation MachineState() const;
  platform::Animator* GetAnimator() const;

 private:
  using StateTable = core::KeyedStateMachine<PathFollowerAnimation>;

  // The bool slot of an animation.
  static AnimatorParamType BoolSlotOf(PathFollowerAnimation animation);
  int ParamId(AnimatorParamType slot) const { return animParamHashIds[static_cast<size_t>(slot)]; }
  void SetBoolSlot(AnimatorParamType slot, bool value);
  void SetIntSlot(AnimatorParamType slot, int value);
  void SetFloatSlot(AnimatorParamType slot, float value);
  // SetFloatSlot for the per-frame floats (index into writtenFloats), skipping a write of
  // the very value the animator already holds from the last one.
  void SetFrameFloat(size_t index, AnimatorParamType slot, float value);
  // One state per animation: enter sets its bool, exit clears it, plus the extras of the
  // spawn (its end), the superhero pose (a fidget) and crawling and climbing (callouts).
  void InitialiseStates();
  // The machine's change, a self transition when the value is already the machine's.
  void ChangeMachineState(PathFollowerAnimation animation);
  void OnStateEntered(PathFollowerAnimation animation);
  void UpdateCape();
  void UpdateIdling(float deltaTime);

  platform::Ref<PathFollower> character;
  platform::Ref<platform::Animator> animator;
  std::array<int, static_cast<size_t>(AnimatorParamType::COUNT)> animParamHashIds{};
  // The per-frame floats as last written (bits), so an unchanged one is not written
  // again; cleared whenever the animator is bound.
  struct WrittenFloat {
    bool known = false;
    uint32_t bits = 0;
  };
  std::array<WrittenFloat, 3> writtenFloats{};
  std::unique_ptr<StateTable> animationHandlerStateMachine;
  std::optional<PathFollowerAnimation> currentAnimation;
  std::optional<PathFollowerAnimation> previousAnimSubState;
  PathFollowerAnimation currentAnimSubState = DefaultAnimationState;
  float timeSpentInCurrentAnim = 0.0f;
  float timeSpentIdling = 0.0f;
  int selectedDanceId = -1;
  // The dances' own numbers, so choosing one never shifts what the game draws.
  platform::RandomGenerator danceRandom;
  bool initialised = false;
};

}  // namespace racers
