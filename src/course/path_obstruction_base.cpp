/*
 * Runs a looping hazard: events in its clip switch a kill flag, racers in range query it, and bots
 * predict it. Initialise reads the event times, the cycle length and the colliders that
 * WillKillPlayer works from, so it has to run before a prediction means anything. The list of
 * killed racers is shared by the kill check, deactivation, range exit and the race countdown, and
 * keeps one activation from killing a racer twice. FixedUpdate and LateUpdate record positions
 * that the prediction reads.
 */
#include "course/path_obstruction_base.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "paths/path_handler.h"
#include "platform/engine/object.h"
#include "ui/animation_delay.h"

namespace course {
using platform::Vector3;
using Result = CharacterObstructionInteractionResult;
constexpr auto kGlobal = paths::PathParseType::Global;

// ---------------------------------------------------------------- colliders

Vector3 PathObstructionBase::ColliderInfo::CurrentPosition() const {
  const platform::Collider* c = collider.Get();
  // With the collider gone this equals the recorded position, so MoveDirection gives zero and the
  // prediction skips the entry.
  return c ? c->WorldCenter() : previousFramePosition;
}

Vector3 PathObstructionBase::ColliderInfo::MoveDirection() const {
  const Vector3 moved = CurrentPosition() - previousFramePosition;
  const float length = moved.Magnitude();
  // A move of (3, 0, 4) has length 5 and gives (0.6, 0, 0.8). The test on length avoids dividing
  // by zero.
  return length > 0.0f ? moved / length : Vector3::Zero();
}

// Each physics step overwrites the recorded position, so MoveDirection sees only movement made
// after that step; for a collider that has not moved since, it is zero.
void PathObstructionBase::FixedUpdate() {
  for (ColliderInfo& info : collidersData) {
    if (!info.collider) continue;
    const Vector3 now = info.CurrentPosition();
    if (now != info.previousFramePosition) info.previousFramePosition = now;
  }
}

// ---------------------------------------------------------------- set-up and race start

void PathObstructionBase::Initialise() {
  platform::Transform& transform = GetTransform();
  defaultPosition = transform.LocalPosition();
  defaultRotation = transform.LocalRotation();

  if (!animator) animator = GetComponent<platform::Animator>();
  if (const platform::Animator* a = animator.Get()) {
    animationLength = a->GetCurrentStateLength(0);
    if (const platform::AnimationClip* clip = a->GetCurrentClip(0)) {
      // Times are appended in the order of the clip's events. WillKillPlayer matches the two lists
      // by index, so that order decides which activation belongs to which deactivation.
      for (const platform::AnimationEvent& e : clip->events) {
        if (e.name == ANIM_STRING_ACTIVATION_NAME)
          activationTimes.emplace_back(e.time);
        else if (e.name == ANIM_STRING_DECTIVATION_NAME)
          deactivationTimes.emplace_back(e.time);
      }
    }
  }

  if (KillCheckType() == ObstructionKillCheckType::CollisionBased) {
    for (platform::Collider* c : GetObject().GetComponentsInChildren<platform::Collider>(true))
      collidersData.push_back(
          {platform::Ref<platform::Collider>(c), c->Radius(), c->WorldCenter()});
  }
  if (platform::Animator* a = animator.Get(); a && AnimatedPartsAreOnlyDrawn(*a))
    a->SetPoseIsCosmetic(true);
}

bool PathObstructionBase::AnimatedPartsAreOnlyDrawn(const platform::Animator& a) const {
  // A kill zone is switched by the clip's events and kills by path range alone; the parts
  // the clip moves matter to play only when a collider rides on them, when the clip moves
  // the obstruction itself (its position is read each frame) or when the animator sits
  // elsewhere than on the obstruction or below it.
  if (KillCheckType() != ObstructionKillCheckType::KillZoneBased) return false;
  const platform::AnimatorController* controller = a.Controller().Get();
  if (!controller) return false;
  const platform::Transform* self = &GetTransform();
  const platform::Transform* at = &a.GetTransform();
  while (at && at != self) at = at->Parent();
  // The walk up the parents ran out without meeting this obstruction, so the animator sits outside
  // its hierarchy.
  if (!at) return false;
  // An empty target path stands for the animator's own object, which matters only when that object
  // is this obstruction. The masks are read with the same index, so both lists must have equal
  // length.
  for (size_t i = 0; i < controller->targetPaths.size(); ++i)
    if (controller->targetPaths[i].empty() && controller->targetMasks[i] != 0 &&
        &a.GetTransform() == self)
      return false;
  return a.GetObject().GetComponentsInChildren<platform::Collider>(true).empty();
}

void PathObstructionBase::OnRaceCountdownStarted() {
  platform::Animator* a = animator.Get();
  // Without an animator nothing is reset: the pose, the kill flag and the list of killed racers
  // stay as they were.
  if (!a) return;
  // The clip is about to jump back to its start, possibly past its deactivation event, so the flag
  // is cleared by hand.
  isKillzoneActivated = false;
  // A racer killed just before a restart must be killable by the new race's first activation.
  killedCharacters.clear();
  // A second countdown during the delay would otherwise leave two routines waiting, and the older
  // one would restart the clip mid-race.
  if (delayedStart) StopRoutine(delayedStart);
  delayedStart = {};
  GetTransform().SetLocalPositionAndRotation(defaultPosition, defaultRotation);

  if (ui::AnimationDelay* delay = GetComponent<ui::AnimationDelay>()) {
    // The countdown's delay replaces the one the component ran when it was created.
    delay->StopAllRoutines();
    // The animator stays off while the delay runs, holding the rest pose set above;
    // StartAnimationAfterDelay switches it on again.
    a->SetEnabled(false);
    delayedStart = StartRoutine(StartAnimationAfterDelay(delay->AnimationDelayTime()));
  } else {
    RestartAnimation();
  }
}

platform::Routine PathObstructionBase::StartAnimationAfterDelay(float delay) {
  co_await platform::Seconds(delay);
  // The animator is fetched again because it may have been destroyed during the wait.
  if (platform::Animator* a = animator.Get()) a->SetEnabled(true);
  RestartAnimation();
  delayedStart = {};
}

void PathObstructionBase::RestartAnimation() {
  platform::Animator* a = animator.Get();
  if (!a) return;
  const std::string state = a->GetCurrentStateName(0);
  if (!state.empty()) a->Play(state, 0, 0.0f);
}

// The position stays empty until the first frame has ended. Several cases in WillKillPlayer answer
// true while it is empty.
void PathObstructionBase::LateUpdate() { positionOnPreviousFrame = GetTransform().Position(); }

// ---------------------------------------------------------------- kill zone

void PathObstructionBase::ActivateKillZone() { isKillzoneActivated = true; }

void PathObstructionBase::DeactivateKillZone() {
  isKillzoneActivated = false;
  killedCharacters.clear();
}

bool PathObstructionBase::HasKilled(const platform::Component& character) const {
  return std::any_of(
      killedCharacters.begin(), killedCharacters.end(),
      [&character](const platform::Ref<platform::Component>& c) { return c.Get() == &character; });
}

CharacterObstructionInteractionResult PathObstructionBase::CheckObstructionInteraction(
    ICourseCharacter& character) {
  platform::Component& racer = character.CharacterComponent();
  bool dangerous = false;
  if (KillCheckType() == ObstructionKillCheckType::KillZoneBased) {
    dangerous = isKillzoneActivated;
  } else {
    const auto& inRange = CharactersOnPathRange();
    dangerous = std::any_of(
        inRange.begin(), inRange.end(),
        [&racer](const platform::Ref<platform::Component>& c) { return c.Get() == &racer; });
  }
  if (!dangerous) return Result::NoCollision;
  // Testing before adding keeps each racer in the list at most once.
  if (HasKilled(racer)) return Result::KilledStay;
  // Racers destroyed since they were killed leave empty references; drop them on the way.
  std::erase_if(killedCharacters, [](const platform::Ref<platform::Component>& c) { return !c; });
  killedCharacters.emplace_back(&racer);
  return Result::KilledTrigger;
}

void PathObstructionBase::OnCharacterExitedInteractionRange(platform::Component* character) {
  InteractableOnPathBase::OnCharacterExitedInteractionRange(character);
  std::erase_if(killedCharacters, [character](const platform::Ref<platform::Component>& c) {
    return !c || c.Get() == character;
  });
}

bool PathObstructionBase::DoesSuperPowerIgnoreThisObstruction(SuperPowerType superPowerType) const {
  return std::any_of(
      powersThatIgnoreThisObstruction.begin(), powersThatIgnoreThisObstruction.end(),
      [superPowerType](const SuperPowerTypeProperty& p) { return p.GetValue() == superPowerType; });
}

// ---------------------------------------------------------------- kill prediction

bool PathObstructionBase::RangeEndingAtOrAfter(const paths::PathHandler& path, float distance,
                                               float& start, float& end) const {
  const paths::PathItemRecords& records =
      path.GetSpecificPathItemsCollection(paths::PathItemCategory::Obstruction, kGlobal);
  const paths::PathItemInteractionData* last = nullptr;
  // Stops at the first match in collection order. With ranges 10 to 20 and 50 to 60, distance 15
  // picks the first, 30 the second, and 70 also the second because it was the last one seen.
  for (const paths::PathItemInteractionData& record : records) {
    if (record.item.Get() != this) continue;
    last = &record;
    if (record.endDistPoint >= distance) break;
  }
  if (!last) return false;
  start = last->startDistPoint;
  end = last->endDistPoint;
  return true;
}

bool PathObstructionBase::WillKillPlayer(float currentSpeed, ICourseCharacter& pathFollower,
                                         float currentDistanceTravelled,
                                         const paths::PathHandler* path, float nodeSpeedMultiplier,
                                         bool isSingleObstacle) const {
  const platform::Animator* a = animator.Get();
  if (!a) return false;

  const float L = animationLength;
  // Whole loops are dropped: a normalized time of 2.25 in a 4 second cycle gives 1 second.
  const float now = std::fmod(a->GetCurrentStateNormalizedTime(0), 1.0f) * L;
  // The first range's ends, from the start of the path.
  const float S = path ? path->GetInteractableItemStartDistPointOnPath(this, 0.0f, kGlobal) : 0.0f;
  const float E = path ? path->GetInteractableItemEndDistPointOnPath(this, 0.0f, kGlobal) : 0.0f;
  const bool collisionBased = KillCheckType() == ObstructionKillCheckType::CollisionBased;

  // ---- timing stage: where in the cycle the racer arrives and leaves
  if (!collisionBased || useKillzonePrediction) {
    // A zone that is already on settles the matter for the bot's own target, however far off the
    // racer is.
    if (isKillzoneActivated && isSingleObstacle) return true;
  }
  if ((!collisionBased || useKillzonePrediction) && L > 0.0f) {
    const float tE =
        pathFollower.TimeToMoveDistance(E - currentDistanceTravelled, nodeSpeedMultiplier);
    const float tS = pathFollower.TimeToMoveDistance(S - currentDistanceTravelled, 1.0f);
    const float atEnd = std::fmod(tE + now, L);
    const bool wraps = tE + now > L;

    // A kill returns at once, so this only ever becomes false. It stays empty when no pair gives a
    // verdict, and the positional stage then decides.
    std::optional<bool> result;
    // An activation without a deactivation at the same index is ignored: two activations and one
    // deactivation make one pair.
    const size_t pairs = std::min(activationTimes.size(), deactivationTimes.size());
    for (size_t i = 0; i < pairs; ++i) {
      if (!activationTimes[i] || !deactivationTimes[i]) continue;
      const float A = *activationTimes[i];
      const float D = *deactivationTimes[i];
      bool kill = false;
      if (D < A) {
        // The on-window spans the end of the cycle.
        kill = isSingleObstacle ? (atEnd > D && wraps) || (atEnd > A && !wraps) : atEnd > A;
        if (!kill) result = false;
      } else if (tS < D) {
        if (isSingleObstacle) {
          // With L = 4, A = 1, D = 2, now = 0.5 and tE = 1, the racer leaves at 1.5 without
          // wrapping, and now is before D, so it is a kill.
          kill = (atEnd > A && wraps) || ((atEnd > A || wraps) && now < D);
        } else {
          // A group member is judged by the clip time at its arrival instead of now: now = 3, tS =
          // 2 and L = 4 give 1.
          const float atStart = std::fmod(now + tS, L);
          const bool late = tE + atStart > L;
          kill = (atEnd > A && late) || ((atEnd > A || late) && atStart < D);
        }
        if (!kill) result = false;
      } else if (tS < D + L) {
        result = false;
      } else {
        kill = atEnd < A;
        // A collision-based obstruction gets no verdict from this branch, so its colliders can
        // still decide.
        if (!kill && !collisionBased) result = false;
      }
      if (kill) return true;
    }
    if (result) return *result;
  }

  // ---- positional stage
  if (collidersData.empty() || !path) return false;
  // Only collision-based obstructions get this far, because Initialise lists colliders for no
  // others. The range found here can be a later one than S and E describe, and both ends stay 0 if
  // the path holds none.
  float rangeStart = 0.0f, rangeEnd = 0.0f;
  RangeEndingAtOrAfter(*path, currentDistanceTravelled, rangeStart, rangeEnd);
  const float racerDistance = pathFollower.DistanceTravelledOnCurrentPath();
  const float pathLength = path->GetPathLength(kGlobal);
  auto obstructionDistance = [&] {
    // Progress runs from 0 to 1, so 0.25 on a path 200 long becomes distance 50.
    return path->GetClosestProgressPointOnPath(GetTransform().Position(), 0.0f, 1.0f, kGlobal) *
           pathLength;
  };

  switch (obstructionType) {
    case ObstructionType::Bee: {
      if (!positionOnPreviousFrame || activationTimes.empty()) return true;
      const float firstActivation = activationTimes.front().value_or(0.0f);
      // With the zone on, the racer is doomed if the first activation is still ahead in this
      // cycle, or if the obstruction is within 3 units along the path.
      return isKillzoneActivated && (firstActivation - now > 0.0f ||
                                     std::fabs(obstructionDistance() - racerDistance) <= 3.0f);
    }
    case ObstructionType::FireChase:
      if (activationTimes.empty()) return true;
      [[fallthrough]];
    case ObstructionType::ShockWall:
      if (!positionOnPreviousFrame) return true;
      // A racer at 20 with S at 24 and the obstruction at 24 has a gap of 4 and is predicted
      // killed; once past S it is not.
      return racerDistance <= S && obstructionDistance() - racerDistance <= 5.0f;
    case ObstructionType::DuckLaser: {
      if (!positionOnPreviousFrame || activationTimes.empty()) return true;
      const float d = obstructionDistance() - racerDistance;
      // A gap strictly between 5 and 8 counts as clear even with the zone on; at other gaps the
      // zone alone decides.
      if (d > 5.0f && d < 8.0f) return false;
      return isKillzoneActivated;
    }
    case ObstructionType::LaserWall: {
      if (isKillzoneActivated && isSingleObstacle) return true;
      if (!positionOnPreviousFrame) return true;
      const platform::Transform* child = childTransform.Get();
      if (!child) return false;
      const float reach = pathFollower.InteractionColliderCenterHeight() +
                          pathFollower.InteractionColliderHeight() * 0.5f;
      const bool insideRange = rangeStart < racerDistance + reach && racerDistance < rangeEnd;
      const bool childFarAway =
          Vector3::Distance(child->Position(), pathFollower.Position()) > 4.0f;
      const bool passedStart = racerDistance > S;
      // A kill is predicted only when the child is within 4 units and the racer has neither passed
      // S nor come inside the range.
      return !(insideRange || childFarAway || passedStart);
    }
    default: {
      if (!(currentSpeed > 0.0f)) return false;  // a racer standing still crosses nothing
      const Vector3 middle =
          path->GetPositionOnPathViaDist((rangeStart + rangeEnd) * 0.5f, kGlobal);
      // Seconds until the racer reaches the start, middle and end of the range: for 10 to 20, from
      // distance 5 at speed 5, they are 1, 2 and 3.
      const float times[] = {
          (rangeStart - currentDistanceTravelled) / currentSpeed,
          ((rangeStart + rangeEnd) * 0.5f - currentDistanceTravelled) / currentSpeed,
          (rangeEnd - currentDistanceTravelled) / currentSpeed};
      for (const ColliderInfo& info : collidersData) {
        const Vector3 direction = info.MoveDirection();
        // A collider at rest is never counted as a threat here, wherever it stands.
        if (direction == Vector3::Zero()) continue;
        const Vector3 position = info.CurrentPosition();
        for (float t : times)
          if ((position + direction * t - middle).SqrMagnitude() < 2.0f * info.radius) return true;
      }
      return false;
    }
  }
}

}  // namespace course
