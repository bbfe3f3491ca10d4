#pragma once
// The kinds of super power. Only the enumeration lives here, with nothing else of the
// powers, so that course objects can name the powers they ignore without depending on
// the power model (which itself builds on the course objects).
#include "core/enum_serialised_as_string.h"
#include "platform/engine/enum_names.h"

namespace powers {

enum class SuperPowerType {
  NONE = -1,
  Teleport = 0,
  PsychicVision = 1,
  InpenetrableFlesh = 2,
  TelekinesisHover = 3,
  FireProof = 4,
  Invisibility = 5,
  ShockProof = 6,
  Sticky = 7,
  Agile = 8,
  Quick = 9,
  Lucky = 10,
  Count = 11,
};

}  // namespace powers

#define SK_POWER(V) SK_ENUM_VALUE(powers::SuperPowerType, V)
SK_ENUM_NAMES(powers::SuperPowerType, SK_POWER(NONE), SK_POWER(Teleport), SK_POWER(PsychicVision),
              SK_POWER(InpenetrableFlesh), SK_POWER(TelekinesisHover), SK_POWER(FireProof),
              SK_POWER(Invisibility), SK_POWER(ShockProof), SK_POWER(Sticky), SK_POWER(Agile),
              SK_POWER(Quick), SK_POWER(Lucky), SK_POWER(Count));
#undef SK_POWER

namespace powers {
// A power chosen in content, stored by its value name.
using SuperPowerTypeProperty = core::EnumSerialisedAsString<SuperPowerType>;
}  // namespace powers
