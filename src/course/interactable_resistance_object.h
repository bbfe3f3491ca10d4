#pragma once
// A resistance object: something the racer must keep pushing against (a strong wind, a
// heavy door). While it pushes it moves on at its own speed; while it does not, the
// object pushes it back, and a racer that stops pushing for longer than gripDuration is
// killed. Pushed back out of the start, the racer is out of the interaction instead.
#include <vector>

#include "course/interactable_path_item_base.h"
#include "platform/engine/ref.h"
#include "platform/math/vector3.h"

namespace course {

class InteractableResistanceObject : public InteractablePathItemBase {
 public:
  static void DescribeFields(platform::FieldTable<InteractableResistanceObject>& t) {
    InteractablePathItemBase::DescribeFields(t);
    t.Add("gripDuration", &InteractableResistanceObject::gripDuration).InRange(0, 60);
    t.Add("pushBackWhenNotMoving", &InteractableResistanceObject::pushBackWhenNotMoving)
        .InRange(0, 100);
    t.Add("reduceCharacterCollider", &InteractableResistanceObject::reduceCharacterCollider);
    t.Add("colliderCentre", &InteractableResistanceObject::colliderCentre);
    t.Add("colliderRadius", &InteractableResistanceObject::colliderRadius).InRange(0.01, 10);
    t.Add("colliderHeight", &InteractableResistanceObject::colliderHeight).InRange(0.01, 10);
  }

  // A racer that gave up is overcome by it.
  ObstructionDeathType KilledDeathType() const override { return ObstructionDeathType::Resistance; }
  // Seconds since the racer stopped pushing; 0 for a racer not on the object.
  float GripTimer(const platform::Component& character) const;

  // Configured in content.
  float gripDuration = 1.0f;
  float pushBackWhenNotMoving = 2.0f;
  bool reduceCharacterCollider = false;
  platform::Vector3 colliderCentre{0.0f, 0.4824532f, 0.1f};
  float colliderRadius = 0.5f;
  float colliderHeight = 1.03546f;

 protected:
  void Initialise() override {}
  void OnStartInteractionStateEntered(ICourseCharacter& character,
                                      InteractionHandler& handler) override;
  void UpdateMovementInteractionState(ICourseCharacter& character,
                                      InteractionHandler& handler) override;
  void OnFinishingInteractionStateExited(ICourseCharacter& character,
                                         InteractionHandler& handler) override;

 private:
  struct GripTimerEntry {
    platform::Ref<platform::Component> character;
    float seconds = 0.0f;
  };
  float& GripTimerOf(platform::Component& character);

  std::vector<GripTimerEntry> gripReleaseTimerDict;
};

}  // namespace course
