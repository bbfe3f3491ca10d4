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
  // The racer's press this frame, as items read it.
  enum class Press {
    Triggered = 0,  // began this frame
    Held = 1,
    ReleasedTriggered = 2,  // ended this frame
    NotPressed = 3,
  };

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

  // The press as the racer's last input update left it. Default: none.
  virtual Press CurrentPress() const { return Press::NotPressed; }
  bool HasMovementPress() const {
    const Press p = CurrentPress();
    return p == Press::Triggered || p == Press::Held;
  }
  // The speed of a jump (the speed model once more). Default: the path movement speed.
  virtual float JumpSpeed() { return CurrentPathMovementSpeed(); }
  // How much farther the racer catches bars (its super power's). Default: 1.
  virtual float GetGrabableRadiusMultiplier() const { return 1.0f; }
  // Where flying gems aim (the body's spine). Default: the position.
  virtual platform::Vector3 SpinePosition() const { return Position(); }
  // Gives the racer's interaction capsule another shape (a duck, a squeeze), or its own
  // back. Default: no capsule, nothing to do.
  virtual void SetInteractionCapsule(platform::Vector3 center, float radius, float height) {
    (void)center;
    (void)radius;
    (void)height;
  }
  virtual void RestoreDefaultInteractionCapsule() {}

  // What a super power does to its racer: show or hide the body (a teleport hides it) and
  // place it at a dist point of its current path (Global; the move raises the item events
  // and the death check of a placement). Defaults: nothing.
  virtual void SetBodyVisible(bool visible) { (void)visible; }
  virtual void MoveCharacterToDistPointOnCurrentPath(float distPoint) { (void)distPoint; }

  // What an item reports the racer did on it (the player's racer turns them into action
  // callouts). Default: nothing.
  enum class ItemAction { UsedSwing = 0, UsedJumpPad = 1 };
  virtual void OnItemAction(ItemAction action) { (void)action; }
};

}  // namespace course
