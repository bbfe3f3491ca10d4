/*
 * Adds a cosine bob to the height offset and refuses interaction with obstructions whose death is
 * a fall off the map.
 */
#include "powers/super_power_telekinesis_hover.h"

#include <cmath>

#include "platform/engine/time.h"

namespace powers {

platform::Vector3 SuperPowerTelekinesisHover::PositionOffsetDuringUsage() const {
  // At the defaults the bob swings between -0.35 and 0.35, about once every 2.1 seconds.
  const double t = platform::Time::TimeSinceStart();
  const float bob =
      static_cast<float>(std::cos(t * hover.hoverBounceSpeed)) * hover.hoverPositionOffsetRange;
  return positionOffsetDuringUsage + platform::Vector3(0.0f, bob, 0.0f);
}

bool SuperPowerTelekinesisHover::CanCharacterInteractWithObstruction(
    const course::PathObstructionBase& obstruction) const {
  return obstruction.DeathType() != course::ObstructionDeathType::FallOffMap;
}

}  // namespace powers
