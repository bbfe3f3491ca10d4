#pragma once
// A racer as the course objects see it. Items take a racer over, obstructions ask
// whether it dies and collectibles whether it picks them up; they need only these few
// facts of it. The racer (racers::PathFollower) implements this, so course objects never
// include the racers.
#include <limits>

#include "platform/engine/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace paths {
class PathHandler;
}

namespace course {

class ICourseCharacter {
 public:
  virtual ~ICourseCharacter() = default;

  // The racer's component, for bookkeeping (the racers in an object's range).
  virtual platform::Component& CharacterComponent() = 0;
  // The player's racer rather than a bot.
  virtual bool IsPlayer() const = 0;

  // World position and the rotation the racer is turning towards.
  virtual platform::Vector3 Position() const = 0;
  virtual platform::Quaternion TargetRotation() const = 0;

  // The path the racer runs on (nullptr before it has one) and where it is on it, as a
  // dist point and as a progress point (0 without a path), both on the Global view.
  virtual paths::PathHandler* CurrentPath() const = 0;
  virtual float DistanceTravelledOnCurrentPath() const = 0;
  virtual float PercentageTravelledOnCurrentPath() const = 0;

  // The racer's speed along its path this step (distance per second). Evaluating it
  // advances the racer's acceleration, so a caller asks once per movement step.
  virtual float CurrentPathMovementSpeed() = 0;

  // Seconds the racer needs to cover `distance` from its current speed, up to its top
  // speed on a segment of the given speed multiplier (obstructions predict kills with
  // it). Evaluates the speed model once, like CurrentPathMovementSpeed. Default: the
  // distance at the current speed; infinity while standing.
  virtual float TimeToMoveDistance(float distance, float nodeSpeedMultiplier = 1.0f) {
    const float speed = CurrentPathMovementSpeed() * nodeSpeedMultiplier;
    return speed > 0.0f ? distance / speed : std::numeric_limits<float>::infinity();
  }
  // The racer's interaction capsule: the height of its centre above the racer's position
  // and its full height. Default: no capsule (both 0).
  virtual float InteractionColliderCenterHeight() const { return 0.0f; }
  virtual float InteractionColliderHeight() const { return 0.0f; }
};

}  // namespace course
