#pragma once
// RacerDeathEffects: a racer's own copies of the death effects its level deals. Before
// the racer's first update it copies, for every death type the level's obstructions
// deal, the DeathPFXManager's effect and callout under a "Death PFX" holder at the
// racer's spine, all hidden; a death shows its type's pair and the respawn hides them.
#include <utility>
#include <vector>

#include "course/path_obstruction_base.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace racers {

// One death type's effect and callout (either may be empty).
struct DeathPFXObjects {
  platform::Ref<platform::Object> deathPFX;
  platform::Ref<platform::Object> deathCallout;
};

class RacerDeathEffects {
 public:
  // The copies, under a holder made under `racer` at `spine` (the racer's position when
  // null); nothing without a DeathPFXManager.
  void Prepare(platform::Transform& racer, const platform::Transform* spine);
  // Shows the pair of `deathType`, if the level deals it.
  void Show(course::ObstructionDeathType deathType);
  void HideAll();
  // The pair of `deathType`; nullptr when the level deals no such death.
  const DeathPFXObjects* Of(course::ObstructionDeathType deathType) const;
  platform::Object* Holder() const { return deathPFXHolder.Get(); }

 private:
  platform::Ref<platform::Object> deathPFXHolder;
  // In the order the level's obstructions deal them.
  std::vector<std::pair<course::ObstructionDeathType, DeathPFXObjects>> deathPfxObjects;
};

}  // namespace racers
