#pragma once
// What a racer takes from the bean it wears: how fast it runs and how long it lingers
// after dying. The bean settings asset carries these with the bean's body, icons and
// price; a racer can also be configured with them directly.
#include "platform/engine/fields.h"

namespace racers {

struct BeanMovementData {
  // Top speed in world units per second at the acceleration curve's value 1.
  float baseMovementSpeed = 9.0f;
  // Seconds a killed racer lies before it respawns.
  float deathLingerDuration = 2.5f;

  static void DescribeFields(platform::FieldTable<BeanMovementData>& t) {
    t.Add("baseMovementSpeed", &BeanMovementData::baseMovementSpeed)
        .Add("deathLingerDuration", &BeanMovementData::deathLingerDuration);
  }
};

}  // namespace racers
