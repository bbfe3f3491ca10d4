#pragma once
// The base of the course objects that kill racers in their range: bee swarms, fire,
// lasers, shock walls, falling and spinning floors.
//
// Each obstruction runs a looping animation. A kill-zone-based obstruction is deadly
// while its kill zone is on; the clip switches it with the events "ActivateKillZone" and
// "DeactivateKillZone". A collision-based one is deadly to the racers that touched its
// colliders (the racer registers itself in range around its own kill). A racer in an
// obstruction's range asks CheckObstructionInteraction after every move: it is killed
// once per activation (KilledTrigger), then told KilledStay until the zone switches off
// or it leaves the range.
//
// At the race countdown the obstruction goes back to its recorded pose and restarts its
// animation from the start (after the AnimationDelay on its object, when there is one),
// so every race replays the same rhythm.
//
// WillKillPlayer is the bots' look-ahead: whether a racer crossing the range from where
// it is now, at its speed, would meet the kill zone (or a moving collider).
#include <optional>
#include <vector>

#include "core/enum_serialised_as_string.h"
#include "course/course_character.h"
#include "course/interactable_on_path_base.h"
#include "course/super_power_type.h"
#include "platform/animation/animator.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/message_table.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/transform.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/collider.h"

namespace paths {
class PathHandler;
}

namespace course {

// How a racer killed by an obstruction dies (the death effect is chosen by it).
enum class ObstructionDeathType {
  Crushed = 0,
  FallOffMap = 1,
  Shock = 2,
  Fire = 3,
  Bees = 4,
  Laser = 5,
  Resistance = 6,
};

// What an obstruction answers when a racer in its range asks whether it dies.
enum class CharacterObstructionInteractionResult {
  NoCollision = 0,
  KilledTrigger = 1,  // killed now
  KilledStay = 2,     // already killed by this activation of the kill zone
};

class PathObstructionBase : public InteractableOnPathBase {
 public:
  // The animation events that switch the kill zone.
  static constexpr const char* ANIM_STRING_ACTIVATION_NAME = "ActivateKillZone";
  static constexpr const char* ANIM_STRING_DECTIVATION_NAME = "DeactivateKillZone";

  // What decides a kill: the kill zone switched by the obstruction's animation, or
  // contact with its colliders.
  enum class ObstructionKillCheckType { KillZoneBased = 0, CollisionBased = 1 };
  // The family of hazard, for the player's avoidance callouts.
  enum class ObstructionVariationType { NONE = -1, Fire = 0, Laser = 1, Shock = 2, Bees = 3 };

  // One collider of a collision-based obstruction, with where the physics step last saw it.
  struct ColliderInfo {
    platform::Ref<platform::Collider> collider;
    // Sphere or capsule radius, the length of a box's size vector.
    float radius = 0.0f;
    platform::Vector3 previousFramePosition;

    // The collider's world centre now (the last recorded one once the collider is gone).
    platform::Vector3 CurrentPosition() const;
    // Unit direction of motion since the last physics step; zero when it has not moved.
    platform::Vector3 MoveDirection() const;
  };

  template <class T>
  static void DescribeFields(platform::FieldTable<T>& t) {
    InteractableOnPathBase::DescribeFields(t);
    t.Add("animator", &PathObstructionBase::animator);
    t.Add("showKillzoneStatus", &PathObstructionBase::showKillzoneStatus);
    t.Add("shouldTurnPlayerColliderOff", &PathObstructionBase::shouldTurnPlayerColliderOff);
    t.Add("childTransform", &PathObstructionBase::childTransform);
    t.Add("powersThatIgnoreThisObstruction", &PathObstructionBase::powersThatIgnoreThisObstruction);
  }
  // The clip events every obstruction answers.
  template <class T>
  static void DescribeMessages(platform::MessageTable<T>& m) {
    m.Add(ANIM_STRING_ACTIVATION_NAME, &PathObstructionBase::ActivateKillZone);
    m.Add(ANIM_STRING_DECTIVATION_NAME, &PathObstructionBase::DeactivateKillZone);
  }

  InteractableType ObjectType() const final { return InteractableType::PathObstruction; }
  std::optional<paths::PathItemCategory> Category() const final {
    return paths::PathItemCategory::Obstruction;
  }

  virtual ObstructionKillCheckType KillCheckType() const = 0;
  // How a racer killed here dies.
  virtual ObstructionDeathType DeathType() const = 0;
  // The hazard family; NONE for obstructions that raise no avoidance callout.
  virtual ObstructionVariationType ObstructionVariation() const {
    return ObstructionVariationType::NONE;
  }
  // The kill check a racer runs after each move while in range: NoCollision when the
  // obstruction is harmless to it now, KilledTrigger the first time it is deadly, then
  // KilledStay until the kill zone switches off or the racer leaves the range.
  virtual CharacterObstructionInteractionResult CheckObstructionInteraction(
      ICourseCharacter& character);

  // Animation event receivers. Deactivating forgets who was killed, so the next
  // activation kills again.
  void ActivateKillZone();
  void DeactivateKillZone();

  // Whether a racer running this power is immune here (false for an empty list).
  bool DoesSuperPowerIgnoreThisObstruction(SuperPowerType superPowerType) const;

  // The bots' prediction: whether a racer at `currentDistanceTravelled` (Global distance
  // on `path`) moving at `currentSpeed` would be killed crossing this obstruction's
  // range. `isSingleObstacle`: the obstruction is the bot's next dangerous object itself,
  // not one member of that object's group.
  bool WillKillPlayer(float currentSpeed, ICourseCharacter& pathFollower,
                      float currentDistanceTravelled, const paths::PathHandler* path,
                      float nodeSpeedMultiplier, bool isSingleObstacle) const;

  // Leaving the range also forgets that the racer was killed, so coming back while the
  // zone is still on kills it again.
  void OnCharacterExitedInteractionRange(platform::Component* character) override;

  // ---- read by racers, powers and tests
  bool IsKillzoneActivated() const { return isKillzoneActivated; }
  bool ShouldTurnPlayerColliderOff() const { return shouldTurnPlayerColliderOff; }
  platform::Transform* ChildTransform() const { return childTransform.Get(); }
  platform::Animator* GetAnimator() const { return animator.Get(); }
  const std::vector<std::optional<float>>& ActivationTimes() const { return activationTimes; }
  const std::vector<std::optional<float>>& DeactivationTimes() const { return deactivationTimes; }
  float AnimationLength() const { return animationLength; }
  const std::optional<platform::Vector3>& PositionOnPreviousFrame() const {
    return positionOnPreviousFrame;
  }
  const std::vector<ColliderInfo>& CollidersData() const { return collidersData; }
  // Whether the racer was already killed by the current activation.
  bool HasKilled(const platform::Component& character) const;

  // Configured in content.
  platform::Ref<platform::Animator> animator;  // the one on this object when not set
  bool showKillzoneStatus = false;             // a designer display flag; nothing reads it
  bool shouldTurnPlayerColliderOff = true;
  platform::Ref<platform::Transform> childTransform;
  std::vector<SuperPowerTypeProperty> powersThatIgnoreThisObstruction;

 protected:
  // Records the rest pose, finds the animator, reads the cycle length and the kill-zone
  // times from the current clip's events, and lists the colliders of a collision-based one.
  void Initialise() override;
  // Back to the rest pose with the kill zone off, then the animation from its start.
  void OnRaceCountdownStarted() override;
  // Where the obstruction stood once the frame ended.
  void LateUpdate() override;
  // Records the positions of the colliders that moved.
  void FixedUpdate() override;

 private:
  void RestartAnimation();
  // True when nothing in play reads where the animator's parts are (headless runs then
  // need not write their poses).
  bool AnimatedPartsAreOnlyDrawn(const platform::Animator& a) const;
  platform::Routine StartAnimationAfterDelay(float delay);
  // Start and end of the first range on `path` that ends at or after `distance` (the
  // last range when none does); false without a range on the path.
  bool RangeEndingAtOrAfter(const paths::PathHandler& path, float distance, float& start,
                            float& end) const;

  std::vector<platform::Ref<platform::Component>> killedCharacters;
  platform::Vector3 defaultPosition;
  platform::Quaternion defaultRotation;
  std::vector<std::optional<float>> activationTimes;
  std::vector<std::optional<float>> deactivationTimes;
  float animationLength = 0.0f;
  std::optional<platform::Vector3> positionOnPreviousFrame;
  std::vector<ColliderInfo> collidersData;
  bool isKillzoneActivated = false;
  platform::RoutineHandle delayedStart;
};

}  // namespace course

#define SK_DEATH(V) SK_ENUM_VALUE(course::ObstructionDeathType, V)
SK_ENUM_NAMES(course::ObstructionDeathType, SK_DEATH(Crushed), SK_DEATH(FallOffMap),
              SK_DEATH(Shock), SK_DEATH(Fire), SK_DEATH(Bees), SK_DEATH(Laser),
              SK_DEATH(Resistance));
#undef SK_DEATH
SK_ENUM_NAMES(course::CharacterObstructionInteractionResult,
              SK_ENUM_VALUE(course::CharacterObstructionInteractionResult, NoCollision),
              SK_ENUM_VALUE(course::CharacterObstructionInteractionResult, KilledTrigger),
              SK_ENUM_VALUE(course::CharacterObstructionInteractionResult, KilledStay));
SK_ENUM_NAMES(course::PathObstructionBase::ObstructionKillCheckType,
              SK_ENUM_VALUE(course::PathObstructionBase::ObstructionKillCheckType, KillZoneBased),
              SK_ENUM_VALUE(course::PathObstructionBase::ObstructionKillCheckType, CollisionBased));
#define SK_VARIATION(V) SK_ENUM_VALUE(course::PathObstructionBase::ObstructionVariationType, V)
SK_ENUM_NAMES(course::PathObstructionBase::ObstructionVariationType, SK_VARIATION(NONE),
              SK_VARIATION(Fire), SK_VARIATION(Laser), SK_VARIATION(Shock), SK_VARIATION(Bees));
#undef SK_VARIATION

namespace course {
// A death type chosen in content, stored by its value name.
using DeathTypeProperty = core::EnumSerialisedAsString<ObstructionDeathType>;
}  // namespace course
