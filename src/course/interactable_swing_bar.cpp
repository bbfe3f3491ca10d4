/*
 * Takes a racer through the jump to a bar, the hang and the release. In Starting it waits for a
 * press, then flies in a straight line until it is close enough to the grab point to hang (Moving)
 * or too far from the range start (Killing). Each hanging update writes position, facing and path
 * distance, and a press then leads to Finishing or Killing, as IsSafeToExit decides. The plain and
 * the corner bar share this code and differ in whether the path distance is kept inside the bar's
 * range.
 */
#include "course/interactable_swing_bar.h"

#include <algorithm>

#include "paths/path_handler.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/time.h"
#include "platform/math/quaternion.h"

namespace course {
using platform::Quaternion;
using platform::Vector3;
using State = InteractablePathItemBase::InteractionState;
using Phase = InteractableSwingBar::StartInteractionState;
using Press = ICourseCharacter::Press;
constexpr auto kGlobal = paths::PathParseType::Global;

SK_REGISTER_COMPONENT(InteractableSwingBar);
SK_REGISTER_COMPONENT(InteractableCornerSwingBar);

namespace {
// Squared distance within which a grab point counts as on the start side.
constexpr float kSafeToUseSqrDistance = 10.0f;
// How far inside the bar's range a hanging racer's distance is kept.
constexpr float kRangeInset = 0.01f;
// How far past the bar's end a racer that let go lands.
constexpr float kLandingPastEnd = 0.00001f;

// Both range lookups search from distance 0, not from the racer, so their result does not depend
// on how far it has travelled.
float RangeStart(const paths::PathHandler& path, const paths::PathItem* item) {
  return path.GetInteractableItemStartDistPointOnPath(item, 0.0f, kGlobal);
}
float RangeEnd(const paths::PathHandler& path, const paths::PathItem* item) {
  return path.GetInteractableItemEndDistPointOnPath(item, 0.0f, kGlobal);
}
}  // namespace

// ---------------------------------------------------------------- geometry

Vector3 InteractableSwingBar::BarStartPosition(const paths::PathHandler& path) const {
  return path.GetPositionOnPathViaDist(RangeStart(path, this), kGlobal);
}

Vector3 InteractableSwingBar::BarEndPosition(const paths::PathHandler& path) const {
  return path.GetPositionOnPathViaDist(RangeEnd(path, this), kGlobal);
}

// Picks the grab point nearest to the range start, or to the bar's own position when there is no
// path. Empty references are skipped, a tie keeps the earlier entry, and the result is nullptr
// when no point is left. Positions are read on each call, so the choice follows points that move.
platform::Transform* InteractableSwingBar::GetGrabPointOnSwingBar(
    const paths::PathHandler* path) const {
  platform::Transform* nearest = nullptr;
  float nearestSqr = 0.0f;
  const Vector3 start = path ? BarStartPosition(*path) : GetTransform().Position();
  for (const auto& ref : grabPoints) {
    platform::Transform* point = ref.Get();
    if (!point) continue;
    const float sqr = (point->Position() - start).SqrMagnitude();
    if (!nearest || sqr < nearestSqr) {
      nearest = point;
      nearestSqr = sqr;
    }
  }
  return nearest;
}

Vector3 InteractableSwingBar::JumpDirection(const paths::PathHandler& path) const {
  const float length = path.GetPathLength(kGlobal);
  // The look direction is asked for by fraction, not distance: a range starting at 30 on a path of
  // length 120 gives 0.25. A path of no length uses 0 to avoid dividing by zero.
  const float progress = length > 0.0f ? RangeStart(path, this) / length : 0.0f;
  const Vector3 forward = path.GetLookDirectionOnPath(progress, false, kGlobal).Normalized();
  // Pitching about the racer's right: a negative angle lifts the direction.
  Vector3 right = Vector3::Cross(Vector3::Up(), forward);
  // A path running straight up or down is parallel to Up and leaves no cross product, so the
  // world's right serves as the pitch axis.
  if (right.SqrMagnitude() < 1e-6f) right = Vector3::Right();
  return Quaternion::AngleAxis(jumpAngle, right.Normalized()) * forward;
}

Vector3 InteractableSwingBar::HangPosition(Vector3 grabPoint) const {
  // Straight down from the bar, whatever the bar's place in the world.
  return grabPoint + Vector3::Down() * barHoldPositionOffset;
}

float InteractableSwingBar::SqrCatchRadius(const ICourseCharacter& character) const {
  return grabableRadius * grabableRadius * character.GetGrabableRadiusMultiplier();
}

// ---------------------------------------------------------------- questions

bool InteractableSwingBar::IsSafeToUse(ICourseCharacter& character, float& earliestTimeUntilSafe,
                                       float& latestTimeOfSafe) {
  earliestTimeUntilSafe = 0.0f;
  latestTimeOfSafe = 0.0f;
  const paths::PathHandler* path = character.CurrentPath();
  const platform::Transform* grab = GetGrabPointOnSwingBar(path);
  if (!path || !grab) return false;
  const Vector3 point = grab->Position();
  const float fromStart = (point - BarStartPosition(*path)).SqrMagnitude();
  const float fromEnd = (point - BarEndPosition(*path)).SqrMagnitude();
  // The grab point must be less than about 3.16 (the root of 10) from the range start and no
  // nearer to the end; a tie counts as the start side. Both times stay 0, so the answer holds for
  // this moment only and has to be asked again as the bar moves.
  return fromStart < kSafeToUseSqrDistance && fromStart <= fromEnd;
}

// Letting go counts as good only with hasReachedSide set and the grab point strictly nearer to the
// range end than to its start. A tie, a missing path or a missing grab point answers false, which
// turns the press into a kill in UpdateHanging.
bool InteractableSwingBar::IsSafeToExit(ICourseCharacter& character) const {
  if (!hasReachedSide) return false;
  const paths::PathHandler* path = character.CurrentPath();
  const platform::Transform* grab = GetGrabPointOnSwingBar(path);
  if (!path || !grab) return false;
  const Vector3 point = grab->Position();
  return (point - BarEndPosition(*path)).SqrMagnitude() <
         (point - BarStartPosition(*path)).SqrMagnitude();
}

void InteractableSwingBar::CheckConfiguration(std::vector<std::string>& problems) const {
  InteractablePathItemBase::CheckConfiguration(problems);
  if (grabPoints.empty())
    problems.push_back("field \"grabPoints\": no grab point (nothing to catch)");
  for (size_t i = 0; i < grabPoints.size(); ++i)
    if (!grabPoints[i])
      problems.push_back("field \"grabPoints[" + std::to_string(i) + "]\": no object");
}

// ---------------------------------------------------------------- interaction

void InteractableSwingBar::OnRaceCountdownStarted() {
  hasReachedSide = false;
  platform::Animator* a = GetComponent<platform::Animator>();
  if (!a) return;
  // Replays the current state of layer 0 from its beginning, so the bar's animation starts from
  // the same point at each countdown.
  const std::string state = a->GetCurrentStateName(0);
  if (!state.empty()) a->Play(state, 0, 0.0f);
}

// A fresh record holds -1, which UpdateStartInteractionState would take for a jump already under
// way, so the waiting phase has to be set here.
void InteractableSwingBar::OnStartInteractionStateEntered(ICourseCharacter&,
                                                          InteractionHandler& handler) {
  // The racer waits where it entered the range.
  handler.localInteractionState = static_cast<int>(Phase::PreparingForJump);
}

void InteractableSwingBar::UpdateStartInteractionState(ICourseCharacter& character,
                                                       InteractionHandler& handler) {
  if (handler.localInteractionState == static_cast<int>(Phase::PreparingForJump)) {
    if (character.CurrentPress() != Press::Triggered) return;
    // There is no return after this: the first step of the flight is made in the same update as
    // the press.
    handler.localInteractionState = static_cast<int>(Phase::Jumping);
    handler.animationChange = PathFollowerAnimation::JumpingAndGrabbing;
    platform::Audio::Play("SFX_Swing", GetTransform().Position());
  }
  // Jumping: a press now changes nothing; only the bar and the distance flown decide.
  const paths::PathHandler* path = handler.currentPath.Get();
  // The record's path comes first; the racer's own path stands in if that one is gone. With
  // neither, the racer stays in Starting and is not moved.
  if (!path) path = character.CurrentPath();
  if (!path) return;
  // Each update steps on from where the racer is now: at speed 10 and 0.02 s it moves 0.2 along
  // the jump direction.
  const Vector3 next = character.Position() +
                       JumpDirection(*path) * character.JumpSpeed() * platform::Time::DeltaTime();
  handler.currentPosition = next;
  // The catch is tested before the miss, so a racer within reach of the bar hangs even if this
  // step also took it over the range limit. The hang position replaces the flight position, so the
  // racer snaps under the bar at once.
  if (const platform::Transform* grab = GetGrabPointOnSwingBar(path);
      grab && (next - grab->Position()).SqrMagnitude() < SqrCatchRadius(character)) {
    handler.currentPosition = HangPosition(grab->Position());
    ChangeInteractionState(State::Moving, character, handler);
    return;
  }
  // Measured from the range start, not from where the racer jumped, so one that waited further
  // along has used up part of the limit already.
  if ((next - BarStartPosition(*path)).SqrMagnitude() > SqrJumpRangeLimit())
    ChangeInteractionState(State::Killing, character, handler);  // the jump missed the bar
}

// One update of the hang for both kinds of bar. It follows the racer's current path, not the
// record's; without a path or a grab point it returns early, and a press in that update has no
// effect.
void InteractableSwingBar::UpdateHanging(ICourseCharacter& character, InteractionHandler& handler,
                                         bool clampToRange) {
  paths::PathHandler* path = character.CurrentPath();
  const platform::Transform* grab = GetGrabPointOnSwingBar(path);
  if (!path || !grab) return;
  const Vector3 point = grab->Position();
  const Vector3 hang = HangPosition(point);
  handler.currentPosition = hang;

  const float distance = character.DistanceTravelledOnCurrentPath();
  // With clampToRange the start is looked up from the racer's distance, otherwise from 0; the end
  // uses the racer's distance in both cases.
  const float start =
      path->GetInteractableItemStartDistPointOnPath(this, clampToRange ? distance : 0.0f, kGlobal);
  const float end = path->GetInteractableItemEndDistPointOnPath(this, distance, kGlobal);
  // Facing the bar, level.
  Vector3 facing = point - path->GetPositionOnPathViaDist(start, kGlobal);
  facing.y = 0.0f;
  // With the grab point directly above or below the range start nothing is left after flattening,
  // so no rotation is given for this update.
  if (facing.SqrMagnitude() > 1e-8f) handler.currentRotation = Quaternion::LookRotation(facing);

  const float length = path->GetPathLength(kGlobal);
  if (length > 0.0f) {
    // The search limits are fractions, hence the division by length and the guard against a path
    // of length 0.
    float closest =
        clampToRange ? path->GetClosestDistPointOnPath(hang, start / length, end / length, kGlobal)
                     : path->GetClosestDistPointOnPath(hang, 0.0f, 1.0f, kGlobal);
    // For a range from 10 to 14 the distance stays within 10.01 to 13.99. A range shorter than
    // 0.02 would put the lower limit above the upper one, which std::clamp does not allow, so it
    // is left unclamped.
    if (clampToRange && start + kRangeInset <= end - kRangeInset)
      closest = std::clamp(closest, start + kRangeInset, end - kRangeInset);
    handler.distPointOnPath = closest;
  }

  // Handled last because the Finishing entry hook overwrites the path distance set above; the
  // other way round, the hang would undo the landing.
  if (character.CurrentPress() == Press::Triggered)
    ChangeInteractionState(IsSafeToExit(character) ? State::Finishing : State::Killing, character,
                           handler);
}

void InteractableSwingBar::UpdateMovementInteractionState(ICourseCharacter& character,
                                                          InteractionHandler& handler) {
  UpdateHanging(character, handler, true);
}

void InteractableCornerSwingBar::UpdateMovementInteractionState(ICourseCharacter& character,
                                                                InteractionHandler& handler) {
  // The corner bar takes the closest point on the whole path, so its distance may lie outside the
  // bar's own range.
  UpdateHanging(character, handler, false);
}

void InteractableSwingBar::OnFinishingInteractionStateEntered(ICourseCharacter& character,
                                                              InteractionHandler& handler) {
  // Replaces the hanging distance with one at the range end. If the record's path is gone, the
  // distance from UpdateHanging stands.
  if (const paths::PathHandler* path = handler.currentPath.Get())
    handler.distPointOnPath = RangeEnd(*path, this) + kLandingPastEnd;
  // Finishing lasts no update of its own: the press takes the record from Moving through Finishing
  // to Finished in one call, and the swing is reported after that.
  ChangeInteractionState(State::Finished, character, handler);
  character.OnItemAction(ICourseCharacter::ItemAction::UsedSwing);
}

}  // namespace course
