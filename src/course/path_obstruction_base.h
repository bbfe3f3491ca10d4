#pragma once
// The base of the course objects that kill racers in their range (bee swarms, fire,
// lasers, shock walls, falling and spinning floors). Their kill zones and kill
// prediction join this class with the obstructions themselves; for now it declares what
// a racer asks of an obstruction after each move, and the base answers "no kill".
#include "core/enum_serialised_as_string.h"
#include "course/course_character.h"
#include "course/interactable_on_path_base.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"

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
  // What decides a kill: the kill zone switched by the obstruction's animation, or
  // contact with its colliders.
  enum class ObstructionKillCheckType { KillZoneBased = 0, CollisionBased = 1 };

  template <class T>
  static void DescribeFields(platform::FieldTable<T>& t) {
    InteractableOnPathBase::DescribeFields(t);
    t.Add("shouldTurnPlayerColliderOff", &PathObstructionBase::shouldTurnPlayerColliderOff);
  }

  InteractableType ObjectType() const final { return InteractableType::PathObstruction; }
  std::optional<paths::PathItemCategory> Category() const final { return paths::PathItemCategory::Obstruction; }

  virtual ObstructionKillCheckType KillCheckType() const { return ObstructionKillCheckType::KillZoneBased; }
  virtual ObstructionDeathType DeathType() const { return ObstructionDeathType::FallOffMap; }
  // The kill check a racer runs after each move for every obstruction whose range holds
  // it. Base: NoCollision.
  virtual CharacterObstructionInteractionResult CheckObstructionInteraction(ICourseCharacter& character) {
    (void)character;
    return CharacterObstructionInteractionResult::NoCollision;
  }
  // Whether a racer leaving this collision-based obstruction turns its collider off.
  bool ShouldTurnPlayerColliderOff() const { return shouldTurnPlayerColliderOff; }

  bool shouldTurnPlayerColliderOff = true;
};

}  // namespace course

#define SK_DEATH(V) SK_ENUM_VALUE(course::ObstructionDeathType, V)
SK_ENUM_NAMES(course::ObstructionDeathType, SK_DEATH(Crushed), SK_DEATH(FallOffMap), SK_DEATH(Shock), SK_DEATH(Fire),
              SK_DEATH(Bees), SK_DEATH(Laser), SK_DEATH(Resistance));
#undef SK_DEATH
SK_ENUM_NAMES(course::CharacterObstructionInteractionResult,
              SK_ENUM_VALUE(course::CharacterObstructionInteractionResult, NoCollision),
              SK_ENUM_VALUE(course::CharacterObstructionInteractionResult, KilledTrigger),
              SK_ENUM_VALUE(course::CharacterObstructionInteractionResult, KilledStay));
SK_ENUM_NAMES(course::PathObstructionBase::ObstructionKillCheckType,
              SK_ENUM_VALUE(course::PathObstructionBase::ObstructionKillCheckType, KillZoneBased),
              SK_ENUM_VALUE(course::PathObstructionBase::ObstructionKillCheckType, CollisionBased));

namespace course {
// A death type chosen in content, stored by its value name.
using DeathTypeProperty = core::EnumSerialisedAsString<ObstructionDeathType>;
}  // namespace course
