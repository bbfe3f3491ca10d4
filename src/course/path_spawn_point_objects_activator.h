#pragma once
// A spawn point that switches course objects on: they start switched off and come on
// when the spawn point fires.
#include <vector>

#include "course/interactable_spawn_point_base.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace course {

class PathSpawnPointObjectsActivator : public InteractableSpawnPointBase {
 public:
  static void DescribeFields(platform::FieldTable<PathSpawnPointObjectsActivator>& t) {
    InteractableOnPathBase::DescribeFields(t);
    t.Add("activationType", &PathSpawnPointObjectsActivator::activationType);
    t.Add("objectsToActivateOnTrigger",
          &PathSpawnPointObjectsActivator::objectsToActivateOnTrigger);
  }

  SpawnActivationType spawnActivationType() const override { return activationType; }
  void TriggerSpawn(ICourseCharacter& invokingCharacter) override;

  SpawnActivationType activationType = SpawnActivationType::AnyCharacterOnce;
  std::vector<platform::Ref<platform::Object>> objectsToActivateOnTrigger;

 protected:
  // Every object starts switched off.
  void Initialise() override;
};

}  // namespace course
