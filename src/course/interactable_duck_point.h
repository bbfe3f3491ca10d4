#pragma once
// A duck point: a stretch where the racer ducks under a laser by letting go. While the
// press is up the racer stays where it is, crouched, with its interaction capsule swapped
// for the low duck capsule (so collision-based lasers above it miss it); a fresh press
// stands it up again and it runs on; holding through runs upright.
#include "course/interactable_path_item_base.h"
#include "platform/math/vector3.h"

namespace course {

class InteractableDuckPoint : public InteractablePathItemBase {
 public:
  static void DescribeFields(platform::FieldTable<InteractableDuckPoint>& t) {
    InteractablePathItemBase::DescribeFields(t);
    t.Add("colliderCentre", &InteractableDuckPoint::colliderCentre);
    t.Add("colliderRadius", &InteractableDuckPoint::colliderRadius).InRange(0.01, 10);
    t.Add("colliderHeight", &InteractableDuckPoint::colliderHeight).InRange(0.01, 10);
  }

  // Leaving the range stands the racer up (its own capsule back).
  void OnCharacterExitedInteractionRange(platform::Component* character) override;

  // The duck capsule.
  platform::Vector3 colliderCentre{0.0f, 0.4824532f, 0.1f};
  float colliderRadius = 0.5f;
  float colliderHeight = 1.03546f;

 protected:
  void Initialise() override {}
  void UpdateMovementInteractionState(ICourseCharacter& character,
                                      InteractionHandler& handler) override;
  void EndUsing(ICourseCharacter& character, InteractionHandler& handler) override;
};

}  // namespace course
