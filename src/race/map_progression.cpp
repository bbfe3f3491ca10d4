/*
 * Shows how far each racer has got by moving slots along a bar and scaling a fill for the player.
 * InitialiseMapRacers stores the racers and makes their icons, Update reads their progress every
 * frame, and ClearRacers undoes both.
 */
#include "race/map_progression.h"

#include <algorithm>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "racers/path_follower.h"

namespace race {

SK_REGISTER_COMPONENT(MapRacer);
SK_REGISTER_COMPONENT(MapProgression);

// A null racer is stored, but the icon and ring keep their look.
void MapRacer::SetRacerData(racers::PathFollower* racer) {
  pathFollower = racer;
  if (!racer) return;
  if (platform::UiImage* icon = BeanIcon.Get(); icon && racer->beanData)
    racer->beanData->mapIcon.ApplyTo(*icon);
  if (platform::UiImage* ring = ringImage.Get())
    ring->SetColor(racer->IsPlayer() ? playerColor : botColor);
}

// Clears the old set first, so repeated calls do not pile up icons.
void MapProgression::InitialiseMapRacers(
    const std::vector<platform::Ref<racers::PathFollower>>& newRacers) {
  ClearRacers();
  racers = newRacers;
  racerCount = static_cast<int>(newRacers.size());
  for (const auto& racer : newRacers)
    if (racer && racer->IsPlayer()) {
      player = racer;
      break;
    }
  const size_t slots = std::min(newRacers.size(), competitorParents.size());
  for (size_t i = 0; i < slots; ++i) {
    platform::RectTransform* parent = competitorParents[i].Get();
    if (!parent || mapProgressionTemplate.Empty()) continue;
    platform::Object* made = platform::Instantiate(mapProgressionTemplate, &parent->GetTransform());
    MapRacer* icon = made ? made->GetComponent<MapRacer>() : nullptr;
    if (!icon) continue;
    icon->SetRacerData(newRacers[i].Get());
    // Slots without a parent or icon are skipped, so positions in mapRacers need not match those
    // in racers.
    mapRacers.emplace_back(icon);
  }
}

// Destroys the icon objects before the references to them are dropped.
void MapProgression::ClearRacers() {
  for (const auto& icon : mapRacers)
    if (MapRacer* made = icon.Get()) platform::Destroy(&made->GetObject());
  mapRacers.clear();
  racers.clear();
  player.Reset();
  racerCount = 0;
}

void MapProgression::Update() {
  if (racers.empty()) return;
  const size_t slots = std::min(racers.size(), competitorParents.size());
  for (size_t i = 0; i < slots; ++i) {
    platform::RectTransform* parent = competitorParents[i].Get();
    const racers::PathFollower* racer = racers[i].Get();
    // A racer at 0.25 of the race puts its slot's left anchor a quarter of the way along.
    if (parent && racer) parent->SetAnchorMin({racer->RaceProgress(), 0.0f});
  }
  if (platform::Transform* slider = playerProgressSlider.Get()) {
    const racers::PathFollower* p = player.Get();
    platform::Vector3 scale = slider->LocalScale();
    // Without a player the fill is empty.
    scale.x = p ? p->RaceProgress() : 0.0f;
    slider->SetLocalScale(scale);
  }
}

}  // namespace race
