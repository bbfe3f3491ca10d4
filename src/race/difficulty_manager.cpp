/*
 * Puts the manager into the difficulty settings slot once its base class has woken, and takes it
 * out when it is destroyed.
 */
#include "race/difficulty_manager.h"

#include "platform/engine/component_registry.h"

namespace race {

SK_REGISTER_COMPONENT(DifficultyManager);

void DifficultyManager::Awake() {
  ManagerBase<DifficultyManager>::Awake();
  core::ServiceSlot<racers::IDifficultySettingsSource>::Register(*this, *this);
}

void DifficultyManager::OnDestroy() {
  core::ServiceSlot<racers::IDifficultySettingsSource>::Unregister(*this);
}

}  // namespace race
