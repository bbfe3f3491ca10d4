#include "racers/path_follower_animation_handler.h"

#include "platform/animation/animator.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "racers/path_follower.h"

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
static_assert(std::size(kParamNames) == static_cast<size_t>(Param::COUNT));
}  // namespace

platform::Animator* PathFollowerAnimationHandler::GetAnimator() const { return animator.Get(); }

void PathFollowerAnimationHandler::Initialise(PathFollower& pathFollowerCharacter) {
  character = &pathFollowerCharacter;
  animator = pathFollowerCharacter.GetObject().GetComponentInChildren<platform::Animator>(true);
  // Without an animator every id stays -1 and the setters do nothing.
  for (size_t i = 0; i < animParamHashIds.size(); ++i)
    animParamHashIds[i] = animator ? animator->ParameterId(kParamNames[i]) : -1;
  initialised = true;
  currentAnimation.reset();
  ChangeAnimation(currentAnimSubState);
  previousAnimSubState.reset();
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

void PathFollowerAnimationHandler::SetBoolSlot(AnimatorParamType slot, bool value) {
  const int id = animParamHashIds[static_cast<size_t>(slot)];
  if (platform::Animator* a = animator.Get(); a && id >= 0) a->SetBool(id, value);
}

void PathFollowerAnimationHandler::OnEnter(PathFollowerAnimation animation) {
  SetBoolSlot(BoolSlotOf(animation), true);
  if (animation == PathFollowerAnimation::ShowSuperHeroPose) {
    const int id = animParamHashIds[static_cast<size_t>(Param::SuperHeroPoseFidgetVariation)];
    if (platform::Animator* a = animator.Get(); a && id >= 0)
      a->SetInteger(id, platform::Random::Range(0, SuperHeroPosesCount));
  }
}

void PathFollowerAnimationHandler::ChangeAnimation(PathFollowerAnimation newAnimation) {
  if (currentAnimation == newAnimation) return;
  timeSpentInCurrentAnim = 0.0f;
  timeSpentIdling = 0.0f;
  previousAnimSubState = currentAnimation;
  if (currentAnimation) SetBoolSlot(BoolSlotOf(*currentAnimation), false);
  currentAnimation = newAnimation;
  OnEnter(newAnimation);
}

void PathFollowerAnimationHandler::SetAnimationSubState(PathFollowerAnimation animState) {
  if (currentAnimation == currentAnimSubState) ChangeAnimation(animState);
  currentAnimSubState = animState;
}

void PathFollowerAnimationHandler::RevertToPreviousAnimation() {
  if (!previousAnimSubState) return;
  const PathFollowerAnimation previous = *previousAnimSubState;
  ChangeAnimation(previous);
  previousAnimSubState.reset();
}

void PathFollowerAnimationHandler::CheckAndSetCurrentApplicableAnimSubState() {
  PathFollower* racer = character.Get();
  if (!racer) return;
  if (currentAnimation == PathFollowerAnimation::Spawn &&
      timeSpentInCurrentAnim < SpawnAnimationDuration)
    return;
  using Status = PathFollower::CharacterStatus;
  if (racer->GetCharacterStatus() == Status::FinishedRace) {
    // Over the line it runs on to its path's end, and poses there.
    ChangeAnimation(racer->HasReachedEndOfPath() ? PathFollowerAnimation::ShowSuperHeroPose
                                                 : currentAnimSubState);
    return;
  }
  // While an item carries the racer, its record names the animation of the moment (a jump).
  if (racer->GetCharacterStatus() == Status::InteractingWithItem &&
      racer->PathItemInteractionHandler().animationChange) {
    ChangeAnimation(*racer->PathItemInteractionHandler().animationChange);
    return;
  }
  if (course::InteractablePathItemBase* item = racer->CurrentInteractablePathItem();
      item && item->AnimationToPlayWhenInteracting() != PathFollowerAnimation::DefaultState) {
    ChangeAnimation(item->AnimationToPlayWhenInteracting());
    return;
  }
  if (course::InteractableAnimationModPointOnPath* point =
          racer->CurrentInteractableAnimChangePoint();
      point && point->NewAnimationState() != PathFollowerAnimation::DefaultState) {
    ChangeAnimation(point->NewAnimationState());
    return;
  }
  // Otherwise the sub-state set last (DefaultState unless someone set one).
  ChangeAnimation(currentAnimSubState);
}

void PathFollowerAnimationHandler::UpdateAnimation() {
  PathFollower* racer = character.Get();
  if (!initialised || !racer) return;
  const float dt = platform::Time::DeltaTime();
  timeSpentInCurrentAnim += dt;
  CheckAndSetCurrentApplicableAnimSubState();
  if (racer->HasMovementInput())
    timeSpentIdling = 0.0f;
  else
    timeSpentIdling += dt;

  platform::Animator* a = animator.Get();
  if (!a) return;
  const auto id = [this](Param p) { return animParamHashIds[static_cast<size_t>(p)]; };
  if (id(Param::MoveSpeed) >= 0) a->SetFloat(id(Param::MoveSpeed), racer->CurrentMomentumSpeed());
  if (id(Param::TimeSpentIdling) >= 0) a->SetFloat(id(Param::TimeSpentIdling), timeSpentIdling);
  if (id(Param::DistSqrFromGround) >= 0)
    a->SetFloat(id(Param::DistSqrFromGround), racer->CurrentDistFromGroundSqr());
}

}  // namespace racers
