/*
 * Gathers the causes of death a level can deal and makes fresh copies of the matching effect and
 * callout objects. Both makers go through Find, which picks the list by a flag; a cause with no
 * template set gives nullptr and nothing is created.
 */
#include "racers/death_pfx_manager.h"

#include <algorithm>

#include "paths/path_handler.h"
#include "paths/paths_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"

namespace racers {

SK_REGISTER_COMPONENT(DeathPFXManager);

std::vector<course::ObstructionDeathType> DeathPFXManager::GetUniqueDeathTypesForThisLevel() {
  std::vector<course::ObstructionDeathType> types;
  if (!paths::PathsManager::HasInstance()) return types;
  paths::PathsManager* manager = paths::PathsManager::Instance();
  for (const auto& ref : manager->MasterPaths()) {
    const paths::PathHandler* path = ref.Get();
    if (!path) continue;
    for (course::PathObstructionBase* obstruction :
         path->GetSpecificInteractableItemsBetweenProgressPoints<course::PathObstructionBase>(
             0.0f, 1.0f, paths::PathParseType::Global)) {
      const course::ObstructionDeathType type = obstruction->DeathType();
      // The search keeps first-seen order: obstructions dealing Crushed, FallOffMap, Crushed give
      // Crushed, FallOffMap.
      if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    }
  }
  return types;
}

const platform::TemplateRef* DeathPFXManager::Find(course::ObstructionDeathType deathType,
                                                   bool callout) const {
  for (const DeathPFXInfo& info : deathPFXData) {
    const auto& list = callout ? info.deathCallouts : info.pfxTemplate;
    // An entry whose first template is empty does not end the search, so a later entry of the same
    // type can still supply one.
    if (info.deathType.GetValue() == deathType && !list.empty() && !list.front().Empty())
      return &list.front();
  }
  return nullptr;
}

platform::Object* DeathPFXManager::GetInstantiatedPFX(
    course::ObstructionDeathType deathType) const {
  const platform::TemplateRef* ref = Find(deathType, false);
  return ref ? platform::Instantiate(*ref) : nullptr;
}

platform::Object* DeathPFXManager::GetInstantiatedDeathCallout(
    course::ObstructionDeathType deathType) const {
  const platform::TemplateRef* ref = Find(deathType, true);
  return ref ? platform::Instantiate(*ref) : nullptr;
}

}  // namespace racers
