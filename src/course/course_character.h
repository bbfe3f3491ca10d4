#pragma once
// A racer as the course objects see it. Items take a racer over, obstructions ask
// whether it dies and collectibles whether it picks them up; they need only these few
// facts of it. The racer (racers::PathFollower) implements this, so course objects never
// include the racers.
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
};

}  // namespace course
