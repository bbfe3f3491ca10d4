/*
 * Turns the animation asked for into animator parameters, with currentAnimation as the handler's
 * record and the state machine as the part that acts on it. Requests pass through ChangeAnimation,
 * which updates the timers and the record and then switches the machine; the machine's enter and
 * exit callbacks write the bools. UpdateAnimation advances the timers, lets the machine react to
 * them and writes the floats last. Initialise has to come first: until then there is no machine or
 * animator, and an animation requested earlier is replaced by currentAnimSubState when Initialise
 * runs. Racers also read each other's selectedDanceId through the current level, to keep their
 * dances apart.
 */
#include "racers/path_follower_animation_handler.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/animation/animator.h"
#include "platform/animation/spring_bone.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "progression/action_callout_manager.h"
#include "racers/path_follower.h"
#include "racers/race_level.h"

namespace racers {

namespace {
using Param = PathFollowerAnimationHandler::AnimatorParamType;

// Parameter names, by AnimatorParamType.
constexpr const char* kParamNames[] = {
    "IsInDefaultAnimState",
    "ShowSuperHeroSpawn",
    "ShowSuperHeroPose",
    "Fidget_Variation",
    "DanceId",
    "MoveSpeed",
    "TimeSpentIdling",
    "DistSqrFromGround",
    "IsJumpingNormal",
    "IsJumpingForGrab",
    "IsCrawling",
    "IsClimbing",
    "IsFlying",
    "IsBalancing",
    "IsOnMonkeyBars",
    "InDuckingState",
};
// This checks the count only. Two names swapped in the table would still compile and drive each
// other's parameters, so a new entry must take the same position in both lists.
static_assert(std::size(kParamNames) == static_cast<size_t>(Param::COUNT));

// InitialiseStates builds one state for each entry, and ChangeMachineState looks states up by
// value, so a new animation needs an entry here as well as a case in BoolSlotOf.
constexpr PathFollowerAnimation kAllAnimations[] = {
    PathFollowerAnimation::DefaultState,      PathFollowerAnimation::Spawn,
    PathFollowerAnimation::ShowSuperHeroPose, PathFollowerAnimation::Crawling,
    PathFollowerAnimation::Climbing,          PathFollowerAnimation::JumpingAndGrabbing,
    PathFollowerAnimation::JumpingNormal,     PathFollowerAnimation::Flying,
    PathFollowerAnimation::Balancing,         PathFollowerAnimation::OnMonkeyBars,
    PathFollowerAnimation::DuckingState,
};

// With no callout manager present the request is dropped, not queued.
void RequestCallout(progression::GoalTypes action) {
  if (progression::ActionCalloutManager::HasInstance())
    progression::ActionCalloutManager::Instance()->RequestActionCallout(action);
}

// A seed for a racer's dance numbers: the engine's seed (read from a copy, so the
// shared sequence does not move) mixed with the racer's name, so racers of one run
// differ and a run is the same each time.
uint32_t DanceSeed(const PathFollower& racer) {
  platform::RandomGenerator copy = platform::Random::Global();
  uint32_t name = 2166136261u;  // FNV-1a: the same on every standard library
  for (const char c : racer.GetObject().Name()) {
    // Plain char is signed on some platforms. Without the cast a byte above 127 would be
    // sign-extended there and change the upper bits too, giving the same name a different seed.
    name ^= static_cast<unsigned char>(c);
    name *= 16777619u;
  }
  return copy.NextUInt() ^ name;
}
}  // namespace

PathFollowerAnimationHandler::PathFollowerAnimationHandler() = default;
PathFollowerAnimationHandler::~PathFollowerAnimationHandler() = default;

platform::Animator* PathFollowerAnimationHandler::GetAnimator() const { return animator.Get(); }

PathFollowerAnimation PathFollowerAnimationHandler::MachineState() const {
  return animationHandlerStateMachine ? animationHandlerStateMachine->CurrentValue()
                                      : DefaultAnimationState;
}

void PathFollowerAnimationHandler::Initialise(PathFollower& pathFollowerCharacter) {
  // Bound again (a new body): the animation shown so far lets go of its parameter first,
  // in case the animator found now is the same one.
  if (currentAnimation) SetBoolSlot(BoolSlotOf(*currentAnimation), false);
  character = &pathFollowerCharacter;
  // The previous animation's bool has to be cleared before this assignment, because SetBoolSlot
  // writes to whichever animator is bound at the time.
  animator = pathFollowerCharacter.GetObject().GetComponentInChildren<platform::Animator>(true);
  // Without an animator every id stays -1 and the setters do nothing.
  for (size_t i = 0; i < animParamHashIds.size(); ++i)
    animParamHashIds[i] = animator ? animator->ParameterId(kParamNames[i]) : -1;
  writtenFloats = {};
  // Seeding comes before SelectRandomDance below, which draws from this generator. Binding again
  // restarts the sequence.
  danceRandom.InitState(DanceSeed(pathFollowerCharacter));
  initialised = true;
  InitialiseStates();
  SelectRandomDance();
  // Emptied so that ChangeAnimation does not return early when the sub-state equals the animation
  // shown before a rebind; the new animator still needs its bool set.
  currentAnimation.reset();
  ChangeAnimation(currentAnimSubState);
  previousAnimSubState.reset();
}

void PathFollowerAnimationHandler::InitialiseStates() {
  animationHandlerStateMachine = std::make_unique<StateTable>(
      "PathFollowerAnimationHandler", DefaultAnimationState, "ChangeAnimation");
  for (PathFollowerAnimation animation : kAllAnimations) {
    // The callbacks capture this. That holds because the handler owns the machine and cannot be
    // copied.
    core::State state;
    state.Enter = [this, animation](core::StateMachine&) { OnStateEntered(animation); };
    state.Exit = [this, animation](core::StateMachine&) {
      SetBoolSlot(BoolSlotOf(animation), false);
    };
    if (animation == PathFollowerAnimation::Spawn) {
      // Runs from UpdateAnimation after the timer has advanced. At 1.49 s a frame of 0.02 s gives
      // 1.51, which is past 1.5, so the spawn ends in that same frame.
      state.Update = [this](core::StateMachine&) {
        if (timeSpentInCurrentAnim > SpawnAnimationDuration)
          CheckAndSetCurrentApplicableAnimSubState();
      };
    }
    animationHandlerStateMachine->stateMachineDefinitions.emplace(animation, std::move(state));
  }
  // Started only once the table is filled, so that the default state is there to be found.
  animationHandlerStateMachine->Start(DefaultAnimationState);
}

PathFollowerAnimationHandler::AnimatorParamType PathFollowerAnimationHandler::BoolSlotOf(
    PathFollowerAnimation a) {
  switch (a) {
    case PathFollowerAnimation::DefaultState:
      return Param::IsInDefaultAnimState;
    case PathFollowerAnimation::Spawn:
      return Param::ShowSuperHeroSpawn;
    case PathFollowerAnimation::ShowSuperHeroPose:
      return Param::ShowSuperHeroPose;
    case PathFollowerAnimation::Crawling:
      return Param::IsCrawling;
    case PathFollowerAnimation::Climbing:
      return Param::IsClimbing;
    case PathFollowerAnimation::JumpingAndGrabbing:
      return Param::IsJumpingAndTryingToGrab;
    case PathFollowerAnimation::JumpingNormal:
      return Param::IsNormalJumping;
    case PathFollowerAnimation::Flying:
      return Param::IsFlying;
    case PathFollowerAnimation::Balancing:
      return Param::IsBalancing;
    case PathFollowerAnimation::OnMonkeyBars:
      return Param::IsOnMonkeyBars;
    case PathFollowerAnimation::DuckingState:
      return Param::InDuckingState;
  }
  return Param::IsInDefaultAnimState;
}

// A missing animator or an id of -1 makes this a no-op, so a body whose animator lacks a parameter
// needs no special handling by callers.
void PathFollowerAnimationHandler::SetBoolSlot(AnimatorParamType slot, bool value) {
  const int id = ParamId(slot);
  if (platform::Animator* a = animator.Get(); a && id >= 0) a->SetBool(id, value);
}

void PathFollowerAnimationHandler::SetIntSlot(AnimatorParamType slot, int value) {
  const int id = ParamId(slot);
  if (platform::Animator* a = animator.Get(); a && id >= 0) a->SetInteger(id, value);
}

void PathFollowerAnimationHandler::SetFloatSlot(AnimatorParamType slot, float value) {
  const int id = ParamId(slot);
  if (platform::Animator* a = animator.Get(); a && id >= 0) a->SetFloat(id, value);
}

void PathFollowerAnimationHandler::SetFrameFloat(size_t index, AnimatorParamType slot,
                                                 float value) {
  // Only this handler writes these parameters, so after a write of the same bits the
  // animator's value is unchanged; a NaN still goes through (the animator counts it as
  // a change every time).
  WrittenFloat& written = writtenFloats[index];
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);  // std::bit_cast is missing from the web toolchain
  // Bits are compared, not values: 0.0 and -0.0 are equal as floats but differ in bits, so a
  // change between them is still written.
  if (written.known && written.bits == bits && !std::isnan(value)) return;
  written.known = true;
  written.bits = bits;
  SetFloatSlot(slot, value);
}

void PathFollowerAnimationHandler::OnStateEntered(PathFollowerAnimation animation) {
  SetBoolSlot(BoolSlotOf(animation), true);
  const PathFollower* racer = character.Get();
  switch (animation) {
    case PathFollowerAnimation::ShowSuperHeroPose:
      SetIntSlot(Param::SuperHeroPoseFidgetVariation,
                 platform::Random::Range(0, SuperHeroPosesCount));
      break;
    case PathFollowerAnimation::Crawling:
      if (racer && racer->IsPlayer()) RequestCallout(progression::GoalTypes::UseCrawl);
      break;
    case PathFollowerAnimation::Climbing:
      if (racer && racer->IsPlayer()) RequestCallout(progression::GoalTypes::UseClimb);
      break;
    default:
      break;
  }
}

// The self transition is needed in Initialise: the new machine already stands in DefaultState when
// that sub-state is requested. Exit clears the bool and enter sets it again, so it ends up true.
void PathFollowerAnimationHandler::ChangeMachineState(PathFollowerAnimation animation) {
  if (!animationHandlerStateMachine) return;
  StateTable& table = *animationHandlerStateMachine;
  if (table.CurrentValue() != animation) {
    table.ChangeState(animation);
    return;
  }
  // The keyed table ignores a change to its own value; the handler's changes pass
  // through a self transition (exit, then enter) instead.
  if (core::StateMachine* machine = table.Machine())
    machine->ChangeState(&table.stateMachineDefinitions.at(animation), true);
}

void PathFollowerAnimationHandler::ChangeAnimation(PathFollowerAnimation newAnimation) {
  if (currentAnimation == newAnimation) return;
  timeSpentInCurrentAnim = 0.0f;
  // Back at zero, the timer makes the next frame without input choose a dance again in
  // UpdateIdling.
  timeSpentIdling = 0.0f;
  previousAnimSubState = currentAnimation;
  // Recorded before the machine switches, so code run by the exit and enter callbacks already sees
  // the new animation.
  currentAnimation = newAnimation;
  ChangeMachineState(newAnimation);
}

void PathFollowerAnimationHandler::SetAnimationSubState(PathFollowerAnimation animState) {
  // The comparison needs the old sub-state, so the assignment comes after it. With DefaultState as
  // sub-state and JumpingNormal showing, setting Crawling leaves the jump playing and only stores
  // Crawling; with DefaultState showing, Crawling starts at once.
  if (currentAnimation == currentAnimSubState) ChangeAnimation(animState);
  currentAnimSubState = animState;
}

void PathFollowerAnimationHandler::RevertToPreviousAnimation() {
  if (!previousAnimSubState) return;
  const PathFollowerAnimation previous = *previousAnimSubState;
  ChangeAnimation(previous);
  // ChangeAnimation has just stored the animation being left as the previous one. Clearing it
  // makes a second call do nothing instead of bouncing back.
  previousAnimSubState.reset();
}

void PathFollowerAnimationHandler::CheckAndSetCurrentApplicableAnimSubState() {
  PathFollower* racer = character.Get();
  if (!racer) return;
  // Holds back only this automatic choice; a direct ChangeAnimation can still cut a spawn short.
  if (currentAnimation == PathFollowerAnimation::Spawn &&
      timeSpentInCurrentAnim < SpawnAnimationDuration)
    return;
  // An item whose animation is DefaultState counts as having none, so the change point below still
  // gets its turn.
  if (course::InteractablePathItemBase* item = racer->CurrentInteractablePathItem();
      item && item->AnimationToPlayWhenInteracting() != DefaultAnimationState) {
    ChangeAnimation(item->AnimationToPlayWhenInteracting());
    return;
  }
  if (course::InteractableAnimationModPointOnPath* point =
          racer->CurrentInteractableAnimChangePoint();
      point && point->NewAnimationState() != DefaultAnimationState) {
    ChangeAnimation(point->NewAnimationState());
    return;
  }
  ChangeAnimation(DefaultAnimationState);
}

void PathFollowerAnimationHandler::SelectRandomDance() {
  // Packed list of untaken dances. If others hold 0 and 2, it starts with 1 and 3, freeCount is 2
  // and the draw picks index 0 or 1. Without a current level all four are free.
  std::array<int, DancesCount> free{};
  int freeCount = 0;
  for (int dance = 0; dance < DancesCount; ++dance) {
    bool taken = false;
    if (const IRaceLevel* level = IRaceLevel::Current()) {
      for (const platform::Ref<PathFollower>& entry : level->AllBeans()) {
        const PathFollower* other = entry.Get();
        // The racer itself is skipped, so its present dance stays available to it. A racer holding
        // -1 blocks no dance.
        if (other && other != character.Get() &&
            other->AnimationHandler().SelectedDanceId() == dance) {
          taken = true;
          break;
        }
      }
    }
    if (!taken) free[static_cast<size_t>(freeCount++)] = dance;
  }
  selectedDanceId = freeCount > 0 ? free[static_cast<size_t>(danceRandom.Range(0, freeCount))]
                                  : danceRandom.Range(0, DancesCount);
  SetIntSlot(Param::DanceId, selectedDanceId);
}

void PathFollowerAnimationHandler::UpdateCape() {
  const PathFollower* racer = character.Get();
  platform::SpringBone* cape = racer ? racer->CapeBone() : nullptr;
  if (!cape) return;
  cape->springForce =
      currentAnimation == PathFollowerAnimation::Crawling ? CapeForceCrawling : CapeForceDefault;
}

// The caller must have checked that the racer exists, as UpdateAnimation does; it is dereferenced
// here without a test.
void PathFollowerAnimationHandler::UpdateIdling(float deltaTime) {
  const PathFollower* racer = character.Get();
  if (racer->HasMovementInput()) {
    // Running again: the dance is free for the others.
    if (timeSpentIdling > 0.0f) selectedDanceId = -1;
    timeSpentIdling = 0.0f;
    return;
  }
  // The exact comparison works because the timer is assigned 0.0f outright and otherwise only
  // added to. It marks the first idle frame, so later ones keep the dance.
  if (timeSpentIdling == 0.0f) SelectRandomDance();
  timeSpentIdling += deltaTime;
}

void PathFollowerAnimationHandler::UpdateAnimation() {
  PathFollower* racer = character.Get();
  if (!initialised || !racer) return;
  const float dt = platform::Time::DeltaTime();
  timeSpentInCurrentAnim += dt;
  UpdateCape();
  UpdateIdling(dt);
  // Comes before the float writes: a spawn ending here resets timeSpentIdling, and the animator
  // receives that reset value in the same frame.
  if (animationHandlerStateMachine) animationHandlerStateMachine->Update();
  // Nothing here moves the racer: its position is read once for both.
  const platform::Vector3 position = racer->Position();
  // Each parameter needs its own index into writtenFloats. Sharing one would compare a value with
  // another parameter's last write and could skip a write that is needed.
  SetFrameFloat(0, Param::MoveSpeed, racer->MomentumSpeedAt(position));
  SetFrameFloat(1, Param::TimeSpentIdling, timeSpentIdling);
  SetFrameFloat(2, Param::DistSqrFromGround, racer->DistFromGroundSqrAt(position));
}

}  // namespace racers
