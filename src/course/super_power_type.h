#pragma once
// The kinds of super power. The enumeration lives with the course objects, which name the
// powers they ignore; the power model (powers/, built on the course) names it as
// powers::SuperPowerType.
#include "core/enum_serialised_as_string.h"
#include "platform/engine/enum_names.h"

namespace course {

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

}  // namespace course

#define SK_POWER(V) SK_ENUM_VALUE(course::SuperPowerType, V)
SK_ENUM_NAMES(course::SuperPowerType, SK_POWER(NONE), SK_POWER(Teleport), SK_POWER(PsychicVision),
              SK_POWER(InpenetrableFlesh), SK_POWER(TelekinesisHover), SK_POWER(FireProof),
              SK_POWER(Invisibility), SK_POWER(ShockProof), SK_POWER(Sticky), SK_POWER(Agile),
              SK_POWER(Quick), SK_POWER(Lucky), SK_POWER(Count));
#undef SK_POWER

namespace course {
// A power chosen in content, stored by its value name.
using SuperPowerTypeProperty = core::EnumSerialisedAsString<SuperPowerType>;
}  // namespace course
