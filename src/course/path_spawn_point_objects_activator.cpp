/*
 * Switches the listed objects off at initialisation and back on when the spawn point triggers,
 * skipping references that resolve to nothing and ignoring which character set it off.
 */
#include "course/path_spawn_point_objects_activator.h"

#include "platform/engine/component_registry.h"

namespace course {

SK_REGISTER_COMPONENT(PathSpawnPointObjectsActivator);

void PathSpawnPointObjectsActivator::Initialise() {
  for (const auto& ref : objectsToActivateOnTrigger)
    if (platform::Object* object = ref.Get()) object->SetActive(false);
}

void PathSpawnPointObjectsActivator::TriggerSpawn(ICourseCharacter&) {
  for (const auto& ref : objectsToActivateOnTrigger)
    if (platform::Object* object = ref.Get()) object->SetActive(true);
}

}  // namespace course
