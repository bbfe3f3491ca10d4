/*
 * Switches a racer's marker and its arrow on and off and keeps the racer's podium place. A place
 * changes in two steps: SetPodiumPosition stores the number and raises PositionChanged, while the
 * text stays as it was until UpdateText is called.
 */
#include "racers/player_identifier.h"

#include "platform/engine/component_registry.h"

namespace racers {

SK_REGISTER_COMPONENT(PlayerIdentifier);

void PlayerIdentifier::SetObjectActive(bool active) {
  if (GetObject().ActiveSelf() != active) GetObject().SetActive(active);
}

void PlayerIdentifier::SetIdentifierActive(bool active) {
  if (platform::Object* arrow = identifierObject.Get(); arrow && arrow->ActiveSelf() != active)
    arrow->SetActive(active);
}

void PlayerIdentifier::SetPodiumPosition(int newPosition) {
  if (!isPodiumGroupActive) SetPodiumGroupActive(true);
  // The stored place starts at 0, so a first call with 0 shows the group but raises no event.
  if (newPosition == podiumPosition) return;
  podiumPosition = newPosition;
  PositionChanged.Invoke();
}

void PlayerIdentifier::UpdateText() { podiumPositionText = std::to_string(podiumPosition); }

void PlayerIdentifier::Start() { SetPodiumGroupActive(false); }

void PlayerIdentifier::SetPodiumGroupActive(bool active) {
  isPodiumGroupActive = active;
  if (platform::Object* group = podiumCanvasGroup.Get()) group->SetActive(active);
}

}  // namespace racers
