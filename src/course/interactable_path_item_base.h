#pragma once
// The base of the items that take a racer over for a stretch of path (swing bars,
// monkey bars, duck points, climbing, crawling and balancing sections).
//
// While a racer interacts, the item steers it through an InteractionHandler: a record
// each racer holds for its current item. StartUsing makes a fresh one; every update the
// racer passes its copy to ContinueUsing, which runs the item's state machine for that
// racer and fills the record's one-update outputs (where to stand, how to face, how far
// along the path, which animation); the racer applies what is set. The item itself keeps
// nothing per racer, so several racers can use one item at once.
//
// An item that overrides nothing carries the racer through its range at the racer's own
// speed, switches it to animationToPlayWhenInteracting after the first update, and ends
// the interaction once the racer passes the item's end.
#include <optional>
#include <vector>

#include "course/course_character.h"
#include "course/interactable_on_path_base.h"
#include "course/path_follower_animation.h"
#include "course/path_obstruction_base.h"
#include "course/super_power_type.h"
#include "paths/path_handler.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace course {

class InteractablePathItemBase : public InteractableOnPathBase {
 public:
  // The item's state machine for one racer. Finished, Cancelled and Killed are final:
  // the racer acts on them.
  enum class InteractionState {
    Starting = 0,
    Moving = 1,
    Finishing = 2,
    Finished = 3,
    Cancelling = 4,
    Cancelled = 5,
    Killing = 6,
    Killed = 7,
  };
  enum class RagdollState { ActivateRagdoll = 0, DeactivateRagdoll = 1, DoNothing = 2 };

  // One racer's interaction with its current item. The optional fields are outputs for
  // one update: the racer applies those that hold a value.
  struct InteractionHandler {
    // A sub-state of the concrete item (the swing bar's phases); -1 when it uses none.
    int localInteractionState = -1;
    // An animation the racer is to switch to; kept until the item changes it.
    std::optional<PathFollowerAnimation> animationChange;
    RagdollState ragdollState = RagdollState::DoNothing;
    InteractionState interactionState = InteractionState::Starting;
    std::optional<platform::Vector3> currentPosition;
    std::optional<platform::Quaternion> currentRotation;
    // The path the interaction takes place on: the racer's path at the start.
    platform::Ref<paths::PathHandler> currentPath;
    // The distance along the path the racer is to take.
    std::optional<float> distPointOnPath;
  };

  template <class T>
  static void DescribeFields(platform::FieldTable<T>& t) {
    InteractableOnPathBase::DescribeFields(t);
    t.Add("animationToPlayWhenInteracting",
          &InteractablePathItemBase::animationToPlayWhenInteracting);
    t.Add("unlockCharacterRotation", &InteractablePathItemBase::unlockCharacterRotation);
    t.Add("allowHaptics", &InteractablePathItemBase::allowHaptics);
    t.Add("powersThatIgnoreThisItem", &InteractablePathItemBase::powersThatIgnoreThisItem);
  }

  InteractableType ObjectType() const final { return InteractableType::PathMovementItem; }
  std::optional<paths::PathItemCategory> Category() const final {
    return paths::PathItemCategory::PathItem;
  }

  PathFollowerAnimation AnimationToPlayWhenInteracting() const {
    return animationToPlayWhenInteracting.GetValue();
  }
  // Without unlockCharacterRotation the racer keeps facing along the path.
  bool WillUseDefaultPathRotation() const { return !unlockCharacterRotation; }
  bool AllowHaptics() const { return allowHaptics; }
  // Whether a racer holding this power need not use the item.
  bool DoesSuperPowerIgnoreThisItem(SuperPowerType superPowerType) const;
  // True for items that carry the racer forward by themselves (auto-move sections): a
  // racer keeps its speed when its press ends on one. The base item does not.
  virtual bool IsAutoMoveItem() const { return false; }
  // How a racer the item killed dies. Base: it falls off the map.
  virtual ObstructionDeathType KilledDeathType() const { return ObstructionDeathType::FallOffMap; }

  // Whether the racer can use the item now, with the window in which it is safe. Base:
  // always, both times 0.
  virtual bool IsSafeToUse(ICourseCharacter& character, float& earliestTimeUntilSafe,
                           float& latestTimeOfSafe);
  // A new record for the racer, in Starting: where it stands and faces, its path and
  // distance; then the Starting entry hook.
  virtual InteractionHandler StartUsing(ICourseCharacter& character);
  // One update of the racer's interaction: clears the one-update outputs, then runs the
  // update hook of the record's state.
  virtual void ContinueUsing(ICourseCharacter& character, InteractionHandler& handler);
  // The racer has acted on a final state. Base: nothing.
  virtual void EndUsing(ICourseCharacter& character, InteractionHandler& handler);

  // Configured in content.
  PathFollowerAnimationTypeProperty animationToPlayWhenInteracting{
      PathFollowerAnimation::DefaultState};
  bool unlockCharacterRotation = false;
  bool allowHaptics = false;
  std::vector<SuperPowerTypeProperty> powersThatIgnoreThisItem;

 protected:
  // The racer's speed while the item carries it. Base: its path movement speed.
  virtual float GetForwardMovementSpeed(ICourseCharacter& character);

  virtual void OnStartInteractionStateEntered(ICourseCharacter& character,
                                              InteractionHandler& handler);
  virtual void UpdateStartInteractionState(ICourseCharacter& character,
                                           InteractionHandler& handler);
  virtual void OnStartInteractionStateExited(ICourseCharacter& character,
                                             InteractionHandler& handler);
  virtual void OnMovementInteractionStateEntered(ICourseCharacter& character,
                                                 InteractionHandler& handler);
  virtual void UpdateMovementInteractionState(ICourseCharacter& character,
                                              InteractionHandler& handler);
  virtual void OnMovementInteractionStateExited(ICourseCharacter& character,
                                                InteractionHandler& handler);
  virtual void OnFinishingInteractionStateEntered(ICourseCharacter& character,
                                                  InteractionHandler& handler);
  virtual void UpdateFinishingInteractionState(ICourseCharacter& character,
                                               InteractionHandler& handler);
  virtual void OnFinishingInteractionStateExited(ICourseCharacter& character,
                                                 InteractionHandler& handler);
  virtual void OnFinishedInteractionStateEntered(ICourseCharacter& character,
                                                 InteractionHandler& handler);
  virtual void UpdateFinishedInteractionState(ICourseCharacter& character,
                                              InteractionHandler& handler);
  virtual void OnFinishedInteractionStateExited(ICourseCharacter& character,
                                                InteractionHandler& handler);
  virtual void OnKillingInteractionStateEntered(ICourseCharacter& character,
                                                InteractionHandler& handler);
  virtual void UpdateKillingInteractionState(ICourseCharacter& character,
                                             InteractionHandler& handler);
  virtual void OnKillingInteractionStateExited(ICourseCharacter& character,
                                               InteractionHandler& handler);
  virtual void OnKilledInteractionStateEntered(ICourseCharacter& character,
                                               InteractionHandler& handler);
  virtual void UpdateKilledInteractionState(ICourseCharacter& character,
                                            InteractionHandler& handler);

  // Moves the record to `newState` when it is in another one: the old state's exit hook,
  // the new state stored, the new state's entry hook (which may itself request the next
  // state). A request for the current state does nothing.
  void ChangeInteractionState(InteractionState newState, ICourseCharacter& character,
                              InteractionHandler& handler);

  // The path's look rotation (flattened, Global) at the item's start: the first of the
  // item's ranges that starts at or after the racer's progress on its current path.
  platform::Quaternion LookRotationAtItemStart(ICourseCharacter& character) const;

 private:
  void OnCancellingInteractionStateEntered(ICourseCharacter& character,
                                           InteractionHandler& handler);
  void OnCancelledInteractionStateEntered(ICourseCharacter& character, InteractionHandler& handler);
};

}  // namespace course

#define SK_INTERACTION_STATE(V) SK_ENUM_VALUE(course::InteractablePathItemBase::InteractionState, V)
SK_ENUM_NAMES(course::InteractablePathItemBase::InteractionState, SK_INTERACTION_STATE(Starting),
              SK_INTERACTION_STATE(Moving), SK_INTERACTION_STATE(Finishing),
              SK_INTERACTION_STATE(Finished), SK_INTERACTION_STATE(Cancelling),
              SK_INTERACTION_STATE(Cancelled), SK_INTERACTION_STATE(Killing),
              SK_INTERACTION_STATE(Killed));
#undef SK_INTERACTION_STATE
SK_ENUM_NAMES(course::InteractablePathItemBase::RagdollState,
              SK_ENUM_VALUE(course::InteractablePathItemBase::RagdollState, ActivateRagdoll),
              SK_ENUM_VALUE(course::InteractablePathItemBase::RagdollState, DeactivateRagdoll),
              SK_ENUM_VALUE(course::InteractablePathItemBase::RagdollState, DoNothing));
