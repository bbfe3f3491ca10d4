#pragma once
// The designer settings of the three powers with behaviour of their own, kept on every
// power asset (a power of another kind ignores them).
#include "platform/engine/fields.h"
#include "platform/engine/template_ref.h"

namespace powers {

struct TeleportSettings {
  static void DescribeFields(platform::FieldTable<TeleportSettings>& t) {
    t.Add("distanceAheadToTeleport", &TeleportSettings::distanceAheadToTeleport).InRange(0, 10000);
    t.Add("phaseOutAnimTime", &TeleportSettings::phaseOutAnimTime).InRange(0, 60);
    t.Add("phaseInAnimTime", &TeleportSettings::phaseInAnimTime).InRange(0, 60);
  }
  float distanceAheadToTeleport = 50.0f;  // how far ahead along the path the racer lands
  float phaseOutAnimTime = 1.5f;          // seconds hidden before the move
  float phaseInAnimTime = 1.5f;           // seconds after reappearing until the power ends
};

struct HoverSettings {
  static void DescribeFields(platform::FieldTable<HoverSettings>& t) {
    t.Add("hoverPositionOffsetRange", &HoverSettings::hoverPositionOffsetRange).InRange(0, 100);
    t.Add("hoverBounceSpeed", &HoverSettings::hoverBounceSpeed).InRange(0, 100);
  }
  float hoverPositionOffsetRange = 0.35f;  // how far the bob goes up and down
  float hoverBounceSpeed = 3.0f;           // radians of the bob per second
};

struct PsychicVisionSettings {
  static void DescribeFields(platform::FieldTable<PsychicVisionSettings>& t) {
    t.Add("collectibleSpawnPathObj", &PsychicVisionSettings::collectibleSpawnPathObj);
    t.Add("minDistFromCharacterToSpawn", &PsychicVisionSettings::minDistFromCharacterToSpawn)
        .InRange(0, 1000);
  }
  platform::TemplateRef collectibleSpawnPathObj;  // the gem row laid ahead of the racer
  float minDistFromCharacterToSpawn = 2.0f;
};

}  // namespace powers
