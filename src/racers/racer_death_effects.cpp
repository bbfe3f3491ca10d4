/*
 * Gives a racer its own set of death effects and switches them by death type. Prepare fills the
 * list with everything hidden; Show, HideAll and Of then work from it, so before Prepare has
 * filled it they find nothing and change nothing. Show leaves other pairs as they are, so HideAll
 * has to run between deaths of different types.
 */
#include "racers/racer_death_effects.h"

#include "racers/death_pfx_manager.h"

namespace racers {

void RacerDeathEffects::Prepare(platform::Transform& racer, const platform::Transform* spine) {
  if (!DeathPFXManager::HasInstance()) return;
  const DeathPFXManager* manager = DeathPFXManager::Instance();
  platform::Object* holder = platform::Object::Create("Death PFX", &racer);
  if (spine) holder->GetTransform().SetPosition(spine->Position());
  deathPFXHolder = holder;
  deathPfxObjects.clear();
  // A type may lack either object, so null is skipped. The local position is zeroed after
  // parenting, which puts the effect at the holder and thus at the spine.
  const auto place = [holder](platform::Object* effect) {
    if (!effect) return;
    effect->GetTransform().SetParent(&holder->GetTransform(), false);
    effect->GetTransform().SetLocalPosition({});
    effect->SetActive(false);
  };
  for (const course::ObstructionDeathType type :
       DeathPFXManager::GetUniqueDeathTypesForThisLevel()) {
    DeathPFXObjects objects;
    objects.deathPFX = manager->GetInstantiatedPFX(type);
    objects.deathCallout = manager->GetInstantiatedDeathCallout(type);
    place(objects.deathPFX.Get());
    place(objects.deathCallout.Get());
    // Listed even when both objects are null, so Of still finds the type.
    deathPfxObjects.emplace_back(type, objects);
  }
}

void RacerDeathEffects::Show(course::ObstructionDeathType deathType) {
  const DeathPFXObjects* effects = Of(deathType);
  if (!effects) return;
  if (platform::Object* effect = effects->deathPFX.Get()) effect->SetActive(true);
  if (platform::Object* callout = effects->deathCallout.Get()) callout->SetActive(true);
}

void RacerDeathEffects::HideAll() {
  for (auto& entry : deathPfxObjects) {
    if (platform::Object* effect = entry.second.deathPFX.Get()) effect->SetActive(false);
    if (platform::Object* callout = entry.second.deathCallout.Get()) callout->SetActive(false);
  }
}

// The pointer leads into the vector and is void once Prepare runs again.
const DeathPFXObjects* RacerDeathEffects::Of(course::ObstructionDeathType deathType) const {
  for (const auto& [type, objects] : deathPfxObjects)
    if (type == deathType) return &objects;
  return nullptr;
}

}  // namespace racers
